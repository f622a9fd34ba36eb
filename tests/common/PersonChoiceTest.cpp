// The suggestion text of a person: name, father's name and identity number, empty parts left out.
#include "common/PersonChoice.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(PersonChoice, NameFatherAndIdentityNumber)
{
    const struct {
        const char* name;
        const char* father;
        const char* tc;
        const char* text;
    } cases[] = {
        {"Kemal  ASLAN", "Ahmet", "10000000146", "Kemal ASLAN  ·  Baba: Ahmet  ·  TC: 10000000146"},
        {"Kemal ASLAN", "", "20000000292", "Kemal ASLAN  ·  TC: 20000000292"},
        {"Kemal ASLAN", "Mehmet", " ", "Kemal ASLAN  ·  Baba: Mehmet"},
        {"MALİYE HAZİNESİ", "", "", "MALİYE HAZİNESİ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(personChoiceText(QString::fromUtf8(c.name), QString::fromUtf8(c.father), QString::fromUtf8(c.tc)),
                  QString::fromUtf8(c.text))
            << c.name;
}
