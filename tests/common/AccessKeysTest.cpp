// Access keys: one letter per caption of a group, words' first letters first, i's never.
#include "common/AccessKeys.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(AccessKeys, EachCaptionOfAGroupGetsItsOwnLetter)
{
    const struct {
        const char* caption;
        const char* marked;
    } group[] = {
        {"Dosya", "&Dosya"},
        {"Kayıt İşlemleri", "&Kayıt İşlemleri"},
        {"Listeler", "&Listeler"},
        {"Raporlar", "&Raporlar"},
        {"Dokümanlar", "D&okümanlar"},            // D taken: the next letter
        {"Yardım", "&Yardım"},
        {"Kaydet (F2)", "Kaydet (&F2)"},          // K taken: the next word's first letter
        {"İptal", "İ&ptal"},                      // never the İ
        {"Tom & Jerry", "&Tom && Jerry"},         // the caption's own '&' doubled
        {"kkk", "kkk"},                           // every letter taken: none
    };
    QString taken;
    for (const auto& c : group) {
        const QString caption = QString::fromUtf8(c.caption);
        const QString marked = withAccessKey(caption, taken);
        EXPECT_EQ(marked, QString::fromUtf8(c.marked)) << c.caption;
        EXPECT_EQ(withoutAccessKey(marked), caption) << c.caption;
    }
    EXPECT_EQ(accessKeyOf(QStringLiteral("Kaydet (&F2)")), QLatin1Char('F'));
    EXPECT_EQ(accessKeyOf(QStringLiteral("&Tom && Jerry")), QLatin1Char('T'));
    EXPECT_TRUE(accessKeyOf(QStringLiteral("a && b")).isNull());
}

TEST(AccessKeys, DotlessAndDottedIAreNeverKeys)
{
    QString taken;
    EXPECT_EQ(withAccessKey(QStringLiteral("ıiIİ"), taken), QStringLiteral("ıiIİ"));
    EXPECT_TRUE(taken.isEmpty());
}
