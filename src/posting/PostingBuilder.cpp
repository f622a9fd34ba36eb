/*
 * Builds the posting table (ASKI or ASKI_ORMAN) from parcels, owners, persons and encumbrances.
 * PostingBuilder::build asks before replacing a filled table. A Run then empties the table and
 * SHB, writes one SHB text per parcel, and writes the posting rows: in ordinary mode one line per
 * owner of a flagged parcel or one treasury line, in forest mode one line per owner of each forest
 * parcel. tidyPostingTable then blanks zeros and marks exempt and disputed parcels. Cancellation
 * and row failures are thrown as private types that build catches before the commit is reached.
 */
#include "posting/PostingBuilder.h"

#include "common/SwitchScope.h"
#include "common/NumberFormat.h"
#include "common/TurkishText.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "posting/EncumbranceText.h"

#include <QHash>
#include <QSet>
#include <array>
#include <limits>

namespace orv::posting {
namespace {

const QString kTreasury = QStringLiteral("MALİYE HAZİNESİ");
// A single blank that is written into text columns which are meant to look empty in the posting.
const QString kBlank = QStringLiteral(" ");

// Columns of a posting row in the order of the prepared insert.
enum Col {
    cKisiId, cParselId, cAd, cSoyad, cBabaad, cPay, cMevkii, cPafta, cAda, cParsel, cNitelik, cYuzolcum, cHa, cM, cDm,
    cTespit, cEdinim, cBelgesizToplam, cTutanakHazTrh, cShb, cTutar, cHarcOrani, cHarcaEsasDeger, cAdres,
    cIlanOncItiraz, cDusunceler, cDogumTrh, cSayfa, cCilt, cVistpay, cIstgrubu, ColCount
};
// The names are joined in this order into the INSERT column list, one "?" per name.
const char* const kColNames[ColCount] = {
    "KISI_ID", "PARSEL_ID", "AD", "SOYAD", "BABAAD", "PAY", "MEVKII", "PAFTA", "ADA", "PARSEL", "NITELIK",
    "YUZOLCUM", "Ha", "m", "dm", "TESPIT", "EDINIM", "BELGESIZ_TOPLAM", "TUTANAK_HAZ_TRH", "SHB", "TUTAR",
    "HARC_ORANI", "HARCA_ESAS_DEGER", "ADRES", "ILAN_ONC_ITIRAZ", "DUSUNCELER", "DOGUM_TRH", "SAYFA", "CILT",
    "VISTPAY", "ISTGRUBU"};
using PostingRow = std::array<QVariant, ColCount>;

// The parcel columns every posting query reads first, in this order.
const QString kParcelSelect = QStringLiteral(
    "SELECT P.ID, SM.ADI, P.PAFTA, P.ADA, P.PARSEL, KN.ADI, P.YUZOLCUM, P.Ha, P.m, P.dm, KT.ADI, KE.ADI, "
    "P.BELGESIZ_TOPLAM, P.TUTANAK_HAZ_TRH, P.TUTAR, P.HARC_ORANI, P.HARCA_ESAS_DEGER, P.ILAN_ONC_ITIRAZ, "
    "P.DUSUNCELER, P.SAYFA, P.CILT");
// Counts the columns of kParcelSelect: the ordinary query reads INCELENECEK at index 21, and the
// forest query's owner columns start there.
const int kParcelColumns = 21;
const QString kParcelJoins = QStringLiteral(
    " FROM PARSEL P LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK"
    " LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT LEFT JOIN KOD_EDINIM KE ON KE.ID = P.EDINIM");

// Cancelled is thrown by step when the user cancels; RowFailure carries a ready message from
// write. Both unwind to build.
struct Cancelled {};
struct RowFailure {
    QString message;
};

// Fees are stored as numbers and posted as their text in the general Turkish form ("1234,5").
QVariant feeText(const QVariant& v)
{
    // A null fee gives an empty string. A value that does not convert to a double keeps its own
    // text.
    if (v.isNull() || !v.isValid())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? numbers::formatGeneral(d) : v.toString();
}

QString blockParcel(const QVariant& ada, const QVariant& parsel)
{
    // Gives "ada/parsel" with null halves left empty; for example, ADA 12 with a null PARSEL gives
    // "12/".
    return QStringLiteral("%1/%2").arg(ada.isNull() ? QString() : ada.toString(),
                                       parsel.isNull() ? QString() : parsel.toString());
}

// Fills the parcel columns of a row from a parcel scan positioned on the parcel.
void fillParcel(PostingRow& row, db::Statement& st, const QString& shb)
{
    // The statement indices 0 to 20 follow the column order of kParcelSelect; the three fee
    // columns are turned into text.
    row[cParselId] = st.value(0);
    row[cMevkii] = st.value(1);
    row[cPafta] = st.value(2);
    row[cAda] = st.value(3);
    row[cParsel] = st.value(4);
    row[cNitelik] = st.value(5);
    row[cYuzolcum] = st.value(6);
    row[cHa] = st.value(7);
    row[cM] = st.value(8);
    row[cDm] = st.value(9);
    row[cTespit] = st.value(10);
    row[cEdinim] = st.value(11);
    row[cBelgesizToplam] = st.value(12);
    row[cTutanakHazTrh] = st.value(13);
    row[cTutar] = feeText(st.value(14));
    row[cHarcOrani] = feeText(st.value(15));
    row[cHarcaEsasDeger] = feeText(st.value(16));
    row[cIlanOncItiraz] = st.value(17);
    row[cDusunceler] = st.value(18);
    row[cSayfa] = st.value(19);
    row[cCilt] = st.value(20);
    row[cShb] = shb;
}

class Run {
public:
    Run(db::Connection& conn, PostingMode mode, Progress& progress, PostingResult& result)
        : m_conn(conn), m_mode(mode), m_progress(progress), m_result(result), m_table(postingTableName(mode))
    {
        // The sex codes are stored trimmed and uppercased with the Turkish rules so that
        // sexResolves can compare with the same normalisation.
        m_conn.forEach(QStringLiteral("SELECT CINSIYET FROM KOD_CINSIYET"), {}, [this](db::Statement& st) {
            m_sexes.insert(turkish::toUpper(st.text(0).trimmed()));
        });
    }

