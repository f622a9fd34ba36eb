/*
 * Imports a folder of NEVA DBF tables into the project database along one of two paths. The
 * Minutes path adds persons, share codes, staff, nature and locality codes, parcels, owners,
 * acquisition texts and rights. The Register path rebuilds the large register pages, their owner
 * lines and their rights. importNevaFolder opens the folder and passes it to importNeva, which
 * drives a Run: it checks every table of the path opens, then copies the needed tables into a
 * scratch schema and indexes them. It then reads every owner slot of MALIK and MALIK1 into the
 * scratch table MALIK_NEVA and joins the six texts of each declaration, annotation and right row,
 * before doing the path's steps inside one transaction. Later steps read scratch tables and
 * columns that earlier steps create, so the step order cannot be changed freely.
 */
#include "import/neva/NevaImport.h"

#include "common/NumberFormat.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Persons.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/rules/RuleSql.h"
#include "db/rules/ShareValues.h"
#include "import/source/DbfFolderSource.h"
#include "import/source/ImportRun.h"
#include "import/source/SourceDatabase.h"
#include "import/registerdb/RegisterImport.h"
#include "register/OwnerText.h"
#include "register/RegisterPages.h"
#include "register/RegisterTables.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace orv::importer {

namespace {

// Share sums are rounded; six owners of 1/6 must not read as more than the whole.
constexpr double kShareTolerance = 0.000001;
// A KOD_PAY code that owners() leaves out of the per-parcel share sum, so slots carrying it never
// add to the total that is checked against 1.
constexpr int kGroupShare = 2;
// The longest joined declaration, annotation or right text a rights row takes.
constexpr int kJoinedTextLength = 250;

// SQL condition that an expression, cast to text and trimmed, is not empty. COALESCE turns NULL
// into '', so NULL and blank values both fail the test. The expression is spliced in as raw text,
// so callers only pass column names built in this file.
QString present(const QString& expr)
{
    return QStringLiteral("COALESCE(TRIM(CAST(%1 AS TEXT)), '') <> ''").arg(expr);
}

// A source value as text: integral numbers without decimals, stored dates as dd/MM/yyyy.
QString textOf(const QVariant& v)
{
    // Null and invalid variants both read as an empty string.
    if (v.isNull() || !v.isValid())
        return {};
    // A double with no fractional part prints without decimals: 12.0 gives "12". 12.5 fails the
    // round-trip test through qint64 and prints with up to 15 significant digits.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    // Every other type goes through toString and is trimmed.
    return v.toString().trimmed();
}

// Rewrites an ISO date to the day-first form: "2001-03-09" gives "09/03/2001".
QString dateText(const QVariant& v)
{
    const QString t = textOf(v);
    // Only a 10-character text with dashes at positions 4 and 7 is parsed. Any other text, or a
    // date-shaped text that QDate rejects such as "2001-02-30", comes back unchanged.
    if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return t;
}

// Replaces an empty string with "." and returns any other string as it is.
QString orDot(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(".") : s;
}

// Reads a whole number from any variant, accepting a comma as the decimal point and truncating
// toward zero. "12,7" gives 12 and "-3.9" gives -3. Null, invalid or unparseable input gives 0.
qint64 numberOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

// Builds a QStringList from C strings read as Latin-1.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

// numbered("HAKLAR", 3) gives HAKLAR1, HAKLAR2 and HAKLAR3; a count below 1 gives an empty list.
QStringList numbered(const QString& prefix, int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << prefix + QString::number(n);
    return out;
}

// The scratch copies of the tables a path works on in SQL (the owner tables are read slot by slot).
std::vector<SourceCopy> scratchCopies(NevaPath path)
{
    // BEYANLAR keeps ADA and PARSEL because rightsRows takes the parcel from the declaration row.
    // SERHLER and HAKLAR only need TASDIK_NO to join it, plus their six texts.
    const QStringList beyan = names({"TASDIK_NO", "ADA", "PARSEL"}) + numbered(QStringLiteral("BEYANLARI"), 6);
    const QStringList serh = names({"TASDIK_NO"}) + numbered(QStringLiteral("SERHLER"), 6);
    const QStringList hak = names({"TASDIK_NO"}) + numbered(QStringLiteral("HAKLAR"), 6);
    // These four tables are copied on both paths. MALIK and MALIK1 are not copied, because
    // readOwners reads them straight from the source.
    std::vector<SourceCopy> out{
        {QStringLiteral("PARSEL"), QStringLiteral("PARSEL"),
         names({"CILT_NO", "SAHIFE_NO", "ADA", "PARSEL", "PAFTA", "ALAN", "HK", "M2", "DM2", "CINSI", "MEVKII", "KOY",
                "MAH", "IL", "ILCE", "ORAN", "ESAS_DEGER", "TUTAR"}),
         true},
        {QStringLiteral("BEYANLAR"), QStringLiteral("BEYANLAR"), beyan, true},
        {QStringLiteral("SERHLER"), QStringLiteral("SERHLER"), serh, true},
        {QStringLiteral("HAKLAR"), QStringLiteral("HAKLAR"), hak, true},
    };
    // Minutes also needs the staff tables and EDINME. Register only adds REHINLER, which
    // largeRegister reads for its pledge check.
    if (path == NevaPath::Minutes) {
        out.push_back({QStringLiteral("GOREV"), QStringLiteral("GOREV"),
                       names({"ADA", "PARSEL", "TEK1", "MUHTAR", "BIL1", "BIL2", "BIL3", "ORMAN", "ZIRAAT"}), true});
        out.push_back({QStringLiteral("BIL"), QStringLiteral("BIL"), numbered(QStringLiteral("BIL"), 6), true});
        out.push_back({QStringLiteral("MUHTAR"), QStringLiteral("MUHTAR"), names({"MUHTAR"}), true});
        out.push_back({QStringLiteral("TEKNISYEN"), QStringLiteral("TEKNISYEN"), names({"TEKNISYEN"}), true});
        out.push_back({QStringLiteral("MUDURLUK"), QStringLiteral("MUDURLUK"),
                       names({"MUDURLUK", "MUDUR", "KONT_MUH", "KAD_UYESI", "FEN_KONT_M", "TASARRUF_K"}), true});
        out.push_back({QStringLiteral("EDINME"), QStringLiteral("EDINME"), names({"ADA", "PARSEL", "EDINME", "TASDIK_NO"}),
                       true});
    } else {
        out.push_back({QStringLiteral("REHINLER"), QStringLiteral("REHINLER"), names({"HARF"}), true});
    }
    return out;
}

class Run {
public:
    // Keeps references only, so the connection, source, messenger and progress must outlive run().
    Run(db::Connection& c, const SourceDatabase& source, NevaPath path, Messenger& messenger, Progress& progress)
        : m_c(c), m_source(source), m_path(path), m_messenger(messenger), m_progress(progress)
    {
    }

