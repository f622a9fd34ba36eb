// The minutes text over a real project file: values read from the database, the kind word of each
// parcel, and saving and clearing the stored pages (refused on a locked parcel).
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/rules/RuleSql.h"
#include "minutes/DbMinutesData.h"
#include "minutes/MinutesStore.h"
#include "minutes/MinutesTemplates.h"
#include "minutes/MinutesText.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::minutes;

namespace {

// Parcel 1 (101/1): titled, two users, a title record, 12 rights rows. Parcel 2 (101/2): a
// deceased owner with heirs (a son listed before the spouse). Parcel 3 (101/3): locked.
struct Fixture : ::testing::Test {
    test::TempHome home;
    // Opened in SetUp on a copy of the shipped project file.
    db::Connection c;

    void SetUp() override
    {
        const QString path = home.file(QStringLiteral("tutanak.tkdb"));
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
        // Owner write permission is added so the copy can be written even if the shipped file is
        // read-only.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // Heirs are inserted son (kinship 2) before spouse (kinship 1), which the heir tests use
        // to check ordering.
        c.execScript(QStringLiteral(
            "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kavaklı');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO) VALUES "
            "(1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK', '11111111110'), (2, 'Ayşe', 'Yılmaz', 'Mehmet', 'KADIN', ''),"
            "(3, 'Osman', 'Kara', 'Veli', 'ERKEK', ''), (4, 'Fatma', 'Kara', 'Hüseyin', 'KADIN', ''),"
            "(5, 'Mustafa', 'Kara', 'Osman', 'ERKEK', ''), (6, 'Hakkı', 'Demir', 'İsmail', 'ERKEK', '');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, SOKAK_MEVKI, EDINIM, TESPIT, TUTANAK_HAZ_TRH, KILITLI) "
            "VALUES (1, 101, 1, 1500, 1, 1, 1, 1, '2024-05-03', 0), (2, 101, 2, 800, 3, 1, 2, 1, '2024-05-04', 0),"
            "(3, 101, 3, 900, 1, 1, 1, 1, '2024-05-05', 1);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 1), (1, 2), (2, 5), (2, 4), (3, 6);"
            "INSERT INTO TAPULU (PARSEL_ID, KISI_ID, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI) "
            "VALUES (1, 1, 'Mart 1958', '12', '3', '45', '1500'), (1, 1, 'Mart 1958', '13', '3', '46', '10'),"
            "(1, 2, 'Nisan 1960', '7', '4', '2', '100');"
            "INSERT INTO OLU (ID, PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 2, 3, '1999-02-01');"
            "INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 5, 2), (1, 4, 1);"
            "INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (3, 'eski metin', 'eski metin');"));
        // Only the first two rights rows differ; the other ten repeat "Şerh 1", so duplicates must
        // collapse while all twelve still count toward annex pages.
        for (int i = 1; i <= 12; ++i)
            c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (1, ?)"),
                      {i <= 2 ? QStringLiteral("Şerh %1").arg(i) : QStringLiteral("Şerh 1")});
    }

    // The text is expanded in place in a QTextDocument; the result is copied out only when asked
    // for.
    QString expanded(qint64 parcel, const QString& text, ExpandResult* result = nullptr)
    {
        QTextDocument doc;
        doc.setPlainText(text);
        const ExpandResult r = expandForParcel(c, parcel, doc);
        if (result)
            *result = r;
        return doc.toPlainText();
    }

    int pageRows(qint64 parcel)
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"), {parcel}).toInt();
    }
};

TEST_F(Fixture, NewProjectHasEveryStandardKeywordRow)
{
    // The keyword rows are compared in order, field by field, with the standard list.
    const QList<KeywordDef> rows = DbMinutesData(c, 1).keywords();
    const QList<KeywordDef> standard = standardKeywordRows();
    ASSERT_EQ(rows.size(), standard.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].key, standard[i].key);
        EXPECT_EQ(rows[i].tip, standard[i].tip);
        EXPECT_EQ(rows[i].table, standard[i].table);
        EXPECT_EQ(rows[i].field, standard[i].field);
    }
}

