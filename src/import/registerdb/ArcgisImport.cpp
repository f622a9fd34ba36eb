/*
 * Copies a register database's report tables into a scratch schema and builds the printable
 * register from them: pages in KUTUK_B, owner lines in MALIK_B, declarations, annotations and
 * easements in KUTUK_HAKLAR, and pledges in KUTUK_REHINLER. importArcgis checks nine required
 * tables, then, inside runRegisterImportFrame, copies the chosen columns, indexes the join keys
 * and runs a fixed sequence of INSERT and UPDATE statements on the project. Every write keys on
 * TasinmazSayfaRef, which becomes both ID and PARSEL_ID of a page, and only KutukRaporAna rows
 * with Boyut = 1 give pages. Numbered source columns (Beyan1 …) become one row per slot through a
 * UNION ALL of per-slot SELECTs.
 */
#include "import/registerdb/ArcgisImport.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "import/source/SourceDatabase.h"

namespace orv::importer {
namespace {

// Declarations are read up to this number, annotations, easements and pledges up to kMaxItems.
constexpr int kMaxDeclarations = 18;
// The copied column lists and the slot loops of writeRights and writePledges all use these two
// limits, so the copies and the SQL stay in step.
constexpr int kMaxItems = 30;

// Builds stem1 … stem<to>, e.g. numbered("Nitelik", 3) gives Nitelik1, Nitelik2, Nitelik3; a limit
// below 1 gives an empty list.
QStringList numbered(const QString& stem, int to)
{
    QStringList out;
    for (int n = 1; n <= to; ++n)
        out << stem + QString::number(n);
    return out;
}

// The quoted name of slot n's column, e.g. col("Serh", 2) is Serh2, so numbered columns can be
// written into SQL.
QString col(const QString& stem, int n)
{
    return db::schema::quoted(stem + QString::number(n));
}

// SQL condition true when the value has any non-blank text: NULL becomes '' through COALESCE,
// numbers are cast to text, and a value of spaces alone counts as empty.
QString notEmpty(const QString& expr)
{
    return QStringLiteral("trim(COALESCE(CAST(%1 AS TEXT), '')) <> ''").arg(expr);
}

QString orNull(const QString& expr)
{
    // A CASE with no ELSE yields NULL, so blank or whitespace-only slots are stored as NULL rather
    // than as ''.
    return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(notEmpty(expr), expr);
}

// One KUTUK_B row per Boyut = 1 page of KutukRaporAna that also has a Boyut = 1 row in
// KutukRaporNitelik; the inner join drops a page lacking one. TasinmazSayfaRef serves as ID and
// PARSEL_ID, which later ties owners, rights and pledges to the page.
void writePages(db::Connection& c, const ScratchSchema& s)
{
    QStringList natures;
    // The six nature columns are concatenated with no separator; a NULL column adds nothing
    // instead of making the whole text NULL, e.g. "TARLA", NULL, … gives "TARLA".
    for (int n = 1; n <= 6; ++n)
        natures << QStringLiteral("COALESCE(CAST(N.%1 AS TEXT), '')").arg(col(QStringLiteral("Nitelik"), n));
    c.execute(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, Ha, m, dm, MEVKII, "
                             "NITELIK, KOY, MAH) "
                             "SELECT A.TasinmazSayfaRef, A.TasinmazSayfaRef, A.CiltNo, A.SayfaNo, A.AdaNo, A.ParselNo, "
                             "A.PaftaNo, %1, %2, %3, A.Mevkii, %4, A.Koy, A.Mahalle "
                             "FROM %5 A JOIN %6 N ON N.TasinmazSayfaRef = A.TasinmazSayfaRef AND N.Boyut = 1 "
                             "WHERE A.Boyut = 1 ORDER BY A.TasinmazSayfaRef")
                  .arg(numberTextSql(QStringLiteral("A.YuzolcumH")), numberTextSql(QStringLiteral("A.YuzolcumM")),
                       numberTextSql(QStringLiteral("A.YuzolcumDM")), natures.join(QStringLiteral(" || ")),
                       s.qualified(QStringLiteral("KutukRaporAna")), s.qualified(QStringLiteral("KutukRaporNitelik"))));
}

void writeOwners(db::Connection& c, const ScratchSchema& s)
{
    // The share text "Pay/Payda"; a result of '1/1' is rewritten to 'TAM' by finishOwners.
    const QString share = QStringLiteral("%1 || '/' || %2")
                              .arg(numberTextSql(QStringLiteral("H.Pay")), numberTextSql(QStringLiteral("H.Payda")));
    // Only %1–%3 are filled here; %4 (the person table) and %5 (the MalikTip value) stay open,
    // since arg replaces the lowest-numbered remaining placeholders, and are filled per owner kind
    // below. Ordering by H.rowid keeps each page's share rows in source order.
    const QString from = QStringLiteral("FROM %1 A JOIN %2 T ON T.AdaNo = A.AdaNo AND T.ParselNo = A.ParselNo "
                                        "JOIN %3 H ON H.TasinmazRef = T.ID AND H.MalikTip = %5 JOIN %4 K ON K.ID = H.MalikRef "
                                        "WHERE A.Boyut = 1 ORDER BY A.TasinmazSayfaRef, H.rowid")
                             .arg(s.qualified(QStringLiteral("KutukRaporAna")), s.qualified(QStringLiteral("Tasinmaz")),
                                  s.qualified(QStringLiteral("TasinmazHisse")));
    // Natural persons (MalikTip 1, from Kisiler): the Cinsiyet code is stored in YAKINLIK and
    // turned into a kinship word by finishOwners.
    c.execute(QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, PAY, YAKINLIK) "
                             "SELECT A.TasinmazSayfaRef, K.Adi, K.Soyadi, K.BabaAdi, %1, K.Cinsiyet ")
                  .arg(share) +
              from.arg(s.qualified(QStringLiteral("Kisiler")), QStringLiteral("1")));
    // Legal persons (MalikTip 2, from TuzelKisiler) carry only name and share; shares with any
    // other MalikTip give no owner line.
    c.execute(QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, PAY, AD) SELECT A.TasinmazSayfaRef, %1, K.Adi ").arg(share) +
              from.arg(s.qualified(QStringLiteral("TuzelKisiler")), QStringLiteral("2")));
}

