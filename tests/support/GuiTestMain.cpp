// main() of the GUI test programs: one QApplication (offscreen) for all tests.
//
// A Qt warning printed while a test runs fails that test: a screen that mixes up its models or
// leaves a connection dangling says so only in the log, and a clean log is part of every screen's
// behaviour. Messages the program cannot avoid are allowed by the list below, each with its reason.
#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Allowed warnings (a part of the message is enough to recognise it).
const char* const kAllowedWarnings[] = {
    // The offscreen platform has no window manager and says so whenever a window asks for one; the
    // program does nothing wrong there.
    "This plugin does not support",
    // A printer that refuses the job: Qt notes the painter's failed start, the program then says why
    // in Turkish and offers the PDF (what the printing tests make happen on purpose).
    "QPainter::begin(): Returned false",
    // Test machines run without a desktop session; Qt then picks a runtime folder of its own.
    "XDG_RUNTIME_DIR not set",
};

QtMessageHandler g_previous = nullptr;

void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous)
        g_previous(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    for (const char* allowed : kAllowedWarnings)
        if (message.contains(QLatin1String(allowed)))
            return;
    ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_previous = qInstallMessageHandler(failOnWarning);
    return RUN_ALL_TESTS();
}
