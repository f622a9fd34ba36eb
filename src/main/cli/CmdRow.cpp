// "row": adds, changes or deletes one row through the data module's dataset of its table, so every
// record rule runs as it would behind a screen: questions are answered from the flags, messages are
// printed, and a refused post changes nothing.
#include "Cli.h"
#include "Commands.h"

#include "common/AppContext.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/TypedInput.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"

#include <QFileInfo>
#include <QSet>
#include <vector>

namespace orv::cli {
namespace {

// Appended to most usage errors below. add takes no key, set needs a key and at least one
// assignment, delete takes a key and no assignments.
const QString kUsage = QStringLiteral("Kullanım: orvanta-cli row add PROJE TABLO SÜTUN=DEĞER …\n"
                                      "          orvanta-cli row set PROJE TABLO ANAHTAR SÜTUN=DEĞER …\n"
                                      "          orvanta-cli row delete PROJE TABLO ANAHTAR");

// One parsed SÜTUN=DEĞER word. column holds the schema's spelling rather than the typed one, and
// value is already converted to the column's declared type.
struct Assignment {
    QString column; // as the schema spells it
    QVariant value;
};

// Text that is empty or only whitespace gives an invalid QVariant, so "AD=" clears the column. Any
// other text goes through parseTyped against the declared type, and a refusal becomes a UsageError
// carrying the parser's message, so a bad value stops the command before the project is opened.
QVariant typedValue(const db::ColumnDef& col, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const db::TypedInput r = db::parseTyped(text, col.declType, col.name);
    if (!r.ok)
        throw UsageError(r.message);
    return r.value;
}

// The key must parse as a 64-bit integer: "12" gives 12, while "12a" or "" throws a UsageError.
QVariant keyValue(const QString& text)
{
    bool ok = false;
    const qlonglong k = text.toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("Anahtar bir tam sayı olmalı: \"%1\".").arg(text));
    return k;
}

// A key field whose name begins with "__" is not a real column, so lookups by key use SQLite's
// rowid; any other key field is quoted and used as the column name.
QString sqlKey(const db::Dataset& d)
{
    const QString k = d.keyField();
    return k.startsWith(QLatin1String("__")) ? QStringLiteral("rowid") : db::schema::quoted(k);
}

// Moves the masters of a detail dataset so that it shows the rows whose link column holds
// `linkValue`. Names in the SQL come from the data module's own configuration.
bool positionMasters(db::TFrmDm& dm, db::Dataset& detail, const QVariant& linkValue)
{
    // A dataset with no master is not filtered by one, so there is nothing to move and the answer
    // is true.
    db::Dataset* m = detail.master();
    if (!m)
        return true;
    // The master has its own master. In the master's table, read that row's link upwards (its
    // detailField) for the row whose masterField equals linkValue, then position the higher
    // masters first, because the master's row is only reachable once its own master stands on the
    // right row.
    if (m->master()) {
        const QVariant up = dm.Conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                 .arg(db::schema::quoted(m->detailField()),
                                                      db::schema::quoted(m->tableName()),
                                                      db::schema::quoted(detail.masterField())),
                                             {linkValue});
        // An invalid scalar means no master row holds linkValue; the false is passed up so the
        // caller reports "not found".
        if (!up.isValid() || !positionMasters(dm, *m, up))
            return false;
    }
    // The last step selects the master row itself, and locate's result is the whole function's
    // result.
    return m->locate(detail.masterField(), linkValue);
}

// Maps a post result to an exit code. Only Posted succeeds; the failing cases leave the data
// unchanged, and Discarded and Cancelled print their own message here.
int reportPost(Context& ctx, db::Dataset& d, db::PostResult r)
{
    switch (r) {
    case db::PostResult::Posted:
        return Success;
    case db::PostResult::Refused:
        // Drops the pending insert or edit, so the refused values do not stay in the dataset.
        d.cancel();
        return Failure; // the rule has shown why
    case db::PostResult::Discarded:
        ctx.messenger.error(QStringLiteral("Kayıt kaydedilmedi: parsel kilitli ya da kayıtta kişi yok; hiçbir şey "
                                           "değiştirilmedi."));
        return Failure;
    case db::PostResult::Cancelled:
        ctx.messenger.error(QStringLiteral("İşlem iptal edildi; hiçbir şey değiştirilmedi."));
        return Failure;
    // No edit was pending when post was called, and this is reported as Success.
    case db::PostResult::NotEditing:
        break;
    }
    return Success;
}

