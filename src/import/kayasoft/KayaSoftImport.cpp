/*
 * Reads one KayaSoft job from a Paradox folder and writes it into the project's large land
 * register. readJob opens the jobs, parcels and owners tables, finds the job row by its owner key,
 * and gathers the job's parcels and those parcels' owners into a PlanInput. planJob turns that
 * into a Plan. Inside the transaction opened by importJob, writePlan empties KUTUK_B and MALIK_B,
 * recreates the rights and pledges tables and inserts every planned row. importJob and
 * editAreaTexts both run under guardedRun and read their outcome from its RunEnd. editAreaTexts
 * rewrites the Ha and m texts of the register pages.
 */
#include "import/kayasoft/KayaSoftImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "import/source/ImportRun.h"
#include "import/source/ParadoxFolderSource.h"
#include "import/source/SourceDatabase.h"
#include "register/RegisterTables.h"

#include <QFileInfo>
#include <QSet>

namespace orv::importer::kayasoft {

namespace {

// completeBaseName keeps everything before the last dot, so "Parsel.DB" gives "Parsel" and
// "a.b.DB" gives "a.b".
QString baseName(const QString& file)
{
    return QFileInfo(file).completeBaseName();
}

// A source table opened by its file name, its columns found by name (a missing optional column
// reads as null).
class OpenTable {
public:
    // An opening error is rethrown with the unreadable-table message for the file in front. An
    // absent table and each missing required column also throw. Optional columns are not checked
    // and later give -1 from column().
    OpenTable(const SourceDatabase& source, const QString& file, const QStringList& required)
        : m_source(source), m_file(file)
    {
        std::optional<SourceTable> t;
        try {
            t = source.table(baseName(file));
        } catch (const SourceError& e) {
            throw SourceError{unreadableTableMessage(file) + QLatin1Char('\n') + e.message};
        }
        if (!t)
            throw SourceError{unreadableTableMessage(file)};
        m_table = std::move(*t);
        for (const QString& c : required)
            if (m_table.columnIndex(c) < 0)
                throw SourceError{unreadableTableMessage(file) + QStringLiteral("\n\"%1\" alanı bulunamadı.").arg(c)};
    }

    int column(const QString& name) const { return m_table.columnIndex(name); }

    void forEachRow(Progress& progress, const std::function<void(const QVariantList&)>& fn) const
    {
        qint64 n = 0;
        try {
            m_source.forEachRow(m_table.name, [&](const QVariantList& row) {
                // Cancellation is checked every 1024 rows, when n reaches 1024, 2048 and so on.
                // Returning true keeps the source reading.
                if ((++n & 0x3ff) == 0 && progress.cancelled())
                    throw ImportCancelled{};
                fn(row);
                return true;
            });
        } catch (const SourceError& e) {
            throw SourceError{unreadableTableMessage(m_file) + QLatin1Char('\n') + e.message};
        }
    }

private:
    const SourceDatabase& m_source;
    QString m_file;
    SourceTable m_table;
};

QVariant at(const QVariantList& row, int column)
{
    // A column of -1, or one past the row's end, reads as a null QVariant, which is how missing
    // optional columns and short rows come out.
    return column >= 0 && column < row.size() ? row[column] : QVariant();
}

// Column indexes of Parsel.DB.
struct ParcelColumns {
    int isAdina, kayitNo, cilt, sayfa, davali, ada, parsel, pafta, ha, m2, dm2, mevkii, nitelik, nevi;
    std::array<int, 6> beyan{}, serh{}, muk{};
    std::array<std::array<int, 10>, 3> pledge{};

