// The hidden register-import commands: their entries open a titled file dialog; a cancelled dialog
// changes nothing, a chosen file is imported and the data layer sees the rows.
#include "app/ScreenRegistry.h"
#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/Schema.h"
#include "import/forms/RegisterImportCommands.h"
#include "support/ProgramScreens.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv;

namespace {

class RegisterImportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project gets the full schema plus one KUTUK_B page (ID 1, PARSEL_ID 5). The
        // connection lives in its own block, so it is gone before the data module connects to the
        // same file.
        path = dir.filePath(QStringLiteral("p.tkdb"));
        {
            db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
            db::schema::createSchema(c);
            c.execScript(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) VALUES (1, 5);"));
        }
        source = dir.filePath(QStringLiteral("kelvan.mdb"));
        {
            db::Connection c(source, db::Connection::Mode::ReadWriteCreate);
            // The source holds empty Haklar, Rehinler and Malik tables and one Kutuk_Buyuk row
            // with ID 4 and PARSEL_ID 7. That 7 is the value ChosenFileIsImported later expects in
            // KUTUK_B.
            c.execScript(QStringLiteral(
                "CREATE TABLE Kutuk_Buyuk (ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER);"
                "CREATE TABLE Haklar (ID INTEGER);"
                "CREATE TABLE Rehinler (ID INTEGER);"
                "CREATE TABLE Malik (ID INTEGER, KUTUK_ID INTEGER);"
                "INSERT INTO Kutuk_Buyuk VALUES (4, 7, 1);"));
        }
        state.projectPath = path;
        dm.connectTo(path);
    }

    // Answers the next modal file dialog: cancels it (empty file) or chooses `file`.
    void answerDialog(const QString& file)
    {
        // The single-shot timer with delay 0 only runs once an event loop turns, which here is the
        // command's modal dialog. So the lambda sees the dialog and records its title, object name
        // and filters before answering. A failing ASSERT_TRUE here leaves only the lambda.
        QTimer::singleShot(0, [this, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            seenTitle = dialog->windowTitle();
            seenName = dialog->objectName();
            seenFilter = dialog->nameFilters().join(QLatin1Char(';'));
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(file);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
    }

    // Counts the KUTUK_B pages. After SetUp this is 1, so any other count shows the import touched
    // the project.
    int pages() { return dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KUTUK_B")).toInt(); }

    QTemporaryDir dir;
    QString path, source;
    AppState state;
    RecordingMessenger messenger{true};
    NullProgress progress;
    db::TFrmDm dm;
    // ctx is built from the members declared above it, so they already exist when it is
    // initialised. Moving these declarations below it would hand it members not yet built.
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx};
    QString seenTitle, seenName, seenFilter;
};

} // namespace

TEST_F(RegisterImportCommandsTest, EveryEntryHasItsCommandAndGeoTesStaysIdle)
{
    // The shared registry must hold all three import entries. GeoTesOku must be absent from it.
    const app::ScreenRegistry& screens = test::sharedProgramScreens();
    for (const char* action : {"CagdasOku", "ArcOku", "KelvanOku"})
        EXPECT_TRUE(screens.find(QString::fromLatin1(action))) << action;
    EXPECT_FALSE(screens.find(QStringLiteral("GeoTesOku")));
}

TEST_F(RegisterImportCommandsTest, CancelledDialogChangesNothing)
{
    app::ScreenRegistry registry;
    importer::forms::registerRegisterImportCommands(registry);
    const struct {
        const char* action;
        const char* title;
    } cases[] = {{"CagdasOku", "Cagdaş Hrt. Verisini Kütüğe Aktar"},
                 {"ArcOku", "ArcGis Verisini Kütüğe Aktar"},
                 {"KelvanOku", "Kelvan Verisini Kütüğe Aktar"}};
    for (const auto& c : cases) {
        // The answer is queued before the command runs, because the command blocks inside the
        // dialog until the dialog is closed.
        answerDialog({});
        (*registry.find(QString::fromLatin1(c.action)))(env);
        EXPECT_EQ(seenTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(seenName, QStringLiteral("OpenPrj"));
        EXPECT_TRUE(seenFilter.contains(QStringLiteral("Tesis Veritabanı (*.mdb)"))) << seenFilter.toStdString();
        // A cancel keeps KUTUK_B at its single setup page and shows no message at all.
        EXPECT_EQ(pages(), 1) << c.action;
        EXPECT_TRUE(messenger.texts().isEmpty()) << c.action;
    }
    // The ArcGIS entry raises its flag even when the dialog is cancelled.
    EXPECT_TRUE(state.arcgisImport);
}

TEST_F(RegisterImportCommandsTest, ChosenFileIsImported)
{
    app::ScreenRegistry registry;
    importer::forms::registerRegisterImportCommands(registry);
    answerDialog(source);
    (*registry.find(QStringLiteral("KelvanOku")))(env);
    // The messages must arrive in this order. The first is a question, and the import only goes on
    // to its later steps because of the messenger's answer.
    EXPECT_EQ(messenger.texts(), QStringList({"KUTUK_B Tablosu Tekrar Oluşturulsun mu?", "Ha Düzenlendi!!!",
                                              "Aktarım Tamamlandı"}));
    // Project row ID 1 now carries PARSEL_ID 7, taken from the source row whose ID is 4. The page
    // is rewritten from the source, not matched by ID.
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT PARSEL_ID FROM KUTUK_B WHERE ID = 1")).toInt(), 7);
}
