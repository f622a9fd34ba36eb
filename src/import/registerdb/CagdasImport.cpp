/*
 * Turns a Çağdaş register database into register pages, owner lines and rights inside one import
 * frame. The source tables are copied into the scratch schema, `derive` adds parcel ids, a dispute
 * flag, owner texts and per-parcel owner numbering there, and only then are the project tables
 * written. Pages come from `readParcels` and `writePages`, and owners and rights are written
 * afterwards by parcel id. The pages are then chained, and the blank-page and link passes close
 * the run. The parcel order (volume, page, id) is shared by pages and owners, so owner keys land
 * on the pages written for their parcel.
 */
#include "import/registerdb/CagdasImport.h"

#include "common/AreaText.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "import/source/SourceDatabase.h"
#include "import/teskad/TeskadImport.h"
#include "register/PageMaintenance.h"
#include "register/RegisterPages.h"
#include "register/RegisterTables.h"

#include <vector>

namespace orv::importer {
namespace {

// Returns the stem followed by each number from `from` to `to`, both included, e.g. ("SERH", 1, 3)
// gives SERH1, SERH2, SERH3; it returns an empty list when `from` is greater than `to`.
QStringList numbered(const QString& stem, int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << stem + QString::number(n);
    return out;
}

// One parcel row of the page query.
struct ParcelRow {
    // The parcel id assigned by `derive` (the scratch row order).
    qint64 id = 0;
    // Null source columns stay as invalid QVariants, so empty fields are written as null rather
    // than as empty text.
    QVariant cilt, sayfa, ada, parsel, pafta, alan, mevki, cinsi, koy, tescil;
    bool disputed = false;
    // Largest owner count C in SAHIP for this parcel; 0 when it has no owner rows.
    int owners = 0;
};

// The parcel key of a page of a parcel written over several pages, in SQL (page from 1).
QString splitKeySql(const QString& id, const QString& page)
{
    // Page 1 keeps the parcel id; a later page appends "00" and the page number minus one to the
    // id's digits, e.g. id 57 page 3 gives 57002.
    return QStringLiteral("(CASE WHEN %2 <= 1 THEN %1 ELSE CAST(CAST(%1 AS TEXT) || '00' || CAST(%2 - 1 AS TEXT) "
                          "AS INTEGER) END)")
        .arg(id, page);
}

// Works only on the scratch copies and must run before any page, owner or right is written, since
// those all join on the ID, DISPUTED, YAKINLIK, HISSE and SAHIP it creates.
void derive(db::Connection& c, const ScratchSchema& s)
{
    const QString parsel = s.qualified(QStringLiteral("PARSEL"));
    const QString malik = s.qualified(QStringLiteral("MALIK"));
    const QString serh = s.qualified(QStringLiteral("SERHBEYAN"));
    // Parcel ids from the stored order; owners and annotations take the id of their parcel.
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN ID INTEGER").arg(parsel));
    // Ids follow the rowid of the scratch copy, so the first stored parcel gets 1.
    c.execute(QStringLiteral("UPDATE %1 SET ID = rowid").arg(parsel));
    // Under dispute: any true value (Jet keeps True as -1).
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN DISPUTED INTEGER").arg(parsel));
    // NULL and blank become '', so they count as not disputed, as do '0' and 'false' in any case;
    // '-1', 'True' or '1' mark the parcel disputed.
    c.execute(QStringLiteral("UPDATE %1 SET DISPUTED = COALESCE(lower(trim(CAST(DAVALI AS TEXT))), '') NOT IN "
                             "('', '0', 'false')")
                  .arg(parsel));
    // The index on village, block and parcel serves the id lookup for MALIK and SERHBEYAN just
    // below.
    c.execute(QStringLiteral("CREATE INDEX %1 ON PARSEL (KOYKOD, ADA, PARSEL)")
                  .arg(s.qualified(QStringLiteral("ix_parsel_kap"))));
    c.execute(QStringLiteral("CREATE INDEX %1 ON PARSEL (ID)").arg(s.qualified(QStringLiteral("ix_parsel_id"))));
    // Owners and annotations get the id of the parcel with the same village, block and parcel
    // number.
    for (const QString& t : {malik, serh}) {
        c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN ID INTEGER").arg(t));
        // With duplicate parcels the lowest id wins; a row with no matching parcel keeps a NULL id
        // and is dropped from SAHIP.
        c.execute(QStringLiteral("UPDATE %1 AS X SET ID = (SELECT MIN(P.ID) FROM %2 P WHERE P.KOYKOD = X.KOYKOD "
                                 "AND P.ADA = X.ADA AND P.PARSEL = X.PARSEL)")
                      .arg(t, parsel));
    }
    // Kinship word and share text; "-" stands for a name that does not exist.
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN YAKINLIK TEXT").arg(malik));
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN HISSE TEXT").arg(malik));
    // Number texts turn whole reals into plain integers, so PAY 1.0 and PAYDA 4.0 give the share
    // "1/4".
    const QString pay = numberTextSql(QStringLiteral("PAY"));
    const QString payda = numberTextSql(QStringLiteral("PAYDA"));
    // "-" names become empty. 'E' gives Oğlu, 'K' gives Kızı and any other value leaves kinship
    // NULL. A share of 1/4 in an heir group becomes "1/4 Vrs.İşt". Zero pay and payda in a group
    // give only " Vrs.İşt", and PAYDA 1 or a missing PAYDA leaves HISSE NULL.
    c.execute(QStringLiteral(
                  "UPDATE %1 SET "
                  "SOYADI = CASE WHEN trim(SOYADI) = '-' THEN '' ELSE SOYADI END, "
                  "BABAADI = CASE WHEN trim(BABAADI) = '-' THEN '' ELSE BABAADI END, "
                  "YAKINLIK = CASE trim(CINSIYETI) WHEN 'E' THEN ? WHEN 'K' THEN ? END, "
                  "HISSE = CASE "
                  "WHEN PAYDA > 1 AND COALESCE(VRSTGRUP, 0) = 0 THEN %2 || '/' || %3 "
                  "WHEN PAYDA > 1 AND VRSTGRUP > 0 THEN %2 || '/' || %3 || ? "
                  "WHEN PAYDA = 0 AND PAY = 0 AND VRSTGRUP > 0 THEN ? END")
                  .arg(malik, pay, payda),
              {QStringLiteral("Oğlu"), QStringLiteral("Kızı"), QStringLiteral(" Vrs.İşt"), QStringLiteral(" Vrs.İşt")});
    // Owners numbered within their parcel (by group, then stored order) and counted.
    c.execute(QStringLiteral("CREATE TABLE %1 AS SELECT M.*, ROW_NUMBER() OVER (PARTITION BY M.ID ORDER BY "
                             "COALESCE(M.VRSTGRUP, 0), M.rowid) AS N, COUNT(*) OVER (PARTITION BY M.ID) AS C, "
                             "M.rowid AS RID FROM %2 M WHERE M.ID IS NOT NULL")
                  .arg(s.qualified(QStringLiteral("SAHIP")), malik));
    // The (ID, N) index serves the per-parcel MAX(C) lookup in `readParcels` and the owner order
    // in `writeOwners`.
    c.execute(QStringLiteral("CREATE INDEX %1 ON SAHIP (ID, N)").arg(s.qualified(QStringLiteral("ix_sahip"))));
}

// Writes the district of the parcel with the lowest id whose district code is found in ILCE, and
// does nothing when ILCE was not copied.
void writeSettlement(db::Connection& c, const ScratchSchema& s, bool hasDistricts)
{
    if (!hasDistricts)
        return;
    const QVariant district =
        c.scalar(QStringLiteral("SELECT I.ILCEAD FROM %1 P JOIN %2 I ON I.ILCEKOD = P.ILCEKOD ORDER BY P.ID LIMIT 1")
                     .arg(s.qualified(QStringLiteral("PARSEL")), s.qualified(QStringLiteral("ILCE"))));
    // No parcel has a known district, so YERLESIM stays untouched.
    if (!district.isValid())
        return;
    // Updates the lowest YERLESIM row; an insert happens only when the update touches no row.
    if (c.execute(QStringLiteral("UPDATE YERLESIM SET ILCE = ? WHERE ID = (SELECT MIN(ID) FROM YERLESIM)"), {district}) == 0)
        c.execute(QStringLiteral("INSERT INTO YERLESIM (ILCE) VALUES (?)"), {district});
}

// The inner join with KOY leaves out parcels whose village is not in KOY; `writeOwners` applies
// the same test through EXISTS, so owners of such parcels are dropped too.
QString pagesFrom(const ScratchSchema& s)
{
    return QStringLiteral("FROM %1 P JOIN %2 K ON K.ILKOD = P.ILKOD AND K.ILCEKOD = P.ILCEKOD AND K.KOYKOD = P.KOYKOD")
        .arg(s.qualified(QStringLiteral("PARSEL")), s.qualified(QStringLiteral("KOY")));
}

// Reads every joined parcel in the order pages are written: volume, page, then id.
std::vector<ParcelRow> readParcels(db::Connection& c, const ScratchSchema& s)
{
    std::vector<ParcelRow> rows;
    c.forEach(QStringLiteral("SELECT P.ID, P.CILTNO, P.SAYFANO, P.ADA, P.PARSEL, P.PAFTA, P.ALANI, P.MEVKI, P.CINSI, "
                             "K.KOYADI, %1, P.DISPUTED, (SELECT MAX(O.C) FROM %2 O WHERE O.ID = P.ID) %3 "
                             "ORDER BY P.CILTNO, P.SAYFANO, P.ID")
                  .arg(dateTextSql(QStringLiteral("P.TESCILTAR")), s.qualified(QStringLiteral("SAHIP")), pagesFrom(s)),
              {}, [&](db::Statement& st) {
                  ParcelRow r;
                  r.id = st.int64(0);
                  QVariant* fields[] = {&r.cilt, &r.sayfa, &r.ada, &r.parsel, &r.pafta, &r.alan,
                                        &r.mevki, &r.cinsi, &r.koy, &r.tescil};
                  int column = 1;
                  for (QVariant* f : fields) {
                      *f = st.isNull(column) ? QVariant() : st.value(column);
                      ++column;
                  }
                  r.disputed = st.integer(11) != 0;
                  // A parcel without owners gets a count of 0.
                  r.owners = st.isNull(12) ? 0 : st.integer(12);
                  rows.push_back(r);
              });
    return rows;
}

// Page ids run from 1 in parcel order, with no gaps between parcels.
void writePages(db::Connection& c, const std::vector<ParcelRow>& parcels, Progress& progress)
{
    reg::PageWriter writer(c, reg::RegisterKind::Large);
    progress.start(QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"), static_cast<int>(parcels.size()));
    qint64 r = 1;
    for (std::size_t i = 0; i < parcels.size(); ++i) {
        const ParcelRow& p = parcels[i];
        // A disputed parcel gets one page with the disputed key and only its volume, page, block,
        // parcel and sheet; `writeOwners` writes no owners for it.
        if (p.disputed) {
            reg::RegisterPage page;
            page.id = r++;
            page.parcelKey = reg::kDisputedPage;
            page.cilt = p.cilt;
            page.sayfa = p.sayfa;
            page.ada = p.ada;
            page.parsel = p.parsel;
            page.pafta = p.pafta;
            writer.write(page);
        } else {
            const int pages = reg::pagesFor(p.owners, reg::kLargePageLines);
            // The page numbers of follow-on pages are counted on from the first page, e.g. page
            // 120 spread over 3 pages gives 120, 121, 122.
            const qint64 firstPage = p.sayfa.toLongLong();
            for (int k = 1; k <= pages; ++k) {
                reg::RegisterPage page;
                page.id = r + k - 1;
                page.parcelKey = k == 1 ? p.id : teskadContinuationKey(p.id, k);
                page.cilt = p.cilt;
                page.sayfa = k == 1 ? p.sayfa : QVariant(firstPage + k - 1);
                page.ada = p.ada;
                page.parsel = p.parsel;
                page.pafta = p.pafta;
                page.mevkii = p.mevki;
                page.koy = p.koy;
                page.ednTrh = p.tescil;
                // Area, kind and the ha/m/dm texts go on the first page only, and the area texts
                // only when the area is positive.
                if (k == 1) {
                    page.yuzolcum = p.alan;
                    page.nitelik = p.cinsi;
                    const double area = p.alan.toDouble();
                    if (area > 0) {
                        const area::AreaTexts t = area::areaTexts(area);
                        page.ha = t.ha;
                        page.m = t.m;
                        page.dm = t.dm;
                    }
                }
                // Every page but the last points to the next page number, so 120 points to 121 and
                // 121 to 122.
                if (k < pages)
                    page.mabaat = firstPage + k;
                writer.write(page);
            }
            // Past every page written, so the next parcel's first page has an id of its own.
            r += pages;
        }
        // A separator follows the parcel when the next parcel's volume is numerically greater; the
        // last parcel is never followed by one.
        if (i + 1 < parcels.size() && parcels[i + 1].cilt.toLongLong() > p.cilt.toLongLong()) {
            reg::RegisterPage separator;
            separator.id = r++;
            separator.parcelKey = reg::kVolumeSeparator;
            writer.write(separator);
        }
        progress.step();
        // Cancellation is checked once per parcel, after its pages are written.
        throwIfCancelled(progress);
    }
}

void writeOwners(db::Connection& c, const ScratchSchema& s)
{
    // The owner line reads "ADI SOYADI: BABAADI YAKINLIK HISSE", with missing parts as empty text.
    const QString composed = QStringLiteral(
        "COALESCE(S.ADI, '') || ' ' || COALESCE(S.SOYADI, '') || ': ' || COALESCE(S.BABAADI, '') || ' ' || "
        "COALESCE(S.YAKINLIK, '') || ' ' || COALESCE(S.HISSE, '')");
    // An owner's page number is (N - 1) / 30 + 1, so owners 1–30 keep the parcel id and owner 31
    // of parcel 57 gets key 57001. The household record is "volume/page", and rows follow the page
    // order and then the owner number.
    c.execute(QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, "
                             "HANEKUTUK, UYRUK, DOGUM_TRH, CINSIYET) "
                             "SELECT %1, S.ADI, S.SOYADI, S.BABAADI, S.YAKINLIK, S.HISSE, %2, S.NUFUS, "
                             "COALESCE(%3, '') || '/' || COALESCE(%4, ''), S.UYRUK, %5, S.CINSIYETI "
                             "FROM %6 S JOIN %7 P ON P.ID = S.ID "
                             "WHERE P.DISPUTED = 0 AND EXISTS (SELECT 1 FROM %8 K WHERE K.ILKOD = P.ILKOD AND K.ILCEKOD = P.ILCEKOD "
                             "AND K.KOYKOD = P.KOYKOD) "
                             "ORDER BY P.CILTNO, P.SAYFANO, P.ID, S.N")
                  .arg(splitKeySql(QStringLiteral("S.ID"), QStringLiteral("((S.N - 1) / 30 + 1)")), composed,
                       numberTextSql(QStringLiteral("S.CILTNO")), numberTextSql(QStringLiteral("S.SAYFANO")),
                       dateTextSql(QStringLiteral("S.DOGUMTAR")), s.qualified(QStringLiteral("SAHIP")),
                       s.qualified(QStringLiteral("PARSEL")), s.qualified(QStringLiteral("KOY"))));
}

void writeRights(db::Connection& c, const ScratchSchema& s)
{
    // One pass per numbered column set, so all SERH1/BEYAN1/HAK1 rows come before the second and
    // third sets, each in stored order. Every annotation row gives three rights rows, filled or
    // not.
    for (int n = 1; n <= 3; ++n)
        c.execute(QStringLiteral("INSERT INTO KUTUK_HAKLAR (PARSEL_ID, SERH, BEYANLAR, HAKLAR) "
                                 "SELECT ID, SERH%1, BEYAN%1, HAK%1 FROM %2 ORDER BY rowid")
                      .arg(n)
                      .arg(s.qualified(QStringLiteral("SERHBEYAN"))));
}

} // namespace

RegisterImportResult importCagdas(db::Connection& project, const SourceDatabase& source, Messenger& messenger,
                                  Progress& progress)
{
    try {
        // Missing source tables are reported here, before the frame asks to replace the register
        // or opens a transaction.
        requireSourceTables(source, {QStringLiteral("PARSEL"), QStringLiteral("KOY"), QStringLiteral("MALIK"),
                                     QStringLiteral("SERHBEYAN")});
    } catch (const SourceError& e) {
        messenger.error(e.message);
        return {};
    }
    // The body runs inside the frame's transaction, so a throw anywhere below leaves the register
    // unchanged.
    return runRegisterImportFrame(project, messenger, progress, [&](ScratchSchema& s, RegisterImportResult&) {
        s.copyTable(source, QStringLiteral("PARSEL"), QStringLiteral("PARSEL"),
                    {"KOYKOD", "ADA", "PARSEL", "ILKOD", "ILCEKOD", "CILTNO", "SAYFANO", "PAFTA", "ALANI", "MEVKI",
                     "CINSI", "TESCILTAR", "DAVALI"},
                    &progress);
        s.copyTable(source, QStringLiteral("KOY"), QStringLiteral("KOY"), {"ILKOD", "ILCEKOD", "KOYKOD", "KOYADI"},
                    &progress);
        // ILCE is optional; without it the settlement district is left alone.
        const bool hasDistricts = source.hasTable(QStringLiteral("ILCE"));
        if (hasDistricts)
            s.copyTable(source, QStringLiteral("ILCE"), QStringLiteral("ILCE"), {"ILCEKOD", "ILCEAD"}, &progress);
        s.copyTable(source, QStringLiteral("MALIK"), QStringLiteral("MALIK"),
                    {"KOYKOD", "ADA", "PARSEL", "ADI", "SOYADI", "BABAADI", "PAY", "PAYDA", "VRSTGRUP", "CINSIYETI",
                     "NUFUS", "CILTNO", "SAYFANO", "UYRUK", "DOGUMTAR"},
                    &progress);
        s.copyTable(source, QStringLiteral("SERHBEYAN"), QStringLiteral("SERHBEYAN"),
                    QStringList{"KOYKOD", "ADA", "PARSEL"} + numbered(QStringLiteral("SERH"), 1, 3) +
                        numbered(QStringLiteral("BEYAN"), 1, 3) + numbered(QStringLiteral("HAK"), 1, 3),
                    &progress);
        // Last cancellation check before the project tables start to be written.
        throwIfCancelled(progress);
        derive(project, s);
        writeSettlement(project, s, hasDistricts);
        // Pages must exist before the chain and link passes; owners and rights only carry page
        // keys and parcel ids.
        writePages(project, readParcels(project, s), progress);
        writeOwners(project, s);
        writeRights(project, s);
        chainRegisterPages(project);
        messenger.info(QStringLiteral("Aktarım Tamamlandı!"));
        // A negative result from either pass throws ImportReported, which the frame turns into an
        // empty result without adding a message of its own.
        if (reg::addBlankPages(project, messenger) < 0 || reg::linkPages(project, messenger, progress) < 0)
            throw ImportReported{};
    });
}

} // namespace orv::importer
