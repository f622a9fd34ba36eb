// The click of "Belgesiz Listesini Malikten Oluştur" re-points the data module's undocumented lists.
#include "controls/UndocumentedControl.h"
#include "db/Dataset.h"
#include "support/TemplateProject.h"

#include <gtest/gtest.h>

using namespace orv;

// applyUndocumentedSource re-points three data-module datasets at once: the list and person
// datasets switch table names between the plain and the "2" views, and the sum dataset's SQL is
// rewritten to read the matching list view.
TEST(UndocumentedSourceSwitch, ListsFollowTheSwitchAndStayOpen)
{
    test::TemplateProject p(QStringLiteral("kaynak.tkdb"), {});
    db::Dataset* list = p.dm.dataset(QStringLiteral("Liste_Belgesiz"));
    db::Dataset* persons = p.dm.dataset(QStringLiteral("Liste_Malik"));
    db::Dataset* sum = p.dm.dataset(QStringLiteral("SumBelgesiz"));
    ASSERT_TRUE(list && persons && sum);
    // Opened before switching, so the test can check that a dataset open at the time of the switch
    // is still active afterwards.
    list->open();

    p.state.belgesizMalik = false;
    controls::applyUndocumentedSource(p.dm, p.state);
    EXPECT_EQ(list->tableName(), QStringLiteral("LISTE_BELGESIZ2"));
    EXPECT_EQ(persons->tableName(), QStringLiteral("LISTE_MALIK2"));
    EXPECT_TRUE(sum->sql().contains(QStringLiteral("FROM LISTE_BELGESIZ2 ")));
    EXPECT_TRUE(list->isActive());

    p.state.belgesizMalik = true;
    controls::applyUndocumentedSource(p.dm, p.state);
    EXPECT_EQ(list->tableName(), QStringLiteral("LISTE_BELGESIZ"));
    EXPECT_EQ(persons->tableName(), QStringLiteral("LISTE_MALIK"));
    EXPECT_TRUE(list->isActive());
}