TEST_F(Fixture, ReadsTheParcelAndItsDetailRows)
{
    const DbMinutesData d(c, 1);
    // NITELIKAD resolves code 1 to its name "Tarla".
    EXPECT_EQ(d.currentValue(QStringLiteral("PARSEL"), QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Tarla"));
    // Table and column names are accepted in lower case.
    EXPECT_EQ(d.currentValue(QStringLiteral("parsel"), QStringLiteral("sokakad")).toString(), QStringLiteral("Kavaklı"));
    // The current row is the first title row, whose order number is 12.
    EXPECT_EQ(d.currentValue(QStringLiteral("TAPULU"), QStringLiteral("SIRA")).toString(), QStringLiteral("12"));
    EXPECT_EQ(d.columnValues(QStringLiteral("TAPULU"), QStringLiteral("KISI_ID")).size(), 3);
    // A table with no rows for the parcel gives a NULL value rather than an error.
    EXPECT_TRUE(d.currentValue(QStringLiteral("VERGILI"), QStringLiteral("YILI")).isNull()); // no rows
    EXPECT_FALSE(d.hasTable(QStringLiteral("YOK_BOYLE")));
    // Unlike hasTable, which just answers false, reading an unknown column or table throws.
    EXPECT_THROW(d.currentValue(QStringLiteral("TAPULU"), QStringLiteral("YOK_BOYLE")), std::exception);
    EXPECT_THROW(d.currentValue(QStringLiteral("YOK_BOYLE"), QStringLiteral("ID")), std::exception);
    // Twelve rights rows give two declarations, since repeated texts appear once.
    EXPECT_EQ(d.declarations(), (QStringList{QStringLiteral("Şerh 1"), QStringLiteral("Şerh 2")}));

    const QList<PersonInfo> users = d.users();
    ASSERT_EQ(users.size(), 2);
    // Father's name with "Oğlu" or "Kızı" by sex, then given name and surname.
    EXPECT_EQ(personDescription(users[0]), QStringLiteral("Hasan Oğlu Ali Yılmaz"));
    EXPECT_EQ(personDescription(users[1]), QStringLiteral("Mehmet Kızı Ayşe Yılmaz"));
    // An unknown person number gives an empty optional.
    EXPECT_FALSE(d.person(999).has_value());
}

TEST_F(Fixture, HeirsOfTheFirstDeceasedWithTheirKinship)
{
    // Heirs come in insertion order: son first, then spouse.
    const QList<HeirInfo> heirs = DbMinutesData(c, 2).heirs();
    ASSERT_EQ(heirs.size(), 2);
    EXPECT_EQ(heirs[0].yakin, QStringLiteral("Oğlu"));
    EXPECT_EQ(heirs[1].yakin, QStringLiteral("Eşi"));
    // The list puts the spouse before the son, and its leading spaces and trailing ", " are part
    // of the expected text.
    EXPECT_EQ(heirsList(heirs), QStringLiteral(" Eşi Hüseyin Kızı Fatma Kara,  Oğlu Mustafa Kara, "));
}

TEST_F(Fixture, ExpandsKeywordsFromTheDatabase)
{
    // Three title rows name two people, each listed once; the date and folio come from the first
    // row, and the tax keyword, with no rows, gives the placeholder.
    const QString text = expanded(1, QStringLiteral("$PARSEL.ADA ada $parsel.parsel parsel, $PARSEL.MEVKII; "
                                                    "$TAPU.KISI_ID; $TAPU.TARIH $ZABIT_SAYFA; $VERGI.YILI; $BEYANLAR"));
    EXPECT_EQ(text, QStringLiteral("101 ada 1 parsel, Tarla; Hasan Oğlu Ali Yılmaz, Mehmet Kızı Ayşe Yılmaz; "
                                   "Mart 1958 45; ****Bilgi Girilmemiş****; Şerh 1, Şerh 2"));
}

TEST_F(Fixture, MevkiiIsTheNatureAndTheLocalityHasItsOwnKeyword)
{
    // Nature "Tarla", locality "Kavaklı": "$PARSEL.MEVKII" reads as "$PARSEL.NITELIK" does.
    const QString text = expanded(1, QStringLiteral("[$PARSEL.MEVKII] [$PARSEL.NITELIK] [$parsel.sokak_mevki]"));
    EXPECT_EQ(text, QStringLiteral("[Tarla] [Tarla] [Kavaklı]"));
    EXPECT_EQ(localityKeyword(), QStringLiteral("$PARSEL.SOKAK_MEVKI"));
    // Without the keyword row the locality keyword stays as written (offices' own keyword tables).
    c.execute(QStringLiteral("DELETE FROM KOD_RAPOR WHERE \"KEY\" = ?"), {localityKeyword()});
    EXPECT_EQ(expanded(1, QStringLiteral("$PARSEL.MEVKII / $PARSEL.SOKAK_MEVKI")),
              QStringLiteral("Tarla / $PARSEL.SOKAK_MEVKI"));
}

TEST_F(Fixture, ShippedTemplatesNameTheLocalityAndTheNature)
{
    // Every shipped template that says "… mevkiinde" about the parcel uses the locality keyword.
    const QString folder = templateFolderFor(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")));
    ASSERT_FALSE(folder.isEmpty());
    for (const QString& kind : kindWords()) {
        const QString path = kindTemplatePath(folder, kind);
        ASSERT_FALSE(path.isEmpty()) << kind.toStdString();
        QTextDocument doc;
        const TemplateResult r = pickTemplate(doc, path, DbMinutesData(c, 1));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QString text = doc.toPlainText();
        // A "$PARSEL" left in the text would be a keyword that was not expanded.
        EXPECT_FALSE(text.contains(QStringLiteral("$PARSEL"), Qt::CaseInsensitive)) << kind.toStdString();
        if (text.contains(QStringLiteral("mevkiinde"))) {
            EXPECT_TRUE(text.contains(QStringLiteral("Kavaklı mevkiinde"))) << kind.toStdString() << text.left(300).toStdString();
        }
    }
}

TEST_F(Fixture, KindWordComesFromEachParcelAtEveryExpansion)
{
    ExpandResult r;
    // Parcel 2 has a deceased, so the kind word is "Ölü".
    const QString deceased = expanded(2, QStringLiteral("$MALIK.KISI_ID"), &r);
    EXPECT_EQ(r.kindWord, QStringLiteral("Ölü"));
    EXPECT_TRUE(deceased.contains(QStringLiteral("ölü Mustafa Kara"))) << deceased.toStdString();
    const QString living = expanded(1, QStringLiteral("$MALIK.KISI_ID"), &r);
    // The same fixture on parcel 1 gives "Adına", so the kind word is worked out again for each
    // expansion and not kept from the last one.
    EXPECT_EQ(r.kindWord, QStringLiteral("Adına"));
    EXPECT_FALSE(living.contains(QStringLiteral("ölü")));
}

TEST_F(Fixture, SaveCutsPagesAndAddsAnnexPagesOnce)
{
    // 12 rights rows need three pages at five a page: one text page plus two annexes.
    StoreResult r = saveMinutesText(c, 1, QStringLiteral("Birinci satır\nİkinci satır"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.textPages, 1);
    EXPECT_EQ(r.annexPages, 2);
    QStringList memos;
    // Pages are read in insertion order, and each row's EDINIM must carry the signature line.
    c.forEach(QStringLiteral("SELECT EDNMEMO, EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = 1 ORDER BY rowid"), {},
              [&](db::Statement& st) {
                  memos << st.text(0);
                  EXPECT_TRUE(st.text(1).contains(signatureLine()));
              });
    ASSERT_EQ(memos.size(), 3);
    // The first page starts with the saved text; each annex page holds only its "EK-n" label.
    EXPECT_TRUE(memos[0].startsWith(QStringLiteral("Birinci satır\nİkinci satır\n")));
    EXPECT_EQ(memos[1], QStringLiteral("EK-1"));
    EXPECT_EQ(memos[2], QStringLiteral("EK-2"));

    // A long text on the same parcel replaces every page: 130 lines + the signature lines.
    QStringList lines;
    for (int i = 0; i < 130; ++i)
        lines << QStringLiteral("satır %1").arg(i);
    r = saveMinutesText(c, 1, lines.join('\n'));
    ASSERT_TRUE(r.ok);
    // Twelve rights rows need three pages at five a page; three text pages already cover that, so
    // no annex pages are added.
    EXPECT_EQ(r.textPages, 3);
    EXPECT_EQ(r.annexPages, 0);
    // The three earlier rows were replaced, not added to, giving three rows and not six.
    EXPECT_EQ(pageRows(1), 3);
    // The stored text, read back across pages, still holds all 130 lines.
    EXPECT_EQ(storedMinutesText(c, 1).value_or(QString()).count(QStringLiteral("satır")), 130);
}

TEST_F(Fixture, AnnexCounts)
{
    // The expected counts fit this rule: pages needed are the larger of ceil(users/20) and
    // ceil(rights/5), minus the text pages, never below zero; for example 45 users need 3 pages
    // and 16 rights need 4, so 4 − 1 = 3 annexes.
    struct Case {
        int textPages, users, rights, annex;
    };
    // Twenty users and five rights rows a page.
    for (const Case& k : {Case{1, 0, 0, 0}, Case{1, 0, 5, 0}, Case{1, 0, 6, 1}, Case{2, 0, 11, 1},
                          Case{3, 0, 11, 0}, Case{1, 20, 0, 0}, Case{1, 21, 0, 1}, Case{1, 45, 16, 3},
                          Case{0, 0, 0, 0}})
        EXPECT_EQ(annexPagesNeeded(k.textPages, k.users, k.rights, 20, 5), k.annex)
            << k.textPages << ' ' << k.users << ' ' << k.rights;
}

TEST_F(Fixture, LockedParcelRefusesSaveAndClear)
{
    // Parcel 3 is locked, so saving is refused with the rule module's lock message.
    const StoreResult save = saveMinutesText(c, 3, QStringLiteral("yeni metin"));
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.message, db::rules::lockMessage());
    const StoreResult clear = clearMinutesText(c, 3);
    EXPECT_FALSE(clear.ok);
    EXPECT_EQ(clear.message, db::rules::lockMessage());
    // The commission text is refused on the locked parcel as well.
    EXPECT_FALSE(saveCommissionText(c, 3, QStringLiteral("komisyon"), QString()).ok);
    // The old stored text is still in place after all three refusals.
    EXPECT_EQ(storedMinutesText(c, 3), std::optional<QString>(QStringLiteral("eski metin")));
}

TEST_F(Fixture, ClearDeletesThePages)
{
    // Parcel 2 starts with no stored pages, and a short text saves as one page.
    ASSERT_TRUE(saveMinutesText(c, 2, QStringLiteral("metin")).ok);
    EXPECT_EQ(pageRows(2), 1);
    EXPECT_TRUE(clearMinutesText(c, 2).ok);
    EXPECT_EQ(pageRows(2), 0);
    // After clearing, no stored text is reported at all, not an empty one.
    EXPECT_FALSE(storedMinutesText(c, 2).has_value());
}

TEST_F(Fixture, CommissionTextKeepsTheRichTextInEveryRow)
{
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("komisyon %1").arg(i);
    // Fifty lines fill two pages here.
    const StoreResult r = saveCommissionText(c, 1, lines.join('\n'), QStringLiteral("{\\rtf1 x}"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.textPages, 2);
    // The same rich text is stored in both page rows.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOMISYON_T WHERE PARSEL_ID = 1 AND KOMRTF = ?"),
                       {QStringLiteral("{\\rtf1 x}")})
                  .toInt(),
              2);
}

TEST_F(Fixture, ParcelByBlockAndNumber)
{
    // The parcel is found by block and number; an unknown number gives an empty optional.
    EXPECT_EQ(parcelIdOf(c, 101, 2), std::optional<qint64>(2));
    EXPECT_FALSE(parcelIdOf(c, 101, 99).has_value());
}

} // namespace
