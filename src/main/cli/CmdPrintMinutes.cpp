// The demo part of the printed minutes: a small project with a few typical parcels, their minutes
// text started from the shipped templates and saved, and the duplex minutes of each as PDF.
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/Template.h"
#include "minutes/DbMinutesData.h"
#include "minutes/MinutesStore.h"
#include "minutes/MinutesTemplates.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QTextDocument>
#include <stdexcept>

namespace orv::cli {
namespace {

// Titled parcel of two users, a deceased owner's parcel with heirs, an exempt parcel, a parcel
// without area owned by the Treasury, and a forest parcel determined on property declarations;
// the cadastre constants name the officials who sign.
const char* const kSampleRows =
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kavaklı'), (2, 'Değirmenönü');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO, UYRUK, NUF_KAY_YER, DOGUM_TRH) VALUES "
    "(1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK', '11111111110', 'TC', 'Karkın', '1951'),"
    "(2, 'Ayşe', 'Yılmaz', 'Mehmet', 'KADIN', '22222222220', 'TC', 'Karkın', '1956'),"
    "(3, 'Osman', 'Kara', 'Veli', 'ERKEK', '', 'TC', 'Karkın', '1930'),"
    "(4, 'Fatma', 'Kara', 'Hüseyin', 'KADIN', '33333333330', 'TC', 'Karkın', '1935'),"
    "(5, 'Mustafa', 'Kara', 'Osman', 'ERKEK', '44444444440', 'TC', 'Karkın', '1960'),"
    "(6, 'Rıza', 'Öztürk', 'Cemal', 'ERKEK', '', 'TC', 'Karkın', '1948'),"
    "(7, 'Kemal', 'Aydın', 'Sabri', 'ERKEK', '', 'TC', 'Konya', '1965'),"
    "(8, 'Selma', 'Demir', 'Ahmet', 'KADIN', '', 'TC', 'Konya', '1972'),"
    "(9, 'Nuri', 'Şahin', 'Bekir', 'ERKEK', '', 'TC', 'Konya', '1969');"
    "INSERT INTO KAD_SBT (KAD_MUDURU) SELECT 7 WHERE NOT EXISTS (SELECT 1 FROM KAD_SBT);"
    "UPDATE KAD_SBT SET KAD_MUDURU = 7, KAD_UYESI = 8, TASARRUF_KONT_MEM = 9, OKUYAN1 = 'Hatice Koç', "
    "TESCIL1 = 'Murat Eren', ORMAN_MUH = 'Orhan Yeşil', ZIRAAT_MUH = 'Zeki Toprak';"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, EDINIM, TESPIT, "
    "HARCA_ESAS_DEGER, HARC_ORANI, TUTAR, MUAF, INCELENECEK, MUHTAR, TUTANAK_HAZ_TRH) VALUES "
    "(1, 101, 1, 'G23-a', 12450.5, '1', '2450', '50', 1, 1, 1, 1, 186757.5, 5.4, 1008.49, 0, 1, 6, '2024-05-03'),"
    "(2, 101, 2, 'G23-a', 3600, '', '3600', '00', 3, 1, 2, 1, 72000, 5.4, 388.8, 0, 1, 6, '2024-05-03'),"
    "(3, 102, 1, 'G23-b', 850, '', '850', '00', 12, 2, 1, 2, 102000, 5.4, 0, 1, 1, 6, '2024-05-04'),"
    "(4, 102, 2, 'G23-b', 0, '', '', '', 9, 2, 8, 4, 0, 0, 0, 0, 0, 6, '2024-05-04'),"
    "(5, 102, 3, 'G23-b', 4800, '', '4800', '00', 1, 2, 1, 3, 24000, 5.4, 129.6, 0, 0, 6, '2024-05-05');"
    "UPDATE PARSEL SET ORMAN_TUTANAGI = 1 WHERE ID = 5;"
    "INSERT INTO EMLAK_BEYANI (PARSEL_ID, KISI_ID, MEVKI, SAHIFE, SIRA, YILI, YUZOLCUM) VALUES "
    "(5, 6, 'Değirmenönü', 14, 3, 1985, 3000), (5, 6, 'Değirmenönü', 14, 4, 1985, 1800);"
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 3), (1, 2, 3), (2, 5, 2), (2, 4, 2), (3, 6, 1), (5, 6, 1);"
    "INSERT INTO TAPULU (PARSEL_ID, KISI_ID, MEVKI, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI) VALUES "
    "(1, 1, 'Kavaklı', 'Mart 1958', '12', '3', '45', '12000');"
    "INSERT INTO VERGILI (PARSEL_ID, KISI_ID, MEVKI, YILI, YUZOLCUM, TAHRIR_SIRA_NO) VALUES "
    "(3, 6, 'Değirmenönü', 1972, 900, '118');"
    "INSERT INTO OLU (ID, PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 2, 3, '1999-02-01');"
    "INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 5, 2), (1, 4, 1);"
    "INSERT INTO HAKLAR (PARSEL_ID, SERH, BEYANLAR) VALUES (1, 'Kiracı: Rıza Öztürk', 'Sulama kanalı geçer');";

QStringList writeMinutesSamples(const QDir& dir, Context& ctx)
{
    // The project is always created under this fixed name inside the output folder, and the
    // returned list names files relative to that folder.
    const QString project = dir.filePath(QStringLiteral("tutanak_ornek.tkdb"));
    createSampleProject(project, kSampleRows);
    db::Connection c(project);
    // The template folder is found from the project's path; an empty result means no folder was
    // found, and the whole demo part stops with an exception.
    const QString templates = minutes::templateFolderForProject(project);
    if (templates.isEmpty())
        throw std::runtime_error("Tutanak örnekleri klasörü (Tutanaklar) bulunamadı.");
    // The project file is listed first, ahead of every PDF written by the loop below.
    QStringList written{QStringLiteral("tutanak_ornek.tkdb")};
    // The duplex layout is looked up before the loop, so a missing layout fails before any minutes
    // text is saved into the project.
    const reports::ReportRegistry::Entry* duplex =
        ctx.reports.find(minutes::layouts::duplexLayoutName());
    if (!duplex)
        throw std::runtime_error("Dublex tutanak düzeni kayıtlı değil.");
    // The ids 1 to 5 match the five PARSEL rows inserted by kSampleRows; a sample parcel added
    // there is only printed if this bound is raised too.
    for (int id = 1; id <= 5; ++id) {
        // A fresh document for each parcel keeps text started for one parcel from carrying into
        // the next.
        QTextDocument doc;
        const minutes::DbMinutesData data(c, id);
        const minutes::TemplateResult started = minutes::startText(doc, templates, data);
        if (!started.ok)
            throw std::runtime_error(started.error.toStdString());
        // Only the plain text of the started document is stored, so any formatting it holds is
        // dropped. The save happens before the parcel's report is built, so the text is already in
        // the database when the layout reads the project.
        const minutes::StoreResult saved = minutes::saveMinutesText(c, id, doc.toPlainText());
        if (!saved.ok)
            throw std::runtime_error(saved.message.toStdString());
        // Ada and parcel numbers name the PDF: parcel id 3 is ada 102, parcel 1 in the sample
        // rows, so its file is tutanak_102_1.pdf.
        const QVariant ada = c.scalar(QStringLiteral("SELECT ADA FROM PARSEL WHERE ID = ?"), {id});
        const QVariant parsel = c.scalar(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = ?"), {id});
        const QString name = QStringLiteral("tutanak_%1_%2.pdf").arg(ada.toString(), parsel.toString());
        // The layout gets its parameters as text: PARCEL is the parcel id as a decimal string, and
        // SENET is set to "1".
        reports::ReportEnv env{c, nullptr, {{QStringLiteral("PARCEL"), QString::number(id)},
                                            {QStringLiteral("SENET"), QStringLiteral("1")}}};
        // A separate report is built for each parcel from the same registry entry.
        std::unique_ptr<reports::Report> report = duplex->build(env);
        // A false result from the PDF output ends the demo part with the file name in the message;
        // the files already written stay in the folder.
        if (!reports::printToPdf(*report, dir.filePath(name), ctx.messenger, ctx.progress))
            throw std::runtime_error(QStringLiteral("PDF yazılamadı: %1").arg(name).toStdString());
        written << name;
    }
    return written;
}

} // namespace

// The part is listed with its Turkish title, the number 60 and the writer above, which receives
// the output folder and the command context.
void registerMinutesDemo(DemoParts& parts)
{
    parts.add(DemoPart{QStringLiteral("Örnek kadastro tutanakları"), 60, writeMinutesSamples});
}

} // namespace orv::cli
