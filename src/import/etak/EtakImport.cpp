/*
 * Imports an E-TAK source database, in either the old or the new layout, into a project database
 * that has no parcel rows. Both entry points refuse when PARSEL already has rows. Otherwise a Run
 * object checks the source tables and copies the listed columns of each one into a scratch schema.
 * Then, inside one transaction, it rebuilds the code tables, persons, staff, parcels, owners and
 * record tables from SQL over the scratch tables. Run methods share the scratch pointer, the
 * running highest person number and the result counters. After the commit the database is
 * vacuumed, and any end other than success resets the result.
 */
#include "import/etak/EtakImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/etak/EtakRules.h"
#include "import/source/ImportRun.h"
#include "import/source/SourceDatabase.h"

#include <QDate>
#include <QElapsedTimer>

#include <vector>

namespace orv::importer {

namespace {

using namespace etak;

// Shown by both entry points when PARSEL already holds rows.
const QString kRefused = QStringLiteral(
    "E-TAK verisi yalnızca parsel kaydı olmayan bir projeye aktarılabilir. Lütfen yeni bir proje oluşturunuz!!!");

QString present(const QString& expr)
{
    // Builds SQL that is true only when the expression, cast to text and trimmed, is non-empty;
    // COALESCE makes NULL count as absent. For example, present("T.PARSEL") yields
    // COALESCE(TRIM(CAST(T.PARSEL AS TEXT)), '') <> ''. The expression is spliced in unquoted.
    return QStringLiteral("COALESCE(TRIM(CAST(%1 AS TEXT)), '') <> ''").arg(expr);
}

bool isPresent(const QVariant& v)
{
    // The C++ counterpart of present() for a fetched value: null or whitespace-only counts as
    // absent.
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Column families of the minutes tables: a prefix, the group's digit and a suffix.
QStringList family(const QString& prefix, int groups, const QStringList& suffixes)
{
    // Groups vary outermost: family("VK", 2, {"_NO", "_YIL"}) gives VK1_NO, VK1_YIL, VK2_NO,
    // VK2_YIL.
    QStringList out;
    for (int n = 1; n <= groups; ++n)
        for (const QString& s : suffixes)
            out << prefix + QString::number(n) + s;
    return out;
}

// These suffix lists and the group counts below define which columns are copied, and the per-group
// INSERT loops read the same names, so the two must stay in step.
const QStringList kTitleSuffixes{QStringLiteral("_TARIH"), QStringLiteral("_SIRA"), QStringLiteral("_CILT"),
                                 QStringLiteral("_SAHIFE"), QStringLiteral("_YUZOL")};
const QStringList kWorkSuffixes{QStringLiteral("_CILT"), QStringLiteral("_SAHIFE")};
const QStringList kTaxSuffixes{QStringLiteral("_MEVKI"), QStringLiteral("_NO"), QStringLiteral("_YIL"),
                               QStringLiteral("_YUZOL")};
const QStringList kDocumentSuffixes{QStringLiteral("_CESID"), QStringLiteral("_TAR"), QStringLiteral("_SAYI"),
                                    QStringLiteral("_EKAD")};
// With the suffix lists these give Z1..Z6 and CD1..CD6 title columns, VK1..VK4 tax columns and
// TEB1..TEB5 document columns.
constexpr int kTitleGroups = 6;
constexpr int kTaxGroups = 4;
constexpr int kDocumentGroups = 5;

SourceCopy copy(const char* source, const char* scratch, const QStringList& columns, bool required)
{
    // The source table name is decoded as UTF-8, the scratch name as Latin-1; the flag marks
    // tables the source must have.
    return {QString::fromUtf8(source), QString::fromLatin1(scratch), columns, required};
}

QStringList cols(std::initializer_list<const char*> names)
{
    // Names are decoded as UTF-8 so that non-ASCII column names such as MudurAdı survive.
    QStringList out;
    for (const char* n : names)
        out << QString::fromUtf8(n);
    return out;
}

// Both layouts copy into the scratch names TAPU, MULK and KISI, so the shared SQL reads one table
// name. The column names differ per layout, and the Run methods pick them by m_layout. run() calls
// this once for the check and once for the copy.
std::vector<SourceCopy> copies(EtakLayout layout)
{
    if (layout == EtakLayout::New)
        return {
            copy("tGenel", "GENEL", cols({"il", "ilce", "MudurAdı"}), true),
            copy("ttapu", "TAPU",
             cols({"TapuID", "ADA", "PARSEL", "PAFTA", "CILT", "SAYFA", "Mevki", "Nitelik", "YUZOLCUM", "harcEsDeg",
                   "KdsHrcOrn", "Tutari", "GorevliNo", "KoyMah", "EdinmeSebebi"}),
             true),
            copy("tMULKIYET", "MULK", cols({"TASNO", "KisiNo", "PAY", "PAYDA", "VERISGRNO"}), true),
            copy("tkisi", "KISI",
             cols({"KisiID", "KIMLINO", "ADI", "SOYADI", "BABAADI", "CINSIYET", "NUFILC", "DOGTAR", "NUFCLT", "NUFALE",
                   "ADRILC", "ADRKYM"}),
             true),
            copy("TGorevliler", "GOREVLI",
             cols({"GorevliId", "GKTEK1_ADSOY", "GKTEK2_ADSOY", "GMUH_ADSOY", "GBILIRI1_ADSOY", "GBILIRI2_ADSOY",
                   "GBILIRI3_ADSOY"}),
             false),
            copy("tktMGASH", "MGASH", cols({"tapID", "Serhler", "Mukellefiyetler", "Beyanlar"}), false),
        };
    // The old layout, whose minutes columns are expanded from the families above.
    return {
        copy("TarkadM", "TARKAD", cols({"ILADI", "ILCEADI", "KOYMAH", "KADMUD", "KNTMUH", "KADUYS"}), true),
        copy("KONMEM", "KONMEM", cols({"KONMEMUR"}), false),
        copy("Teknisyen", "TEKNISYEN", cols({"GKTEK1_ADSOY"}), false),
        copy("MUHTAR", "MUHTAR", cols({"NO", "GMUH_ADSOY"}), false),
        copy("Bilirkisi", "BILIRKISI", cols({"NO", "GBILIRI1_ADSOY"}), false),
        copy("tapu_b", "TAPU",
         cols({"TASNO", "ADA", "PARSEL", "PAFTA", "CILT", "SAYFA", "MEVKI", "CINSI", "YUZOLCUM", "KIYMET", "KATSAYI",
               "SENETSIZ", "BINAALAN", "BKATSAYI"}),
         true),
        copy("MulkTable", "MULK", cols({"TASNO", "KISINO", "PAY", "PAYDA", "VERISGRNO"}), true),
        copy("Kisi_b", "KISI",
         cols({"KISINO", "KIMLINO", "ADI", "SOYADI", "BABAADI", "CINSIYET", "NUFILC", "DOGTAR", "NUFCLT", "NUFALE",
               "ADRILC", "ADRKYM"}),
         true),
        copy("TUTANAK", "TUTANAK",
         QStringList{QStringLiteral("TASNO")} + family(QStringLiteral("Z"), kTitleGroups, kTitleSuffixes) +
             family(QStringLiteral("CD"), kTitleGroups, kWorkSuffixes) +
             family(QStringLiteral("VK"), kTaxGroups, kTaxSuffixes),
         false),
        copy("TUTANAK_1", "TUTANAK1",
         QStringList{QStringLiteral("TASNO")} + family(QStringLiteral("TEB"), kDocumentGroups, kDocumentSuffixes), false),
        copy("EDINME", "EDINME", cols({"TASNO", "ESEBEB_1", "ESEBEB_2"}), false),
        copy("BYNAKT1", "BEYAN", cols({"TASNO", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3", "ACIKLAMA4", "ACIKLAMA5"}), false),
        copy("HAKAKT1", "HAK", cols({"TASNO", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3", "ACIKLAMA4"}), false),
        copy("SERHAKT1", "SERH", cols({"TASNO", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3", "ACIKLAMA4"}), false),
        copy("IPOAKT1", "IPOTEK",
         cols({"TASNO", "HARF", "RMAH", "MIKTAR", "FAIZ", "DERECE", "SURE", "TARIH", "YEVMIYE", "ACIKLAMA1"}), false),
    };
}

// Performs one import. It borrows the project connection, source, messenger and progress, and
// accumulates counts in m_result as its steps run.
class Run {
public:
    Run(db::Connection& c, const SourceDatabase& source, EtakLayout layout, Messenger& messenger, Progress& progress)
        : m_c(c), m_source(source), m_layout(layout), m_messenger(messenger), m_progress(progress)
    {
    }

    EtakResult run()
    {
        // Repeated here because importEtak can be called without going through importEtakFile.
        if (m_c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM PARSEL)")).toBool()) {
            m_messenger.error(kRefused);
            return m_result;
        }
        // A failed check returns the default result before anything is copied; the messenger is
        // handed to the check.
        if (!checkRequiredTables(m_source, copies(m_layout), m_messenger))
            return m_result;
        // label() throws ImportCancelled from inside this lambda. The returned RunEnd tells a
        // completed run from a cancelled or failed one.
        const RunEnd end = guardedRun(m_messenger, [&] {
            ProgressScope scope(m_progress,
                                m_layout == EtakLayout::Old ? QStringLiteral("ETAK VERİSİ AKTARILIYOR...")
                                                            : QStringLiteral("ETAK2 VERİSİ AKTARILIYOR..."),
                                0);
            {
                // The scratch schema and the transaction live only in this block. m_scratch points
                // at the stack object just for its lifetime, so s() is usable only inside it.
                ScratchSchema scratch(m_c);
                m_scratch = &scratch;
                // Copying happens before the transaction opens. All project writes after this
                // point are committed together at the end of the block.
                copyIntoScratch(scratch, m_source, copies(m_layout), m_progress);
                db::Transaction tx(m_c);
                if (m_layout == EtakLayout::Old)
                    runOld();
                else
                    runNew();
                // Runs for both layouts after the layout steps, because it selects on the TESPIT
                // values those steps set.
                undocumented();
                tx.commit();
                m_scratch = nullptr;
            }
            // Vacuum is timed after the block, so it runs after the commit and after the scratch
            // schema is gone.
            QElapsedTimer t;
            t.start();
            m_c.vacuum();
            // Milliseconds to seconds, e.g. 2500 ms gives 2.5.
            m_result.vacuumSeconds = static_cast<double>(t.elapsed()) / 1000.0;
            m_result.ok = true;
            // Lists the "TASNO: person" entries collected by shares() for owners whose share could
            // not be built.
            if (!m_result.ownersWithoutShare.isEmpty())
                m_messenger.warning(QStringLiteral("Payı okunamayan malikler (tapu sıra no: kişi no) paysız aktarıldı:\n") +
                                    m_result.ownersWithoutShare.join(QLatin1Char('\n')));
            m_messenger.info(QStringLiteral("Aktarım Tamamlandı"));
        });
        // Partial counts from a cancelled or failed run are discarded; cancelled is set only for
        // RunEnd::Cancelled.
        if (end != RunEnd::Done) {
            m_result = EtakResult{};
            m_result.cancelled = end == RunEnd::Cancelled;
        }
        return m_result;
    }

private:
    // Qualified name of a scratch table.
    QString s(const char* table) const { return m_scratch->qualified(QString::fromLatin1(table)); }

    void label(const QString& text)
    {
        // Each stage of the transaction passes through here, so this is where a cancel request
        // stops the import.
        m_progress.setLabel(text);
        if (m_progress.cancelled())
            throw ImportCancelled{};
    }

    // The first row of a settlement-like table, updated or added.
    void currentRecord(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        // execute returns the affected row count. Zero means the table is empty, and then the same
        // values are inserted as a new row. The values bind in column order in both statements.
        if (m_c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = (SELECT min(ID) FROM %1)")
                            .arg(table, sets.join(QStringLiteral(", "))),
                        values) == 0) {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            m_c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values);
        }
    }

    QVariantList firstRow(const QString& sql, int columns)
    {
        QVariantList row;
        // LIMIT 1 is appended, so the SQL passed in must not carry its own LIMIT.
        m_c.forEach(sql + QStringLiteral(" LIMIT 1"), {}, [&](db::Statement& st) {
            for (int i = 0; i < columns; ++i)
                row << st.value(i);
        });
        // With no row, the list is padded with nulls, so callers can index every column even on an
        // empty table.
        while (row.size() < columns)
            row << QVariant();
        return row;
    }

    // Localities and natures numbered in text order; the parcel table's name columns.
    void codeTables(const QString& localityColumn, const QString& natureColumn)
    {
        label(QStringLiteral("Kod Tabloları Aktarılıyor..."));
        // Both tables are emptied and renumbered from 1. Ties under the TR collation are broken by
        // raw text. For example, mevki values ' B', 'A', 'B' give A = 1, B = 2. The parcel inserts
        // later look these IDs up by ADI = TRIM(column), so the trimming must match.
        m_c.execute(QStringLiteral("DELETE FROM SOKAK_MEVKI"));
        m_c.execute(QStringLiteral("INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) SELECT row_number() OVER (ORDER BY N "
                                   "COLLATE TR, N), N, 1 FROM (SELECT DISTINCT TRIM(%1) AS N FROM %2 WHERE %3)")
                        .arg(localityColumn, s("TAPU"), present(localityColumn)));
        m_c.execute(QStringLiteral("DELETE FROM KOD_NITELIK"));
        m_c.execute(QStringLiteral("INSERT INTO KOD_NITELIK (ID, ADI) SELECT row_number() OVER (ORDER BY N COLLATE TR, N), "
                                   "N FROM (SELECT DISTINCT TRIM(%1) AS N FROM %2 WHERE %3)")
                        .arg(natureColumn, s("TAPU"), present(natureColumn)));
        // Run here so PAY_ID and VIST_ID exist on the scratch MULK before owners() reads them.
        shares();
    }

    // KOD_PAY from the owner rows; each owner row's two share ids kept in the scratch table.
    void shares()
    {
        // Both vectors are filled in rowid order, so index i of the share table matches the i-th
        // owner row.
        std::vector<OwnerShareInput> in;
        std::vector<QString> who;
        const QString person = m_layout == EtakLayout::Old ? QStringLiteral("KISINO") : QStringLiteral("KisiNo");
        m_c.forEach(QStringLiteral("SELECT PAY, PAYDA, VERISGRNO, TASNO, %1 FROM %2 ORDER BY rowid").arg(person, s("MULK")),
                    {}, [&](db::Statement& st) {
                        in.push_back({st.value(0), st.value(1), st.value(2)});
                        who.push_back(st.text(3) + QStringLiteral(": ") + st.text(4));
                    });
        const ShareTable table = buildShares(in);
        m_c.execute(QStringLiteral("DELETE FROM KOD_PAY"));
        db::Statement code(m_c, QStringLiteral("INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (?, ?, ?)"));
        for (const ShareCode& c : table.codes) {
            code.bindAll({c.id, c.text, c.value});
            code.exec();
            code.reset();
        }
        // New scratch columns. An owner whose share is 0 or less keeps PAY_ID NULL.
        m_c.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN PAY_ID INTEGER; ALTER TABLE %1 ADD COLUMN VIST_ID INTEGER;")
                           .arg(s("MULK")));
        db::Statement set(m_c, QStringLiteral("UPDATE %1 SET PAY_ID = ?, VIST_ID = ? WHERE rowid = ?").arg(s("MULK")));
        for (size_t i = 0; i < table.owners.size(); ++i) {
            const auto& o = table.owners[i];
            // Owner i is written to rowid i + 1, which assumes scratch MULK rowids run from 1
            // without gaps in the order read above.
            set.bindAll({o.share > 0 ? QVariant(o.share) : QVariant(), o.groupShare, static_cast<qint64>(i) + 1});
            set.exec();
            set.reset();
        }
        // withoutShare holds indexes into who, giving text such as "TASNO: person number".
        for (int i : table.withoutShare)
            m_result.ownersWithoutShare << who[static_cast<size_t>(i)];
    }

    // A new source person for a staff name; its number.
    qint64 staffPerson(const QString& name)
    {
        const auto [first, last] = splitStaffName(name);
        // Numbers continue from m_lastPerson, which each layout sets to the source's highest
        // before the first call. With a highest of 120, staff become 121, 122 and so on.
        const qint64 id = ++m_lastPerson;
        // Written to the scratch KISI so that persons() copies staff along with the source people.
        m_c.execute(QStringLiteral("INSERT INTO %1 (%2, ADI, SOYADI) VALUES (?, ?, ?)")
                        .arg(s("KISI"), m_layout == EtakLayout::Old ? QStringLiteral("KISINO") : QStringLiteral("KisiID")),
                    {id, first, last});
        return id;
    }

    void persons()
    {
        label(QStringLiteral("Kişi Bilgileri Aktarılıyor..."));
        const QString key = m_layout == EtakLayout::Old ? QStringLiteral("KISINO") : QStringLiteral("KisiID");
        // Blank name, date and sex fields become '.' before the copy.
        for (const char* c : {"ADI", "SOYADI", "BABAADI", "DOGTAR", "CINSIYET"})
            m_c.execute(QStringLiteral("UPDATE %1 SET %2 = '.' WHERE NOT (%3)").arg(s("KISI"), QString::fromLatin1(c),
                                                                                    present(QString::fromLatin1(c))));
        m_c.execute(QStringLiteral("DELETE FROM KISI"));
        // KISI is rebuilt wholesale, and rows with a null key are skipped. 'E' and 'K' map to the
        // two sex names, anything else to '.'. The address joins two parts with '/', e.g. 'X' and
        // NULL give 'X/'.
        m_result.persons = m_c.execute(
            QStringLiteral("INSERT INTO KISI (KISI_ID, TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, NUF_KAY_YER, DOGUM_TRH, "
                           "CILT, SAYFA, ADRES, UYRUK) SELECT %1, KIMLINO, ADI, SOYADI, BABAADI, "
                           "CASE TRIM(CINSIYET) WHEN 'E' THEN 'ERKEK' WHEN 'K' THEN 'KADIN' ELSE '.' END, NUFILC, DOGTAR, "
                           "NUFCLT, NUFALE, COALESCE(ADRILC, '') || '/' || COALESCE(ADRKYM, ''), 'T.C.' FROM %2 "
                           "WHERE %1 IS NOT NULL ORDER BY rowid")
                .arg(key, s("KISI")));
    }

    void owners(const QString& person)
    {
        // Only owners whose TASNO became a parcel are inserted. A missing VIST_ID falls back to
        // kWholeShareId. Each chained arg fills the lowest remaining marker, so %1 is filled in
        // both places by person.
        m_result.owners = m_c.execute(
            QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) SELECT M.TASNO, M.%1, M.PAY_ID, "
                           "COALESCE(M.VIST_ID, %2) FROM %3 M WHERE M.TASNO IN (SELECT ID FROM PARSEL) "
                           "ORDER BY M.TASNO, M.VERISGRNO, M.%1, M.rowid")
                .arg(person)
                .arg(kWholeShareId)
                .arg(s("MULK")));
    }

    void runOld()
    {
        label(QStringLiteral("Yeleşim Bilgileri Aktarılıyor..."));
        // TARKAD's first row: columns 0 to 2 are the settlement, columns 3 to 5 are the names for
        // KAD_SBT.
        const QVariantList t = firstRow(QStringLiteral("SELECT ILADI, ILCEADI, KOYMAH, KADMUD, KNTMUH, KADUYS FROM %1 "
                                                       "ORDER BY rowid").arg(s("TARKAD")), 6);
        currentRecord(QStringLiteral("YERLESIM"), {QStringLiteral("IL"), QStringLiteral("ILCE"), QStringLiteral("MAH_KOY")},
                      {t[0], t[1], t[2]});
        codeTables(QStringLiteral("MEVKI"), QStringLiteral("CINSI"));

        // Staff: new persons numbered on from the source's highest.
        m_lastPerson = m_c.scalar(QStringLiteral("SELECT COALESCE(max(KISINO), 0) FROM %1").arg(s("KISI"))).toLongLong();
        // Null when KONMEM has no row.
        const QVariant controller = firstRow(QStringLiteral("SELECT KONMEMUR FROM %1 ORDER BY rowid").arg(s("KONMEM")), 1)[0];
        const qint64 director = staffPerson(t[3].toString());
        const qint64 engineer = staffPerson(t[4].toString());
        const qint64 member = staffPerson(t[5].toString());
        const qint64 clerk = staffPerson(controller.toString());
        // KAD_SBT holds the new person numbers, not the names.
        currentRecord(QStringLiteral("KAD_SBT"),
                      {QStringLiteral("KAD_MUDURU"), QStringLiteral("KONTROL_MUH"), QStringLiteral("KAD_UYESI"),
                       QStringLiteral("TASARRUF_KONT_MEM")},
                      {director, engineer, member, clerk});
        // Row order here (source order, or NO then rowid) fixes the ID order that staffOnParcels
        // later uses to pick the first, second and third row.
        staffRows(QStringLiteral("SELECT GKTEK1_ADSOY FROM %1 ORDER BY rowid").arg(s("TEKNISYEN")), QStringLiteral("KAD_TEK"));
        staffRows(QStringLiteral("SELECT GMUH_ADSOY FROM %1 WHERE %2 ORDER BY NO, rowid").arg(s("MUHTAR"), present(QStringLiteral("GMUH_ADSOY"))),
                  QStringLiteral("MUHTAR"));
        staffRows(QStringLiteral("SELECT GBILIRI1_ADSOY FROM %1 WHERE %2 ORDER BY NO, rowid")
                      .arg(s("BILIRKISI"), present(QStringLiteral("GBILIRI1_ADSOY"))),
                  QStringLiteral("BILIRKISI"));
        // Called after all staffPerson calls, so the staff persons are in the scratch KISI when it
        // is copied.
        persons();

        label(QStringLiteral("Parsel Bilgileri Aktarılıyor..."));
        const QString withParcel = present(QStringLiteral("T.PARSEL"));
        // Only rows with a PARSEL value become parcels, and TASNO becomes the parcel ID.
        // BINA_DEGERI is area times coefficient, e.g. 120 × 1.5 = 180.
        m_result.parcels = m_c.execute(
            QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, CILT, SAYFA, SOKAK_MEVKI, NITELIK, YUZOLCUM, "
                           "HARCA_ESAS_DEGER, BIRIM_M2, BELGESIZ_KURU, BELGESIZ_TOPLAM, BINA_DEGERI) "
                           "SELECT T.TASNO, T.ADA, T.PARSEL, T.PAFTA, T.CILT, T.SAYFA, "
                           "(SELECT ID FROM SOKAK_MEVKI WHERE ADI = TRIM(T.MEVKI)), "
                           "(SELECT ID FROM KOD_NITELIK WHERE ADI = TRIM(T.CINSI)), T.YUZOLCUM, T.KIYMET, T.KATSAYI, "
                           "T.SENETSIZ, T.SENETSIZ, T.BINAALAN * T.BKATSAYI FROM %1 T WHERE %2 ORDER BY T.rowid")
                .arg(s("TAPU"), withParcel));
        // One BINA row per positive building area, with its value rounded to two decimals.
        m_c.execute(QStringLiteral("INSERT INTO BINA (PARSEL_ID, BINA_M2, DEGER) SELECT TASNO, BINAALAN, "
                                   "round(BKATSAYI * BINAALAN, 2) FROM %1 WHERE BINAALAN > 0 ORDER BY rowid")
                        .arg(s("TAPU")));
        // Sets TESPIT and EDINIM on every parcel; the record steps below then overwrite those that
        // have records.
        acquisitionFromMapping();
        m_c.execute(QStringLiteral("DELETE FROM KOD_BIRIMDEGER"));
        // The distinct non-blank unit values, in ascending order.
        m_c.execute(QStringLiteral("INSERT INTO KOD_BIRIMDEGER (BIRIM_DEGER) SELECT DISTINCT BIRIM_M2 FROM PARSEL WHERE "
                                   "%1 ORDER BY BIRIM_M2").arg(present(QStringLiteral("BIRIM_M2"))));

        label(QStringLiteral("Tapulu Tespit Bilgileri Aktarılıyor..."));
        titleRecords();
        m_messenger.info(QStringLiteral("tapulu ok"));
        label(QStringLiteral("Vergili Tespit Bilgileri Aktarılıyor..."));
        taxRecords();
        label(QStringLiteral("Ekli Belgeler Aktarılıyor..."));
        documents();
        // TAPULU is applied after VERGILI, so a parcel with both kinds of record ends with TESPIT
        // 1.
        m_c.execute(QStringLiteral("UPDATE PARSEL SET TESPIT = 2, EDINIM = 1 WHERE ID IN (SELECT PARSEL_ID FROM VERGILI)"));
        m_c.execute(QStringLiteral("UPDATE PARSEL SET TESPIT = 1, EDINIM = 1 WHERE ID IN (SELECT PARSEL_ID FROM TAPULU)"));
        staffOnParcels();

        label(QStringLiteral("Beyan/Hak/Şerh/Rehin Bilgileri Aktarılıyor..."));
        owners(QStringLiteral("KISINO"));
        // Both EDINIM and EDNMEMO take ESEBEB_2.
        m_c.execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) SELECT E.TASNO, E.ESEBEB_2, "
                                   "E.ESEBEB_2 FROM %1 E WHERE E.TASNO IN (SELECT ID FROM PARSEL) ORDER BY E.rowid")
                        .arg(s("EDINME")));
        rightsOld();
        pledges();
    }

    void staffRows(const QString& names, const QString& table)
    {
        QStringList list;
        // All names are read first; then each one becomes a new person and a row of the given
        // table.
        m_c.forEach(names, {}, [&](db::Statement& st) { list << st.text(0); });
        for (const QString& n : list)
            m_c.execute(QStringLiteral("INSERT INTO %1 (KISI_ID) VALUES (?)").arg(table), {staffPerson(n)});
    }

    // The project's mapping of E-TAK acquisition codes, when it has one; the rest by default.
    void acquisitionFromMapping()
    {
        // Used only when the project has the mapping table. The first mapped row decides both
        // codes. A mapped parcel whose names are not found in KOD_TESPIT or KOD_EDINIM gets NULL
        // and is caught by the default below.
        if (m_c.hasTable(QStringLiteral("EDINIM_ETAK")))
            m_c.execute(QStringLiteral(
                "UPDATE PARSEL SET TESPIT = (SELECT T.ID FROM %1 E JOIN EDINIM_ETAK M ON M.ESEBEB_1 = E.ESEBEB_1 "
                "JOIN KOD_TESPIT T ON T.ADI = M.TESPIT WHERE E.TASNO = PARSEL.ID LIMIT 1), "
                "EDINIM = (SELECT K.ID FROM %1 E JOIN EDINIM_ETAK M ON M.ESEBEB_1 = E.ESEBEB_1 "
                "JOIN KOD_EDINIM K ON K.ADI = M.EDINIM WHERE E.TASNO = PARSEL.ID LIMIT 1) "
                "WHERE EXISTS (SELECT 1 FROM %1 E JOIN EDINIM_ETAK M ON M.ESEBEB_1 = E.ESEBEB_1 WHERE E.TASNO = PARSEL.ID)")
                            .arg(s("EDINME")));
        // Every parcel still at 0 or NULL gets TESPIT 4 and EDINIM 8.
        m_c.execute(QStringLiteral("UPDATE PARSEL SET TESPIT = 4, EDINIM = 8 WHERE COALESCE(TESPIT, 0) = 0"));
    }

    QString inParcels(const QString& alias) const
    {
        // Keeps only source rows whose TASNO became a parcel.
        return QStringLiteral("%1.TASNO IN (SELECT ID FROM PARSEL)").arg(alias);
    }

    void titleRecords()
    {
        // One INSERT per group. A group is taken when its date, order, volume or page is present;
        // an area alone does not qualify. A row with Z1 and Z3 filled gives two TAPULU rows.
        for (int n = 1; n <= kTitleGroups; ++n) {
            const QString z = QStringLiteral("Z%1").arg(n), cd = QStringLiteral("CD%1").arg(n);
            m_result.titleRecords += m_c.execute(
                QStringLiteral("INSERT INTO TAPULU (PARSEL_ID, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI, "
                               "CALISMA_CILT, CALISMA_SAHIFE) SELECT U.TASNO, U.%1_TARIH, U.%1_SIRA, U.%1_CILT, U.%1_SAHIFE, "
                               "U.%1_YUZOL, U.%2_CILT, U.%2_SAHIFE FROM %3 U WHERE %4 AND (%5 OR %6 OR %7 OR %8) "
                               "ORDER BY U.TASNO, U.rowid")
                    .arg(z, cd, s("TUTANAK"), inParcels(QStringLiteral("U")), present(QStringLiteral("U.") + z + QStringLiteral("_TARIH")),
                         present(QStringLiteral("U.") + z + QStringLiteral("_SIRA")),
                         present(QStringLiteral("U.") + z + QStringLiteral("_CILT")),
                         present(QStringLiteral("U.") + z + QStringLiteral("_SAHIFE"))));
        }
    }

    void taxRecords()
    {
        // A tax group is taken only when its area, cast to a number, is above 0.
        for (int n = 1; n <= kTaxGroups; ++n) {
            const QString v = QStringLiteral("VK%1").arg(n);
            m_result.taxRecords += m_c.execute(
                QStringLiteral("INSERT INTO VERGILI (PARSEL_ID, MEVKI, TAHRIR_SIRA_NO, YILI, YUZOLCUM) SELECT U.TASNO, "
                               "U.%1_MEVKI, U.%1_NO, U.%1_YIL, U.%1_YUZOL FROM %2 U WHERE %3 AND CAST(U.%1_YUZOL AS REAL) > 0 "
                               "ORDER BY U.TASNO, U.rowid")
                    .arg(v, s("TUTANAK"), inParcels(QStringLiteral("U"))));
        }
    }

    // Attached documents, as the document rows of the minutes take them: rows of a locked parcel
    // are dropped.
    void documents()
    {
        for (int n = 1; n <= kDocumentGroups; ++n) {
            const QString g = QStringLiteral("U.TEB%1").arg(n);
            // Builds SQL for a blank-aware text value: NULL when absent, otherwise the value cast
            // to text.
            auto text = [&](const char* suffix) {
                const QString c = g + QString::fromLatin1(suffix);
                return QStringLiteral("CASE WHEN %1 THEN CAST(%2 AS TEXT) END").arg(present(c), c);
            };
            // EK_ADEDI is kept only when the text is a whole number: ' 4 ' gives 4, while '3.5'
            // casts to 3, whose text '3' differs, so it gives NULL.
            const QString count = g + QStringLiteral("_EKAD");
            m_result.documents += m_c.execute(
                QStringLiteral("INSERT INTO EK_BELGELER (PARSEL_ID, CESIT, TARIH, SAYISI, EK_ADEDI) SELECT U.TASNO, %1, %2, "
                               "%3, CASE WHEN CAST(CAST(%4 AS INTEGER) AS TEXT) = TRIM(CAST(%4 AS TEXT)) THEN CAST(%4 AS "
                               "INTEGER) END FROM %5 U JOIN PARSEL P ON P.ID = U.TASNO WHERE COALESCE(P.KILITLI, 0) = 0 "
                               "AND (%6 OR %7 OR %8 OR %9) ORDER BY U.TASNO, U.rowid")
                    .arg(text("_CESID"), text("_TAR"), text("_SAYI"), count, s("TUTANAK1"),
                         present(g + QStringLiteral("_CESID")), present(g + QStringLiteral("_TAR")),
                         present(g + QStringLiteral("_SAYI")), present(count)));
        }
        // Adds only kinds not already in KOD_BELGE. The IS NOT NULL filter matters because NOT IN
        // against a list that contains NULL matches no row.
        m_c.execute(QStringLiteral("INSERT INTO KOD_BELGE (ADI) SELECT DISTINCT CESIT FROM EK_BELGELER WHERE %1 AND "
                                   "CESIT NOT IN (SELECT ADI FROM KOD_BELGE WHERE ADI IS NOT NULL) ORDER BY CESIT")
                        .arg(present(QStringLiteral("CESIT"))));
    }

    void staffOnParcels()
    {
        // Builds SQL for the KISI_ID of the table's n-th row (from 0) in ID order, e.g. BKISI2
        // takes the second BILIRKISI row.
        auto nth = [&](const char* table, int n) {
            return QStringLiteral("(SELECT KISI_ID FROM %1 ORDER BY ID LIMIT 1 OFFSET %2)")
                .arg(QString::fromLatin1(table))
                .arg(n);
        };
        const struct {
            const char* column;
            const char* table;
            int n;
        } links[] = {{"MUHTAR", "MUHTAR", 0},   {"BKISI1", "BILIRKISI", 0}, {"BKISI2", "BILIRKISI", 1},
                     {"BKISI3", "BILIRKISI", 2}, {"KAD_TEK1", "KAD_TEK", 0}, {"KAD_TEK2", "KAD_TEK", 1}};
        // EXISTS leaves the column untouched when the table has fewer rows. The same staff are set
        // on every parcel.
        for (const auto& l : links)
            m_c.execute(QStringLiteral("UPDATE PARSEL SET %1 = %2 WHERE EXISTS %2")
                            .arg(QString::fromLatin1(l.column), nth(l.table, l.n)));
    }

    // The k-th declaration, right and annotation of a parcel share row k. A declaration row's
    // parts are joined; a long one takes two rows.
    void rightsOld()
    {
        struct Texts {
            std::vector<QString> beyan, hak, serh;
        };
        QMap<qint64, Texts> byParcel;
        m_c.forEach(QStringLiteral("SELECT TASNO, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, ACIKLAMA4, ACIKLAMA5 FROM %1 B WHERE %2 "
                                   "ORDER BY rowid").arg(s("BEYAN"), inParcels(QStringLiteral("B"))),
                    {}, [&](db::Statement& st) {
                        // The parts are joined by joinParts, and rows that join to nothing are
                        // skipped. wrapDeclaration returns a first part and a remainder, which is
                        // stored as a second entry when non-empty.
                        const QString joined =
                            joinParts({st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
                        if (joined.isEmpty())
                            return;
                        const auto [first, rest] = wrapDeclaration(joined);
                        auto& list = byParcel[st.int64(0)].beyan;
                        list.push_back(first);
                        if (!rest.isEmpty())
                            list.push_back(rest);
                    });
        auto collect = [&](const char* table, std::vector<QString> Texts::*member) {
            m_c.forEach(QStringLiteral("SELECT TASNO, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, ACIKLAMA4 FROM %1 X WHERE %2 "
                                       "ORDER BY rowid").arg(s(table), inParcels(QStringLiteral("X"))),
                        {}, [&](db::Statement& st) {
                            // Each non-blank part of a right or annotation row is a separate
                            // trimmed entry.
                            for (int i = 1; i <= 4; ++i)
                                if (isPresent(st.value(i)))
                                    (byParcel[st.int64(0)].*member).push_back(st.text(i).trimmed());
                        });
        };
        collect("HAK", &Texts::hak);
        collect("SERH", &Texts::serh);
        db::Statement insert(m_c, QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR, HAKLAR, SERH) VALUES (?, ?, ?, ?)"));
        // An index past the end of a list gives NULL.
        auto at = [](const std::vector<QString>& v, size_t k) { return k < v.size() ? QVariant(v[k]) : QVariant(); };
        for (auto it = byParcel.cbegin(); it != byParcel.cend(); ++it) {
            const Texts& t = it.value();
            // For example, 3 declarations, 1 right and 0 annotations give 3 rows, with the right
            // only in the first. QMap visits parcels in ascending ID.
            const size_t rows = std::max({t.beyan.size(), t.hak.size(), t.serh.size()});
            for (size_t k = 0; k < rows; ++k) {
                insert.bindAll({it.key(), at(t.beyan, k), at(t.hak, k), at(t.serh, k)});
                insert.exec();
                insert.reset();
                ++m_result.rights;
            }
        }
    }

    void pledges()
    {
        db::Statement insert(m_c, QStringLiteral("INSERT INTO REHINLER (PARSEL_ID, HARF, REHIN_MAH, BORC, FAIZ, DERECE, "
                                                 "MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        m_c.forEach(QStringLiteral("SELECT TASNO, HARF, RMAH, MIKTAR, FAIZ, DERECE, SURE, TARIH, YEVMIYE, ACIKLAMA1 FROM %1 I "
                                   "WHERE %2 ORDER BY I.TASNO, I.rowid").arg(s("IPOTEK"), inParcels(QStringLiteral("I"))),
                    {}, [&](db::Statement& st) {
                        QVariantList v;
                        // All ten source columns bind in order to the ten INSERT columns.
                        for (int i = 0; i < 10; ++i)
                            v << st.value(i);
                        // Dates as stored dates; a text date of the day/month/year form is read as such.
                        QDate d = QDate::fromString(v[7].toString().left(10), QStringLiteral("yyyy-MM-dd"));
                        if (!d.isValid())
                            d = QDate::fromString(v[7].toString().trimmed(), QStringLiteral("d/M/yyyy"));
                        if (!d.isValid())
                            d = QDate::fromString(v[7].toString().trimmed(), QStringLiteral("d.M.yyyy"));
                        // A date that fits none of the three forms is stored as NULL rather than
                        // as text.
                        v[7] = d.isValid() ? QVariant(d) : QVariant();
                        insert.bindAll(v);
                        insert.exec();
                        insert.reset();
                        ++m_result.pledges;
                    });
    }

    void runNew()
    {
        label(QStringLiteral("Yeleşim Bilgileri Aktarılıyor..."));
        // The non-ASCII column name is quoted for the SQL.
        const QVariantList g = firstRow(QStringLiteral("SELECT il, ilce, \"MudurAdı\" FROM %1 ORDER BY rowid").arg(s("GENEL")), 3);
        // The village is the first non-blank KoyMah among parcel rows; the general table has no
        // such column.
        const QVariant village = firstRow(QStringLiteral("SELECT KoyMah FROM %1 WHERE %2 ORDER BY rowid")
                                              .arg(s("TAPU"), present(QStringLiteral("KoyMah"))),
                                          1)[0];
        currentRecord(QStringLiteral("YERLESIM"), {QStringLiteral("IL"), QStringLiteral("ILCE"), QStringLiteral("MAH_KOY")},
                      {g[0], g[1], village});
        codeTables(QStringLiteral("Mevki"), QStringLiteral("Nitelik"));

        m_lastPerson = m_c.scalar(QStringLiteral("SELECT COALESCE(max(KisiID), 0) FROM %1").arg(s("KISI"))).toLongLong();
        // In this layout only the director comes from the general table.
        currentRecord(QStringLiteral("KAD_SBT"), {QStringLiteral("KAD_MUDURU")}, {staffPerson(g[2].toString())});
        // Each distinct name of the staff groups becomes a person and a row of its table; the
        // groups then name persons by number.
        const struct {
            QStringList columns;
            const char* table;
        } groups[] = {{{QStringLiteral("GKTEK1_ADSOY"), QStringLiteral("GKTEK2_ADSOY")}, "KAD_TEK"},
                      {{QStringLiteral("GMUH_ADSOY")}, "MUHTAR"},
                      {{QStringLiteral("GBILIRI1_ADSOY"), QStringLiteral("GBILIRI2_ADSOY"), QStringLiteral("GBILIRI3_ADSOY")},
                       "BILIRKISI"}};
        // Maps each group and trimmed name to its new person number for the parcel lookups below.
        m_c.execScript(QStringLiteral("CREATE TABLE %1 (GRUP TEXT, ADI TEXT, KISI_ID INTEGER)").arg(s("GOREVLI_KOD")));
        for (const auto& grp : groups) {
            QStringList unions;
            for (const QString& c : grp.columns)
                unions << QStringLiteral("SELECT TRIM(%1) AS N FROM %2 WHERE %3").arg(c, s("GOREVLI"), present(c));
            QStringList names;
            // Names are distinct within a group, so a name found in both technician columns
            // becomes one person.
            m_c.forEach(QStringLiteral("SELECT DISTINCT N FROM (%1) ORDER BY N COLLATE TR, N").arg(unions.join(QStringLiteral(" UNION ALL "))),
                        {}, [&](db::Statement& st) { names << st.text(0); });
            for (const QString& n : names) {
                const qint64 id = staffPerson(n);
                m_c.execute(QStringLiteral("INSERT INTO %1 (KISI_ID) VALUES (?)").arg(QString::fromLatin1(grp.table)), {id});
                m_c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(s("GOREVLI_KOD")),
                            {QString::fromLatin1(grp.table), n, id});
            }
        }
        persons();

        label(QStringLiteral("Parsel Bilgileri Aktarılıyor..."));
        auto staff = [&](const char* group, const char* column) {
            // Builds SQL for the person of the given group whose name matches the parcel's
            // GorevliNo staff row, or NULL.
            return QStringLiteral("(SELECT K.KISI_ID FROM %1 G JOIN %2 K ON K.GRUP = '%3' AND K.ADI = TRIM(G.%4) "
                                  "WHERE G.GorevliId = T.GorevliNo LIMIT 1)")
                .arg(s("GOREVLI"), s("GOREVLI_KOD"), QString::fromLatin1(group), QString::fromLatin1(column));
        };
        m_result.parcels = m_c.execute(
            QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, CILT, SAYFA, SOKAK_MEVKI, NITELIK, YUZOLCUM, "
                           "HARCA_ESAS_DEGER, HARC_ORANI, TUTAR, KAD_TEK1, KAD_TEK2, MUHTAR, BKISI1, BKISI2, BKISI3) "
                           "SELECT T.TapuID, T.ADA, T.PARSEL, T.PAFTA, T.CILT, T.SAYFA, "
                           "(SELECT ID FROM SOKAK_MEVKI WHERE ADI = TRIM(T.Mevki)), "
                           "(SELECT ID FROM KOD_NITELIK WHERE ADI = TRIM(T.Nitelik)), T.YUZOLCUM, T.harcEsDeg, "
                           "T.KdsHrcOrn, T.Tutari, %3, %4, %5, %6, %7, %8 FROM %1 T WHERE %2 ORDER BY T.rowid")
                .arg(s("TAPU"), present(QStringLiteral("T.PARSEL")), staff("KAD_TEK", "GKTEK1_ADSOY"),
                     staff("KAD_TEK", "GKTEK2_ADSOY"), staff("MUHTAR", "GMUH_ADSOY"), staff("BILIRKISI", "GBILIRI1_ADSOY"),
                     staff("BILIRKISI", "GBILIRI2_ADSOY"), staff("BILIRKISI", "GBILIRI3_ADSOY")));
        owners(QStringLiteral("KisiNo"));
        // Both EDINIM and EDNMEMO take EdinmeSebebi.
        m_c.execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) SELECT TapuID, EdinmeSebebi, "
                                   "EdinmeSebebi FROM %1 ORDER BY rowid").arg(s("TAPU")));
        label(QStringLiteral("Beyan/Hak/Şerh/Rehin Bilgileri Aktarılıyor..."));
        // One HAKLAR row per MGASH row, with the texts as stored.
        m_result.rights = m_c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH, HAKLAR, BEYANLAR) SELECT tapID, "
                                                     "Serhler, Mukellefiyetler, Beyanlar FROM %1 ORDER BY rowid")
                                          .arg(s("MGASH")));
    }

    // Undocumented parcels whose amounts do not add up to the area, then those without a total:
    // the dry amount is the rest of the area (an empty irrigated amount counts as 0).
    void undocumented()
    {
        // Applies only to TESPIT 4 parcels. With area 1000 and irrigated 200, the dry amount is
        // 800 and the total is 800 + 200 × 2.5 = 1300.
        const QString set = QStringLiteral(
            "UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM - COALESCE(BELGESIZ_SULU, 0), BELGESIZ_TOPLAM = "
            "(YUZOLCUM - COALESCE(BELGESIZ_SULU, 0)) + COALESCE(BELGESIZ_SULU, 0) * 2.5 WHERE TESPIT = 4 AND ");
        m_c.execute(set + QStringLiteral("YUZOLCUM <> COALESCE(BELGESIZ_SULU, 0) + COALESCE(BELGESIZ_KURU, 0) AND "
                                         "BELGESIZ_TOPLAM > 0"));
        // The rows updated by the first pass now have a total, so this pass reaches only those
        // that still have none.
        m_c.execute(set + QStringLiteral("BELGESIZ_TOPLAM IS NULL"));
    }

    db::Connection& m_c;
    const SourceDatabase& m_source;
    EtakLayout m_layout;
    Messenger& m_messenger;
    Progress& m_progress;
    // Non-null only inside run()'s scratch block.
    ScratchSchema* m_scratch = nullptr;
    EtakResult m_result;
    // The highest person number handed out so far.
    qint64 m_lastPerson = 0;
};

} // namespace

EtakResult importEtak(db::Connection& project, const SourceDatabase& source, EtakLayout layout, Messenger& messenger,
                      Progress& progress)
{
    // The empty-project check is done inside run().
    return Run(project, source, layout, messenger, progress).run();
}

EtakResult importEtakFile(db::Connection& project, const QString& sourcePath, EtakLayout layout, Messenger& messenger,
                          Progress& progress)
{
    // Checked before the source is opened, so a project with parcels is refused without touching
    // the file.
    if (project.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM PARSEL)")).toBool()) {
        messenger.error(kRefused);
        return {};
    }
    const auto source = openSourceFor(sourcePath, messenger, progress);
    // Returns the default result when the source could not be opened.
    if (!source)
        return {};
    return importEtak(project, *source, layout, messenger, progress);
}

} // namespace orv::importer