    void buildAll()
    {
        // In forest mode only parcels with a non-zero ORMAN_TUTANAGI count. The same filter is
        // used for the count, the SHB pass and the forest rows.
        const QString where = m_mode == PostingMode::Forest ? QStringLiteral(" WHERE COALESCE(P.ORMAN_TUTANAGI, 0) <> 0")
                                                            : QString();
        const int parcels = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL P") + where).toInt();
        // The total is twice the parcel count: each parcel gets one step in the encumbrance pass
        // and one in the row pass.
        m_progress.start(QStringLiteral("Askı Bilgileri Düzenlenirken Lütfen Bekleyiniz"), 2 * parcels);
        m_conn.execute(QStringLiteral("DELETE FROM %1").arg(m_table));
        m_conn.execute(QStringLiteral("DELETE FROM SHB"));
        // SHB must be built before the rows because fillParcel takes each parcel's text from
        // m_shb.
        buildEncumbrances(where);
        QStringList cols, marks;
        for (const char* c : kColNames) {
            cols << QString::fromLatin1(c);
            marks << QStringLiteral("?");
        }
        // The insert is prepared once and reused by write for every row.
        m_insert = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        if (m_mode == PostingMode::Ordinary)
            buildOrdinaryRows();
        else
            buildForestRows(where);
    }

private:
    void step()
    {
        m_progress.step();
        // Cancellation is checked after every step, so a run stops at a parcel boundary at the
        // latest.
        if (m_progress.cancelled())
            throw Cancelled{};
    }

    bool sexResolves(db::Statement& st, int column) const
    {
        // A null sex, or one not listed in KOD_CINSIYET, does not resolve.
        return !st.isNull(column) && m_sexes.contains(turkish::toUpper(st.text(column).trimmed()));
    }

