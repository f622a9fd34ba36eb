/*
 * Builds the NEVA read screen over the source data folder kept in the process state. It shows that
 * folder, and each time the screen is shown it counts the rows of the folder's MALIK table. Both
 * buttons go through run, which needs a connected data module. run turns the buttons off while
 * importNevaFolder works on the minutes or register path, then prepares the data module again
 * after a successful import. The registered action asks for a folder, stores it and opens the
 * screen.
 */
#include "import/forms/UnitNevaOku.h"

#include "app/ProjectSession.h"
#include "app/forms/MdiChild.h"
#include "common/AppContext.h"
#include "common/AppState.h"
#include "db/DataModule.h"
#include "import/forms/Screens.h"
#include "import/source/DbfFolderSource.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orv::importer::forms {

TFrmNevaOku::TFrmNevaOku(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmNevaOku"));
    setWindowTitle(QStringLiteral("Neva Oku"));
    auto* layout = new QVBoxLayout(this);
    // The label is set once here, so a later change of the shared folder does not show on an
    // already open screen.
    m_folder = new QLabel(QDir::toNativeSeparators(m_env.ctx.state.sourceDataFolder), this);
    m_folder->setObjectName(QStringLiteral("LblKlasor"));
    layout->addWidget(m_folder);
    m_owners = new QLabel(this);
    m_owners->setObjectName(QStringLiteral("LblMalik"));
    layout->addWidget(m_owners);

    auto* buttons = new QHBoxLayout;
    m_aktar = new QPushButton(QStringLiteral("Aktar"), this);
    m_aktar->setObjectName(QStringLiteral("BtnAktar"));
    m_kutuge = new QPushButton(QStringLiteral("Kütüğe Aktar"), this);
    m_kutuge->setObjectName(QStringLiteral("BtnKutugeAktar"));
    buttons->addWidget(m_aktar);
    buttons->addWidget(m_kutuge);
    layout->addLayout(buttons);

    m_wait = new QLabel(QStringLiteral("Bilgiler Düzenleniyor Lütfen Bekleyiniz!!!"), this);
    m_wait->setObjectName(QStringLiteral("PnlBekle"));
    m_wait->setVisible(false);
    layout->addWidget(m_wait);
    layout->addStretch();

    connect(m_aktar, &QPushButton::clicked, this, [this] { onAktarClicked(); });
    connect(m_kutuge, &QPushButton::clicked, this, [this] { onKutugeAktarClicked(); });
}

void TFrmNevaOku::showEvent(QShowEvent* event)
{
    // The base handler runs first; the owner count is then recomputed on every show, not only the
    // first.
    QWidget::showEvent(event);
    // The owner table is opened on showing: its row count tells the user the folder is the right one.
    try {
        const DbfFolderSource source(m_env.ctx.state.sourceDataFolder);
        // A folder without a MALIK table gets the NEVA unreadable message in the label rather than
        // a count. A folder that cannot be opened at all puts the error text there, so showing the
        // screen never raises a message box.
        if (source.hasTable(QStringLiteral("MALIK")))
            m_owners->setText(QStringLiteral("MALIK.DBF: %1 kayıt").arg(source.rowCount(QStringLiteral("MALIK"))));
        else
            m_owners->setText(nevaUnreadableMessage(QStringLiteral("MALIK")));
    } catch (const SourceError& e) {
        m_owners->setText(e.message);
    }
}

NevaResult TFrmNevaOku::onAktarClicked()
{
    return run(NevaPath::Minutes);
}

NevaResult TFrmNevaOku::onKutugeAktarClicked()
{
    return run(NevaPath::Register);
}

NevaResult TFrmNevaOku::run(NevaPath path)
{
    // Without a data module, or with one that is not connected, the error is shown and a default
    // NevaResult is returned; the buttons are untouched.
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected()) {
        m_env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return {};
    }
    // Both buttons stay off for the whole import call and are turned back on whatever the result.
    m_aktar->setEnabled(false);
    m_kutuge->setEnabled(false);
    const NevaResult r = importNevaFolder(m_env.ctx.dm->Conn(), m_env.ctx.state.sourceDataFolder, path,
                                          m_env.ctx.messenger, m_env.ctx.progress);
    // The data module's datasets read the new rows (and the preparation every open runs).
    if (r.ok)
        app::prepareDataModule(*m_env.ctx.dm, m_env.ctx.dm->Conn().path(), m_env.ctx);
    m_aktar->setEnabled(true);
    m_kutuge->setEnabled(true);
    return r;
}

TFrmNevaOku* openNevaScreen(app::ScreenEnv& env, const QString& folder)
{
    // The folder is stored before the screen is built, because the constructor and showEvent read
    // it from the process state rather than from a parameter.
    env.ctx.state.sourceDataFolder = folder;
    auto* screen = new TFrmNevaOku(env);
    app::showMdiChild(env, screen);
    return screen;
}

void registerNevaScreen(app::ScreenRegistry& registry)
{
    registry.add(nevaAction(), [](app::ScreenEnv& env) {
        const QString start = env.ctx.state.sourceDataFolder.isEmpty() ? QDir::homePath() : env.ctx.state.sourceDataFolder;
        const QString folder = QFileDialog::getExistingDirectory(env.mainWindow, sourceFolderDialogTitle(), start);
        // A cancelled folder dialog returns an empty string, and then nothing is stored or opened.
        if (!folder.isEmpty())
            openNevaScreen(env, folder);
    });
}

} // namespace orv::importer::forms
