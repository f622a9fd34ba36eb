#pragma once
// Progress of a long operation: a label, a maximum, steps and a cancel flag. The GUI drives the
// main window's progress panel (PnlSayac/SycLbl/Sayac), the command line a terminal bar.

#include <QString>

namespace orv {

class Progress {
public:
    virtual ~Progress() = default;
    // Shows the display with a label; the value starts at 0.
    virtual void start(const QString& label, int maximum) = 0;
    virtual void setLabel(const QString& label) = 0;
    virtual void setValue(int value) = 0;
    virtual int value() const = 0;
    virtual void step(int by = 1) { setValue(value() + by); }
    // Hides the display.
    virtual void finish() = 0;
    virtual bool cancelled() const { return false; }
    virtual void requestCancel() {}
};

// Counts silently; what headless callers pass when nobody watches.
class NullProgress : public Progress {
public:
    void start(const QString& label, int maximum) override
    {
        m_label = label;
        m_maximum = maximum;
        m_value = 0;
        m_active = true;
    }
    void setLabel(const QString& label) override { m_label = label; }
    void setValue(int v) override { m_value = v; }
    int value() const override { return m_value; }
    void finish() override { m_active = false; }
    bool cancelled() const override { return m_cancel; }
    void requestCancel() override { m_cancel = true; }

    const QString& label() const { return m_label; }
    int maximum() const { return m_maximum; }
    bool active() const { return m_active; }

private:
    QString m_label;
    int m_maximum = 0;
    int m_value = 0;
    bool m_active = false;
    bool m_cancel = false;
};

// Finishes the progress display whatever way the operation leaves its scope.
class ProgressScope {
public:
    ProgressScope(Progress& p, const QString& label, int maximum) : m_p(p) { m_p.start(label, maximum); }
    ~ProgressScope() { m_p.finish(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Progress& m_p;
};

} // namespace orv
