/*
 * Checks where minutes templates are found and how they are loaded. templateFolderFor looks beside
 * the project file for a TUTANAKLAR folder in any letter case, or for the inner Tutanaklar folder
 * of the program layout. kindTemplatePath and otherTemplatesFolder then look inside that folder.
 * startText picks the template from the parcel's kind word, while pickTemplate loads a given file.
 * Both fill a QTextDocument from MemoryMinutesData and return a TemplateResult with ok, error,
 * kindWord and a replacement count.
 */
#include "minutes/MinutesTemplates.h"
#include "common/Rtf.h"
#include "minutes/SampleParcel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::minutes;

namespace {

// Path of a template kept in the source tree, so the tests work on real files.
QString shipped(const QString& name)
{
    return test::sourcePath(QStringLiteral("data/program/tutanaklar/Tutanaklar/") + name);
}

// Creates the destination folder first, since QFile::copy does not create folders.
void copyTo(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " → " << to.toStdString();
}

// Writes raw bytes so a test can place a file that is not valid RTF.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MinutesTemplateFolder, FoundBesideTheProjectWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("koy.tkdb"));
    // There is no template folder beside the project yet, so the lookup gives an empty string.
    EXPECT_EQ(templateFolderFor(project), QString());

    // The copied folder and file names differ in letter case from the kind word, including İ
    // against i, and still match.
    copyTo(shipped(QStringLiteral("2B_İntikal_İştirak.rtf")),
           dir.filePath(QStringLiteral("TUTANAKLAR/2b_intikal_iştirak.RTF")));
    QDir().mkpath(dir.filePath(QStringLiteral("TUTANAKLAR/digertespitler")));
    const QString folder = templateFolderFor(project);
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("TUTANAKLAR")));
    EXPECT_EQ(kindTemplatePath(folder, QStringLiteral("İntikal_İştirak")),
              dir.filePath(QStringLiteral("TUTANAKLAR/2b_intikal_iştirak.RTF")));
    // A kind with no file of its own gives an empty path.
    EXPECT_EQ(kindTemplatePath(folder, QStringLiteral("Satış")), QString());
    EXPECT_EQ(otherTemplatesFolder(folder), dir.filePath(QStringLiteral("TUTANAKLAR/digertespitler")));
}

TEST(MinutesTemplateFolder, ProgramFolderLayoutUsesTheInnerFolder)
{
    // The program folder keeps the template project in tutanaklar/ and the texts in
    // tutanaklar/Tutanaklar/; a new project gets the same layout beside it.
    QTemporaryDir dir;
    copyTo(shipped(QStringLiteral("2B_Adına.rtf")), dir.filePath(QStringLiteral("tutanaklar/Tutanaklar/2B_Adına.rtf")));
    // Only tutanaklar/Tutanaklar exists, so the inner folder is returned. It holds no
    // digertespitler folder, so otherTemplatesFolder falls back to that same folder.
    EXPECT_EQ(templateFolderFor(dir.filePath(QStringLiteral("tesis.tkdb"))),
              dir.filePath(QStringLiteral("tutanaklar/Tutanaklar")));
    EXPECT_EQ(otherTemplatesFolder(dir.filePath(QStringLiteral("tutanaklar/Tutanaklar"))),
              dir.filePath(QStringLiteral("tutanaklar/Tutanaklar")));
}

TEST(MinutesStartText, LoadsTheTemplateOfTheParcelsKindAndExpandsIt)
{
    QTemporaryDir dir;
    copyTo(shipped(QStringLiteral("2B_Ölü.rtf")), dir.filePath(QStringLiteral("Tutanaklar/2B_Ölü.rtf")));
    const MemoryMinutesData deceased = test::sampleParcel(2);
    QTextDocument doc;
    const TemplateResult r = startText(doc, dir.filePath(QStringLiteral("Tutanaklar")), deceased);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // sampleParcel(2) has the kind word Ölü, so 2B_Ölü.rtf is chosen and more than five
    // placeholders are filled.
    EXPECT_EQ(r.kindWord, QStringLiteral("Ölü"));
    EXPECT_GT(r.replacements, 5);
    const QString text = rtf::plainText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Hasan Oğlu ölü Ali Yılmaz"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" Eşi Mehmet Kızı Ayşe Yılmaz, "))) << text.toStdString();

    // A parcel of another kind has no template here: the document is left empty, with the reason.
    const MemoryMinutesData sale = test::sampleParcel(4);
    // The document was filled by the first call, yet it is cleared when no Satış template exists.
    // The error names the file that was looked for.
    const TemplateResult missing = startText(doc, dir.filePath(QStringLiteral("Tutanaklar")), sale);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.kindWord, QStringLiteral("Satış"));
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Tutanak örneği bulunamadı: "))) << missing.error.toStdString();
    EXPECT_TRUE(missing.error.contains(QStringLiteral("2B_Satış.rtf")));
    EXPECT_TRUE(rtf::plainText(doc).isEmpty());
}

TEST(MinutesPickTemplate, DamagedFileKeepsTheTextOnScreen)
{
    QTemporaryDir dir;
    const MemoryMinutesData data = test::sampleParcel();
    QTextDocument doc;
    // Text already on screen, which each failed pick below must leave as it is.
    doc.setPlainText(QStringLiteral("Kullanıcının yazdığı metin"));

    // An RTF body that opens two groups and closes none, so reading it fails.
    writeFile(dir.filePath(QStringLiteral("bozuk.rtf")), "{\\rtf1 Yar\\'fdm kalm\\'fd\u015f {\\b dosya");
    TemplateResult r = pickTemplate(doc, dir.filePath(QStringLiteral("bozuk.rtf")), data);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("RTF dosyası okunamadı: "))) << r.error.toStdString();
    EXPECT_EQ(rtf::plainText(doc), QStringLiteral("Kullanıcının yazdığı metin"));

    r = pickTemplate(doc, dir.filePath(QStringLiteral("yok.rtf")), data);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Tutanak örneği açılamadı: "))) << r.error.toStdString();
    EXPECT_EQ(rtf::plainText(doc), QStringLiteral("Kullanıcının yazdığı metin"));

    // A shipped DigerTespitler template loads, and its placeholders are filled from the sample
    // parcel.
    r = pickTemplate(doc, shipped(QStringLiteral("DigerTespitler/Tapu_Kaydına_Dayalı.rtf")), data);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(rtf::plainText(doc).contains(QStringLiteral("12/04/1956 tarih ve 14 sıra numarasıyla")))
        << rtf::plainText(doc).toStdString();
}
