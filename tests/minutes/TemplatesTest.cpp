/*
 * Checks the RTF minutes templates shipped in the source tree. Each kind word needs its template
 * in both the source folder and the build folder. Every template must declare the Windows-1254
 * code page, read without error, start with the expected heading and use only known keywords.
 * Expanded with the full sample parcel, each must leave no keyword and no missing-value text.
 */
#include "common/Rtf.h"
#include "minutes/MinutesText.h"
#include "minutes/SampleParcel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::minutes;

namespace {

QString shippedFolder()
{
    return test::sourcePath(QStringLiteral("data/program/tutanaklar/") + templateFolderName());
}

QStringList shippedTemplates()
{
    QStringList files;
    // Subfolders are searched too, and sorting keeps the failure order stable.
    QDirIterator it(shippedFolder(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

TEST(ShippedTemplates, EveryKindWordHasItsTemplate)
{
    for (const QString& kind : kindWords()) {
        const QString path = QDir(shippedFolder()).filePath(templateFileName(kind));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        // The build lays them out in the program folder as well.
        EXPECT_TRUE(QFile::exists(test::binPath(QStringLiteral("tutanaklar/Tutanaklar/") + templateFileName(kind))))
            << kind.toStdString();
    }
    const QDir others(QDir(shippedFolder()).filePath(otherTemplatesFolderName()));
    // The folder of other templates must hold at least three RTF files.
    EXPECT_GE(others.entryList({QStringLiteral("*.rtf")}, QDir::Files).size(), 3);
}

TEST(ShippedTemplates, ReadCleanlyAndUseOnlyKnownKeywords)
{
    QStringList known = builtInKeywords();
    for (const KeywordDef& row : standardKeywordRows())
        known.append(row.key);

    const QStringList files = shippedTemplates();
    // At least one file per kind word is expected, since the subfolders add more.
    ASSERT_GE(files.size(), kindWords().size());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains("\\ansicpg1254"));
        QTextDocument doc;
        const rtf::ReadResult r = rtf::read(bytes, doc);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QString text = rtf::plainText(doc);
        EXPECT_TRUE(text.startsWith(QStringLiteral("EDİNME SEBEBİ\n")));
        const QStringList keys = keywordsIn(text);
        EXPECT_TRUE(keys.contains(QStringLiteral("$PARSEL.ADA")));
        for (const QString& key : keys)
            EXPECT_TRUE(known.contains(key)) << "unknown keyword " << key.toStdString();

        // A parcel with every value filled in leaves no keyword and no gap behind.
        const MemoryMinutesData data = test::sampleParcel();
        expand(doc, data);
        const QString out = rtf::plainText(doc);
        EXPECT_TRUE(keywordsIn(out).isEmpty()) << out.toStdString();
        EXPECT_FALSE(out.contains(missingValueText())) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("101 ada 7 parsel"))) << out.toStdString();
    }
}
