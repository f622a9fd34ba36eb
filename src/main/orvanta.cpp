// orvanta: the desktop program. Start-up runs in a fixed order, each object in its own guard (see
// app/Startup.h): the main window here, the data module and the print windows as listed in
// app/Registration.h. The screens, layouts and start-up steps are registered once, here.
#include "app/Registration.h"
#include "app/ScreenRegistry.h"
#include "app/Startup.h"
#include "app/forms/Registration.h"
#include "app/forms/Screenshot.h"
#include "app/forms/UnitMain.h"
#include "app/forms/DateEditFormat.h"
#include "gui/GuiMessenger.h"
#include "gui/GuiProgress.h"
#include "reports/ReportRegistry.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Without a person at the screen (a picture being taken) no box may wait for a click: messages
// go to standard error and questions are answered "Hayır".
class StderrMessenger : public orv::Messenger {
public:
    void info(const QString& text) override { print(text); }
    void warning(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    bool ask(const QString& question) override
    {
        print(question + QStringLiteral(" → Hayır"));
        return false;
    }

private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

// The offscreen platform warns about window hints it cannot honour; a picture does not need them.
QtMessageHandler g_defaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
}

struct Options {
    bool screenshot = false;
    orv::app::ScreenshotRequest request;
};

// Returns false (after printing why) on words it does not know.
bool parseOptions(const QStringList& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& w = args[i];
        if (w == QLatin1String("--screenshot") && i + 1 < args.size()) {
            o.request.file = args[++i];
            o.screenshot = true;
        } else if (w == QLatin1String("--open") && i + 1 < args.size()) {
            o.request.action = args[++i];
        } else if (w == QLatin1String("--menu") && i + 1 < args.size()) {
            o.request.menu = args[++i];
        } else {
            std::fprintf(stderr, "Tanınmayan değer: %s\nKullanım: orvanta [--screenshot DOSYA.png [--open EYLEM] [--menu MENÜ]]\n",
                         w.toLocal8Bit().constData());
            return false;
        }
    }
    if ((!o.request.action.isEmpty() || !o.request.menu.isEmpty()) && !o.screenshot) {
        std::fputs("--open ve --menu yalnızca --screenshot ile kullanılır.\n", stderr);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            g_defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    orv::app::applyProgramLocale();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    orv::app::installProgramDateFormat(app);
    QApplication::setWindowIcon(orv::app::programIcon());

    Options options;
    if (!parseOptions(QApplication::arguments(), options))
        return 2;

    orv::AppState state;
    orv::gui::GuiMessenger boxes;
    StderrMessenger printed;
    orv::Messenger& messenger = options.screenshot ? static_cast<orv::Messenger&>(printed) : boxes;
    orv::gui::GuiProgress progress;
    orv::reports::ReportRegistry reports;
    orv::app::registerAllReports(reports);
    orv::app::ScreenRegistry screens;
    orv::app::registerAllScreens(screens);
    orv::app::StartupRegistry startupSteps;
    orv::app::registerAllStartupSteps(startupSteps);
    orv::AppContext ctx{state, messenger, progress};

    std::unique_ptr<orv::app::TForm1> form;
    orv::app::StartupEnv env{ctx, nullptr};
    orv::app::StartupSequence startup;
    startup.add(QStringLiteral("FORM1"), [&] {
        form = std::make_unique<orv::app::TForm1>(ctx, screens, reports);
        boxes.setParentWidget(form.get());
        progress.setPanel(form->progressPanel());
        env.mainWindow = form.get();
    });
    startup.addRegistered(startupSteps, env);
    startup.run(messenger);
    if (!form)
        return 1;
    form->refreshActions();

    if (options.screenshot)
        return orv::app::runScreenshot(*form, options.request);

    form->showMaximized();
    return QApplication::exec();
}