// Every argument is checked before the project file is touched: action, table, key and
// assignments, each with its typed value. After that it opens the data module, picks the table's
// dataset, opens only the datasets it needs, and runs add, or set/delete, through that dataset.
int runRow(Context& ctx)
{
    const QString action = ctx.takePositional(QStringLiteral("add|set|delete"));
    if (action != QLatin1String("add") && action != QLatin1String("set") && action != QLatin1String("delete"))
        throw UsageError(QStringLiteral("Bilinmeyen işlem: \"%1\".\n").arg(action) + kUsage);
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString tableName = ctx.takePositional(QStringLiteral("TABLO"));
    // The table must be known to the schema; a null result becomes a usage error that includes the
    // usage text.
    const db::TableDef* table = db::schema::table(tableName);
    if (!table)
        throw UsageError(QStringLiteral("Bilinmeyen tablo: \"%1\".\n").arg(tableName) + kUsage);
    QVariant key;
    if (action != QLatin1String("add"))
        key = keyValue(ctx.takePositional(QStringLiteral("ANAHTAR")));
    std::vector<Assignment> values;
    // Each remaining word must be COLUMN=VALUE. For example, "AD=Ali" gives eq 2, column "AD" and
    // value "Ali"; "=x" (eq 0) and "AD" (eq -1) are both refused.
    while (auto word = ctx.takeOptionalPositional()) {
        const int eq = word->indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError(QStringLiteral("SÜTUN=DEĞER bekleniyordu: \"%1\".\n").arg(*word) + kUsage);
        const db::ColumnDef* col = table->column(word->left(eq).trimmed());
        if (!col)
            throw UsageError(
                QStringLiteral("%1 tablosunda \"%2\" sütunu yok.").arg(table->name, word->left(eq).trimmed()));
        // The key column is compared case-insensitively and can never be assigned. A table with an
        // empty key skips this check.
        if (!table->key.isEmpty() && col->name.compare(table->key, Qt::CaseInsensitive) == 0)
            throw UsageError(QStringLiteral("Anahtar sütunu %1 elle verilemez.").arg(col->name));
        values.push_back({col->name, typedValue(*col, word->mid(eq + 1))});
    }
    ctx.expectNoMore();
    if (action == QLatin1String("delete") && !values.empty())
        throw UsageError(kUsage);
    if (action == QLatin1String("set") && values.empty())
        throw UsageError(QStringLiteral("Değiştirilecek en az bir SÜTUN=DEĞER gerekli.\n") + kUsage);
    // The project path is checked only after parsing, so usage errors win. A missing file gives
    // Failure with a message, not a usage error.
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }

    db::TFrmDm dm;
    db::Dataset* d = nullptr;
    // Takes the first non-query dataset whose table name matches, ignoring case; query datasets
    // are never edited through this command.
    for (db::Dataset* x : dm.datasets())
        if (!x->isQuery() && x->tableName().compare(table->name, Qt::CaseInsensitive) == 0) {
            d = x;
            break;
        }
    if (!d)
        throw UsageError(QStringLiteral("%1 tablosu bu komutla düzenlenemez.").arg(table->name));

    // The record rules are attached before connecting and opening, so they are in place for every
    // post and remove below, and they report through this command's messenger.
    AppContext app{ctx.state, ctx.messenger, ctx.progress, &dm};
    db::rules::attachRecordRules(dm, app);
    try {
        dm.connectTo(project);
        // Only the datasets the row and its rules work with: a whole work area's report queries
        // would cost more than the edit itself.
        QSet<db::Dataset*> wanted{&dm.Kod_Pay(), &dm.Parsel(), &dm.Malik(), &dm.ds(QStringLiteral("Belgesiz")),
                                  &dm.ds(QStringLiteral("Olu"))};
        // The target dataset and its whole chain of masters are added, because positionMasters
        // locates in each of them.
        for (db::Dataset* x = d; x; x = x->master())
            wanted.insert(x);
        // Datasets are opened in the data module's own order rather than the set's unspecified
        // hash order.
        for (db::Dataset* x : dm.datasets())
            if (wanted.contains(x))
                x->open();
        // An open can fail without throwing, so the dataset is checked for being active.
        if (!d->isActive()) {
            ctx.messenger.error(QStringLiteral("%1 tablosu açılamadı.").arg(table->name));
            return Failure;
        }
        if (d->isReadOnly()) {
            ctx.messenger.error(QStringLiteral("%1 tablosu bu komutla düzenlenemez.").arg(table->name));
            return Failure;
        }

        if (action == QLatin1String("add")) {
            // For a detail row, the link column's value must be among the assignments. It is used
            // to position the masters, and the record is appended under the master row it selects.
            if (d->master()) {
                QVariant link;
                for (const auto& a : values)
                    if (a.column.compare(d->detailField(), Qt::CaseInsensitive) == 0)
                        link = a.value;
                // A missing or blank link is a UsageError. Only DbError is caught below, so this
                // error leaves runRow.
                if (link.isNull() || !link.isValid())
                    throw UsageError(QStringLiteral("%1 satırı için %2=… gerekli.").arg(table->name, d->detailField()));
                if (!positionMasters(dm, *d, link)) {
                    ctx.messenger.error(QStringLiteral("Bağlı kayıt bulunamadı: %1=%2.").arg(d->detailField(), link.toString()));
                    return Failure;
                }
            }
            if (!d->append()) {
                ctx.messenger.error(QStringLiteral("Yeni kayıt başlatılamadı."));
                return Failure;
            }
            // The link column was used only to position the masters and is not set again here.
            for (const auto& a : values)
                if (!(d->master() && a.column.compare(d->detailField(), Qt::CaseInsensitive) == 0))
                    d->setValue(a.column, a.value);
            // On Success the new row's key value is printed on its own line on standard output,
            // for example "42".
            const db::PostResult r = d->post();
            const int code = reportPost(ctx, *d, r);
            if (code == Success)
                ctx.out << d->value(d->keyField()).toString() << Qt::endl;
            return code;
        }

        // set and delete: find the row, through its masters when it is a detail row.
        if (d->master()) {
            // For a detail row, its link value is read straight from the table by key (rowid when
            // the key is synthetic). The masters are then positioned so the row becomes visible in
            // d before locate.
            const QVariant link = dm.Conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                       .arg(db::schema::quoted(d->detailField()),
                                                            db::schema::quoted(table->name), sqlKey(*d)),
                                                   {key});
            if (!link.isValid() || !positionMasters(dm, *d, link)) {
                ctx.messenger.error(QStringLiteral("Kayıt bulunamadı: %1 %2.").arg(table->name, key.toString()));
                return Failure;
            }
        }
        // Both set and delete need the row to be current; a key that is not found gives Failure
        // with no change.
        if (!d->locate(d->keyField(), key)) {
            ctx.messenger.error(QStringLiteral("Kayıt bulunamadı: %1 %2.").arg(table->name, key.toString()));
            return Failure;
        }
        if (action == QLatin1String("delete")) {
            if (!d->remove()) {
                ctx.messenger.error(QStringLiteral("Kayıt silinmedi."));
                return Failure;
            }
            ctx.messenger.info(QStringLiteral("Kayıt silindi."));
            return Success;
        }
        // Assignments are applied in the order given; the first one refused stops the command with
        // Failure before any post.
        for (const auto& a : values)
            if (!d->setValue(a.column, a.value)) {
                ctx.messenger.error(QStringLiteral("Kayıt değiştirilemedi."));
                return Failure;
            }
        return reportPost(ctx, *d, d->post());
    } catch (const db::DbError& e) {
        if (d->isEditing())
            d->cancel();
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

// Registers "row" with its synopsis, its description and runRow as the handler.
void registerRowCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("row"), QStringLiteral("row add|set|delete PROJE TABLO [ANAHTAR] [SÜTUN=DEĞER …]"),
                      QStringLiteral("Bir kaydı kayıt kurallarıyla ekler, değiştirir ya da siler"), runRow});
}

} // namespace orv::cli