    // One SHB row per parcel, from ordered scans of the parcels, their rights and their pledges.
    void buildEncumbrances(const QString& where)
    {
        db::Statement parcels(m_conn, QStringLiteral("SELECT P.ID FROM PARSEL P") + where + QStringLiteral(" ORDER BY P.ID"));
        db::Statement rights(m_conn, QStringLiteral("SELECT PARSEL_ID, SERH, HAKLAR, BEYANLAR FROM HAKLAR "
                                                    "WHERE PARSEL_ID IS NOT NULL ORDER BY PARSEL_ID, ID"));
        db::Statement pledges(m_conn, QStringLiteral(
            "SELECT R.PARSEL_ID, R.HARF, R.REHIN_MAH, K.AD, K.SOYAD, R.BORC, R.FAIZ, R.DERECE, R.MUDDET, R.KAYIT_TRH,"
            " R.KAYIT_NO, R.DUSUNCELER FROM REHINLER R LEFT JOIN KISI K ON K.KISI_ID = R.KISI_ID"
            " WHERE R.PARSEL_ID IS NOT NULL ORDER BY R.PARSEL_ID, R.ID"));
        db::Statement insert(m_conn, QStringLiteral("INSERT INTO SHB (PARSEL_ID, SHB) VALUES (?, ?)"));
        // The three scans are ordered by parcel ID and walked as a merge. Right and pledge rows
        // whose parcel is not in the parcel scan are skipped by the "<" loops; for example, with
        // parcels 1 and 3, a right of parcel 2 is passed over when parcel 3 is reached.
        bool haveRight = rights.step();
        bool havePledge = pledges.step();
        std::vector<RightsEntry> parcelRights;
        std::vector<PledgeEntry> parcelPledges;
        while (parcels.step()) {
            const qint64 id = parcels.int64(0);
            parcelRights.clear();
            parcelPledges.clear();
            while (haveRight && rights.int64(0) < id)
                haveRight = rights.step();
            while (haveRight && rights.int64(0) == id) {
                parcelRights.push_back({rights.text(1), rights.text(2), rights.text(3)});
                haveRight = rights.step();
            }
            while (havePledge && pledges.int64(0) < id)
                havePledge = pledges.step();
            while (havePledge && pledges.int64(0) == id) {
                parcelPledges.push_back({pledges.text(1), pledges.text(2), pledges.text(3), pledges.text(4),
                                         pledges.value(5), pledges.value(6), pledges.value(7), pledges.text(8),
                                         pledges.value(9), pledges.value(10), pledges.text(11)});
                havePledge = pledges.step();
            }
            const QString text = composeEncumbranceText(parcelRights, parcelPledges);
            insert.reset();
            insert.bindAll({id, text});
            insert.exec();
            // The text is also cached by parcel ID so the row pass avoids reading SHB back.
            m_shb.insert(id, text);
            step();
        }
    }

    void write(const PostingRow& row)
    {
        try {
            m_insert->reset();
            for (int i = 0; i < ColCount; ++i)
                m_insert->bind(i + 1, row[static_cast<size_t>(i)]);
            m_insert->exec();
            ++m_result.rows;
        } catch (const db::DbError& e) {
            // A database error becomes a RowFailure that names the parcel being written, which is
            // set in m_parcelAda and m_parcelNo before any write.
            throw RowFailure{QStringLiteral("%1 parseli askıya yazılamadı: %2")
                                 .arg(blockParcel(m_parcelAda, m_parcelNo), e.message())};
        }
    }