    explicit ParcelColumns(const OpenTable& t)
    {
        auto c = [&](const char* name) { return t.column(QString::fromLatin1(name)); };
        isAdina = c("Is_adina");
        kayitNo = c("Kayit_no");
        cilt = c("Kutuk_Cilt");
        sayfa = c("Kutuk_Sayfa");
        davali = c("Davalimi");
        ada = c("Ada_no");
        parsel = c("Parsel_no");
        pafta = c("Pafta");
        ha = c("Ha");
        m2 = c("M2");
        dm2 = c("DM2");
        mevkii = c("Mevkii_sokak");
        nitelik = c("Niteligi");
        nevi = c("Nevi");
        for (int n = 0; n < 6; ++n) {
            // The suffixes run from 1 to 6, so beyan[0] is "G_A_H_beyan_1" and beyan[5] is
            // "G_A_H_beyan_6".
            beyan[n] = t.column(QStringLiteral("G_A_H_beyan_%1").arg(n + 1));
            serh[n] = t.column(QStringLiteral("G_A_H_Serhler_%1").arg(n + 1));
            muk[n] = t.column(QStringLiteral("G_A_H_Muk_%1").arg(n + 1));
        }
        static const char* const stems[10] = {"G_Reh_Harf_",   "G_Reh_reh_mah_", "G_Reh_alacak_adi_soy_",
                                               "G_Reh_borc_mikt_", "G_Reh_faiz_",  "G_Reh_derece_",
                                               "G_Reh_muddet_",  "G_Reh_tarih_",   "G_Reh_no_",
                                               "G_Reh_dusunceler_"};
        // pledge[n][i] is stem i with suffix n+1; for example, pledge[1][3] is
        // "G_Reh_borc_mikt_2".
        for (int n = 0; n < 3; ++n)
            for (int i = 0; i < 10; ++i)
                pledge[n][i] = t.column(QString::fromLatin1(stems[i]) + QString::number(n + 1));
    }

