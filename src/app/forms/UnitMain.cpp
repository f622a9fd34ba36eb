#include "app/forms/UnitMain.h"

#include "app/MainMenu.h"
#include "app/Skins.h"
#include "app/Startup.h"
#include "app/forms/UnitSkin.h"
#include "db/DataModule.h"
#include "common/AccessKeys.h"
#include "common/Choice.h"
#include "gui/ProgressPanel.h"
#include "gui/ScreenClose.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <exception>

namespace orv::app {
namespace {

const ScreenOpener* findOpener(const MenuEntry& entry, const ScreenEnv& env)
{
    for (const QString& name : openerNames(entry))
        if (const ScreenOpener* o = env.screen(name))
            return o;
    return nullptr;
}

} // namespace

QIcon programIcon()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x34, 0x50, 0x6e));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setPen(QPen(QColor(0xf7, 0xf9, 0xfb), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x6f, 0x93, 0xb8));
    const QPointF parcel[] = {{14, 20}, {40, 12}, {52, 38}, {30, 52}, {12, 42}};
    p.drawPolygon(parcel, 5);
    p.drawLine(QPointF(40, 12), QPointF(30, 52));
    return QIcon(pm);
}

bool openRegisteredScreen(const MenuEntry& entry, app::ScreenEnv& env)
{
    const app::ScreenOpener* opener = findOpener(entry, env);
    if (!opener)
        return false;
    // A screen that fails while opening must not take the program down with it: its error is
    // shown and the main window goes on.
    try {
        (*opener)(env);
    } catch (const std::exception& e) {
        env.ctx.messenger.error(QString::fromUtf8(e.what()));
    }
    return true;
}

TForm1::TForm1(AppContext& ctx, const ScreenRegistry& screens, const reports::ReportRegistry& reports,
               QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_mdi(new QMdiArea(this)), m_env{ctx, this, m_mdi, &screens, &reports}
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tesis Kadastrosu"));
    setWindowState(Qt::WindowMaximized);

    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    m_panel = new gui::ProgressPanel(this);

    if (m_ctx.state.projectPath.isEmpty())
        m_ctx.state.projectPath = defaultProjectPath();

    buildMenus();
    buildWindowMenu();
    // Ctrl+F4 closes the active child window, as in every desktop program with child windows (it
    // asks first when the screen has pending edits).
    auto* closeChild = new QAction(QStringLiteral("Pencereyi Kapat"), this);
    closeChild->setObjectName(QStringLiteral("PencereyiKapat"));
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeChild->setShortcutContext(Qt::WindowShortcut);
    connect(closeChild, &QAction::triggered, m_mdi, &QMdiArea::closeActiveSubWindow);
    addAction(closeChild);
    refreshActions();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TForm1::onSubWindowActivated);

    applyConfiguredSkin();
}

TForm1::~TForm1()
{
    // Child windows closing during destruction still report activations; this half-destroyed
    // window must no longer receive them.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Nor the data module's opens and closes (it may close its project after this window is gone).
    disconnect(m_titleHook);
    disconnect(m_titleHookClosed);
}

QAction* TForm1::makeAction(const MenuEntry& entry)
{
    auto* a = new QAction(entry.caption, this);
    a->setObjectName(entry.name);
    if (!entry.shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(entry.shortcut));
        // The keys work in every window of the program, child windows and modeless dialogs alike.
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    const MenuEntry* e = &entry; // entries live in a static table for the whole run
    connect(a, &QAction::triggered, this, [this, e] { runAction(*e); });
    addAction(a);
    m_actions[entry.name] = a;
    return a;
}

QAction* TForm1::makeSwitch(const MenuEntry& entry)
{
    auto* a = new QAction(entry.caption, this);
    a->setObjectName(entry.name);
    a->setCheckable(true);
    bool* field = switchField(m_ctx.state, entry.name);
    a->setChecked(field && *field);
    const MenuEntry* e = &entry;
    connect(a, &QAction::toggled, this, [this, e](bool on) {
        if (bool* f = switchField(m_ctx.state, e->name))
            *f = on;
        // A screen may hang more work on a switch (the undocumented-list switch); run it if so.
        openRegisteredScreen(*e, m_env);
    });
    m_actions[entry.name] = a;
    return a;
}

