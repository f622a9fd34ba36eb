#pragma once
// The Progress port on the main window's panel (PnlSayac). Long operations run on the one GUI
// thread without returning to the event loop, so every change repaints the panel at once, and only
// the panel. Without a panel (no main window) it counts silently.

#include "common/Progress.h"

#include <QPointer>

namespace orv::gui {

class ProgressPanel;

class GuiProgress : public Progress {
public:
    GuiProgress() = default;
    explicit GuiProgress(ProgressPanel* panel);
    void setPanel(ProgressPanel* panel);

    void start(const QString& label, int maximum) override;
    void setLabel(const QString& label) override;
    void setValue(int value) override;
    int value() const override { return m_value; }
    void finish() override;
    bool cancelled() const override { return m_cancel; }
    void requestCancel() override { m_cancel = true; }

private:
    void repaintPanel();

    QPointer<ProgressPanel> m_panel;
    int m_value = 0;
    int m_maximum = 0;
    int m_shown = -1; // gauge position last painted, to skip repaints that change nothing
    bool m_cancel = false;
};

} // namespace orv::gui
