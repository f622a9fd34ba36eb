// posting: the posting build (ordinary and forest) and the row-logic dump of the posting outputs,
// with the questions answered by --yes / --no; the demo part writes both posting outputs of a
// small work area.
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Template.h"
#include "posting/PostingAddresses.h"
#include "posting/PostingBuilder.h"
#include "posting/PostingRowLogic.h"
#include "posting/layouts/PostingLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace orv::cli {
namespace {

// Throws a usage error for a missing file, so no Connection is opened on a bad path. The mode lets
// callers that only read use ReadOnly.
db::Connection openProject(const QString& path, db::Connection::Mode mode)
{
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    return db::Connection(path, mode);
}

// Build takes no options of its own, so leftover arguments are rejected at once. The project is
// opened ReadWrite because the builder writes the posting table.
int runBuild(Context& ctx, posting::PostingMode mode, const QString& project)
{
    ctx.expectNoMore();
    db::Connection conn = openProject(project, db::Connection::Mode::ReadWrite);
    const posting::PostingResult r = posting::PostingBuilder(conn, ctx.state, ctx.messenger, ctx.progress).build(mode);
    // Built and Kept both succeed and print the table name with its row count. Cancelled, Failed
    // and any other outcome end in Failure, and nothing is printed here for them.
    switch (r.outcome) {
    case posting::PostingResult::Outcome::Built:
        ctx.out << QStringLiteral("%1 tablosu oluşturuldu: %2 satır.").arg(r.table).arg(r.rows) << Qt::endl;
        return Success;
    case posting::PostingResult::Outcome::Kept:
        ctx.out << QStringLiteral("%1 tablosu korundu, düzenlemeler yeniden uygulandı: %2 satır.").arg(r.table).arg(r.rows)
                << Qt::endl;
        return Success;
    case posting::PostingResult::Outcome::Cancelled:
    case posting::PostingResult::Outcome::Failed:
        break;
    }
    return Failure;
}

// Only the rows action reads --forest and --lines. When --lines is absent it is treated as
// "parcels", and separatorModeFromWord rejects any word it does not know. The project is opened
// ReadOnly because the dump only reads.
int runRows(Context& ctx, const QString& project)
{
    const bool forest = ctx.takeFlag(QStringLiteral("forest"));
    const QString lines = ctx.takeOption(QStringLiteral("lines"));
    ctx.expectNoMore();
    const std::optional<posting::SeparatorMode> mode =
        posting::separatorModeFromWord(lines.isEmpty() ? QStringLiteral("parcels") : lines);
    if (!mode)
        throw UsageError(QStringLiteral("--lines owners, parcels ya da none olmalı: %1").arg(lines));
    db::Connection conn = openProject(project, db::Connection::Mode::ReadOnly);
    // --forest chooses the posting mode, and the mode gives the table whose rows are dumped.
    const QString table = posting::postingTableName(forest ? posting::PostingMode::Forest : posting::PostingMode::Ordinary);
    for (const QString& line : posting::rowLogicDump(conn, table, *mode))
        ctx.out << line << Qt::endl;
    return Success;
}

int runPosting(Context& ctx)
{
    // The action and the project come first. Each action then reads its own options, and the
    // runner it calls does the expectNoMore check.
    const QString action = ctx.takePositional(QStringLiteral("build|build-forest|rows"));
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    // Only db::DbError is caught here, and it becomes a messenger error with Failure. Other
    // exceptions, UsageError among them, pass on to the caller.
    try {
        if (action == QLatin1String("build"))
            return runBuild(ctx, posting::PostingMode::Ordinary, project);
        if (action == QLatin1String("build-forest"))
            return runBuild(ctx, posting::PostingMode::Forest, project);
        if (action == QLatin1String("rows"))
            return runRows(ctx, project);
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
    // This is reached only when the action matched none of the three words. The comparison is
    // case-sensitive, so "Build" ends here.
    throw UsageError(QStringLiteral("Bilinmeyen posting işlemi: %1 (build, build-forest ya da rows)").arg(action));
}

// A small village: plain and flagged parcels, an exempt and a disputed one, and a forest parcel
// held by two joint-ownership groups; the officials who sign.
const char* const kSampleRows =
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kavaklı'), (2, 'Çamlık');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO, ADRES) VALUES "
    "(1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK', '11111111110', 'Kavaklı Mah. 3'),"
    "(2, 'Ayşe', 'Yılmaz', 'Mehmet', 'KADIN', '22222222220', 'Kavaklı Mah. 3'),"
    "(3, 'Osman', 'Kara', 'Veli', 'ERKEK', '', 'Çarşı Sk. 12'),"
    "(4, 'Fatma', 'Kara', 'Hüseyin', 'KADIN', '33333333330', 'Çarşı Sk. 12'),"
    "(5, 'Mustafa', 'Kara', 'Osman', 'ERKEK', '44444444440', 'Yeni Mah. 7'),"
    "(6, 'Rıza', 'Öztürk', 'Cemal', 'ERKEK', '', 'Dere Sk. 1'),"
    "(7, 'Kemal', 'Aydın', 'Sabri', 'ERKEK', '', ''),"
    "(8, 'Selma', 'Demir', 'Ahmet', 'KADIN', '', ''),"
    "(9, 'Nuri', 'Şahin', 'Bekir', 'ERKEK', '', '');"
    "INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) SELECT 'KONYA', 'KARKIN', 'KAVAKLI' WHERE NOT EXISTS (SELECT 1 FROM YERLESIM);"
    "UPDATE YERLESIM SET IL = 'KONYA', ILCE = 'KARKIN', MAH_KOY = 'KAVAKLI';"
    "INSERT INTO KAD_SBT (KAD_MUDURU) SELECT 7 WHERE NOT EXISTS (SELECT 1 FROM KAD_SBT);"
    "UPDATE KAD_SBT SET KAD_MUD = 'KARKIN', KAD_MAH_ADI = 'Karkın Kadastro Mahkemesi', KAD_MUDURU = 7, KAD_UYESI = 8,"
    " KONTROL_MUH = 9, ASKI_TRH = '2024-06-03', ASKI_TASDIK_TRH = '2024-05-31';"
    "INSERT INTO KAD_TEK (KISI_ID) SELECT 6 WHERE NOT EXISTS (SELECT 1 FROM KAD_TEK);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, EDINIM, TESPIT, "
    "HARCA_ESAS_DEGER, HARC_ORANI, TUTAR, MUAF, INCELENECEK, ORMAN_TUTANAGI) VALUES "
    "(1, 101, 1, 'G23-a', 12450.5, '-1-', '2450', '50', 1, 1, 1, 1, 186757.5, 5.4, 1008.49, 0, 1, 0),"
    "(2, 101, 2, 'G23-a', 3600, '-', '3600', '00', 3, 1, 2, 1, 72000, 5.4, 388.8, 0, 0, 0),"
    "(3, 102, 1, 'G23-b', 850, '-', '0850', '00', 1, 2, 1, 2, 102000, 5.4, 0, 1, 1, 0),"
    "(4, 102, 2, 'G23-b', 4800, '-', '4800', '00', 1, 2, 1, 3, 24000, 5.4, 129.6, 0, 1, 0),"
    "(5, 0, 3, 'G24-a', 96000, '-9-', '6000', '00', 9, 2, 1, 1, 0, 0, 0, 0, 0, 1);"
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (1, 1, 3, NULL, 0), (1, 2, 3, NULL, 0),"
    " (3, 6, 1, NULL, 0), (4, 3, 3, NULL, 0), (4, 4, 3, NULL, 0),"
    " (5, 6, 3, NULL, 0), (5, 3, 2, 4, 1), (5, 4, 2, 4, 1), (5, 5, 2, 4, 1), (5, 1, 2, 5, 2), (5, 2, 2, 5, 2);"
    "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO) VALUES (4, '2024/17');"
    "INSERT INTO HAKLAR (PARSEL_ID, SERH, HAKLAR, BEYANLAR) VALUES (1, 'Kiracı: Rıza Öztürk', NULL, 'Sulama kanalı geçer'),"
    " (5, NULL, 'Geçit hakkı', NULL);"
    "INSERT INTO REHINLER (PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO) VALUES "
    "(1, 'A', 'Ziraat Bankası', 9, 25000, 12, 1, '5 yıl', '2019-04-02', 118);";

// Creates the sample project from kSampleRows. For each output it builds the posting table for
// that mode, refreshes the owner addresses, and prints the registered layout to a PDF in dir. The
// returned names are relative to dir, with the project first.
QStringList writePostingSamples(const QDir& dir, Context& ctx)
{
    const QString project = dir.filePath(QStringLiteral("aski_ornek.tkdb"));
    createSampleProject(project, kSampleRows);
    db::Connection c(project);
    QStringList written{QStringLiteral("aski_ornek.tkdb")};
    // The builder's questions and messages go to a RecordingMessenger, so the demo does not stop
    // to ask. PDF printing below still uses ctx.messenger.
    RecordingMessenger quiet(true);
    const struct {
        posting::PostingMode mode;
        const char* layout;
        const char* file;
    } outputs[] = {
        {posting::PostingMode::Ordinary, "ASKI_DAR", "aski_ilan_cetveli.pdf"},
        {posting::PostingMode::Ordinary, "ASKIB_DAR", "aski_bilgilendirme.pdf"},
        {posting::PostingMode::Forest, "ASKI_DAR", "orman_aski_ilan_cetveli.pdf"},
    };
    // The ordinary table is built once for each of the two ordinary layouts, so the second build
    // runs on a table that is already filled.
    for (const auto& o : outputs) {
        if (!posting::PostingBuilder(c, ctx.state, quiet, ctx.progress).build(o.mode).ok())
            throw std::runtime_error("Askı tablosu oluşturulamadı.");
        const QString table = posting::postingTableName(o.mode);
        // The third argument is false here. The print command passes its --tc flag in this place.
        posting::refreshPostingAddresses(c, table, false);
        const reports::ReportRegistry::Entry* entry = ctx.reports.find(QString::fromLatin1(o.layout));
        if (!entry)
            throw std::runtime_error("Askı düzeni kayıtlı değil.");
        // The options match what "print ASKI_DAR --lines parcels" sets: TABLE is the table built
        // for this mode, and LINES is "parcels".
        reports::ReportEnv env{c, nullptr, {{QStringLiteral("TABLE"), table}, {QStringLiteral("LINES"), QStringLiteral("parcels")}}};
        std::unique_ptr<reports::Report> report = entry->build(env);
        const QString name = QString::fromLatin1(o.file);
        if (!reports::printToPdf(*report, dir.filePath(name), ctx.messenger, ctx.progress))
            throw std::runtime_error(QStringLiteral("PDF yazılamadı: %1").arg(name).toStdString());
        written << name;
    }
    return written;
}

} // namespace

void registerPostingCommands(CommandTable& table)
{
    table.add({QStringLiteral("posting"),
               QStringLiteral("posting build|build-forest PROJE\n"
                              "posting rows PROJE [--forest] [--lines owners|parcels|none]"),
               QStringLiteral("Askı tablosunu (build) ya da orman askısını (build-forest) oluşturur; dolu tablo için "
                              "--yes yeniden oluşturur, --no korur. rows: çıktıdaki her satırın çizgi/köşeli ayraç durumu."),
               runPosting});
}

void registerPostingDemo(DemoParts& parts)
{
    // Adds the posting sample writer to the demo parts under its label.
    parts.add({QStringLiteral("Askı çıktıları"), 70, writePostingSamples});
}

} // namespace orv::cli