void TForm1::buildMenus()
{
    // Alt+letter reaches every menu and, inside an open menu, every shown entry; the letters are
    // chosen here so the menu data keeps the captions as the user reads them.
    QString barKeys;
    for (const Menu& m : mainMenu()) {
        QMenu* menu = menuBar()->addMenu(withAccessKey(m.caption, barKeys));
        menu->setObjectName(m.name);
        QString entryKeys;
        for (const MenuEntry& e : m.entries) {
            switch (e.kind) {
            case MenuEntry::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuEntry::Kind::Switch: {
                QAction* a = makeSwitch(e);
                a->setText(withAccessKey(e.caption, entryKeys));
                menu->addAction(a);
                break;
            }
            case MenuEntry::Kind::Action: {
                QAction* a = makeAction(e);
                a->setProperty("orvMenu", m.name);
                // A hidden entry is an action of the window but not an item of its menu: Qt
                // disables invisible actions, and a screen or a script must still reach it.
                if (!e.hidden) {
                    a->setText(withAccessKey(e.caption, entryKeys));
                    menu->addAction(a);
                }
                break;
            }
            }
        }
    }
    for (const MenuEntry& e : buttonActions())
        if (!m_actions.count(e.name))
            makeAction(e);
}

void TForm1::buildWindowMenu()
{
    m_windowMenu = new QMenu(QStringLiteral("Pencere"), this);
    m_windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    for (const WindowMenuEntry& w : windowMenuEntries()) {
        auto* a = new QAction(w.caption, this);
        a->setObjectName(w.name);
        QAction* target = action(w.runs);
        connect(a, &QAction::triggered, this, [target] {
            if (target && target->isEnabled())
                target->trigger();
        });
        if (target)
            connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
        m_windowMenu->addAction(a);
        m_actions[w.name] = a;
    }
}

void TForm1::refreshActions()
{
    auto refresh = [this](const MenuEntry& e) {
        if (e.kind != MenuEntry::Kind::Action)
            return;
        if (QAction* a = action(e.name))
            a->setEnabled(findOpener(e, m_env) != nullptr);
    };
    for (const Menu& m : mainMenu())
        for (const MenuEntry& e : m.entries)
            refresh(e);
    for (const MenuEntry& e : buttonActions())
        refresh(e);
    for (const WindowMenuEntry& w : windowMenuEntries()) {
        QAction* target = action(w.runs);
        action(w.name)->setEnabled(target && target->isEnabled());
    }
    // The data module is made after this window; from then on its opens rename the window.
    if (m_ctx.dm && !m_titleHook) {
        m_titleHook = connect(m_ctx.dm, &db::TFrmDm::opened, this, &TForm1::updateTitle);
        m_titleHookClosed = connect(m_ctx.dm, &db::TFrmDm::closed, this, &TForm1::updateTitle);
    }
    updateTitle();
}

void TForm1::updateTitle()
{
    const QString base = QStringLiteral("Tesis Kadastrosu");
    if (!m_ctx.dm || !m_ctx.dm->isConnected()) {
        setWindowTitle(base);
        return;
    }
    const QString path = m_ctx.dm->Conn().path();
    const QString name = QFileInfo(path.isEmpty() ? m_ctx.state.projectPath : path).completeBaseName();
    setWindowTitle(name.isEmpty() ? base : base + QStringLiteral(" — ") + name);
}

void TForm1::runAction(const MenuEntry& entry)
{
    openRegisteredScreen(entry, m_env);
}

QAction* TForm1::action(const QString& name) const
{
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

QStringList TForm1::actionNames() const
{
    QStringList out;
    for (const auto& [name, a] : m_actions)
        out << name;
    return out;
}

void TForm1::onSubWindowActivated(QMdiSubWindow* window)
{
    // Child windows share the window menu as their system menu; add it once per window.
    if (!window || window->property("orvWindowMenu").toBool())
        return;
    window->setProperty("orvWindowMenu", true);
    QMenu* sys = window->systemMenu();
    if (!sys)
        return;
    // Ctrl+F4 belongs to the main window's "Pencereyi Kapat" (the active child, whatever the
    // platform's own close keys); a child's own close entry keeps its other keys.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction* a : sys->actions()) {
        QList<QKeySequence> keys = a->shortcuts();
        if (keys.removeAll(ctrlF4) > 0)
            a->setShortcuts(keys);
    }
    sys->addSeparator();
    sys->addActions(m_windowMenu->actions());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing used to drop every pending edit without a word; a value still open in a grid cell
    // counts as typed.
    gui::commitOpenEditors(this);
    db::TFrmDm* dm = m_ctx.dm;
    if (dm && dm->isConnected() && dm->hasPendingEdits()) {
        CloseAnswer answer = CloseAnswer::Stay;
        if (m_askClose) {
            answer = m_askClose();
        } else {
            const Choice choice = choose(m_ctx.messenger, gui::pendingEditsQuestion());
            answer = choice == Choice::Yes  ? CloseAnswer::Save
                     : choice == Choice::No ? CloseAnswer::Discard
                                            : CloseAnswer::Stay;
        }
        // A refused post was already explained by its rule; the window stays so nothing is lost.
        if (answer == CloseAnswer::Stay || (answer == CloseAnswer::Save && !dm->saveAll())) {
            event->ignore();
            return;
        }
        if (answer == CloseAnswer::Discard)
            dm->cancelAll();
    }
    QMainWindow::closeEvent(event);
}

} // namespace orv::app