    // Every parcel in block and parcel order; the flagged ones with their owners (MALIK.ID order),
    // the rest, and flagged parcels without owners, with the treasury as their one owner.
    void buildOrdinaryRows()
    {
        const QString order = QStringLiteral(" ORDER BY P.ADA, P.PARSEL, P.ID");
        // COALESCE(P.INCELENECEK, 0) is appended after the 21 parcel columns, at index
        // kParcelColumns.
        db::Statement parcels(m_conn, kParcelSelect + QStringLiteral(", COALESCE(P.INCELENECEK, 0)") + kParcelJoins + order);
        // The owners query covers only flagged parcels and uses the parcel scan's order plus M.ID,
        // so its cursor can advance alongside the parcel cursor.
        db::Statement owners(m_conn, QStringLiteral(
            "SELECT M.PARSEL_ID, M.KISI_ID, K.KISI_ID, K.AD, K.SOYAD, K.BABAAD, KP.ADI, K.CINSIYET"
            " FROM PARSEL P INNER JOIN MALIK M ON M.PARSEL_ID = P.ID LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID"
            " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY WHERE COALESCE(P.INCELENECEK, 0) <> 0") + order +
            QStringLiteral(", M.ID"));
        bool haveOwner = owners.step();
        while (parcels.step()) {
            const qint64 id = parcels.int64(0);
            m_parcelAda = parcels.value(3);
            m_parcelNo = parcels.value(4);
            PostingRow first;
            // The first line of a parcel carries all of its parcel data; later owner lines of the
            // same parcel carry only its ID, SAYFA and CILT.
            fillParcel(first, parcels, m_shb.value(id));
            first[cAdres] = QString();
            first[cDogumTrh] = kBlank;
            first[cVistpay] = kBlank;
            first[cIstgrubu] = 0;
            const bool flagged = parcels.int64(kParcelColumns) != 0;
            int written = 0;
            while (flagged && haveOwner && owners.int64(0) == id) {
                PostingRow row;
                if (written == 0) {
                    row = first;
                } else {
                    row[cParselId] = id;
                    row[cSayfa] = first[cSayfa];
                    row[cCilt] = first[cCilt];
                    row[cVistpay] = kBlank;
                    row[cIstgrubu] = 0;
                }
                row[cKisiId] = owners.value(1);
                row[cAd] = owners.value(3);
                row[cSoyad] = owners.value(4);
                row[cBabaad] = owners.value(5);
                // A missing share is posted as an empty string rather than NULL.
                row[cPay] = owners.isNull(6) ? QVariant(QString()) : owners.value(6);
                // The line is still written; missing person, share or sex only add an entry to the
                // incomplete-owners list.
                if (owners.isNull(2) || owners.isNull(6) || !sexResolves(owners, 7))
                    noteIncomplete(owners.isNull(2), owners.value(1), owners.text(3), owners.text(4));
                write(row);
                ++written;
                haveOwner = owners.step();
            }
            // No lines are written both for unflagged parcels and for flagged ones without owners;
            // only the flagged ones are reported as having no owner.
            if (written == 0) {
                if (flagged)
                    m_result.parcelsWithoutOwner << blockParcel(m_parcelAda, m_parcelNo);
                first[cAd] = kTreasury;
                first[cSoyad] = kBlank;
                first[cBabaad] = kBlank;
                // The treasury line names the treasury as the sole owner with a "TAM" share, built
                // on the row that already holds the parcel data.
                first[cPay] = QStringLiteral("TAM");
                write(first);
            }
            step();
        }
    }

