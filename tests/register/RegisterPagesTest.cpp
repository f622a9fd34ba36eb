#include "register/RegisterPages.h"
#include "register/OwnerText.h"

#include <gtest/gtest.h>

using namespace orv::reg;

TEST(RegisterPages, MarkersAndPageCounts)
{
    EXPECT_TRUE(isMarker(99999));
    EXPECT_TRUE(isMarker(66666));
    EXPECT_TRUE(isMarker(88888));
    EXPECT_FALSE(isMarker(12345));
    struct Case {
        int lines, perPage, pages;
    } cases[] = {{0, 30, 1},  {1, 30, 1},  {30, 30, 1}, {31, 30, 2}, {60, 30, 2},
                 {61, 30, 3}, {10, 10, 1}, {11, 10, 2}, {20, 10, 2}, {21, 10, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(pagesFor(c.lines, c.perPage), c.pages) << c.lines << " / " << c.perPage;
    EXPECT_EQ(pageOfLine(1, 30), 1);
    EXPECT_EQ(pageOfLine(30, 30), 1);
    EXPECT_EQ(pageOfLine(31, 30), 2);
    EXPECT_EQ(pageOfLine(11, 10), 2);
}

TEST(RegisterPages, ContinuationKeys)
{
    EXPECT_EQ(largeContinuationKey(123, 2), 51231);
    EXPECT_EQ(largeContinuationKey(123, 3), 51232);
    EXPECT_EQ(largeContinuationKey(7, 12), 50000 + 711);
    EXPECT_EQ(smallContinuationKey(12, 2), 1000121);
    EXPECT_EQ(smallContinuationKey(12, 3), 1000122);
    EXPECT_EQ(smallContinuationKey(51231, 2), 1000000 + 512311);
    // Digits that do not fit a number give an invalid key, which the collision check refuses.
    EXPECT_EQ(largeContinuationKey(999999999999999999LL, 2), -1);
}

TEST(RegisterPages, FillLastVolume)
{
    struct Case {
        int lastPage;
        int blanks;
    } cases[] = {{37, 63}, {100, 0}, {200, 0}, {0, 0}, {99, 1}, {101, 99}};
    for (const Case& c : cases) {
        const auto pages = fillLastVolume(40, c.lastPage, 3);
        ASSERT_EQ(static_cast<int>(pages.size()), c.blanks) << c.lastPage;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].id, 41 + static_cast<qint64>(i));
            EXPECT_EQ(pages[i].parcelKey, kBlankPage);
            EXPECT_EQ(pages[i].sayfa.toInt(), c.lastPage + 1 + static_cast<int>(i));
            EXPECT_EQ(pages[i].cilt.toInt(), 3);
            EXPECT_TRUE(pages[i].ada.isNull());
        }
    }
    const auto from37 = fillLastVolume(40, 37, 3);
    EXPECT_EQ(from37.front().sayfa.toInt(), 38);
    EXPECT_EQ(from37.back().sayfa.toInt(), 100);
}

TEST(RegisterPages, ChainLinksOverKeysWithGaps)
{
    EXPECT_TRUE(chainLinks(std::vector<qint64>{}).empty());
    EXPECT_EQ(chainLinks(std::vector<qint64>{5}), (std::vector<qint64>{99999}));
    EXPECT_EQ(chainLinks(std::vector<qint64>{3, 17, 99999, 51231, 66666, 66666}),
              (std::vector<qint64>{99999, 3, 17, 99999, 51231, 66666}));
}

TEST(RegisterPages, ContinuationKeyCollisions)
{
    auto page = [](qint64 key, bool continuation, int parsel) {
        RegisterPage p;
        p.parcelKey = key;
        p.continuation = continuation;
        p.ada = 101;
        p.parsel = parsel;
        return p;
    };
    // Separators and blank pages repeat without harm.
    EXPECT_FALSE(findContinuationKeyCollision({page(1, false, 1), page(99999, false, 0), page(99999, false, 0),
                                               page(50010, true, 1), page(66666, false, 0)}));
    // A continuation key equal to another parcel's id.
    auto hit = findContinuationKeyCollision({page(50010, false, 9), page(1, false, 1), page(50010, true, 1)});
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, 2u);
    // Two continuation keys alike: parcel 1, page 12 and parcel 11, page 2 both give 50111.
    hit = findContinuationKeyCollision({page(1, false, 1), page(largeContinuationKey(1, 12), true, 1),
                                        page(11, false, 2), page(largeContinuationKey(11, 2), true, 2)});
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, 1u);
    // A continuation key that is a marker.
    hit = findContinuationKeyCollision({page(4999, false, 3), page(largeContinuationKey(4999, 10), true, 3)});
    ASSERT_TRUE(hit);
    EXPECT_EQ(largeContinuationKey(4999, 10), 99999);
    EXPECT_EQ(parcelLabel(101, 3), QStringLiteral("101/3"));
}

TEST(OwnerText, FiveRules)
{
    const QVariant null;
    struct Case {
        QVariant ad, soyad, babaad, yakinlik, pay;
        QString expected;
    } cases[] = {
        // 1: share not TAM, father given.
        {"Ali", "Yılmaz", "Veli", "Oğlu", "1/2", "Ali Yılmaz : Veli Oğlu 1/2"},
        // 2: share not TAM, father "." or empty or NULL.
        {"Ali", "Yılmaz", ".", "Oğlu", "1/2", "Ali Yılmaz : 1/2"},
        {"Ali", "Yılmaz", "  ", "Oğlu", "1/2", "Ali Yılmaz : 1/2"},
        {"Ali", "Yılmaz", null, "Oğlu", "1/2", "Ali Yılmaz : 1/2"},
        // 3: TAM.
        {"Ayşe", "Kaya", "Hasan", "Kızı", "TAM", "Ayşe Kaya : Hasan Kızı"},
        // 4: TAM, father "." or NULL.
        {"Ayşe", "Kaya", ".", "Kızı", "TAM", "Ayşe Kaya"},
        {"Ayşe", "Kaya", null, "Kızı", "TAM", "Ayşe Kaya"},
        // 5: TAM, surname "." or empty (the treasury), whatever the father.
        {"Maliye Hazinesi", ".", ".", null, "TAM", "Maliye Hazinesi"},
        {"Köy Tüzel Kişiliği", null, "Veli", null, "TAM", "Köy Tüzel Kişiliği"},
        // Parts are trimmed; a NULL part gives '' and its separators stay.
        {"  Ali ", " Yılmaz  ", " Veli ", null, " 1/3 ", "Ali Yılmaz : Veli  1/3"},
        {null, "Yılmaz", "Veli", "Oğlu", "TAM", " Yılmaz : Veli Oğlu"},
        // Not TAM with surname "." keeps the surname column as it is.
        {"Maliye Hazinesi", ".", ".", null, "1/2", "Maliye Hazinesi . : 1/2"},
        // A NULL share is no whole share.
        {"Ali", "Yılmaz", "Veli", "Oğlu", null, "Ali Yılmaz : Veli Oğlu "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeOwnerText(c.ad, c.soyad, c.babaad, c.yakinlik, c.pay), c.expected) << c.expected.toStdString();
}
