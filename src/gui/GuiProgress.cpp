/*
 * Drives the progress panel from a long task. start() resets the counters and shows the panel,
 * setValue() moves the gauge and repaints only when the filled width changes by a pixel, and
 * finish() hides it. Without a panel the value and the cancel flag are still kept.
 */
#include "gui/GuiProgress.h"

#include "gui/ProgressPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace orv::gui {

GuiProgress::GuiProgress(ProgressPanel* panel) : m_panel(panel) {}

void GuiProgress::setPanel(ProgressPanel* panel)
{
    m_panel = panel;
}

void GuiProgress::start(const QString& label, int maximum)
{
    m_value = 0;
    // A negative maximum becomes 0, and the gauge range is at least 0 to 1 so that it stays valid.
    m_maximum = std::max(0, maximum);
    // -1 matches no pixel position, so the next setValue repaints.
    m_shown = -1;
    m_cancel = false;
    if (!m_panel)
        return;
    m_panel->label()->setText(label);
    m_panel->gauge()->setRange(0, std::max(1, m_maximum));
    m_panel->gauge()->setValue(0);
    m_panel->show();
    repaintPanel();
}

void GuiProgress::setLabel(const QString& label)
{
    if (!m_panel)
        return;
    m_panel->label()->setText(label);
    // Forgetting the painted position makes the next setValue repaint as well.
    m_shown = -1;
    repaintPanel();
}

void GuiProgress::setValue(int v)
{
    m_value = v;
    if (!m_panel)
        return;
    // Example: on a 300-pixel gauge with a maximum of 60,000, the fill moves one pixel every 200
    // rows, so value 199 gives pixel 0 and value 200 gives pixel 1. The product is taken in 64
    // bits, so value times width cannot overflow.
    const int clamped = std::clamp(v, 0, std::max(1, m_maximum));
    m_panel->gauge()->setValue(clamped);
    // A gauge a few hundred pixels wide cannot show more than that many steps; repainting for
    // every row of a 60,000-row job would cost more than the job.
    const int pixel = m_maximum > 0 ? int(qint64(clamped) * m_panel->gauge()->width() / m_maximum) : clamped;
    if (pixel != m_shown)
        repaintPanel();
}

void GuiProgress::finish()
{
    // Only the panel is hidden; the value and the cancel flag stay until the next start().
    if (m_panel)
        m_panel->hide();
}

void GuiProgress::repaintPanel()
{
    // While the panel is hidden nothing is painted and m_shown is left as it was.
    if (!m_panel || !m_panel->isVisible())
        return;
    m_shown = m_maximum > 0 ? int(qint64(m_panel->gauge()->value()) * m_panel->gauge()->width() / m_maximum)
                            : m_panel->gauge()->value();
    m_panel->repaint();
}

} // namespace orv::gui
