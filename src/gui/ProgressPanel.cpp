/*
 * Builds a fixed 460×84 framed panel with a bold label over a progress bar that shows no text. It
 * keeps the panel centred in its parent by filtering the parent's resize events and by recentring
 * on each show. The panel starts hidden and is raised above its siblings whenever it is shown.
 */
#include "gui/ProgressPanel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orv::gui {

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlSayac"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    m_label = new QLabel(QStringLiteral("Askı Bilgileri Düzenlenirken Lütfen Bekleyiniz"), this);
    m_label->setObjectName(QStringLiteral("SycLbl"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Sayac"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 12, 16, 12);
    box->addWidget(m_label);
    box->addWidget(m_gauge);
    setFixedSize(460, 84);

    // Without a parent nothing is watched, and recenter() leaves the panel where it is.
    if (parent)
        parent->installEventFilter(this);
    hide();
}

void ProgressPanel::recenter()
{
    if (!parentWidget())
        return;
    const QSize p = parentWidget()->size();
    // A parent smaller than the panel gives negative offsets, so the panel overhangs evenly on
    // both sides.
    move((p.width() - width()) / 2, (p.height() - height()) / 2);
}

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        recenter();
    // The filter never consumes the event, so the parent still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void ProgressPanel::showEvent(QShowEvent* event)
{
    recenter();
    raise();
    QFrame::showEvent(event);
}

} // namespace orv::gui
