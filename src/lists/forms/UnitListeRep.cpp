/*
 * Shows one prepared report layout in a preview with an editable zoom percentage. When a
 * connection and a report registry exist, the constructor prepares the layout from the report
 * name, the options and AppState. openReportWindow then shows the window and calls generate on the
 * next event-loop turn. A close during generation becomes a cancel, and the window closes itself
 * once the preview signals that generation has stopped.
 */
#include "lists/forms/UnitListeRep.h"

#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include "gui/ReportPreview.h"
#include "lists/ReportDispatch.h"
#include "reports/Layout.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmListeRep::TFrmListeRep(app::ScreenEnv& env, const QString& reportName, QWidget* parent,
                           const QMap<QString, QString>& extraOptions)
    : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmListeRep"));
    setWindowTitle(QStringLiteral("Raporlar"));
    m_preview = new gui::ReportPreview(this);
    m_preview->setMessenger(&env.ctx.messenger);
    m_zoomBox = new QLineEdit(this);
    m_zoomBox->setObjectName(QStringLiteral("EdYuzde"));
    m_zoomBox->setMaximumWidth(70);
    m_zoomBox->setToolTip(QStringLiteral("Yüzde (Enter ile uygulanır)"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Yüzde:"), this));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    connect(m_zoomBox, &QLineEdit::returnPressed, this, &TFrmListeRep::onZoomEntered);
    // After each generation the box shows the preview's actual zoom. A pending close request is
    // carried out queued, after this handler returns.
    connect(m_preview, &gui::ReportPreview::generationFinished, this, [this] {
        m_zoomBox->setText(QString::number(m_preview->zoomPercent()));
        if (m_closeRequested)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });

    if (env.ctx.dm && env.ctx.dm->isConnected()) {
        try {
            if (env.reports)
                m_report = prepareReport(*env.reports, env.ctx.dm->Conn(), &env.ctx, env.ctx.state, reportName, extraOptions);
        } catch (const std::exception& e) {
            env.ctx.messenger.error(QString::fromUtf8(e.what()));
        }
    }
    m_preview->showWholePage();
}

TFrmListeRep::~TFrmListeRep() = default;

bool TFrmListeRep::generate()
{
    if (!m_report)
        return false;
    m_preview->showWholePage();
    const bool done = m_preview->generate(*m_report);
    m_zoomBox->setText(QString::number(m_preview->zoomPercent()));
    return done;
}

void TFrmListeRep::onZoomEntered()
{
    // The box is rewritten from the preview, so text the preview did not accept as typed is
    // replaced by the zoom actually in effect.
    m_preview->setZoomPercent(zoomFromText(m_zoomBox->text()));
    m_zoomBox->setText(QString::number(m_preview->zoomPercent()));
}

void TFrmListeRep::closeEvent(QCloseEvent* event)
{
    // A generation in progress is cancelled; the window closes when it has stopped.
    if (m_preview->isGenerating()) {
        m_closeRequested = true;
        m_preview->cancelGeneration();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void openReportWindow(app::ScreenEnv& env)
{
    openReportWindow(env, env.ctx.state.reportName, {});
}

void openReportWindow(app::ScreenEnv& env, const QString& reportName, const QMap<QString, QString>& extraOptions)
{
    auto* window = new TFrmListeRep(env, reportName, nullptr, extraOptions);
    // Inside the MDI area the sub-window is maximised; when no sub-window comes back, the report
    // opens as a maximised top-level window.
    if (QMdiSubWindow* sub = app::showMdiChild(env, window))
        sub->showMaximized();
    else
        window->showMaximized();
    // Generation waits for the event loop so the window is shown first. Because window is the
    // context object, the call is dropped if the window is destroyed before then.
    QTimer::singleShot(0, window, [window] { window->generate(); });
}

} // namespace orv::lists::forms
