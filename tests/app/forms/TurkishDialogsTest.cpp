// Turkish everywhere: Qt's own dialogs and buttons after start-up, the skin dialog, and the widget
// kit's questions and errors spoken through the Messenger port (so the command line and the tests
// answer and record them).
#include "app/Startup.h"
#include "app/forms/UnitSkin.h"
#include "db/DatasetMessenger.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "support/TemplateProject.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace orv;

// The first check compares against an exact Turkish text; the two file-dialog checks only require
// that the English source text was replaced, so any translation passes them.
TEST(TurkishDialogs, QtsOwnTextsAreTurkishAfterStartUp)
{
    app::applyProgramLocale();
    ASSERT_TRUE(app::installQtTranslations()) << "qtbase_tr.qm is missing (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
}

TEST(TurkishDialogs, SkinDialogIsTitledAndFilteredInTurkish)
{
    test::TempHome home;
    app::applyProgramLocale();
    // The dialog is created without a parent, so the unique_ptr owns it and deletes it when the
    // test ends.
    std::unique_ptr<QFileDialog> dialog(app::createSkinDialog(nullptr));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tema Seç"));
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{QStringLiteral("Sıkıştırılmış tema (*.skn)"), QStringLiteral("Sıkıştırılmamış tema (*.ini)")}));
    // The labels and the button box are looked up by object name; each ASSERT_NE stops the test
    // before a missing child is used, and the label checks only rule out the English word.
    auto* fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_FALSE(fileName->text().contains(QStringLiteral("File"))) << fileName->text().toStdString();
    auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_FALSE(lookIn->text().contains(QStringLiteral("Look"))) << lookIn->text().toStdString();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // Every button of the box is checked, whatever role the dialog gives it.
    for (QAbstractButton* b : buttons->buttons())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Cancel")) || b->text().contains(QStringLiteral("Open")))
            << b->text().toStdString();
}

// Delete is triggered twice with confirmation on: the queued false keeps both rows, and the queued
// true removes one, so the count goes 2, then 2, then 1.
TEST(TurkishDialogs, NavigatorAsksThroughTheMessenger)
{
    test::TemplateProject p(QStringLiteral("gezgin.tkdb"),
                            QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1), (2, 101, 2);"));
    // The navigator's question is expected in p.messenger, so the dataset messengers are pointed
    // at it before the navigator is built.
    db::setDatasetMessengers(p.dm, &p.messenger); // as the program's start-up does
    db::Dataset& parsel = p.dm.Parsel();
    gui::DbNavigator nav(&parsel);
    nav.setConfirmDelete(true);
    p.messenger.queueAnswers({false});
    nav.action(gui::DbNavigator::Delete)->trigger();
    // The texts are compared after the first trigger, so exactly one question has been recorded at
    // this point.
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Question), QStringList{QStringLiteral("Kayıt silinsin mi?")});
    EXPECT_EQ(parsel.recordCount(), 2);
    p.messenger.queueAnswers({true});
    nav.action(gui::DbNavigator::Delete)->trigger();
    EXPECT_EQ(parsel.recordCount(), 1);
}

TEST(TurkishDialogs, DatabaseErrorsOfEditsGoThroughTheMessenger)
{
    test::TemplateProject p(QStringLiteral("hata.tkdb"),
                            QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1);"));
    db::setDatasetMessengers(p.dm, &p.messenger);
    db::Dataset& parsel = p.dm.Parsel();
    gui::DbLineEdit edit(&parsel, QStringLiteral("PAFTA"));
    // An engine failure while the edit writes (a handler that meets a locked file).
    parsel.beforeEdit.add([](db::Dataset&) -> bool { throw db::DbError(QStringLiteral("tablo kilitli"), 1); });
    // Clearing drops whatever was recorded while the project and the edit were set up, so the
    // comparison sees only the write's error.
    p.messenger.clear();
    edit.setFocus();
    EXPECT_FALSE(edit.link().write(QStringLiteral("A-12")));
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error), QStringList{QStringLiteral("tablo kilitli")});
}
