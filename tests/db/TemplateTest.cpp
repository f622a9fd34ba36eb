/*
 * Checks that a project database holds the expected schema and seed lookup rows, whichever way it
 * was made. It covers three routes: the template built next to the program, a project written
 * straight from the declaration when no template exists, and a project copied from a template
 * written by `writeTemplate`. All three are run through the same `expectSeedRows`, so they must
 * end up with identical content. `createProject` adds ".tkdb" to a bare name and keeps an
 * extension given in any case. It refuses an existing file by throwing `ProjectFileError`, and it
 * leaves no ".yapiliyor" file behind when it does.
 */
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;
using orv::test::TempHome;

namespace {

// Checks lookup tables by exact content and settings tables by row count, then asks
// `schema::compare` for differences. An empty result there means the tables and views match the
// declaration, not just the seed rows.
void expectSeedRows(Connection& c)
{
    // The names are UTF-8 literals turned into QString with `fromUtf8`, so dotted and dotless
    // capitals such as İ compare exactly rather than by case folding.
    const std::vector<std::pair<int, const char*>> grounds = {
        {1, "ADINA"}, {2, "ÖLÜ"}, {3, "HİBE"}, {4, "SATIŞ"}, {5, "İNTİKAL-İŞTİRAK"}, {6, "İNTİKAL-MÜŞTEREK"},
        {7, "İNTİKAL-TAKSİM"}, {8, "DİĞER"}};
    for (const auto& [id, name] : grounds)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT ADI FROM KOD_EDINIM WHERE ID = ?"), {id}).toString(),
                  QString::fromUtf8(name));
    // The count catches any extra ground beyond the eight checked by ID.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_EDINIM")).toInt(), 8);

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ADI FROM KOD_PAY WHERE ID = 1")).toString(), QStringLiteral("TAM"));
    // IDs 1 and 2 both carry the whole share of 1.0; only ID 1's name is pinned, as "TAM".
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 1")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 2")).toDouble(), 1.0);
    // Every fraction's value is numerator / denominator to 10 decimals.
    c.forEach(QStringLiteral("SELECT ADI, DEGER FROM KOD_PAY WHERE ADI LIKE '%/%'"), {}, [](Statement& st) {
        // A name such as "2/3" splits into "2" and "3"; 2 / 3 = 0.6666…, and a value kept to 10
        // decimals differs from it by at most 0.5e-10, inside the 0.6e-10 tolerance.
        const QString t = st.text(0);
        const double v = t.section(QLatin1Char('/'), 0, 0).toDouble() / t.section(QLatin1Char('/'), 1).toDouble();
        EXPECT_NEAR(st.real(1), v, 0.6e-10) << qPrintable(t);
    });
    // Pins the stored digits of 1/3 exactly, so a value kept to more or fewer decimals fails here
    // even if it passes the tolerance above.
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ADI = '1/3'")).toDouble(), 0.3333333333);
    // Each common share must exist exactly once; a duplicate name would give a count of 2.
    for (const char* share : {"1/2", "1/3", "2/3", "1/4", "3/4", "1/6"})
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_PAY WHERE ADI = ?"), {QString::fromUtf8(share)}).toInt(), 1)
            << share;

    // The relation word is stored per sex in KOD_CINSIYET: ERKEK gives "Oğlu" and KADIN gives
    // "Kızı".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT YAKINLIK FROM KOD_CINSIYET WHERE CINSIYET = 'ERKEK'")).toString(),
              QStringLiteral("Oğlu"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT YAKINLIK FROM KOD_CINSIYET WHERE CINSIYET = 'KADIN'")).toString(),
              QStringLiteral("Kızı"));
    // The determination kinds 2, 3 and 4 are matched by a word in their names, not by the full
    // text.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT ADI FROM KOD_TESPIT WHERE ID = 2")).toString().contains(QStringLiteral("VERGİ")));
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT ADI FROM KOD_TESPIT WHERE ID = 3")).toString().contains(QStringLiteral("EMLAK")));
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT ADI FROM KOD_TESPIT WHERE ID = 4")).toString().contains(QStringLiteral("BELGESİZ")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_YAKINLIK WHERE ADI = 'Eşi'")).toInt(), 1);

    // Each settings table must hold exactly one row, since queries such as the next one read it
    // without a WHERE clause.
    for (const char* table : {"HARC", "KAD_SBT", "YERLESIM"})
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 1) << table;
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT BIL_TAPULU FROM HARC")).toDouble(), 5.4);
    // Only lower bounds are checked here, so adding rows to these lookups does not break the test.
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_NITELIK WHERE BIRIM_DEGER > 0")).toInt(), 10);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_BELGE")).toInt(), 5);
    // Every building cost class points at a depreciation class, whose bands never fall with age.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BIRIM_FIYAT WHERE TIP NOT IN (SELECT ID FROM ASINMA_PAYI)")).toInt(), 0);
    // Counts the classes where any age band's rate exceeds the next older band's; zero means every
    // class is non-decreasing from 0–3 years up to 75.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ASINMA_PAYI WHERE NOT (A_PAYI_0_3 <= A_PAYI_4_5 AND "
                                      "A_PAYI_4_5 <= A_PAYI_6_10 AND A_PAYI_6_10 <= A_PAYI_11_15 AND A_PAYI_11_15 <= "
                                      "A_PAYI_16_20 AND A_PAYI_16_20 <= A_PAYI_21_30 AND A_PAYI_21_30 <= A_PAYI_31_40 AND "
                                      "A_PAYI_31_40 <= A_PAYI_41_50 AND A_PAYI_41_50 <= A_PAYI_51_75 AND A_PAYI_51_75 <= "
                                      "A_PAYI_75)")).toInt(),
              0);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BIRIM_FIYAT")).toInt(), 4);
    // Nothing that belongs to a work area.
    for (const char* table : {"PARSEL", "KISI", "MALIK"})
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    // Run last, after the row checks, so a schema difference is reported even when all the seed
    // rows are right.
    EXPECT_TRUE(schema::compare(c).empty());
}

} // namespace

