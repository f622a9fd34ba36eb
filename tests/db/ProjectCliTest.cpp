/*
 * Runs the command-line tool as a separate process inside a temporary home and checks its exit
 * codes and printed output for the new, tables, sql and generate commands. In these tests 0 means
 * success, 1 a refused or failed action, and 2 a usage error. Files created by one command are
 * then read by the next command or opened directly through Connection, so each command's effect on
 * disk is checked.
 */
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using orv::test::runCli;
using orv::test::TempHome;

TEST(ProjectCli, NewCreatesFromTemplateAndNeverOverwrites)
{
    TempHome home;
    // The template is copied from the program's own folder into the temporary home, where new
    // looks for it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("tutanaklar")));
    ASSERT_TRUE(QFile::copy(orv::test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")),
                            home.file(QStringLiteral("tutanaklar/Tesis.tkdb"))));
    // The name has no extension; the command adds .tkdb.
    const auto first = runCli({QStringLiteral("new"), home.file(QStringLiteral("Karkın"))});
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Karkın.tkdb"))));
    EXPECT_TRUE(first.out.contains(QStringLiteral("Yeni proje oluşturuldu")));

    orv::db::Connection(home.file(QStringLiteral("Karkın.tkdb"))).execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('Ali')"));
    // Calling new on the existing file is refused, and the row inserted into it must still be
    // there afterwards.
    const auto again = runCli({QStringLiteral("new"), home.file(QStringLiteral("Karkın.tkdb"))});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE((again.out + again.err).contains(QStringLiteral("zaten var")));
    EXPECT_EQ(orv::db::Connection(home.file(QStringLiteral("Karkın.tkdb")))
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM KISI"))
                  .toInt(),
              1);

    // Calling new without a path is a usage error.
    const auto usage = runCli({QStringLiteral("new")});
    EXPECT_EQ(usage.exitCode, 2);
}

TEST(ProjectCli, TablesAndSqlPrintTabSeparatedRows)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("p.tkdb"));
    ASSERT_EQ(runCli({QStringLiteral("new"), path}).exitCode, 0);

    const auto tables = runCli({QStringLiteral("tables"), path});
    EXPECT_EQ(tables.exitCode, 0);
    // Plain tables lists only tables; views such as MALIKLISTE appear only with --views, followed
    // by a tab and their kind.
    const QStringList names = tables.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* t : {"PARSEL", "MALIK", "KISI", "KOD_PAY", "KUTUK_B"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(names.contains(QStringLiteral("MALIKLISTE")));
    EXPECT_TRUE(runCli({QStringLiteral("tables"), path, QStringLiteral("--views")})
                    .out.contains(QStringLiteral("MALIKLISTE\tgörünüm")));

    const auto select = runCli({QStringLiteral("sql"), path,
                                QStringLiteral("SELECT ID, ADI, NULL AS BOS, 'a' || char(9) || 'b' AS T FROM KOD_EDINIM "
                                               "WHERE ID IN (3, 4) ORDER BY ID")});
    EXPECT_EQ(select.exitCode, 0) << qPrintable(select.err);
    // Traced output: a header row, then tab-separated values. NULL prints as an empty field, and a
    // tab inside a value prints as backslash t, so the columns stay aligned.
    EXPECT_EQ(select.out, QStringLiteral("ID\tADI\tBOS\tT\n3\tHİBE\t\ta\\tb\n4\tSATIŞ\t\ta\\tb\n"));

    // Read-only unless --write; values with quotes survive.
    const QString insert = QStringLiteral("INSERT INTO KISI (AD) VALUES ('O''Neil \"Şükrü\"')");
    const auto refused = runCli({QStringLiteral("sql"), path, insert});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE((refused.out + refused.err).contains(QStringLiteral("--write")));
    // --write may come before the path.
    const auto written = runCli({QStringLiteral("sql"), QStringLiteral("--write"), path, insert});
    EXPECT_EQ(written.exitCode, 0) << qPrintable(written.err);
    EXPECT_EQ(runCli({QStringLiteral("sql"), path, QStringLiteral("SELECT AD FROM KISI")}).out,
              QStringLiteral("AD\nO'Neil \"Şükrü\"\n"));

    // The database engine's own syntax error text reaches the output.
    const auto bad = runCli({QStringLiteral("sql"), path, QStringLiteral("SELEC 1")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE((bad.out + bad.err).contains(QStringLiteral("syntax error")));
    const auto missing = runCli({QStringLiteral("tables"), home.file(QStringLiteral("yok.tkdb"))});
    EXPECT_EQ(missing.exitCode, 1);
    // Listing a missing project reports an error and does not create the file.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("yok.tkdb"))));
}

TEST(ProjectCli, GenerateIsReproducibleAndProtectsExistingFiles)
{
    TempHome home;
    const QString a = home.file(QStringLiteral("a.tkdb"));
    const QString b = home.file(QStringLiteral("b.tkdb"));
    // The same parcel count and seed, once given as separate arguments and once with '=', must
    // produce identical data.
    const auto ra = runCli({QStringLiteral("generate"), a, QStringLiteral("--parcels"), QStringLiteral("200"),
                            QStringLiteral("--seed"), QStringLiteral("5")});
    EXPECT_EQ(ra.exitCode, 0) << qPrintable(ra.err);
    EXPECT_TRUE(ra.out.contains(QStringLiteral("200 parsel")));
    ASSERT_EQ(runCli({QStringLiteral("generate"), b, QStringLiteral("--parcels=200"), QStringLiteral("--seed=5")}).exitCode, 0);
    const QString query = QStringLiteral("SELECT * FROM MALIKLISTE ORDER BY ID, KISI");
    const auto da = runCli({QStringLiteral("sql"), a, query});
    EXPECT_EQ(da.out, runCli({QStringLiteral("sql"), b, query}).out);
    // The owner list holds more lines than the 200 parcels.
    EXPECT_GT(da.out.count(QLatin1Char('\n')), 200);

    // An existing file is refused unless --force is given. A count that is not a number is a usage
    // error.
    EXPECT_EQ(runCli({QStringLiteral("generate"), a, QStringLiteral("--parcels"), QStringLiteral("10")}).exitCode, 1);
    EXPECT_EQ(runCli({QStringLiteral("generate"), a, QStringLiteral("--parcels"), QStringLiteral("10"),
                      QStringLiteral("--force")})
                  .exitCode,
              0);
    EXPECT_EQ(runCli({QStringLiteral("generate"), a, QStringLiteral("--parcels"), QStringLiteral("sıfır")}).exitCode, 2);
    // No file with "yapiliyor" in its name may be left behind after the generate runs.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*yapiliyor*")}, QDir::Files).size(), 0);
}