    // The order is: the open check, then (on the Register path) the replace confirmation before
    // any work starts, then the guarded work. Steps deep inside the work abandon it by throwing
    // ImportCancelled from checkCancel.
    NevaResult run()
    {
        if (!openAll())
            return m_result;
        if (m_path == NevaPath::Register && !confirmRegisterReplace(m_c, m_messenger)) {
            m_result.cancelled = true;
            return m_result;
        }
        bool refused = false;
        // On a refusal the lambda returns normally, so the refused flag is what tells the code
        // after it to discard the result.
        const RunEnd end = guardedRun(m_messenger, [&] {
            ProgressScope scope(m_progress, QStringLiteral("NEVA verisi okunuyor"), 0);
            // The scratch schema lives only for this lambda; m_scratch points at it so that s()
            // and schemaName() can qualify scratch tables.
            ScratchSchema scratch(m_c);
            m_scratch = &scratch;
            copyIntoScratch(scratch, m_source, scratchCopies(m_path), m_progress);
            indexScratch();
            if (m_path == NevaPath::Minutes) {
                // The refusal comes before owners are read or anything is written, so a folder
                // that overlaps the project leaves the project untouched.
                const QStringList already = parcelsAlreadyInProject();
                if (!already.isEmpty()) {
                    m_messenger.error(nevaAlreadyImportedMessage(already));
                    refused = true;
                    return;
                }
            }
            readOwners();
            joinTexts();
            // Every project write of the chosen path happens between here and commit. Scratch
            // tables are created before the transaction and inside it.
            db::Transaction tx(m_c);
            if (m_path == NevaPath::Minutes)
                minutes();
            else
                largeRegister();
            tx.commit();
            m_scratch = nullptr;
            m_result.ok = true;
            // Warnings gathered by shares() and owners() are shown together, in one message, only
            // after the commit.
            if (!m_result.warnings.isEmpty())
                m_messenger.warning(QStringLiteral("Aktarım sırasındaki uyarılar:\n") +
                                    m_result.warnings.join(QLatin1Char('\n')));
            if (m_result.pledges)
                m_messenger.info(QStringLiteral("Rehin var"));
            m_messenger.info(m_path == NevaPath::Minutes ? QStringLiteral("Aktarım Tamamlandı")
                                                         : QStringLiteral("Aktarım Tamamlandı!!!"));
        });
        // A run that was not Done, or that was refused, returns a fresh result, so counts from a
        // partial run are never reported. cancelled is set only when guardedRun reports Cancelled.
        if (end != RunEnd::Done || refused) {
            m_result = NevaResult{};
            m_result.cancelled = end == RunEnd::Cancelled;
        }
        return m_result;
    }

private:
    // Qualifies a scratch table name; only valid while m_scratch is set inside run().
    QString s(const char* table) const { return m_scratch->qualified(QString::fromLatin1(table)); }
    QString schemaName() const { return db::schema::quoted(m_scratch->name()); }

    // Throws to leave the current step at once; every step boundary and the periodic progress
    // updates come through here.
    void checkCancel()
    {
        if (m_progress.cancelled())
            throw ImportCancelled{};
    }

    // Changing the label also checks for a cancel, so each labelled step in minutes() and
    // largeRegister() is a point where the run can stop.
    void label(const QString& text)
    {
        m_progress.setLabel(text);
        checkCancel();
    }

    // Every table of the path opened (its header read) before anything is done.
    bool openAll()
    {
        for (const QString& t : nevaTables(m_path)) {
            bool readable = false;
            try {
                readable = m_source.table(t).has_value();
            } catch (const SourceError&) {
                readable = false;
            }
            if (!readable) {
                m_messenger.error(nevaUnreadableMessage(t));
                return false;
            }
        }
        return true;
    }

    // The TASDIK_NO indexes serve the joins in rightsRows. The GOREV index is on the same integer
    // casts of ADA and PARSEL that parcelsAlreadyInProject and parcels() compare on. The schema
    // prefix sits on the index name, and the indexed table is taken from that schema.
    void indexScratch()
    {
        const QString key = QStringLiteral("(CAST(ADA AS INTEGER), CAST(PARSEL AS INTEGER))");
        QString sql = QStringLiteral("CREATE INDEX %1.BEYANLAR_TASDIK ON BEYANLAR (TASDIK_NO);"
                                     "CREATE INDEX %1.SERHLER_TASDIK ON SERHLER (TASDIK_NO);"
                                     "CREATE INDEX %1.HAKLAR_TASDIK ON HAKLAR (TASDIK_NO);")
                          .arg(schemaName());
        if (m_path == NevaPath::Minutes)
            sql += QStringLiteral("CREATE INDEX %1.GOREV_PARSEL ON GOREV %2;").arg(schemaName(), key);
        m_c.execScript(sql);
    }

    // "<ada>/<parsel>" of the folder's parcels ("Aktar" takes those with a staff row) that the
    // project already holds.
    QStringList parcelsAlreadyInProject()
    {
        // Project PARSEL holds ADA and PARSEL as integers while the scratch copy keeps source
        // values, hence the casts. Only parcels with a GOREV row are checked, matching what
        // parcels() imports. DISTINCT and the ordering give one sorted label per parcel.
        QStringList out;
        m_c.forEach(QStringLiteral("SELECT DISTINCT P.ADA, P.PARSEL FROM PARSEL P JOIN %1 S ON CAST(S.ADA AS INTEGER) = "
                                   "P.ADA AND CAST(S.PARSEL AS INTEGER) = P.PARSEL WHERE EXISTS (SELECT 1 FROM %2 G WHERE "
                                   "CAST(G.ADA AS INTEGER) = CAST(S.ADA AS INTEGER) AND CAST(G.PARSEL AS INTEGER) = "
                                   "CAST(S.PARSEL AS INTEGER)) ORDER BY P.ADA, P.PARSEL")
                        .arg(s("PARSEL"), s("GOREV")),
                    {}, [&](db::Statement& st) { out << reg::parcelLabel(st.value(0), st.value(1)); });
        return out;
    }

    // Step 1 of both paths: the owner slots of MALIK.DBF, then MALIK1.DBF, into the work table.
    void readOwners()
    {
        // KAYNAK is the source table number (0 for MALIK, 1 for MALIK1) and SIRA is the row
        // position within it. HISSE and KISI_ID start as NULL and are filled later by shares() and
        // persons().
        m_c.execScript(QStringLiteral(
                           "CREATE TABLE %1 (KAYNAK INTEGER, SIRA INTEGER, ADA INTEGER, PARSEL INTEGER, SIRA_NO TEXT, "
                           "AD TEXT, SOYAD TEXT, BABAAD TEXT, PAY TEXT, UYRUK TEXT, NUF_KAY_YER TEXT, CILT TEXT, "
                           "SAYFA TEXT, DOGUM_TRH TEXT, ADRES TEXT, CINSIYET TEXT, YAKINLIK TEXT, PAYI INTEGER, "
                           "PAYDA INTEGER, HISSE INTEGER, KISI_ID INTEGER);"
                           "CREATE INDEX %2.MALIK_NEVA_PARSEL ON MALIK_NEVA (ADA, PARSEL);")
                           .arg(s("MALIK_NEVA"), schemaName()));
        db::Statement insert(m_c, QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,NULL,NULL)")
                                      .arg(s("MALIK_NEVA")));
        // Progress runs over the summed row count of both tables, so one bar covers MALIK and
        // MALIK1.
        const QStringList tables{QStringLiteral("MALIK"), QStringLiteral("MALIK1")};
        qint64 total = 0;
        for (const QString& t : tables)
            total += m_source.rowCount(t);
        m_progress.start(QStringLiteral("Malik bilgileri okunuyor"), static_cast<int>(total));
        int tableNo = 0, done = 0;
        for (const QString& t : tables) {
            // openAll has already checked that this table opens, so the optional is dereferenced
            // without a test.
            const SourceTable table = *m_source.table(t);
            // The slot layout is worked out once per table rather than once per row.
            const NevaSlotLayout layout = nevaSlotLayout(table);
            qint64 position = 0;
            m_source.forEachRow(table.name, [&](const QVariantList& row) {
                // A row gives one MALIK_NEVA row for each filled slot, and all of them share the
                // row's position.
                for (const NevaOwner& o : nevaOwnerSlots(layout, row, m_path)) {
                    insert.bindAll({tableNo, position, o.ada, o.parsel, o.siraNo, o.ad, o.soyad, o.babaad, o.pay, o.uyruk,
                                    o.nufKayYer, o.cilt, o.sayfa, o.dogumTrh, o.adres, o.cinsiyet, o.yakinlik, o.payi,
                                    o.payda});
                    insert.exec();
                    insert.reset();
                    ++m_result.owners;
                }
                ++position;
                // This is true at 256, 512 and so on, so progress and cancel are checked every 256
                // source rows. Returning false stops reading, and the checkCancel after the loop
                // then throws.
                if ((++done & 0xff) == 0) {
                    m_progress.setValue(done);
                    if (m_progress.cancelled())
                        return false;
                }
                return true;
            });
            checkCancel();
            ++tableNo;
        }
        // Step 2: a share part of 0 reads as 1.
        m_c.execute(QStringLiteral("UPDATE %1 SET PAYI = 1 WHERE COALESCE(PAYI, 0) = 0").arg(s("MALIK_NEVA")));
        // The denominator follows the same rule, so a slot with neither part set reads as 1/1.
        m_c.execute(QStringLiteral("UPDATE %1 SET PAYDA = 1 WHERE COALESCE(PAYDA, 0) = 0").arg(s("MALIK_NEVA")));
    }