// Reads the template produced by the build in its `tutanaklar` folder; read-only mode keeps later
// tests seeing the same file.
TEST(Template, BuiltTemplateHoldsSchemaAndSeedRows)
{
    const QString path = orv::test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb"));
    ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    Connection c(path, Connection::Mode::ReadOnly);
    expectSeedRows(c);
}

TEST(Template, NewProjectCopiesTemplateOrWritesTheSameFromTheDeclaration)
{
    TempHome home; // no template in this program folder
    // The bare name "bos" gets ".tkdb" appended, as the next check shows.
    const QString bare = project::createProject(home.file(QStringLiteral("bos")));
    EXPECT_EQ(bare, home.file(QStringLiteral("bos.tkdb")));
    {
        Connection c(bare, Connection::Mode::ReadOnly);
        expectSeedRows(c);
    }
    // The folder is made first because `writeTemplate` is given a path inside it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("tutanaklar")));
    project::writeTemplate(home.file(QStringLiteral("tutanaklar/Tesis.tkdb")));
    // With a template present, the project is copied from it; the upper-case ".TKDB" and the space
    // and "ö" in the name are kept as given.
    const QString copied = project::createProject(home.file(QStringLiteral("Köy Projesi.TKDB")));
    EXPECT_EQ(copied, home.file(QStringLiteral("Köy Projesi.TKDB")));
    Connection c(copied);
    expectSeedRows(c);
    c.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('Deneme')")); // the copy is writable
}

TEST(Template, ExistingFileIsNeverOverwritten)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("proje.tkdb"));
    {
        // The scope closes the file so its bytes are on disk before `createProject` looks at the
        // path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kullanıcının verisi");
    }
    // Both the full name and the bare name, which would resolve to the same ".tkdb" file, must be
    // refused.
    for (const QString& asked : {path, home.file(QStringLiteral("proje"))}) {
        try {
            project::createProject(asked);
            // Reached only when `createProject` returned instead of throwing.
            FAIL() << "overwrote " << qPrintable(asked);
        } catch (const ProjectFileError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("zaten var"))) << qPrintable(e.message());
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kullanıcının verisi"));
    // The refusal must leave no ".yapiliyor" file beside the user's data.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".yapiliyor")));
}
