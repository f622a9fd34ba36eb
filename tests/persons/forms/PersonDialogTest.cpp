// The person dialog (F5): the constants screen's labels, "Kaydet (F2)" that writes the person and
// returns to the first field, and the warning (never a refusal) for an identity number that fails
// its check digits.
#include "support/ProgramScreens.h"
#include "db/DatasetMessenger.h"
#include "db/PersonFields.h"
#include "db/DataModule.h"
#include "gui/RecordViewDialog.h"
#include "app/ScreenRegistry.h"
#include "support/TemplateProject.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Dataset messengers are routed to the project's messenger, so warnings raised by field checks are
// recorded. persons() counts KISI rows straight from the connection.
struct PersonProject : test::TemplateProject {
    PersonProject() : TemplateProject(QStringLiteral("kisi.tkdb"), QString()) { db::setDatasetMessengers(dm, &messenger); }
    int persons() { return dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(); }
};

// Runs the KisiGirRv opener and returns the first visible RecordViewDialog among the top-level
// widgets, or null. EXPECT_NE is used because an ASSERT cannot return a pointer.
gui::RecordViewDialog* openF5(test::TemplateProject& p)
{
    const app::ScreenOpener* open = test::sharedProgramScreens().find(QStringLiteral("KisiGirRv"));
    EXPECT_NE(open, nullptr);
    app::ScreenEnv env{p.ctx};
    (*open)(env);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<gui::RecordViewDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Finds the form layout holding the field's editor and returns the text of its label, or an empty
// string when none is found.
QString labelOf(gui::RecordViewDialog* dlg, const char* field)
{
    QWidget* editor = dlg->editorFor(QString::fromLatin1(field));
    for (auto* form : dlg->findChildren<QFormLayout*>())
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(editor)))
            return label->text();
    return {};
}

// ASSERT_NE only returns from this helper, not from the test. editingFinished is emitted by hand
// so the field's handlers run without moving the focus.
void type(QWidget* editor, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClicks(line, text);
    emit line->editingFinished();
}

// Closes the dialog and lets it go, so the next test opens a dialog of its own.
void closeDialog(gui::RecordViewDialog* dlg)
{
    dlg->close();
    delete dlg; // not left to a later event loop: the next test's data module is another one
}

} // namespace

TEST(PersonDialog, ShowsTheConstantsScreensLabels)
{
    PersonProject p;
    gui::RecordViewDialog* dlg = openF5(p);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(labelOf(dlg, "TC_KIMLIK_NO"), QStringLiteral("TC. KİMLİK NUMARASI"));
    EXPECT_EQ(labelOf(dlg, "BABAAD"), QStringLiteral("BABA ADI"));
    EXPECT_EQ(labelOf(dlg, "NUF_KAY_YER"), QStringLiteral("NÜF. KAYITLI OLDUĞU YER"));
    EXPECT_EQ(labelOf(dlg, "DOGUM_TRH"), QStringLiteral("DOĞUM TARİHİ"));
    // Every label in db::personFieldLabels must appear next to its field.
    for (const auto& [field, label] : db::personFieldLabels())
        EXPECT_EQ(labelOf(dlg, field.toLatin1().constData()), label) << field.toStdString();
    closeDialog(dlg);
}

TEST(PersonDialog, KaydetWritesThePersonAndReturnsToTheFirstField)
{
    PersonProject p;
    const int before = p.persons();
    gui::RecordViewDialog* dlg = openF5(p);
    ASSERT_NE(dlg, nullptr);
    // The button is looked up by its object name, Kaydet; its visible text is checked separately.
    auto* save = dlg->findChild<QPushButton*>(QStringLiteral("Kaydet"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Kaydet (F2)"));
    type(dlg->editorFor(QStringLiteral("AD")), QStringLiteral("Veli"));
    type(dlg->editorFor(QStringLiteral("SOYAD")), QStringLiteral("Kaya"));
    type(dlg->editorFor(QStringLiteral("ADRES")), QStringLiteral("Merkez"));
    save->click();
    EXPECT_EQ(p.persons(), before + 1);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE AD = 'Veli' AND SOYAD = 'Kaya'")).toInt(), 1);
    // After the save, the person dataset is in Insert again, ready for the next person, and the
    // focus is back on TC_KIMLIK_NO.
    EXPECT_EQ(p.dm.Kisi().state(), db::DatasetState::Insert); // the next person is started
    EXPECT_EQ(dlg->focusWidget(), dlg->editorFor(QStringLiteral("TC_KIMLIK_NO")));
    closeDialog(dlg);
}

TEST(PersonDialog, TheMainWindowsSaveGoesOnWithTheNextPersonOnlyWhileTheDialogIsOpen)
{
    PersonProject p;
    gui::RecordViewDialog* dlg = openF5(p);
    ASSERT_NE(dlg, nullptr);
    type(dlg->editorFor(QStringLiteral("AD")), QStringLiteral("Zehra"));
    ASSERT_TRUE(p.dm.saveAll()); // F2 of the main window
    // Processing events lets any queued reaction to the save run before the state is checked.
    QApplication::processEvents();
    EXPECT_EQ(p.dm.Kisi().state(), db::DatasetState::Insert);
    EXPECT_EQ(dlg->focusWidget(), dlg->editorFor(QStringLiteral("TC_KIMLIK_NO")));
    closeDialog(dlg);

    // Without the dialog, saving a person starts no other.
    p.dm.Kisi().append();
    p.dm.Kisi().setValue(QStringLiteral("AD"), QStringLiteral("Fatma"));
    ASSERT_TRUE(p.dm.saveAll());
    QApplication::processEvents();
    // With the dialog closed, the dataset stays in Browse after saving.
    EXPECT_EQ(p.dm.Kisi().state(), db::DatasetState::Browse);
}

TEST(PersonDialog, AWrongIdentityNumberIsWarnedAboutButKept)
{
    PersonProject p;
    gui::RecordViewDialog* dlg = openF5(p);
    ASSERT_NE(dlg, nullptr);
    p.messenger.clear();
    // 12345678901 fails the check digits. It gives one warning that quotes the number, yet it is
    // saved, with no error.
    type(dlg->editorFor(QStringLiteral("TC_KIMLIK_NO")), QStringLiteral("12345678901"));
    ASSERT_EQ(p.messenger.texts(RecordingMessenger::Kind::Warning).size(), 1);
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Warning).front().contains(QStringLiteral("12345678901")));
    type(dlg->editorFor(QStringLiteral("AD")), QStringLiteral("Eski"));
    dlg->findChild<QPushButton*>(QStringLiteral("Kaydet"))->click();
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE TC_KIMLIK_NO = '12345678901'")).toInt(), 1);
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Error).isEmpty());
    // A sound number is taken without a word.
    p.messenger.clear();
    type(dlg->editorFor(QStringLiteral("TC_KIMLIK_NO")), QStringLiteral("10000000146"));
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Warning).isEmpty());
    closeDialog(dlg);
}

TEST(PersonDialog, IdentityNumberCheckDigits)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"10000000146", true}, {" 10000000146 ", true}, {"12345678950", true}, {"12345678901", false},
                 {"00000000000", false}, {"1000000014", false},  {"1000000014a", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(db::isValidTcIdentity(QString::fromLatin1(c.text)), c.valid) << c.text;
    // An empty number gives no warning text.
    EXPECT_TRUE(db::tcIdentityWarning(QString()).isEmpty());
}