    // The six texts of each declaration, annotation and right row joined by single spaces, kept in
    // the scratch copy (empty when the first text is empty).
    void joinTexts()
    {
        // Each set names the scratch table, the prefix of its six text columns, and the column
        // that receives the joined text.
        const struct {
            const char* table;
            const char* prefix;
            const char* joined;
        } sets[] = {{"BEYANLAR", "BEYANLARI", "BEYAN"}, {"SERHLER", "SERHLER", "SERH"}, {"HAKLAR", "HAKLAR", "HAK"}};
        for (const auto& set : sets) {
            QStringList parts;
            for (int n = 1; n <= 6; ++n) {
                const QString c = QString::fromLatin1(set.prefix) + QString::number(n);
                // Each present part adds a space plus its trimmed text; a blank part adds nothing.
                parts << QStringLiteral("CASE WHEN %1 THEN ' ' || TRIM(CAST(%2 AS TEXT)) ELSE '' END").arg(present(c), c);
            }
            const QString first = QString::fromLatin1(set.prefix) + QLatin1Char('1');
            // The joined column starts as NULL and stays NULL on rows the UPDATE skips.
            m_c.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(s(set.table), QString::fromLatin1(set.joined)));
            // TRIM drops the leading space of the first part, and substr keeps the first 250
            // characters. For example, BEYANLARI1 "A", an empty BEYANLARI2 and BEYANLARI3 " B "
            // give " A B", which becomes "A B". The first .arg fills %1 to %3, the next fills %4
            // and the last fills %5.
            m_c.execute(QStringLiteral("UPDATE %1 SET %2 = substr(TRIM(%3), 1, %4) WHERE %5")
                            .arg(s(set.table), QString::fromLatin1(set.joined), parts.join(QStringLiteral(" || ")))
                            .arg(kJoinedTextLength)
                            .arg(present(first)));
        }
    }

    // The rows of rights: each declaration row with the annotation and right rows of its
    // confirmation number, where one of the three joined texts is present.
    QString rightsRows(const QString& columns) const
    {
        // BEYANLAR drives the query, so annotations and rights without a declaration row of the
        // same TASDIK_NO are never reached. Each declaration row pairs with every annotation row
        // and every right row of its number, so 2 annotation rows and 3 right rows give 6
        // combinations. DISTINCT over the chosen columns folds repeated combinations. A row whose
        // first text was empty has no joined text, so it can only pass through another table's
        // text.
        return QStringLiteral("SELECT DISTINCT %1 FROM %2 B LEFT JOIN %3 S ON S.TASDIK_NO = B.TASDIK_NO "
                              "LEFT JOIN %4 H ON H.TASDIK_NO = B.TASDIK_NO WHERE %5 OR %6 OR %7")
            .arg(columns, s("BEYANLAR"), s("SERHLER"), s("HAKLAR"), present(QStringLiteral("S.SERH")),
                 present(QStringLiteral("B.BEYAN")), present(QStringLiteral("H.HAK")));
    }

    // ---- "Aktar" ----

    void minutes()
    {
        // Read before parcels() inserts anything; newParcels() treats every PARSEL ID above this
        // value as added by this run.
        m_lastParcel = m_c.scalar(QStringLiteral("SELECT COALESCE(max(ID), 0) FROM PARSEL")).toLongLong();
        label(QStringLiteral("Kişiler aktarılıyor..."));
        // persons and shares only read and update MALIK_NEVA. staff, natures and localities
        // prepare the lookups and scratch columns that parcels() reads, and owners needs the
        // parcels, persons and share codes already in place.
        persons();
        shares();
        label(QStringLiteral("Görevliler aktarılıyor..."));
        staff();
        label(QStringLiteral("Nitelik ve mevkiler aktarılıyor..."));
        natures();
        localities();
        settlement();
        label(QStringLiteral("Parseller aktarılıyor..."));
        parcels();
        label(QStringLiteral("Malikler aktarılıyor..."));
        owners();
        acquisitionTexts();
        label(QStringLiteral("Beyan/Hak/Şerh bilgileri aktarılıyor..."));
        rights();
    }

    // Step 3: one person for each distinct combination of the ten person values.
    void persons()
    {
        // PAY and SIRA_NO are not part of a person, so one person owning several parcels becomes a
        // single KISI row.
        const QString values = QStringLiteral("AD, SOYAD, BABAAD, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, ADRES, CINSIYET");
        const qint64 before = m_c.scalar(QStringLiteral("SELECT COALESCE(max(KISI_ID), 0) FROM KISI")).toLongLong();
        // KISI_NEVA holds one row per distinct combination of the ten values. Its N INTEGER
        // PRIMARY KEY takes 1, 2, … in insertion order.
        m_c.execScript(QStringLiteral("CREATE TABLE %1 (N INTEGER PRIMARY KEY, AD, SOYAD, BABAAD, UYRUK, NUF_KAY_YER, CILT, "
                                      "SAYFA, DOGUM_TRH, ADRES, CINSIYET);"
                                      "CREATE INDEX %2.KISI_NEVA_ALL ON KISI_NEVA (%3);")
                           .arg(s("KISI_NEVA"), schemaName(), values));
        // GROUP BY treats NULLs as equal. ORDER BY min(rowid) numbers the people in the order they
        // first appear among the slots.
        m_c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 GROUP BY %2 ORDER BY min(rowid)")
                        .arg(s("KISI_NEVA"), values, s("MALIK_NEVA")));
        // The new ids continue after the current maximum: with an existing maximum of 40, N = 1,
        // 2, … become KISI_ID 41, 42, …
        m_result.persons += m_c.execute(QStringLiteral("INSERT INTO KISI (KISI_ID, %1) SELECT N + ?, %1 FROM %2 ORDER BY N")
                                            .arg(values, s("KISI_NEVA")),
                                        {before});
        QStringList same;
        for (const QString& v : values.split(QStringLiteral(", ")))
            same << QStringLiteral("K.%1 IS M.%1").arg(v);
        // IS rather than = lets NULL match NULL, so every slot finds the group that GROUP BY put
        // it in.
        m_c.execute(QStringLiteral("UPDATE %1 AS M SET KISI_ID = K.N + ? FROM %2 AS K WHERE %3")
                        .arg(s("MALIK_NEVA"), s("KISI_NEVA"), same.join(QStringLiteral(" AND "))),
                    {before});
    }

    // Step 4: the project's share codes stay; a share text they lack is added; each slot gets the
    // code of its text.
    void shares()
    {
        QHash<QString, qint64> codes;
        // With ORDER BY ID and the contains test, a name that appears twice in KOD_PAY maps to its
        // lowest ID.
        m_c.forEach(QStringLiteral("SELECT ID, TRIM(ADI) FROM KOD_PAY WHERE ADI IS NOT NULL ORDER BY ID"), {},
                    [&](db::Statement& st) {
                        if (!codes.contains(st.text(1)))
                            codes.insert(st.text(1), st.int64(0));
                    });
        struct Slot {
            qint64 rowid;
            QString text;
        };
        std::vector<Slot> owned;
        QStringList reported;
        db::Statement add(m_c, QStringLiteral("INSERT INTO KOD_PAY (ADI, DEGER) VALUES (?, ?)"));
        // Slots are collected first and HISSE is written after the scan, so MALIK_NEVA is not
        // updated while this query is still reading it.
        m_c.forEach(QStringLiteral("SELECT rowid, PAY, PAYI, PAYDA FROM %1 ORDER BY rowid").arg(s("MALIK_NEVA")), {},
                    [&](db::Statement& st) {
                        NevaOwner o;
                        o.pay = st.text(1).trimmed();
                        // A PAY of "." counts as empty, so the share text is then built from PAYI
                        // and PAYDA.
                        if (o.pay == QLatin1String("."))
                            o.pay.clear();
                        o.payi = st.int64(2);
                        o.payda = st.int64(3);
                        const QString text = nevaShareText(o);
                        owned.push_back({st.int64(0), text});
                        // A text the project or an earlier slot already has reuses that code; only
                        // new texts are inserted.
                        if (codes.contains(text))
                            return;
                        // A parsed value wins; "TAM" keeps 1.0. Any other text takes PAYI/PAYDA,
                        // so PAYI 1 and PAYDA 3 give 0.333…. Each distinct invalid text is warned
                        // about only once.
                        double value = 1.0;
                        const auto read = db::rules::shareValue(text);
                        if (read.kind == db::rules::ShareValue::Kind::Value) {
                            value = read.value;
                        } else if (text != QLatin1String("TAM")) {
                            value = o.payda != 0 ? static_cast<double>(o.payi) / static_cast<double>(o.payda) : 1.0;
                            if (read.kind == db::rules::ShareValue::Kind::Invalid && !reported.contains(text)) {
                                reported << text;
                                m_result.warnings << db::rules::invalidShareMessage(text);
                            }
                        }
                        add.bindAll({text, value});
                        add.exec();
                        add.reset();
                        // The new code is remembered at once, so later slots with the same text do
                        // not insert it again.
                        codes.insert(text, m_c.lastInsertRowId());
                    });
        db::Statement set(m_c, QStringLiteral("UPDATE %1 SET HISSE = ? WHERE rowid = ?").arg(s("MALIK_NEVA")));
        for (const Slot& slot : owned) {
            set.bindAll({codes.value(slot.text), slot.rowid});
            set.exec();
            set.reset();
        }
    }

    // A person for a staff name (through the person rules' default address); 0 for an empty name.
    qint64 staffPerson(const QString& name)
    {
        // Blank or whitespace-only names make no person and return 0, which callers read as
        // nobody.
        if (name.trimmed().isEmpty())
            return 0;
        const auto [first, last] = splitNevaStaffName(name);
        const QString address = db::defaultPersonAddress(m_c);
        // Every call inserts a new KISI row, so a name listed twice, or in two groups, becomes two
        // persons. A null default address is stored as NULL.
        m_c.execute(QStringLiteral("INSERT INTO KISI (AD, SOYAD, ADRES) VALUES (?, ?, ?)"),
                    {first, last, address.isNull() ? QVariant() : QVariant(address)});
        ++m_result.persons;
        return m_c.lastInsertRowId();
    }

    // Steps 5 to 8: experts, headmen, technicians and the office staff. Each name becomes a person;
    // the staff rows of the parcels find them by group and name in the scratch table STAFF.
    void staff()
    {
        // STAFF rows keep the group, the trimmed name and the person id. parcels() looks them up
        // by group and name through the (GRUP, ADI) index.
        m_c.execScript(QStringLiteral("CREATE TABLE %1 (GRUP TEXT, ADI TEXT, KISI_ID INTEGER);"
                                      "CREATE INDEX %2.STAFF_NAME ON STAFF (GRUP, ADI);")
                           .arg(s("STAFF"), schemaName()));
        db::Statement keep(m_c, QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(s("STAFF")));
        // Each non-empty name becomes a person, a row in the named project table, and a STAFF row.
        auto group = [&](const char* grp, const char* table, const QStringList& namesOf) {
            for (const QString& n : namesOf) {
                const qint64 id = staffPerson(n);
                if (id == 0)
                    continue; // an empty cell names nobody
                m_c.execute(QStringLiteral("INSERT INTO %1 (KISI_ID) VALUES (?)").arg(QString::fromLatin1(table)), {id});
                keep.bindAll({QString::fromLatin1(grp), n.trimmed(), id});
                keep.exec();
                keep.reset();
            }
        };
        QStringList experts;
        // Only the first BIL row is read, giving up to six experts.
        m_c.forEach(QStringLiteral("SELECT BIL1, BIL2, BIL3, BIL4, BIL5, BIL6 FROM %1 ORDER BY rowid LIMIT 1").arg(s("BIL")), {},
                    [&](db::Statement& st) {
                        for (int i = 0; i < 6; ++i)
                            experts << textOf(st.value(i));
                    });
        group("BIL", "BILIRKISI", experts);
        // Reads one column from every row of a scratch table in source order.
        auto column = [&](const char* table, const char* col) {
            QStringList out;
            m_c.forEach(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(QString::fromLatin1(col), s(table)), {},
                        [&](db::Statement& st) { out << textOf(st.value(0)); });
            return out;
        };
        group("MUHTAR", "MUHTAR", column("MUHTAR", "MUHTAR"));
        group("TEK", "KAD_TEK", column("TEKNISYEN", "TEKNISYEN"));

        // The office: its name and five officials from the first row; forest and agriculture
        // engineers from the first staff row when given.
        QVariantList office;
        m_c.forEach(QStringLiteral("SELECT MUDURLUK, MUDUR, KONT_MUH, KAD_UYESI, FEN_KONT_M, TASARRUF_K FROM %1 "
                                   "ORDER BY rowid LIMIT 1")
                        .arg(s("MUDURLUK")),
                    {}, [&](db::Statement& st) {
                        for (int i = 0; i < 6; ++i)
                            office << st.value(i);
                    });
        // KAD_SBT is given a row when it has none, so the updates below always have a target: its
        // lowest-ID row.
        if (m_c.scalar(QStringLiteral("SELECT count(*) FROM KAD_SBT")).toLongLong() == 0)
            m_c.execute(QStringLiteral("INSERT INTO KAD_SBT (KAD_MUD) VALUES (NULL)"));
        const QString current = QStringLiteral("WHERE ID = (SELECT min(ID) FROM KAD_SBT)");
        if (!office.isEmpty()) {
            // The office name is stored as text (NULL when empty). The five officials are stored
            // as person ids, with NULL where the cell is empty.
            QVariantList values{textOf(office[0]).isEmpty() ? QVariant() : QVariant(textOf(office[0]))};
            for (int i = 1; i < 6; ++i) {
                const qint64 id = staffPerson(textOf(office[i]));
                values << (id ? QVariant(id) : QVariant());
            }
            m_c.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_MUD = ?, KAD_MUDURU = ?, KONTROL_MUH = ?, KAD_UYESI = ?, "
                                       "FEN_KONT_MEM = ?, TASARRUF_KONT_MEM = ? ")
                            + current,
                        values);
        }
        // The forest and agriculture entries from the first GOREV row are stored as plain text
        // rather than persons, and only overwrite the current values when they are not empty.
        m_c.forEach(QStringLiteral("SELECT ORMAN, ZIRAAT FROM %1 ORDER BY rowid LIMIT 1").arg(s("GOREV")), {},
                    [&](db::Statement& st) {
                        const QString orman = textOf(st.value(0)), ziraat = textOf(st.value(1));
                        if (!orman.isEmpty())
                            m_c.execute(QStringLiteral("UPDATE KAD_SBT SET ORMAN_MUH = ? ") + current, {orman});
                        if (!ziraat.isEmpty())
                            m_c.execute(QStringLiteral("UPDATE KAD_SBT SET ZIRAAT_MUH = ? ") + current, {ziraat});
                    });
    }

    // Step 9: the natures of the folder in capitals ("." for none); the project's codes keep their
    // numbers, a new name is added. The parcel copy gets its nature's number in NITELIK.
    void natures()
    {
        // A blank CINSI becomes "." and any other value is trimmed and passed through TR_UPPER.
        // Matching against KOD_NITELIK is exact, so a project name stored in other letter case
        // does not match and a new code is added.
        const QString name = QStringLiteral("CASE WHEN %1 THEN TR_UPPER(TRIM(CINSI)) ELSE '.' END").arg(present(QStringLiteral("CINSI")));
        // MEVK is added here too; localities() fills it, so it must run after this step.
        m_c.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN NITELIK INTEGER; ALTER TABLE %1 ADD COLUMN MEVK INTEGER;")
                           .arg(s("PARSEL")));
        // The IS NOT NULL filter matters because NOT IN against a list that holds a NULL never
        // yields true, which would add no names at all. New names are added in the order they
        // first appear.
        m_c.execute(QStringLiteral("INSERT INTO KOD_NITELIK (ADI) SELECT N FROM (SELECT %1 AS N, min(rowid) AS R FROM %2 "
                                   "GROUP BY 1) WHERE N NOT IN (SELECT ADI FROM KOD_NITELIK WHERE ADI IS NOT NULL) ORDER BY R")
                        .arg(name, s("PARSEL")));
        // A name stored more than once in KOD_NITELIK resolves to its lowest ID.
        m_c.execute(QStringLiteral("UPDATE %1 SET NITELIK = (SELECT min(ID) FROM KOD_NITELIK WHERE ADI = %2)")
                        .arg(s("PARSEL"), name));
    }

    // Step 10: the localities ("." for none) of the folder, added where the project lacks them.
    void localities()
    {
        // Localities are trimmed but keep their letter case, and a blank one becomes ".".
        const QString name = QStringLiteral("CASE WHEN %1 THEN TRIM(MEVKII) ELSE '.' END").arg(present(QStringLiteral("MEVKII")));
        // New localities are filed under MAH_KOY_ID 1. The IS NOT NULL filter is there for the
        // same NOT IN reason as in natures().
        m_c.execute(QStringLiteral("INSERT INTO SOKAK_MEVKI (ADI, MAH_KOY_ID) SELECT N, 1 FROM (SELECT %1 AS N, min(rowid) AS R "
                                   "FROM %2 GROUP BY 1) WHERE N NOT IN (SELECT ADI FROM SOKAK_MEVKI WHERE ADI IS NOT NULL) "
                                   "ORDER BY R")
                        .arg(name, s("PARSEL")));
        m_c.execute(QStringLiteral("UPDATE %1 SET MEVK = (SELECT min(ID) FROM SOKAK_MEVKI WHERE ADI = %2)").arg(s("PARSEL"), name));
    }

    // Step 11: province, district and village (the quarter wins) from the first parcel row.
    void settlement()
    {
        QVariantList first;
        // Only the first PARSEL row is read; a folder without parcel rows leaves YERLESIM
        // unchanged.
        m_c.forEach(QStringLiteral("SELECT IL, ILCE, KOY, MAH FROM %1 ORDER BY rowid LIMIT 1").arg(s("PARSEL")), {},
                    [&](db::Statement& st) {
                        for (int i = 0; i < 4; ++i)
                            first << textOf(st.value(i));
                    });
        if (first.isEmpty())
            return;
        // MAH wins over KOY: KOY "X" with MAH "Y" gives "Y", and KOY "X" with an empty MAH gives
        // "X". When both are empty, MAH_KOY is left as it was.
        QVariant village;
        if (!first[2].toString().isEmpty())
            village = first[2];
        if (!first[3].toString().isEmpty())
            village = first[3];
        if (m_c.scalar(QStringLiteral("SELECT count(*) FROM YERLESIM")).toLongLong() == 0)
            m_c.execute(QStringLiteral("INSERT INTO YERLESIM (IL) VALUES (NULL)"));
        const QString current = QStringLiteral(" WHERE ID = (SELECT min(ID) FROM YERLESIM)");
        // IL and ILCE are written even when empty, unlike MAH_KOY.
        m_c.execute(QStringLiteral("UPDATE YERLESIM SET IL = ?, ILCE = ?") + current, {first[0], first[1]});
        if (!village.isNull())
            m_c.execute(QStringLiteral("UPDATE YERLESIM SET MAH_KOY = ?") + current, {village});
    }

    // Step 12: every parcel row that has a staff row.
    void parcels()
    {
        // Looks up a staff member's person id by group and the trimmed cell text. A name with no
        // STAFF row gives NULL, and a name repeated within a group gives its earliest person.
        auto staffOf = [&](const char* grp, const char* col) {
            return QStringLiteral("(SELECT min(T.KISI_ID) FROM %1 T WHERE T.GRUP = '%2' AND T.ADI = TRIM(CAST(G.%3 AS TEXT)))")
                .arg(s("STAFF"), QString::fromLatin1(grp), QString::fromLatin1(col));
        };
        // Picks the lowest-rowid GOREV row of the parcel. Joining on it drops parcels that have no
        // staff row, and a parcel with several staff rows still yields only one PARSEL row.
        const QString firstStaffRow = QStringLiteral("(SELECT min(rowid) FROM %1 X WHERE CAST(X.ADA AS INTEGER) = "
                                                     "CAST(P.ADA AS INTEGER) AND CAST(X.PARSEL AS INTEGER) = "
                                                     "CAST(P.PARSEL AS INTEGER))")
                                          .arg(s("GOREV"));
        m_result.parcels = m_c.execute(
            QStringLiteral("INSERT INTO PARSEL (CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, "
                           "HARC_ORANI, HARCA_ESAS_DEGER, TUTAR, KAD_TEK1, MUHTAR, BKISI1, BKISI2, BKISI3) "
                           "SELECT P.CILT_NO, P.SAHIFE_NO, CAST(P.ADA AS INTEGER), CAST(P.PARSEL AS INTEGER), P.PAFTA, P.ALAN, "
                           "P.HK, P.M2, P.DM2, P.NITELIK, P.MEVK, P.ORAN, P.ESAS_DEGER, P.TUTAR, %3, %4, %5, %6, %7 "
                           "FROM %1 P JOIN %2 G ON G.rowid = %8 ORDER BY P.rowid")
                .arg(s("PARSEL"), s("GOREV"), staffOf("TEK", "TEK1"), staffOf("MUHTAR", "MUHTAR"), staffOf("BIL", "BIL1"),
                     staffOf("BIL", "BIL2"), staffOf("BIL", "BIL3"), firstStaffRow));
    }

    // The parcels this run added that are not locked (a locked parcel takes no detail rows).
    QString newParcels() const
    {
        // A derived table of the PARSEL rows added after m_lastParcel; rows with a non-zero
        // KILITLI are excluded.
        return QStringLiteral("(SELECT ID, ADA, PARSEL FROM PARSEL WHERE ID > %1 AND COALESCE(KILITLI, 0) = 0)").arg(m_lastParcel);
    }

    // Step 13: the owner rows of the new parcels, then the share-total check of the owner rules
    // (the surname clash check stays off for imported owners), its warnings listed once.
    void owners()
    {
        // Slots meet parcels on integer ADA and PARSEL, since numberOf truncated the slots and the
        // parcels were inserted with CAST. Owners are ordered by parcel, then by source table
        // (MALIK before MALIK1), then by slot order. VIST_PAY is always 1.
        m_result.ownerRows = m_c.execute(
            QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) SELECT P.ID, N.KISI_ID, N.HISSE, 1 "
                           "FROM %1 N JOIN %2 P ON P.ADA = N.ADA AND P.PARSEL = N.PARSEL "
                           "ORDER BY P.ID, N.KAYNAK, N.rowid")
                .arg(s("MALIK_NEVA"), newParcels()));
        // Sums KOD_PAY.DEGER per new parcel, leaving out slots coded kGroupShare, and warns above
        // 1 + 1e-6. For example, shares of 1/2 and 2/3 sum to 1.1666… and are reported.
        m_c.forEach(QStringLiteral("SELECT P.ADA, P.PARSEL, sum(K.DEGER) FROM MALIK M JOIN %1 P ON P.ID = M.PARSEL_ID "
                                   "JOIN KOD_PAY K ON K.ID = M.PAY WHERE M.PAY <> %2 GROUP BY P.ID HAVING sum(K.DEGER) > ? "
                                   "ORDER BY P.ID")
                        .arg(newParcels())
                        .arg(kGroupShare),
                    {1.0 + kShareTolerance}, [&](db::Statement& st) {
                        m_result.warnings << QStringLiteral("%1: Paylar toplamı 1 den daha büyük:--- %2 ---!!!")
                                                 .arg(reg::parcelLabel(st.value(0), st.value(1)))
                                                 .arg(numbers::formatGeneral(st.real(2)));
                    });
    }

    // Step 14: acquisition texts of the new parcels.
    void acquisitionTexts()
    {
        // One row per EDINME row with a non-empty text, so a parcel listed twice in EDINME gets
        // two rows. The same text fills both EDINIM and EDNMEMO.
        m_result.texts = m_c.execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) SELECT P.ID, "
                                                    "E.EDINME, E.EDINME FROM %1 E JOIN %2 P ON P.ADA = CAST(E.ADA AS INTEGER) "
                                                    "AND P.PARSEL = CAST(E.PARSEL AS INTEGER) WHERE %3 ORDER BY E.rowid")
                                         .arg(s("EDINME"), newParcels(), present(QStringLiteral("E.EDINME"))));
    }

    // Step 15: one HAKLAR row per distinct joined row of a new parcel.
    void rights()
    {
        // The parcel comes from the declaration row. NULLIF turns empty joined texts into NULL,
        // while texts never set are already NULL.
        m_result.rights = m_c.execute(
            QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, SERH, BEYANLAR) SELECT P.ID, NULLIF(R.HAK, ''), "
                           "NULLIF(R.SERH, ''), NULLIF(R.BEYAN, '') FROM (%1) R JOIN %2 P ON P.ADA = CAST(R.ADA AS INTEGER) "
                           "AND P.PARSEL = CAST(R.PARSEL AS INTEGER) ORDER BY P.ID")
                .arg(rightsRows(QStringLiteral("S.SERH, B.ADA, B.PARSEL, B.BEYAN, H.HAK")), newParcels()));
    }

    // ---- "Kütüğe Aktar" ----

    void largeRegister()
    {
        // Runs before any page is written.
        resetRegisterTables(m_c);
        label(QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"));
        pages();
        registerOwners();
        registerRights();
        // True when any REHINLER row has a non-empty HARF; run() reports it after the commit.
        m_result.pledges =
            m_c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(s("REHINLER"), present(QStringLiteral("HARF"))))
                .toBool();
    }

    // Step 3: a page for each parcel row with a page number, in volume and page order.
    void pages()
    {
        struct Row {
            QVariant cilt, sayfa, ada, parsel, pafta, alan, hk, m2, dm2, cinsi, mevkii, koy, mah;
        };
        std::vector<Row> rows;
        // Only rows with a non-empty SAHIFE_NO become pages. They are sorted by numeric volume,
        // then volume text (which separates "01" from "1"), then numeric page, then source order.
        m_c.forEach(QStringLiteral("SELECT CILT_NO, SAHIFE_NO, CAST(ADA AS INTEGER), CAST(PARSEL AS INTEGER), PAFTA, ALAN, "
                                   "HK, M2, DM2, CINSI, MEVKII, KOY, MAH FROM %1 WHERE %2 ORDER BY CAST(CILT_NO AS INTEGER), "
                                   "CILT_NO, CAST(SAHIFE_NO AS INTEGER), rowid")
                        .arg(s("PARSEL"), present(QStringLiteral("SAHIFE_NO"))),
                    {}, [&](db::Statement& st) {
                        Row r;
                        QVariant* f[] = {&r.cilt, &r.sayfa, &r.ada, &r.parsel, &r.pafta, &r.alan, &r.hk,
                                         &r.m2,   &r.dm2,   &r.cinsi, &r.mevkii, &r.koy, &r.mah};
                        int i = 0;
                        for (QVariant* v : f)
                            *v = st.value(i++);
                        rows.push_back(std::move(r));
                    });
        std::vector<std::pair<QString, qint64>> keys;
        keys.reserve(rows.size());
        for (const Row& r : rows)
            keys.emplace_back(textOf(r.cilt), numberOf(r.sayfa));
        const NevaPagePlan plan = planNevaPages(keys);
        m_progress.start(QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"), static_cast<int>(rows.size()));
        reg::PageWriter writer(m_c, reg::RegisterKind::Large);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            reg::RegisterPage p;
            // plan.pageIds is index-aligned with rows, and a page row's key is its own id.
            p.id = plan.pageIds[i];
            p.parcelKey = p.id;
            p.cilt = r.cilt;
            p.sayfa = r.sayfa;
            p.ada = r.ada;
            p.parsel = r.parsel;
            p.pafta = r.pafta;
            p.yuzolcum = r.alan;
            p.ha = r.hk;
            p.m = r.m2;
            p.dm = r.dm2;
            p.nitelik = r.cinsi;
            p.mevkii = r.mevkii;
            p.koy = r.koy;
            p.mah = r.mah;
            writer.write(p);
            // True at i = 0, 256, 512, …, so the first row already checks for a cancel.
            if ((i & 0xff) == 0) {
                m_progress.setValue(static_cast<int>(i));
                checkCancel();
            }
        }
        // Separators are written after all page rows and carry kVolumeSeparator as their key,
        // which registerOwners uses to skip them.
        for (qint64 id : plan.separatorIds) {
            reg::RegisterPage sep;
            sep.id = id;
            sep.parcelKey = reg::kVolumeSeparator;
            writer.write(sep);
        }
        m_result.parcels = static_cast<int>(rows.size());
        m_result.separators = static_cast<int>(plan.separatorIds.size());
    }

    // Step 4: the owner lines of each page with their printed owner text; slots of parcels
    // without a page are left out.
    void registerOwners()
    {
        // Maps each parcel to a single page. The primary key on (ADA, PARSEL) and min(PARSEL_ID)
        // pick its lowest page. Separator rows and rows without ADA are skipped.
        m_c.execScript(QStringLiteral("CREATE TABLE %1 (ADA INTEGER, PARSEL INTEGER, PARSEL_ID INTEGER, "
                                      "PRIMARY KEY (ADA, PARSEL))")
                           .arg(s("PAGE_OF")));
        m_c.execute(QStringLiteral("INSERT INTO %1 SELECT ADA, PARSEL, min(PARSEL_ID) FROM KUTUK_B WHERE PARSEL_ID <> ? "
                                   "AND ADA IS NOT NULL GROUP BY ADA, PARSEL")
                        .arg(s("PAGE_OF")),
                    {reg::kVolumeSeparator});
        reg::OwnerLineWriter lines(m_c, reg::RegisterKind::Large);
        // Ordering by N.rowid keeps MALIK slots before MALIK1 slots and each row's slots in order.
        m_c.forEach(QStringLiteral("SELECT K.PARSEL_ID, N.AD, N.SOYAD, N.BABAAD, N.PAY, N.UYRUK, N.NUF_KAY_YER, N.CILT, "
                                   "N.SAYFA, N.DOGUM_TRH, N.CINSIYET, N.YAKINLIK FROM %1 N JOIN %2 K ON K.ADA = N.ADA AND "
                                   "K.PARSEL = N.PARSEL ORDER BY N.rowid")
                        .arg(s("MALIK_NEVA"), s("PAGE_OF")),
                    {}, [&](db::Statement& st) {
                        reg::OwnerLine l;
                        l.pageKey = st.int64(0);
                        l.ad = st.value(1);
                        l.soyad = st.value(2);
                        l.babaad = st.value(3);
                        l.pay = st.value(4);
                        l.uyruk = st.value(5);
                        l.nufKayYer = st.value(6);
                        // CILT and SAYFA are joined with a slash: 12 and 34 give "12/34".
                        l.haneKutuk = st.text(7) + QLatin1Char('/') + st.text(8);
                        l.dogumTrh = st.value(9);
                        l.cinsiyet = st.value(10);
                        l.yakinlik = st.value(11);
                        // The printed owner text is composed from the name, surname, father's
                        // name, kinship and share of the line.
                        l.malik = reg::composeOwnerText(l.ad, l.soyad, l.babaad, l.yakinlik, l.pay);
                        lines.write(l);
                        ++m_result.ownerRows;
                    });
    }

    // Step 6: for each joined row of a page's parcel, the n-th declaration, annotation and right
    // (n = 1 … 6) on one row; rows with none of the three are not written.
    void registerRights()
    {
        // One SELECT per n takes the n-th right, annotation and declaration of each joined row,
        // with NULL when blank, and attaches it to the page of that row's parcel.
        QStringList selects;
        for (int n = 1; n <= 6; ++n) {
            const QString h = QStringLiteral("HAKLAR%1").arg(n), sh = QStringLiteral("SERHLER%1").arg(n),
                          b = QStringLiteral("BEYANLARI%1").arg(n);
            selects << QStringLiteral("SELECT K.PARSEL_ID AS PID, %1 AS N, R.ORD AS ORD, "
                                      "CASE WHEN %2 THEN R.%3 END AS H, CASE WHEN %4 THEN R.%5 END AS S, "
                                      "CASE WHEN %6 THEN R.%7 END AS B FROM R JOIN %8 K ON K.ADA = CAST(R.ADA AS INTEGER) "
                                      "AND K.PARSEL = CAST(R.PARSEL AS INTEGER)")
                           .arg(n)
                           .arg(present(QStringLiteral("R.") + h), h, present(QStringLiteral("R.") + sh), sh,
                                present(QStringLiteral("R.") + b), b, s("PAGE_OF"));
        }
        // R0 carries ADA, PARSEL and all eighteen text columns of each distinct joined row, so the
        // per-n selects can read every text.
        QStringList columns{QStringLiteral("B.ADA"), QStringLiteral("B.PARSEL")};
        for (int n = 1; n <= 6; ++n)
            columns << QStringLiteral("H.HAKLAR%1").arg(n) << QStringLiteral("S.SERHLER%1").arg(n)
                    << QStringLiteral("B.BEYANLARI%1").arg(n);
        // R numbers the joined rows as ORD. The union is ordered by page, joined row and n, and
        // lines with all three texts NULL are dropped. For example, a row with HAKLAR1 "a" and
        // SERHLER2 "b" gives two lines: (a, NULL, NULL) for n = 1 and (NULL, b, NULL) for n = 2.
        m_result.rights = m_c.execute(
            QStringLiteral("WITH R0 AS (%1), R AS (SELECT R0.*, row_number() OVER () AS ORD FROM R0) "
                           "INSERT INTO KUTUK_HAKLAR (PARSEL_ID, HAKLAR, SERH, BEYANLAR) SELECT PID, H, S, B FROM (%2) "
                           "WHERE H IS NOT NULL OR S IS NOT NULL OR B IS NOT NULL ORDER BY PID, ORD, N")
                .arg(rightsRows(columns.join(QStringLiteral(", "))), selects.join(QStringLiteral(" UNION ALL "))));
    }

    db::Connection& m_c;
    const SourceDatabase& m_source;
    NevaPath m_path;
    Messenger& m_messenger;
    Progress& m_progress;
    // Set only while run()'s lambda holds the scratch schema.
    ScratchSchema* m_scratch = nullptr;
    NevaResult m_result;
    // The highest PARSEL ID before this run, read by minutes() and used by newParcels().
    qint64 m_lastParcel = 0;
};

} // namespace