    // The owners of every forest parcel, group by group; the parcel data only on a parcel's first
    // line. A forest parcel without owners still gets one line with its parcel data.
    void buildForestRows(const QString& where)
    {
        // Owners are joined with LEFT JOIN, so a parcel without owners still yields one row whose
        // M.ID is null. Null ISTGRUBU values sort ahead of the numbered groups.
        db::Statement rows(m_conn, kParcelSelect + QStringLiteral(
            ", M.ID, M.KISI_ID, K.KISI_ID, K.AD, K.SOYAD, K.BABAAD, KP.ADI, K.CINSIYET, M.PAY, VP.ADI, M.ISTGRUBU,"
            " K.ADRES, K.DOGUM_TRH") + kParcelJoins + QStringLiteral(
            " LEFT JOIN MALIK M ON M.PARSEL_ID = P.ID LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID"
            " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY") + where +
            QStringLiteral(" ORDER BY P.ADA, P.PARSEL, P.ID, M.ISTGRUBU IS NOT NULL, M.ISTGRUBU, M.ID"));
        // Owner offsets: o is M.ID, o+1 M.KISI_ID, o+2 K.KISI_ID, o+3 to o+5 the names, o+6 share
        // name, o+7 sex, o+8 M.PAY, o+9 VIST_PAY name, o+10 group, o+11 address, o+12 birth date.
        const int o = kParcelColumns; // first owner column
        // Starting at the minimum qint64 ensures the first row is never taken as a repeat.
        qint64 previous = std::numeric_limits<qint64>::min();
        while (rows.step()) {
            const qint64 id = rows.int64(0);
            const bool repeat = id == previous;
            m_parcelAda = rows.value(3);
            m_parcelNo = rows.value(4);
            PostingRow row;
            fillParcel(row, rows, m_shb.value(id));
            if (repeat) {
                // Repeat lines get 0 for ADA and PARSEL, which tidyPostingTable later turns into
                // NULL, and lose the per-parcel area and fee columns.
                row[cAda] = 0;
                row[cParsel] = 0;
                for (Col c : {cNitelik, cHa, cM, cDm, cShb, cTutar, cHarcOrani, cHarcaEsasDeger})
                    row[c] = QVariant();
            }
            if (rows.isNull(o)) {
                m_result.parcelsWithoutOwner << blockParcel(m_parcelAda, m_parcelNo);
            } else {
                row[cKisiId] = rows.value(o + 1);
                row[cAd] = rows.value(o + 3);
                row[cSoyad] = rows.value(o + 4);
                row[cBabaad] = rows.value(o + 5);
                row[cPay] = rows.isNull(o + 6) ? QVariant(QString()) : rows.value(o + 6);
                row[cVistpay] = rows.isNull(o + 9) ? QVariant(QString()) : rows.value(o + 9);
                row[cIstgrubu] = rows.value(o + 10);
                row[cAdres] = rows.value(o + 11);
                row[cDogumTrh] = rows.value(o + 12);
                // This counts as incomplete when the raw M.PAY is 2 and no VIST_PAY name was
                // joined.
                const bool groupShareMissing = rows.int64(o + 8) == 2 && rows.isNull(o + 9);
                if (rows.isNull(o + 2) || rows.isNull(o + 6) || groupShareMissing || !sexResolves(rows, o + 7))
                    noteIncomplete(rows.isNull(o + 2), rows.value(o + 1), rows.text(o + 3), rows.text(o + 4));
            }
            write(row);
            // Only a parcel's first line steps the progress, so the row pass adds exactly one step
            // per parcel.
            if (!repeat)
                step();
            previous = id;
        }
    }

    void noteIncomplete(bool noPerson, const QVariant& kisiId, const QString& ad, const QString& soyad)
    {
        // When no person record exists, the KISI_ID from MALIK is shown instead of a name.
        const QString who = noPerson ? QStringLiteral("kişi no %1 (kişi kaydı yok)").arg(kisiId.toString())
                                     : (ad + QLatin1Char(' ') + soyad).trimmed();
        m_result.incompleteOwners << blockParcel(m_parcelAda, m_parcelNo) + QLatin1Char(' ') + who;
    }

