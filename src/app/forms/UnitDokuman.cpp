/*
 * Provides a document viewer shown as an MDI child. loadFile points a QTextBrowser at a local file
 * with that file's folder as its search path. Back and Forward walk the browser's history and
 * reload the current page when there is nowhere to go. registerDocumentScreens opens three
 * documents in this viewer and hands the control forms to the desktop's own viewer.
 */
#include "app/forms/UnitDokuman.h"

#include "app/forms/Screens.h"
#include "app/Documents.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orv::app {

TFrmDokuman::TFrmDokuman(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDokuman"));
    setWindowTitle(QStringLiteral("Dokümanlar"));

    m_back = new QPushButton(QStringLiteral("Geri"), this);
    m_back->setObjectName(QStringLiteral("Geri"));
    m_forward = new QPushButton(QStringLiteral("İleri"), this);
    m_forward->setObjectName(QStringLiteral("Ileri"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    // Links to outside targets open in the desktop's browser instead of replacing the document in
    // this view.
    m_browser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    auto* box = new QVBoxLayout(this);
    box->addLayout(buttons);
    box->addWidget(m_browser, 1);
    resize(820, 600);

    connect(m_back, &QPushButton::clicked, this, &TFrmDokuman::onBackClicked);
    connect(m_forward, &QPushButton::clicked, this, &TFrmDokuman::onForwardClicked);
}

bool TFrmDokuman::loadFile(const QString& path)
{
    // A missing file clears the view and returns false; openDocument ignores the result, so the
    // screen then opens empty.
    if (!QFileInfo(path).isFile()) {
        m_browser->clear();
        return false;
    }
    // The document's folder becomes the search path, so relative images and links inside it
    // resolve.
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

// With no page to go back or forward to, the browser shows the current page afresh.
void TFrmDokuman::onBackClicked()
{
    if (m_browser->isBackwardAvailable())
        m_browser->backward();
    else
        m_browser->reload();
}

void TFrmDokuman::onForwardClicked()
{
    if (m_browser->isForwardAvailable())
        m_browser->forward();
    else
        m_browser->reload();
}

namespace {

void openDocument(app::ScreenEnv& env, Document document)
{
    // Created without a parent; showMdiChild sets delete-on-close and places it in the MDI area,
    // or shows it as a window of its own when there is no area.
    auto* frm = new TFrmDokuman;
    frm->loadFile(documentPath(document));
    app::showMdiChild(env, frm);
}

// The control forms open in the desktop's own viewer; when there is none (or no file), a beep.
void openControlForms(app::ScreenEnv&)
{
    const QString path = documentPath(Document::Kontrol);
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        QApplication::beep();
}

} // namespace

void registerDocumentScreens(app::ScreenRegistry& registry)
{
    // KontrolDoc leaves the program for an outside viewer, while the other three actions open a
    // TFrmDokuman screen.
    registry.add(QStringLiteral("KontrolDoc"), openControlForms);
    registry.add(QStringLiteral("MevzuatDoc"),
                 [](app::ScreenEnv& env) { openDocument(env, Document::Mevzuat); });
    registry.add(QStringLiteral("YazimalarDoc"),
                 [](app::ScreenEnv& env) { openDocument(env, Document::Yazismalar); });
    registry.add(QStringLiteral("Yardim"),
                 [](app::ScreenEnv& env) { openDocument(env, Document::Yardim); });
}

} // namespace orv::app