QString nevaAction()
{
    return QStringLiteral("Nevaoku");
}

QStringList nevaTables(NevaPath path)
{
    // openAll checks these tables in this order, so the first unreadable one in this order is the
    // one reported.
    QStringList out = names({"MALIK", "MALIK1", "PARSEL"});
    if (path == NevaPath::Minutes)
        out << names({"GOREV", "BIL", "MUHTAR", "TEKNISYEN", "MUDURLUK", "EDINME"});
    out << names({"BEYANLAR", "SERHLER", "HAKLAR"});
    if (path == NevaPath::Register)
        out << QStringLiteral("REHINLER");
    return out;
}

QString nevaUnreadableMessage(const QString& table)
{
    return table + QStringLiteral(".DBF okunamadı!!!");
}

QString nevaAlreadyImportedMessage(const QStringList& parcels)
{
    // At most 20 parcel labels are listed, followed by "…" when there are more.
    constexpr int kListed = 20;
    QString list = parcels.mid(0, kListed).join(QStringLiteral(", "));
    if (parcels.size() > kListed)
        list += QStringLiteral(", …");
    return QStringLiteral("Bu klasördeki parseller projede zaten kayıtlı, aktarım yapılmadı: ") + list;
}

std::pair<QString, QString> nevaSex(const QString& cins, NevaPath path)
{
    const QString c = cins.trimmed();
    // The Minutes path accepts only the mixed-case words and returns a long sex word with no
    // kinship. The Register path also accepts the all-capitals forms, and returns a one-letter sex
    // plus the kinship word. Any other text gives "." (and a "." kinship on the Register path).
    if (path == NevaPath::Minutes) {
        if (c == QStringLiteral("Oğlu"))
            return {QStringLiteral("ERKEK"), QString()};
        if (c == QStringLiteral("Kızı"))
            return {QStringLiteral("KADIN"), QString()};
        return {QStringLiteral("."), QString()};
    }
    if (c == QStringLiteral("Oğlu") || c == QStringLiteral("OĞLU"))
        return {QStringLiteral("E"), QStringLiteral("Oğlu")};
    if (c == QStringLiteral("Kızı") || c == QStringLiteral("KIZI"))
        return {QStringLiteral("K"), QStringLiteral("Kızı")};
    return {QStringLiteral("."), QStringLiteral(".")};
}