    Parcel read(const QVariantList& r) const
    {
        Parcel p;
        p.kayitNo = at(r, kayitNo);
        p.cilt = at(r, cilt);
        p.sayfa = at(r, sayfa);
        // A parcel counts as disputed only when the trimmed text equals "Evet" exactly, case
        // included; a null value gives false.
        p.disputed = at(r, davali).toString().trimmed() == QLatin1String("Evet");
        p.ada = at(r, ada);
        p.parsel = at(r, parsel);
        p.pafta = at(r, pafta);
        p.ha = at(r, ha);
        p.m2 = at(r, m2);
        p.dm2 = at(r, dm2);
        p.mevkii = at(r, mevkii);
        p.nitelik = at(r, nitelik);
        p.nevi = at(r, nevi);
        for (int n = 0; n < 6; ++n) {
            p.beyan[n] = at(r, beyan[n]);
            p.serh[n] = at(r, serh[n]);
            p.muk[n] = at(r, muk[n]);
        }
        for (int n = 0; n < 3; ++n) {
            PledgeSlot& s = p.pledges[n];
            // The order of these fields must match the order of stems in the constructor.
            // Reordering one without the other puts values into the wrong pledge fields.
            QVariant* f[10] = {&s.harf, &s.rehinMah, &s.alacakli, &s.borc, &s.faiz,
                               &s.derece, &s.muddet, &s.tarih, &s.no, &s.dusunceler};
            for (int i = 0; i < 10; ++i)
                *f[i] = at(r, pledge[n][i]);
        }
        return p;
    }
};

void checkCancel(Progress& progress)
{
    if (progress.cancelled())
        throw ImportCancelled{};
}

} // namespace

QString unreadableTableMessage(const QString& file)
{
    return QStringLiteral("%1 okunamadı!!!").arg(file);
}

std::vector<Job> readJobs(const SourceDatabase& source)
{
    // The job list is read with a quiet progress object, so nothing reaches the program's progress
    // display.
    NullProgress quiet;
    const OpenTable jobs(source, kJobsFile, {QStringLiteral("Kayit_no")});
    const int no = jobs.column(QStringLiteral("Kayit_no"));
    const int place = jobs.column(QStringLiteral("Mahalle_koy"));
    const int date = jobs.column(QStringLiteral("Kesinlesme_Tarihi"));
    std::vector<Job> out;
    // Every row becomes a Job in table order, including rows with a null record number and
    // duplicates.
    jobs.forEachRow(quiet, [&](const QVariantList& r) { out.push_back(Job{at(r, no), at(r, place), at(r, date)}); });
    return out;
}

PlanInput readJob(const SourceDatabase& source, const ImportOptions& options, Progress& progress)
{
    // Every table opened before the first row is read or anything is changed.
    const OpenTable jobs(source, kJobsFile, {QStringLiteral("Kayit_no")});
    // Parcels need Is_adina to find the job's rows and Kayit_no to link owners; every other parcel
    // column is optional.
    const OpenTable parcels(source, kParcelsFile, {QStringLiteral("Is_adina"), QStringLiteral("Kayit_no")});
    const OpenTable owners(source, kOwnersFile, {QStringLiteral("Parsel_id")});

    PlanInput in;
    in.quarter = options.quarter;
    in.joinDeclarations = options.joinDeclarations;
    const QString jobKey = ownerKey(options.job);
    bool found = false;
    {
        const int no = jobs.column(QStringLiteral("Kayit_no"));
        const int place = jobs.column(QStringLiteral("Mahalle_koy"));
        const int date = jobs.column(QStringLiteral("Kesinlesme_Tarihi"));
        jobs.forEachRow(progress, [&](const QVariantList& r) {
            // The first matching row wins; later rows with the same key are still scanned but
            // ignored. Both sides are compared through ownerKey.
            if (!found && ownerKey(at(r, no)) == jobKey) {
                in.job = Job{at(r, no), at(r, place), at(r, date)};
                found = true;
            }
        });
    }
    // An empty job key is rejected even if some row also had an empty key.
    if (!found || jobKey.isEmpty())
        throw SourceError{QStringLiteral("%1 numaralı çalışma dosyası %2 içinde bulunamadı.").arg(jobKey, kJobsFile)};

    const ParcelColumns pc(parcels);
    QSet<QString> keys;
    parcels.forEachRow(progress, [&](const QVariantList& r) {
        // Only parcels whose Is_adina key equals the job's key are kept.
        if (ownerKey(at(r, pc.isAdina)) != jobKey)
            return;
        in.parcels.push_back(pc.read(r));
        // The record-number keys of the kept parcels decide which owner rows are read below.
        keys.insert(ownerKey(in.parcels.back().kayitNo));
    });

    const int parcelId = owners.column(QStringLiteral("Parsel_id"));
    const int adi = owners.column(QStringLiteral("Adi"));
    const int soyadi = owners.column(QStringLiteral("Soyadi"));
    const int baba = owners.column(QStringLiteral("Baba_adi"));
    const int cinsiyet = owners.column(QStringLiteral("Cinsiyet"));
    const int hisse = owners.column(QStringLiteral("Hissesi"));
    const int pay = owners.column(QStringLiteral("Pay"));
    const int payda = owners.column(QStringLiteral("Payda"));
    owners.forEachRow(progress, [&](const QVariantList& r) {
        const QString key = ownerKey(at(r, parcelId));
        // Owners of other jobs' parcels are skipped. The ones kept are grouped by parcel key, each
        // group in table order.
        if (!keys.contains(key))
            return;
        in.owners[key].push_back(
            Owner{at(r, adi), at(r, soyadi), at(r, baba), at(r, cinsiyet), at(r, hisse), at(r, pay), at(r, payda)});
    });
    return in;
}

void writePlan(db::Connection& c, const Plan& plan, Progress& progress)
{
    // These deletions and the recreated side tables happen inside importJob's transaction, which
    // commits only after writePlan returns.
    c.execute(QStringLiteral("DELETE FROM KUTUK_B"));
    c.execute(QStringLiteral("DELETE FROM MALIK_B"));
    // The side tables start empty: they hold the job's rights and pledges only.
    reg::recreateEmptyRightsAndPledges(c, reg::PledgeAmounts::Texts);

    // The total is the sum of the four row counts. Progress is set and cancellation checked every
    // 256 rows, at done = 256, 512 and so on.
    const int total = static_cast<int>(plan.pages.size() + plan.owners.size() + plan.rights.size() + plan.pledges.size());
    progress.start(QStringLiteral("Bilgiler Düzenleniyor"), total);
    int done = 0;
    auto advance = [&] {
        if ((++done & 0xff) == 0) {
            progress.setValue(done);
            checkCancel(progress);
        }
    };
    {
        // Each writer or statement sits in its own block, so it is released before the next table
        // is written.
        reg::PageWriter pages(c, reg::RegisterKind::Large);
        for (const reg::RegisterPage& p : plan.pages) {
            pages.write(p);
            advance();
        }
    }
    {
        reg::OwnerLineWriter lines(c, reg::RegisterKind::Large);
        for (const reg::OwnerLine& l : plan.owners) {
            lines.write(l);
            advance();
        }
    }
    {
        db::Statement insert(c, QStringLiteral("INSERT INTO KUTUK_HAKLAR (PARSEL_ID, BEYANLAR, SERH, HAKLAR) "
                                               "VALUES (?,?,?,?)"));
        for (const RightsRow& r : plan.rights) {
            insert.bindAll({r.parcelKey, r.beyanlar, r.serh, r.haklar});
            insert.exec();
            // reset clears the executed statement so the same prepared insert takes the next row's
            // bindings.
            insert.reset();
            advance();
        }
    }
    {
        db::Statement insert(c, QStringLiteral("INSERT INTO KUTUK_REHINLER (PARSEL_ID, HARF, REHIN_MAH, KISI_ID, "
                                               "BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER) "
                                               "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        for (const PledgeRow& r : plan.pledges) {
            insert.bindAll({r.parcelKey, r.harf, r.rehinMah, r.kisi, r.borc, r.faiz, r.derece, r.muddet, r.kayitTrh,
                            r.kayitNo, r.dusunceler});
            insert.exec();
            insert.reset();
            advance();
        }
    }
    // The last setValue and cancel check cover the final partial block of fewer than 256 rows, so
    // a late cancel still throws before importJob commits.
    progress.setValue(total);
    checkCancel(progress);
}

ImportResult importJob(db::Connection& project, const SourceDatabase& source, const ImportOptions& options,
                       Messenger& messenger, Progress& progress)
{
    ImportResult result;
    const RunEnd end = guardedRun(messenger, [&] {
        Plan plan;
        {
            // The read phase has its own progress scope with maximum 0.
            ProgressScope scope(progress, QStringLiteral("Kayasoft verisi okunuyor"), 0);
            const PlanInput input = readJob(source, options, progress);
            try {
                plan = planJob(input);
            } catch (const PlanError& e) {
                // A planning failure leaves through the same SourceError path as a read failure.
                throw SourceError{e.message};
            }
        }
        {
            ProgressScope scope(progress, QStringLiteral("Bilgiler Düzenleniyor"), 0);
            db::Transaction tx(project);
            writePlan(project, plan, progress);
            // Commit comes only after writePlan returns. An error or cancellation thrown inside
            // writePlan skips it, so the transaction is never committed.
            tx.commit();
        }
        // The result is filled only after the commit, so ok and the counts describe rows that were
        // written.
        result.ok = true;
        result.parcels = plan.parcels;
        result.pages = static_cast<int>(plan.pages.size());
        result.owners = static_cast<int>(plan.owners.size());
        result.rights = static_cast<int>(plan.rights.size());
        result.pledges = static_cast<int>(plan.pledges.size());
        result.skippedPledges = plan.skippedPledges;
        messenger.info(QStringLiteral("Ha,m Düzenlendi!!!"));
        messenger.info(QStringLiteral("Aktarım Tamamlandı!!!"));
        // Pledges whose date could not be read are listed by Kayit_no in one warning after the
        // success messages.
        if (!plan.skippedPledges.isEmpty())
            messenger.warning(QStringLiteral("Rehin tarihi okunamayan satırlar aktarılmadı (Kayit_no): %1")
                                  .arg(plan.skippedPledges.join(QStringLiteral(", "))));
    });
    if (end != RunEnd::Done) {
        // Any end other than Done resets the result to its defaults, dropping the counts;
        // cancelled tells a cancellation apart from an error.
        result = ImportResult{};
        result.cancelled = end == RunEnd::Cancelled;
    }
    return result;
}

ImportResult importJobFolder(db::Connection& project, const QString& folder, const ImportOptions& options,
                             Messenger& messenger, Progress& progress)
{
    std::unique_ptr<ParadoxFolderSource> source;
    try {
        // A folder that cannot be opened as a Paradox source shows its error and returns a default
        // result without starting a run.
        source = std::make_unique<ParadoxFolderSource>(folder);
    } catch (const SourceError& e) {
        messenger.error(e.message);
        return {};
    }
    return importJob(project, *source, options, messenger, progress);
}

bool editAreaTexts(db::Connection& project, Messenger& messenger, Progress& progress)
{
    // Each changed page holds its ID and the new Ha and m texts to write back.
    struct Row {
        qint64 id = 0;
        QVariant ha, m;
    };
    std::vector<Row> changed;
    const RunEnd end = guardedRun(messenger, [&] {
        ProgressScope scope(progress, QStringLiteral("Bilgiler Düzenleniyor"), 0);
        std::optional<QString> bad;
        // The first pass reads every page ordered by ID and collects only the rows whose
        // normalised texts differ from the stored ones.
        project.forEach(QStringLiteral("SELECT ID, Ha, m, CILT, SAYFA, ADA, PARSEL FROM KUTUK_B ORDER BY ID"), {},
                        [&](db::Statement& st) {
                            // After the first unreadable area the remaining rows are still visited
                            // but ignored, so the reported page is the lowest such ID.
                            if (bad)
                                return;
                            const QVariant ha = st.value(1), m = st.value(2);
                            const auto texts = areaTexts(ha, m);
                            if (!texts) {
                                // The message names the page by CILT, SAYFA, ADA and PARSEL and
                                // shows its m value.
                                bad = areaNumberMessage(st.value(3), st.value(4), st.value(5), st.value(6), m);
                                return;
                            }
                            if (texts->ha != ha || texts->m != m)
                                changed.push_back(Row{st.int64(0), texts->ha, texts->m});
                        });
        // The error is thrown before the transaction starts, so one bad page leaves every page
        // unchanged.
        if (bad)
            throw SourceError{*bad};
        // The progress maximum is the number of changed rows; it is zero when everything is
        // already normalised.
        progress.start(QStringLiteral("Bilgiler Düzenleniyor"), static_cast<int>(changed.size()));
        db::Transaction tx(project);
        db::Statement update(project, QStringLiteral("UPDATE KUTUK_B SET Ha = ?, m = ? WHERE ID = ?"));
        int done = 0;
        for (const Row& r : changed) {
            update.bindAll({r.ha, r.m, r.id});
            update.exec();
            update.reset();
            // Progress is set and cancellation checked every 256 updates.
            if ((++done & 0xff) == 0) {
                progress.setValue(done);
                checkCancel(progress);
            }
        }
        // A final cancel check catches a cancel in the last partial block before the commit.
        checkCancel(progress);
        tx.commit();
        messenger.info(QStringLiteral("Ha,m Düzenlendi!!!"));
    });
    // True only when the run ended as Done; errors and cancellation both give false.
    return end == RunEnd::Done;
}

} // namespace orv::importer::kayasoft