    db::Connection& m_conn;
    PostingMode m_mode;
    Progress& m_progress;
    PostingResult& m_result;
    QString m_table;
    QSet<QString> m_sexes;
    QHash<qint64, QString> m_shb;
    std::unique_ptr<db::Statement> m_insert;
    // These hold the ADA and PARSEL of the parcel being written, for failure and warning messages.
    QVariant m_parcelAda;
    QVariant m_parcelNo;
};

// What a run that changed nothing reports: its outcome and table alone.
PostingResult failed(PostingResult::Outcome outcome, const QString& table)
{
    // Any rows or lists gathered before the failure are dropped from the report.
    PostingResult r;
    r.outcome = outcome;
    r.table = table;
    return r;
}

} // namespace

QString postingTableName(PostingMode mode)
{
    return mode == PostingMode::Forest ? QStringLiteral("ASKI_ORMAN") : QStringLiteral("ASKI");
}

PostingMode postingModeOfTable(const QString& table)
{
    // The comparison ignores case; any name other than ASKI_ORMAN means ordinary mode.
    return table.compare(QLatin1String("ASKI_ORMAN"), Qt::CaseInsensitive) == 0 ? PostingMode::Forest
                                                                                 : PostingMode::Ordinary;
}

void tidyPostingTable(db::Connection& conn, PostingMode mode)
{
    const QString t = postingTableName(mode);
    db::Transaction tx(conn);
    // Turns the zero ADA and PARSEL of repeat forest lines into NULL.
    conn.execute(QStringLiteral("UPDATE %1 SET ADA = NULL WHERE ADA = 0").arg(t));
    conn.execute(QStringLiteral("UPDATE %1 SET PARSEL = NULL WHERE PARSEL = 0").arg(t));
    for (const char* col : {"HARCA_ESAS_DEGER", "HARC_ORANI", "TUTAR"})
        conn.execute(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 = '0'").arg(t, QString::fromLatin1(col)));
    conn.execute(QStringLiteral("UPDATE %1 SET TUTAR = 'Muaf' WHERE PARSEL_ID IN "
                                "(SELECT ID FROM PARSEL WHERE COALESCE(MUAF, 0) <> 0)").arg(t));
    if (mode == PostingMode::Ordinary)
        conn.execute(QStringLiteral("UPDATE %1 SET AD = 'DAVALI' WHERE PARSEL_ID IN "
                                    "(SELECT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL)").arg(t));
    tx.commit();
}

PostingBuilder::PostingBuilder(db::Connection& connection, AppState& state, Messenger& messenger, Progress& progress)
    : m_conn(connection), m_state(state), m_messenger(messenger), m_progress(progress)
{
}

PostingResult PostingBuilder::build(PostingMode mode)
{
    PostingResult result;
    result.table = postingTableName(mode);
    // blgUyar is held at false for the scope of the build.
    const SwitchScope blgUyar(m_state.blgUyar, false);
    try {
        const bool hasRows = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(result.table)).toInt() > 0;
        bool rebuild = true;
        // An empty table is rebuilt without asking; a filled one only if the user agrees.
        if (hasRows)
            rebuild = m_messenger.ask(mode == PostingMode::Forest
                                          ? QStringLiteral("Askı Orman Tablosu Tekrar Oluşturulsun mu?")
                                          : QStringLiteral("Askı Tablosu Tekrar Oluşturulsun mu?"));
        if (rebuild) {
            // The scope opens with a total of 0; buildAll restarts the progress with the real
            // total once the parcels are counted.
            const ProgressScope scope(m_progress, QStringLiteral("Askı Bilgileri Düzenlenirken Lütfen Bekleyiniz"), 0);
            db::Transaction tx(m_conn);
            Run run(m_conn, mode, m_progress, result);
            run.buildAll();
            // Tidying runs inside the same transaction, so the commit covers both the rebuild and
            // the tidy.
            tidyPostingTable(m_conn, mode);
            tx.commit();
            result.outcome = PostingResult::Outcome::Built;
        } else {
            // A kept table is still tidied.
            tidyPostingTable(m_conn, mode);
            result.outcome = PostingResult::Outcome::Kept;
        }
        // The row count is taken from the table itself and replaces the count kept by write.
        result.rows = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(result.table)).toInt();
    } catch (const Cancelled&) {
        // Cancelled and failed runs return early, so they never set postingTable or show the owner
        // warnings.
        result = failed(PostingResult::Outcome::Cancelled, result.table);
        m_messenger.info(QStringLiteral("Askı oluşturma iptal edildi; askı tablosu değişmedi."));
        return result;
    } catch (const RowFailure& f) {
        result = failed(PostingResult::Outcome::Failed, result.table);
        result.error = f.message;
        m_messenger.error(f.message);
        return result;
    } catch (const db::DbError& e) {
        result = failed(PostingResult::Outcome::Failed, result.table);
        result.error = QStringLiteral("Askı tablosu oluşturulamadı: %1").arg(e.message());
        m_messenger.error(result.error);
        return result;
    }
    // Both built and kept runs record this table as the current posting table.
    m_state.postingTable = result.table;
    // The incomplete-owner and ownerless-parcel lists are each shown in one warning, one entry per
    // line.
    if (!result.incompleteOwners.isEmpty())
        m_messenger.warning(QStringLiteral("Askıya eksik bilgiyle yazılan malikler:\n") +
                            result.incompleteOwners.join(QLatin1Char('\n')));
    if (!result.parcelsWithoutOwner.isEmpty())
        m_messenger.warning(QStringLiteral("Maliği olmayan parseller:\n") + result.parcelsWithoutOwner.join(QLatin1Char('\n')));
    return result;
}

} // namespace orv::posting
