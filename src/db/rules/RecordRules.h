#pragma once
// The record rules of parcels, owners, shares and the parcel's detail rows, attached to the events
// of the data module's datasets, so they run whichever screen or command edits a row. The rules
// speak through the Messenger (warnings, refusals, Yes/No questions) and never open a dialog.
//
// One RecordRules object per data module, owned by it (a child QObject); it keeps the values the
// running program remembers between events (last minutes date, the person of the row being posted,
// the title-record defaults). The AppState and the Messenger must outlive the data module.

#include "db/Dataset.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

namespace orv {
struct AppContext;
struct AppState;
class Messenger;
} // namespace orv

namespace orv::db {
class TFrmDm;
}

namespace orv::db::rules {

class RecordRules : public QObject {
    Q_OBJECT
public:
    RecordRules(TFrmDm& dm, AppState& state, Messenger& messenger);

    // Recomputes the share values (the walk that runs when the share codes are opened); every text
    // that does not read as a fraction is reported once per data module.
    void walkShareValues();
    // The 100,000 m² warning for one person (does nothing when BlgUyar is off).
    void warnUndocumentedTotal(const QVariant& personId);

    // Remembered values, readable for the screens that show them.
    const QDate& lastMinutesDate() const { return m_lastMinutesDate; }
    const QVariant& rememberedPerson() const { return m_person; }

private:
    void attachParcel();
    void attachShares();
    void attachOwners();
    void attachOwnerList();
    void attachDetails();
    void attachAcquisition(const QString& datasetName, const QString& personField);
    void attachTitleRecords();

    // Parcel events.
    void parcelAfterInsert(Dataset& d);
    PostAnswer parcelBeforePost(Dataset& d);
    void parcelDefaultOfficials(Dataset& d);
    void parcelAfterPost(Dataset& d);
    bool parcelBeforeDelete(Dataset& d);

    // Owner events.
    PostAnswer ownerBeforePost(Dataset& d);
    void ownerAfterPost(Dataset& d);
    bool ownerBeforeDelete(Dataset& d);
    void deathDeclaration(const QVariant& parcelId, int edinim, const QVariant& personId);
    // The person the undocumented warning is about: the current owner row under the switch
    // BelgesizMalik, else the current undocumented row.
    QVariant undocumentedWarningPerson() const;

    // Acquisition rows (gift, sale, decedent).
    void acquisitionAfterPost(Dataset& d);
    bool acquisitionBeforeDelete(Dataset& d, const QString& table, const QString& personField);

    // Detail helpers.
    bool rowParcelLocked(const Dataset& d) const;
    void refresh(const QString& datasetName);
    // Re-reads the undocumented list (the parcels of its master's current person) when a change of
    // this parcel, or of these persons' rows, can show in it.
    void refreshUndocumentedList(const QVariant& parcelId, const QVariantList& persons = {});

    TFrmDm& m_dm;
    AppState& m_state;
    Messenger& m_messenger;

    QDate m_lastMinutesDate;
    QVariant m_person;      // owner, giver, seller or decedent of the row being posted
    QVariant m_share;       // share id of the owner row being posted
    bool m_inOwnerPost = false;
    QVariantList m_titleDefaults; // ZABIT_CILT first; empty until a title record was posted
    QSet<QString> m_reportedShareTexts;
};

// Attaches every record rule to the data module's datasets (call before opening them). The rules
// object belongs to the data module.
RecordRules* attachRecordRules(TFrmDm& dm, AppContext& context);

} // namespace orv::db::rules