void writeDates(db::Connection& c, const ScratchSchema& s)
{
    // The date comes from the Tasinmaz row with the highest rowid for the page's ADA and PARSEL;
    // the EXISTS clause leaves EDN_TRH untouched on a page with no such row instead of setting it
    // to NULL. Needs the KUTUK_B rows of writePages.
    c.execute(QStringLiteral("UPDATE KUTUK_B SET EDN_TRH = (SELECT %1 FROM %2 T WHERE T.AdaNo = KUTUK_B.ADA AND "
                             "T.ParselNo = KUTUK_B.PARSEL ORDER BY T.rowid DESC LIMIT 1) "
                             "WHERE EXISTS (SELECT 1 FROM %2 T WHERE T.AdaNo = KUTUK_B.ADA AND T.ParselNo = KUTUK_B.PARSEL)")
                  .arg(dateTextSql(QStringLiteral("T.TescilTarih")), s.qualified(QStringLiteral("Tasinmaz"))));
}

void finishOwners(db::Connection& c)
{
    // Runs after writeOwners; trim lets a padded '1/1' match too.
    c.execute(QStringLiteral("UPDATE MALIK_B SET PAY = 'TAM' WHERE trim(PAY) = '1/1'"));
    // Only codes '1' and '2' become "Oğlu" and "Kızı"; any other Cinsiyet value stays as copied.
    // The words go in as bound parameters.
    c.execute(QStringLiteral("UPDATE MALIK_B SET YAKINLIK = CASE trim(YAKINLIK) WHEN '1' THEN ? WHEN '2' THEN ? END "
                             "WHERE trim(YAKINLIK) IN ('1', '2')"),
              {QStringLiteral("Oğlu"), QStringLiteral("Kızı")});
}

