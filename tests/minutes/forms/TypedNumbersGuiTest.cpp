// Numbers typed into the minutes screen's edits and grids: read the Turkish way, refused with a
// message naming the field when they are not numbers, and never stored half-typed.
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DatasetTableModel.h"
#include "gui/DbWidgets.h"
#include "minutes/forms/UnitTutanakPage.h"
#include "support/TemplateProject.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// One parcel, 101/1 with area 1000, in a project saved as yazim.tkdb, with the dataset placed on
// it.
struct TypingProject : test::TemplateProject {
    TypingProject()
        : TemplateProject(QStringLiteral("yazim.tkdb"),
                          QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM) VALUES (1, 101, 1, 1000);"),
                          Rules::Attached)
    {
        EXPECT_TRUE(dm.Parsel().locate(QStringLiteral("ID"), 1));
    }
    // Reads the posted value of parcel 1 from the database, so unposted buffer changes do not
    // show.
    QVariant stored(const char* column)
    {
        return dm.Conn().scalar(QStringLiteral("SELECT %1 FROM PARSEL WHERE ID = 1").arg(QString::fromUtf8(column)));
    }
};

// Returns the first DbLineEdit whose link names the field, or null, which callers assert against.
gui::DbLineEdit* editOf(QWidget& w, const QString& field)
{
    for (auto* e : w.findChildren<gui::DbLineEdit*>())
        if (e->link().field() == field)
            return e;
    return nullptr;
}

// Types as a user does, key by key, then leaves the edit.
void type(gui::DbLineEdit* e, const QString& text)
{
    // Focus and select-all make the keys replace the old text instead of adding to it.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    // editingFinished is raised directly, as leaving the edit would raise it, so the typed text is
    // read and stored.
    emit e->editingFinished();
}

} // namespace

// A grouping dot and a decimal comma read 1.234,5 as 1234.5. The derived area columns follow: Ha
// "-", m "1234", and dm "50" for the half metre.
TEST(TypedNumbers, AreaWithGroupingAndDecimalCommaIsStoredWhole)
{
    TypingProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    w.show();
    // Messages from opening the page are cleared so that only typing errors count.
    p.messenger.clear();
    gui::DbLineEdit* area = editOf(w, QStringLiteral("YUZOLCUM"));
    ASSERT_NE(area, nullptr);
    type(area, QStringLiteral("1.234,5"));
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Error).isEmpty()) << p.messenger.texts().join('\n').toStdString();
    // saveAll must succeed before stored reads the database.
    ASSERT_TRUE(p.dm.saveAll());
    EXPECT_DOUBLE_EQ(p.stored("YUZOLCUM").toDouble(), 1234.5);
    EXPECT_EQ(p.stored("Ha").toString(), QStringLiteral("-"));
    EXPECT_EQ(p.stored("m").toString(), QStringLiteral("1234"));
    EXPECT_EQ(p.stored("dm").toString(), QStringLiteral("50"));
}

TEST(TypedNumbers, TextThatIsNoNumberIsRefusedAndNothingIsStored)
{
    TypingProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    w.show();
    p.messenger.clear();
    gui::DbLineEdit* area = editOf(w, QStringLiteral("YUZOLCUM"));
    ASSERT_NE(area, nullptr);
    // The text stays in the edit while typing and does not reach the buffer. Leaving the edit
    // shows one error named by the field's label, and the edit goes back to 1000.
    area->setFocus();
    area->selectAll();
    QTest::keyClicks(area, QStringLiteral("12a5"));
    // A save while the text is still there keeps the value from before the typing.
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("YUZOLCUM")).toDouble(), 1000);
    emit area->editingFinished();
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error),
              QStringList{QStringLiteral("Yüzölçüm: \"12a5\" bir sayı değil.")});
    EXPECT_EQ(area->text(), QStringLiteral("1000"));
    ASSERT_TRUE(p.dm.saveAll());
    EXPECT_DOUBLE_EQ(p.stored("YUZOLCUM").toDouble(), 1000);
}

// A model on the parcel dataset with ADA and YUZOLCUM columns, used without a grid widget. The
// integer column refuses 12,7, and the float column refuses nan and 1e400, which overflows a
// double. Each refusal returns false, sends one error naming the column title, and leaves the
// value unchanged.
TEST(TypedNumbers, GridRefusesADecimalInAnIntegerColumnAndNaN)
{
    TypingProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    p.messenger.clear();
    gui::DatasetTableModel model(&p.dm.Parsel());
    model.setColumns({{QStringLiteral("ADA"), QStringLiteral("Ada")}, {QStringLiteral("YUZOLCUM"), QStringLiteral("Yüzölçüm")}});
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("12,7"), Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("nan"), Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("1e400"), Qt::EditRole));
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error),
              (QStringList{QStringLiteral("Ada: \"12,7\" tam sayı olmalı."), QStringLiteral("Yüzölçüm: \"nan\" bir sayı değil."),
                           QStringLiteral("Yüzölçüm: \"1e400\" bir sayı değil.")}));
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("ADA")).toInt(), 101);
    // The same Turkish reading accepts 2.500,25 as 2500.25 and writes it to the buffer.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("2.500,25"), Qt::EditRole));
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("YUZOLCUM")).toDouble(), 2500.25);
}
