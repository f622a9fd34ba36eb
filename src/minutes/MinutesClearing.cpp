/*
 * Serves two steps of the minutes details screen. detailTabsFor maps a parcel's acquisition and
 * determination codes to tab names. clearParcelMinutes erases chosen groups of the current parcel:
 * it checks the parcel dataset and the lock, builds PARSEL column resets and PARSEL_ID deletes
 * from the options, runs them all in one transaction, and only after the commit refreshes each
 * touched dataset that is open.
 */
#include "minutes/MinutesClearing.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DataModule.h"
#include "db/rules/RuleSql.h"

#include <exception>

namespace orv::minutes {

// Each code turns on its own tabs, and an unknown code turns on every tab of its group. Example:
// edinim 9 with tespit 1 gives Tapulu, Hibe, Satış and Ölü/İntikal/Taksim. Edinim 1 adds no
// acquisition tab. The output order is fixed by the list below, not by the codes.
QStringList detailTabsFor(int edinim, int tespit, double belgesizToplam, double belgesizKuru)
{
    bool tapulu = false, vergili = false, emlak = false, belgesiz = false, hibe = false, satis = false, olu = false;
    switch (edinim) {
    case 1: break;
    case 2: case 5: case 6: case 7: olu = true; break;
    case 3: hibe = true; break;
    case 4: satis = true; break;
    default: hibe = olu = satis = true; break;
    }
    switch (tespit) {
    case 1: tapulu = true; break;
    case 2: vergili = true; break;
    case 3: emlak = true; break;
    case 4: belgesiz = true; break;
    default: belgesiz = emlak = tapulu = vergili = true; break;
    }
    // Any undocumented area adds the Belgesiz tab whatever the determination code is. Example:
    // tespit 1 with belgesizKuru 2.5 gives Tapulu and Belgesiz.
    if (belgesizToplam > 0 || belgesizKuru > 0)
        belgesiz = true;
    QStringList tabs;
    if (tapulu) tabs << QStringLiteral("Tapulu");
    if (vergili) tabs << QStringLiteral("Vergili");
    if (emlak) tabs << QStringLiteral("Emlak Beyanı");
    if (belgesiz) tabs << QStringLiteral("Belgesiz");
    if (hibe) tabs << QStringLiteral("Hibe");
    if (satis) tabs << QStringLiteral("Satış");
    if (olu) tabs << QStringLiteral("Ölü/İntikal/Taksim");
    return tabs;
}

ClearOutcome clearParcelMinutes(db::TFrmDm& dm, const ClearOptions& in, Messenger& messenger)
{
    db::Dataset& parsel = dm.Parsel();
    if (!parsel.isActive() || parsel.isEmpty())
        return ClearOutcome::NoParcel;
    // If a pending parcel edit cannot be left, the whole clear fails before any row is touched.
    if (!parsel.checkBrowseMode())
        return ClearOutcome::Failed;
    const QVariant id = parsel.value(QStringLiteral("ID"));
    db::Connection& c = dm.Conn();
    // The lock protects every row of the minutes, not only the parcel row.
    if (db::rules::parcelLocked(c, id)) {
        messenger.error(db::rules::lockMessage());
        return ClearOutcome::Locked;
    }
    // tumu replaces the whole option set. The brace list gives all sixteen fields true, in the
    // declared order of ClearOptions.
    ClearOptions o = in;
    if (o.tumu)
        o = ClearOptions{true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true};

    QStringList parcelSets;
    QStringList deletes; // tables with a PARSEL_ID column, in the order of the boxes
    // touched holds dataset names, not table names, for the refresh at the end. Parsel is always
    // listed because the PARSEL row may be updated.
    QStringList touched{QStringLiteral("Parsel")};
    if (o.malik) {
        deletes << QStringLiteral("MALIK");
        touched << QStringLiteral("Malik") << QStringLiteral("Sumpay");
    }
    if (o.nitelikSokak)
        parcelSets << QStringLiteral("NITELIK = 0, SOKAK_MEVKI = 0");
    if (o.belgesizTespit)
        parcelSets << QStringLiteral("BELGESIZ_SULU = 0, BELGESIZ_KURU = 0, BELGESIZ_TOPLAM = 0, ORMAN_TUTANAGI = 0");
    if (o.harc)
        parcelSets << QStringLiteral("HARCA_ESAS_DEGER = 0, HARC_ORANI = 0, TUTAR = 0, HAZIR_BULUNAN = 0, MUAF = 0");
    if (o.talep)
        parcelSets << QStringLiteral("TALEP = NULL");
    if (o.gorevliler)
        parcelSets << QStringLiteral("KAD_TEK1 = 0, KAD_TEK2 = 0, MUHTAR = 0, BKISI1 = 0, BKISI2 = 0, BKISI3 = 0");
    if (o.aski)
        parcelSets << QStringLiteral("ILAN_ONC_ITIRAZ = NULL, DUSUNCELER = NULL");
    // Each entry pairs a table to delete from with the dataset to refresh. The array order sets
    // the delete order.
    const struct {
        bool on;
        const char* table;
        const char* ds;
    } simple[] = {{o.belgeler, "EK_BELGELER", "Ek_Belgeler"}, {o.taniklar, "TANIKLAR", "Taniklar"},
                  {o.haklar, "HAKLAR", "Haklar"},            {o.rehinler, "REHINLER", "Rehinler"},
                  {o.itiraz, "ITIRAZ", "Itiraz"},            {o.dava, "DAVA", "Dava"},
                  {o.edinim, "PARSEL_TUTANAK", "Tutanak"}};
    for (const auto& s : simple)
        if (s.on) {
            deletes << QString::fromUtf8(s.table);
            touched << QString::fromUtf8(s.ds);
        }
    try {
        // All statements run inside tx. An exception skips the commit, and the catch below reports
        // the message and returns Failed without refreshing anything.
        db::Transaction tx(c);
        for (const QString& set : parcelSets)
            c.execute(QStringLiteral("UPDATE PARSEL SET %1 WHERE ID = ?").arg(set), {id});
        for (const QString& table : deletes)
            c.execute(QStringLiteral("DELETE FROM %1 WHERE PARSEL_ID = ?").arg(table), {id});
        if (o.detaylar) {
            for (const char* t : {"BELGESIZ", "TAPULU", "EMLAK_BEYANI", "VERGILI", "HIBE", "SATIS"})
                c.execute(QStringLiteral("DELETE FROM %1 WHERE PARSEL_ID = ?").arg(QString::fromUtf8(t)), {id});
            // Heirs are reached only through the parcel's OLU IDs. They must be deleted before the
            // OLU rows, or this subquery would find nothing.
            c.execute(QStringLiteral("DELETE FROM MIRASCILAR WHERE MURIS_ID IN (SELECT ID FROM OLU WHERE PARSEL_ID = ?)"),
                      {id});
            for (const char* t : {"OLU", "INTIKAL_ISTIRAK_BELGE", "INTIKAL_MUSTEREK_BELGE", "INTIKAL_TAKSIM_BELGE"})
                c.execute(QStringLiteral("DELETE FROM %1 WHERE PARSEL_ID = ?").arg(QString::fromUtf8(t)), {id});
            touched << QStringLiteral("Belgesiz") << QStringLiteral("Tapulu") << QStringLiteral("Emlak_Beyani")
                    << QStringLiteral("Vergili") << QStringLiteral("Hibe") << QStringLiteral("Satis")
                    << QStringLiteral("Mirascilar") << QStringLiteral("Olu") << QStringLiteral("Intikal_Istirak")
                    << QStringLiteral("Intikal_Musterek") << QStringLiteral("Intikal_Taksim");
        }
        tx.commit();
    } catch (const std::exception& e) {
        messenger.error(QString::fromUtf8(e.what()));
        return ClearOutcome::Failed;
    }
    // Refreshing only after the commit makes each screen reread the cleared rows. Datasets that
    // are not found or not open are skipped.
    for (const QString& name : touched)
        if (db::Dataset* d = dm.dataset(name); d && d->isActive())
            d->refresh();
    return ClearOutcome::Cleared;
}

} // namespace orv::minutes
