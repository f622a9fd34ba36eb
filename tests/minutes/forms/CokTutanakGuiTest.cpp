// "Çoklu Tutanak Baskısı": the block list, the four commands through the print recorder, the
// sequence numbers that must be whole numbers, the duplex turning, and `TumTutanak` with the print
// dialog for each parcel.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "minutes/MinutesStore.h"
#include "minutes/forms/UnitCokTutanak.h"
#include "reports/OutputSink.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Copies the shipped database into a temporary home and makes it writable. It then adds three
// parcels, two in block 101 and one in block 102, each with its own minutes text. The connection
// is closed at the end of the inner block before dm connects.
struct Bulk : ::testing::Test {
    test::TempHome home;
    QString path = home.file(QStringLiteral("p.tkdb"));
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    // Members are built in declaration order, so ctx comes after the state, messenger, progress
    // and dm it refers to.
    AppContext ctx{state, messenger, progress, &dm};
    reports::RecordingSink sink;
    minutes::SinkJobOutput output{sink};

    void SetUp() override
    {
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        {
            db::Connection c(path);
            c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, EDINIM, TESPIT) VALUES"
                                        " (1, 101, 1, 10, 1, 1), (2, 101, 2, 10, 1, 1), (3, 102, 1, 10, 1, 1);"));
            for (int id : {1, 2, 3})
                minutes::saveMinutesText(c, id, QStringLiteral("Metin %1").arg(id));
        }
        dm.connectTo(path);
    }
};

TEST_F(Bulk, CommandsPrintThroughTheRecorder)
{
    minutes::TFrmCokTutanak screen(ctx, test::sharedProgramReports());
    screen.setOutput(&output);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Çoklu Tutanak Baskısı"));
    ASSERT_EQ(screen.blockList()->count(), 2);
    EXPECT_EQ(screen.startEdit()->text(), QStringLiteral("1"));
    // All three parcels print, each leaving one record in the sink.
    EXPECT_EQ(screen.printAll().printed, 3);
    // Ticked block 102 only.
    screen.blockList()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(screen.printBlocks().printed, 1);
    screen.endEdit()->setText(QStringLiteral("5"));
    screen.verticalBox()->setChecked(true);
    // The range 1 to 5 inside block 102 holds one parcel. Ticking the vertical box turns that job
    // on the long edge, while the first job kept the short edge.
    EXPECT_EQ(screen.printRangeInBlocks().printed, 1);
    // Records so far: 3 + 1 + 1 = 5.
    ASSERT_EQ(sink.records().size(), 5u);
    EXPECT_EQ(sink.records().back().duplex, reports::Duplex::LongEdge);
    EXPECT_EQ(sink.records().front().duplex, reports::Duplex::ShortEdge);
    EXPECT_TRUE(screen.statusBar()->currentMessage().contains(QStringLiteral("102/1")));
    screen.startEdit()->setText(QStringLiteral("2"));
    // Sequence numbers 2 to 5 over all three parcels match numbers 2 and 3.
    EXPECT_EQ(screen.printRangeOverAll().printed, 2);
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_F(Bulk, SequenceNumbersMustBeWholeNumbers)
{
    minutes::TFrmCokTutanak screen(ctx, test::sharedProgramReports());
    screen.setOutput(&output);
    screen.startEdit()->setText(QStringLiteral("bir"));
    // bir is not a whole number, so both range commands print nothing and each shows the message
    // once.
    EXPECT_EQ(screen.printRangeOverAll().printed, 0);
    screen.blockList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(screen.printRangeInBlocks().printed, 0);
    EXPECT_EQ(messenger.texts(), (QStringList{minutes::rangeNotWholeMessage(), minutes::rangeNotWholeMessage()}));
    EXPECT_TRUE(sink.records().empty());
}

TEST_F(Bulk, AllWithDialogTurnsOnTheLongEdge)
{
    // Each of the three parcels goes through the print dialog and is turned on the long edge.
    const minutes::BulkResult r = minutes::printAllWithDialog(ctx, test::sharedProgramReports(), output);
    EXPECT_EQ(r.printed, 3);
    for (const auto& rec : sink.records()) {
        EXPECT_TRUE(rec.dialogShown);
        EXPECT_EQ(rec.duplex, reports::Duplex::LongEdge);
    }
    // Both actions are registered, so their menu entries are enabled.
    EXPECT_NE(test::sharedProgramScreens().find(QStringLiteral("Tumtutanak2")), nullptr);
    EXPECT_NE(test::sharedProgramScreens().find(QStringLiteral("TumTutanak")), nullptr);
}

} // namespace