NevaSlotLayout nevaSlotLayout(const SourceTable& table)
{
    NevaSlotLayout layout;
    layout.ada = table.columnIndex(QStringLiteral("ADA"));
    layout.parsel = table.columnIndex(QStringLiteral("PARSEL"));
    // Slot n uses the columns ending in n. A column that is not found leaves a negative index,
    // which nevaOwnerSlots reads as empty.
    for (int n = 1; n <= kNevaSlots; ++n) {
        const QString k = QString::number(n);
        auto at = [&](const QString& prefix) { return table.columnIndex(prefix + k); };
        NevaSlotLayout::Slot slot;
        slot.siraNo = at(QStringLiteral("SIRA_NO"));
        if (slot.siraNo < 0)
            break; // a missing slot column ends the slots
        slot.ad = at(QStringLiteral("AD"));
        slot.soyad = at(QStringLiteral("SOYAD"));
        slot.baba = at(QStringLiteral("BABA"));
        slot.pay = at(QStringLiteral("PAY"));
        slot.uyruk = at(QStringLiteral("UYRUK"));
        // Slot 8 reads NUFUS_YA where every other slot reads NUFUS_YE.
        slot.nufus = at(n == 8 ? QStringLiteral("NUFUS_YA") : QStringLiteral("NUFUS_YE"));
        slot.cilt = at(QStringLiteral("CILT"));
        slot.sayfa = at(QStringLiteral("SAYFA"));
        slot.dogum = at(QStringLiteral("DOGUM_TA"));
        slot.adres = at(QStringLiteral("ADRES"));
        slot.cins = at(QStringLiteral("CINS"));
        slot.payi = at(QStringLiteral("PAYI"));
        slot.payda = at(QStringLiteral("PAYDA"));
        layout.columns.push_back(slot);
    }
    return layout;
}