void writeRights(db::Connection& c, const ScratchSchema& s)
{
    QStringList parts;
    for (int n = 1; n <= kMaxItems; ++n) {
        // Slots 19–30 have no declaration column, so the literal NULL is used; notEmpty(NULL) is
        // false, so it never selects a row on its own.
        const QString beyan = n <= kMaxDeclarations ? QStringLiteral("B.") + col(QStringLiteral("Beyan"), n)
                                                    : QStringLiteral("NULL");
        const QString serh = QStringLiteral("S.") + col(QStringLiteral("Serh"), n);
        const QString hak = QStringLiteral("I.") + col(QStringLiteral("Mukellefiyet"), n);
        // For slot n, one row per Boyut = 1 page whose Beyan n, Serh n or Mukellefiyet n is
        // non-blank; left joins let a page absent from one of the three tables still give its
        // other texts. Example: a page with Beyan1, Serh1 and Serh2 gives (Beyan1, Serh1, NULL)
        // for n = 1 and (NULL, Serh2, NULL) for n = 2.
        parts << QStringLiteral("SELECT A.TasinmazSayfaRef AS P, %1 AS N, %2 AS BEYANLAR, %3 AS SERH, %4 AS HAKLAR "
                                "FROM %5 A LEFT JOIN %6 B ON B.TasinmazSayfaRef = A.TasinmazSayfaRef AND B.Boyut = 1 "
                                "LEFT JOIN %7 S ON S.TasinmazSayfaRef = A.TasinmazSayfaRef AND S.Boyut = 1 "
                                "LEFT JOIN %8 I ON I.TasinmazSayfaRef = A.TasinmazSayfaRef AND I.Boyut = 1 "
                                "WHERE A.Boyut = 1 AND (%9)")
                     .arg(QString::number(n), orNull(beyan), orNull(serh), orNull(hak),
                          s.qualified(QStringLiteral("KutukRaporAna")), s.qualified(QStringLiteral("KutukRaporBeyan")),
                          s.qualified(QStringLiteral("KutukRaporSerh")), s.qualified(QStringLiteral("KutukRaporIrtifak")),
                          QStringList{notEmpty(beyan), notEmpty(serh), notEmpty(hak)}.join(QStringLiteral(" OR ")));
    }
    // ORDER BY P, N lists each page's rows in slot order after the UNION ALL of the 30 selects.
    c.execute(QStringLiteral("INSERT INTO KUTUK_HAKLAR (PARSEL_ID, BEYANLAR, SERH, HAKLAR) SELECT P, BEYANLAR, SERH, "
                             "HAKLAR FROM (%1) ORDER BY P, N")
                  .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

void writePledges(db::Connection& c, const ScratchSchema& s)
{
    QStringList parts;
    for (int n = 1; n <= kMaxItems; ++n) {
        // r("R1", "Faiz") gives R1.Faiz<n> for the current slot n.
        auto r = [n](const char* alias, const char* stem) {
            return QString::fromLatin1(alias) + QLatin1Char('.') + col(QString::fromLatin1(stem), n);
        };
        // A pledge row exists only when Harf n is non-blank and the page has a Boyut = 1 row in
        // KutukRaporAna; the two detail tables are left-joined on the page alone, with no Boyut
        // test, so their values may be NULL. The first arg call fills %1–%9, the second the
        // remaining %10–%16 in order.
        parts << QStringLiteral("SELECT R.TasinmazSayfaRef AS P, %1 AS N, %2 AS HARF, %3 AS REHIN_MAH, "
                                "CAST(%4 AS TEXT) AS KISI_ID, %5 AS BORC, %6 AS FAIZ, %7 AS DERECE, %8 AS MUDDET, "
                                "%9 AS KAYIT_TRH, CAST(%10 AS TEXT) AS KAYIT_NO, %11 AS DUSUNCELER "
                                "FROM %12 R LEFT JOIN %13 R1 ON R1.TasinmazSayfaRef = R.TasinmazSayfaRef "
                                "LEFT JOIN %14 R2 ON R2.TasinmazSayfaRef = R.TasinmazSayfaRef "
                                "WHERE %15 AND EXISTS (SELECT 1 FROM %16 A WHERE A.TasinmazSayfaRef = "
                                "R.TasinmazSayfaRef AND A.Boyut = 1)")
                     .arg(QString::number(n), r("R", "Harf"), r("R", "RehinMah"), r("R", "Alacakli"),
                          r("R", "AlacakMiktari"), r("R1", "Faiz"), r("R1", "Derece"), r("R1", "Muddet"),
                          dateTextSql(r("R1", "KayitTarihi")))
                     .arg(r("R2", "YevmiyeNo"), r("R2", "Dusunceler"), s.qualified(QStringLiteral("KutukRaporRehin")),
                          s.qualified(QStringLiteral("KutukRaporRehin1")), s.qualified(QStringLiteral("KutukRaporRehin2")),
                          notEmpty(r("R", "Harf")), s.qualified(QStringLiteral("KutukRaporAna")));
    }
    c.execute(QStringLiteral("INSERT INTO KUTUK_REHINLER (PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, "
                             "MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER) SELECT P, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, "
                             "DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER FROM (%1) ORDER BY P, N")
                  .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

void copyPledgeTables(db::Connection& c, ScratchSchema& s, const SourceDatabase& source, Progress& progress)
{
    const QStringList key = {QStringLiteral("TasinmazSayfaRef"), QStringLiteral("Boyut")};
    const auto copy = [&](const QString& table, const QStringList& stems) {
        QStringList columns = key;
        for (const QString& stem : stems)
            columns += numbered(stem, kMaxItems);
        // importArcgis does not require the pledge tables; when one is absent, the emptied copy
        // lets writePledges' joins run and insert nothing from it.
        if (source.hasTable(table)) {
            s.copyTable(source, table, table, columns, &progress);
        } else { // a source without pledges: the same shape, empty
            s.copyTable(source, QStringLiteral("KutukRaporAna"), table, columns, &progress);
            c.execute(QStringLiteral("DELETE FROM %1").arg(s.qualified(table)));
        }
    };
    copy(QStringLiteral("KutukRaporRehin"), {"Harf", "RehinMah", "Alacakli", "AlacakMiktari"});
    copy(QStringLiteral("KutukRaporRehin1"), {"Faiz", "Derece", "Muddet", "KayitTarihi"});
    copy(QStringLiteral("KutukRaporRehin2"), {"YevmiyeNo", "Dusunceler"});
}

// The keys the joins follow (the scratch copies keep no index of the source).
void indexScratch(db::Connection& c, const ScratchSchema& s)
{
    // The join keys of writePages, writeOwners, writeDates, writeRights and writePledges.
    const std::pair<const char*, const char*> keys[] = {
        {"KutukRaporAna", "TasinmazSayfaRef"}, {"KutukRaporAna", "AdaNo, ParselNo"},
        {"KutukRaporNitelik", "TasinmazSayfaRef"}, {"Tasinmaz", "AdaNo, ParselNo"}, {"Tasinmaz", "ID"},
        {"TasinmazHisse", "TasinmazRef"}, {"Kisiler", "ID"}, {"TuzelKisiler", "ID"},
        {"KutukRaporBeyan", "TasinmazSayfaRef"}, {"KutukRaporSerh", "TasinmazSayfaRef"},
        {"KutukRaporIrtifak", "TasinmazSayfaRef"}, {"KutukRaporRehin", "TasinmazSayfaRef"},
        {"KutukRaporRehin1", "TasinmazSayfaRef"}, {"KutukRaporRehin2", "TasinmazSayfaRef"}};
    int n = 0;
    // ++n names the indexes ix_1 … ix_14, unique in the scratch schema; the index name carries the
    // schema and the table name stays bare, the form SQLite's CREATE INDEX takes for a table in
    // another schema.
    for (const auto& [table, columns] : keys)
        c.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(s.qualified(QStringLiteral("ix_%1").arg(++n)), db::schema::quoted(QString::fromLatin1(table)),
                           QString::fromLatin1(columns)));
}

} // namespace

RegisterImportResult importArcgis(db::Connection& project, const SourceDatabase& source, AppState& state,
                                  Messenger& messenger, Progress& progress)
{
    // Set before the table check, so it stays set even when the check fails.
    state.arcgisImport = true;
    try {
        // A missing required table ends the run with the SourceError message and a default result,
        // before anything is copied or written.
        requireSourceTables(source, {QStringLiteral("KutukRaporAna"), QStringLiteral("KutukRaporNitelik"),
                                     QStringLiteral("Tasinmaz"), QStringLiteral("TasinmazHisse"),
                                     QStringLiteral("Kisiler"), QStringLiteral("TuzelKisiler"),
                                     QStringLiteral("KutukRaporBeyan"), QStringLiteral("KutukRaporSerh"),
                                     QStringLiteral("KutukRaporIrtifak")});
    } catch (const SourceError& e) {
        messenger.error(e.message);
        return {};
    }
    // The steps below write to the project in an order the SQL depends on: pages before dates,
    // owners before finishOwners, and the scratch tables and indexes before any write.
    return runRegisterImportFrame(project, messenger, progress, [&](ScratchSchema& s, RegisterImportResult&) {
        const QStringList sheet = {"TasinmazSayfaRef", "Boyut"};
        s.copyTable(source, QStringLiteral("KutukRaporAna"), QStringLiteral("KutukRaporAna"),
                    sheet + QStringList{"CiltNo", "SayfaNo", "AdaNo", "ParselNo", "PaftaNo", "YuzolcumH", "YuzolcumM",
                                        "YuzolcumDM", "Mevkii", "Koy", "Mahalle"},
                    &progress);
        s.copyTable(source, QStringLiteral("KutukRaporNitelik"), QStringLiteral("KutukRaporNitelik"),
                    sheet + numbered(QStringLiteral("Nitelik"), 6), &progress);
        s.copyTable(source, QStringLiteral("Tasinmaz"), QStringLiteral("Tasinmaz"),
                    {"ID", "AdaNo", "ParselNo", "TescilTarih"}, &progress);
        s.copyTable(source, QStringLiteral("TasinmazHisse"), QStringLiteral("TasinmazHisse"),
                    {"TasinmazRef", "MalikTip", "MalikRef", "Pay", "Payda"}, &progress);
        s.copyTable(source, QStringLiteral("Kisiler"), QStringLiteral("Kisiler"),
                    {"ID", "Adi", "Soyadi", "BabaAdi", "Cinsiyet"}, &progress);
        s.copyTable(source, QStringLiteral("TuzelKisiler"), QStringLiteral("TuzelKisiler"), {"ID", "Adi"}, &progress);
        s.copyTable(source, QStringLiteral("KutukRaporBeyan"), QStringLiteral("KutukRaporBeyan"),
                    sheet + numbered(QStringLiteral("Beyan"), kMaxDeclarations), &progress);
        s.copyTable(source, QStringLiteral("KutukRaporSerh"), QStringLiteral("KutukRaporSerh"),
                    sheet + numbered(QStringLiteral("Serh"), kMaxItems), &progress);
        s.copyTable(source, QStringLiteral("KutukRaporIrtifak"), QStringLiteral("KutukRaporIrtifak"),
                    sheet + numbered(QStringLiteral("Mukellefiyet"), kMaxItems), &progress);
        copyPledgeTables(project, s, source, progress);
        // The last cancel check; once it passes, every write runs to the end.
        throwIfCancelled(progress);
        indexScratch(project, s);
        writePages(project, s);
        writeOwners(project, s);
        writeDates(project, s);
        finishOwners(project);
        // Runs after finishOwners, so the owner rows it reads already show "TAM" and the kinship
        // words.
        composeRegisterOwnerTexts(project, OwnerTextRules{true, false});
        messenger.info(QStringLiteral("Tablolar Düzenlendi"));
        writeRights(project, s);
        messenger.info(QStringLiteral("SERHLER vb Düzenlendi"));
        writePledges(project, s);
        // Every page gets K_PARSEL_ID equal to its PARSEL_ID, i.e. its TasinmazSayfaRef.
        project.execute(QStringLiteral("UPDATE KUTUK_B SET K_PARSEL_ID = PARSEL_ID"));
        messenger.info(QStringLiteral("Aktarım Tamamlandı!!!"));
    });
}

} // namespace orv::importer
