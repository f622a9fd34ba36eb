#pragma once
// The merge of two person records into one ("Kişi Birleştirme"): every person column naming the
// removed person is pointed at the kept one, then the removed person is deleted. The screen and the
// command line share it.

#include <QString>

#include <optional>

namespace orv {
class Messenger;
}

namespace orv::db {
class Connection;
}

namespace orv::persons {

inline QString samePersonMessage() { return QStringLiteral("Aynı kişi kaydı birleştirilemez!!!"); }

// Reads a person id typed into a box: empty or not a whole positive number gives nothing.
std::optional<qlonglong> parsePersonId(const QString& text);

// Replaces `gone` by `keep` in every person column and deletes `gone`, in one transaction; throws
// DbError (nothing changed) on failure. Returns the number of rows whose person was replaced.
// Validation is the caller's (see mergePersonsAsk).
int mergePersons(db::Connection& c, qlonglong keep, qlonglong gone);

// The whole "Birleştir" run: checks the ids (same or empty: "Aynı kişi kaydı birleştirilemez!!!";
// person 1 is never removed; both must exist), asks the question, merges and reports. Returns true
// when the merge was done (the caller then prepares the data module again).
bool mergePersonsAsk(db::Connection& c, Messenger& messenger, const QString& keepText, const QString& goneText);

} // namespace orv::persons