std::vector<NevaOwner> nevaOwnerSlots(const NevaSlotLayout& layout, const QVariantList& row, NevaPath path)
{
    // An index that is negative or beyond the row reads as an empty variant.
    auto at = [&](int i) { return i >= 0 && i < row.size() ? row[i] : QVariant(); };
    std::vector<NevaOwner> out;
    const qint64 ada = numberOf(at(layout.ada));
    const qint64 parsel = numberOf(at(layout.parsel));
    for (const NevaSlotLayout::Slot& c : layout.columns) {
        const QString sira = textOf(at(c.siraNo));
        // Slots are read in order and the first empty SIRA_NO ends them, so filled slots after a
        // gap are not imported.
        if (sira.isEmpty())
            break;
        NevaOwner o;
        o.ada = ada;
        o.parsel = parsel;
        o.siraNo = sira;
        // Name, surname, father's name, volume, page and birth date get "." when empty on both
        // paths; the address never does.
        o.ad = orDot(textOf(at(c.ad)));
        o.soyad = orDot(textOf(at(c.soyad)));
        o.babaad = orDot(textOf(at(c.baba)));
        o.cilt = orDot(textOf(at(c.cilt)));
        o.sayfa = orDot(textOf(at(c.sayfa)));
        o.dogumTrh = orDot(dateText(at(c.dogum)));
        o.pay = textOf(at(c.pay));
        o.uyruk = textOf(at(c.uyruk));
        o.adres = textOf(at(c.adres));
        o.nufKayYer = textOf(at(c.nufus));
        o.payi = numberOf(at(c.payi));
        o.payda = numberOf(at(c.payda));
        const auto [sex, kin] = nevaSex(textOf(at(c.cins)), path);
        o.cinsiyet = sex;
        o.yakinlik = kin;
        // Only the Register path also puts "." into an empty population record place, share and
        // nationality.
        if (path == NevaPath::Register) {
            o.nufKayYer = orDot(o.nufKayYer);
            o.pay = orDot(o.pay);
            o.uyruk = orDot(o.uyruk);
        }
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<NevaOwner> nevaOwnerSlots(const SourceTable& table, const QVariantList& row, NevaPath path)
{
    // Works out the layout on every call; readOwners uses the layout overload to do this only once
    // per table.
    return nevaOwnerSlots(nevaSlotLayout(table), row, path);
}

std::pair<QString, QString> splitNevaStaffName(const QString& name)
{
    // Runs of whitespace collapse first. One word is taken as the surname alone and two words as
    // first name and surname. With more, the first two words form the first name: "A B C D" gives
    // ("A B", "C D"). An empty name gives two null strings.
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    if (words.size() == 1)
        return {QString(), words[0]};
    if (words.size() == 2)
        return {words[0], words[1]};
    return {words[0] + QLatin1Char(' ') + words[1], words.mid(2).join(QLatin1Char(' '))};
}

QString nevaShareText(const NevaOwner& owner)
{
    // A non-empty PAY text wins as it is.
    const QString text = owner.pay.trimmed();
    if (!text.isEmpty())
        return text;
    // Parts of 0 read as 1. Equal parts give "TAM", so 0/0 and 3/3 both give "TAM". Other
    // fractions are not reduced: 2/4 stays "2/4".
    const qint64 p = owner.payi == 0 ? 1 : owner.payi;
    const qint64 q = owner.payda == 0 ? 1 : owner.payda;
    if (p == q)
        return QStringLiteral("TAM");
    return QStringLiteral("%1/%2").arg(p).arg(q);
}

NevaPagePlan planNevaPages(const std::vector<std::pair<QString, qint64>>& volumeAndPage)
{
    NevaPagePlan plan;
    // Ids rise by one per page. A jump of more than one page number leaves exactly one id unused,
    // whatever the size of the gap. A change of volume takes the next id as a separator. For
    // example, ("1",1), ("1",2), ("1",5), ("2",1) give pages 1, 2, 4, 6 and separator 5.
    qint64 r = 1;
    for (size_t i = 0; i < volumeAndPage.size(); ++i) {
        plan.pageIds.push_back(r);
        if (i + 1 < volumeAndPage.size()) {
            const auto& here = volumeAndPage[i];
            const auto& next = volumeAndPage[i + 1];
            if (next.second > here.second + 1)
                ++r;
            if (next.first != here.first) {
                ++r;
                plan.separatorIds.push_back(r);
            }
        }
        ++r;
    }
    return plan;
}

NevaResult importNeva(db::Connection& project, const SourceDatabase& source, NevaPath path, Messenger& messenger,
                      Progress& progress)
{
    // Runs the import on an already opened source.
    return Run(project, source, path, messenger, progress).run();
}

NevaResult importNevaFolder(db::Connection& project, const QString& folder, NevaPath path, Messenger& messenger,
                            Progress& progress)
{
    try {
        // The folder source lives on the stack for the whole import. A SourceError, whether from
        // opening the folder or one that leaves the import, is reported and an empty result is
        // returned.
        const DbfFolderSource source(folder);
        return importNeva(project, source, path, messenger, progress);
    } catch (const SourceError& e) {
        messenger.error(e.message);
    }
    return {};
}

} // namespace orv::importer
