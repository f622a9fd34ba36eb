#pragma once
// What both register print windows share: the four report buttons (large and small book, left
// and right side), the six page selections, the preview with the page box "current/N" and the
// page row's ID, and "Kapat". TFrmKutuk prints the ruled continuous form, TFrmKutukbos the data
// alone onto pre-printed sheets.

#include "common/AppContext.h"
#include "register/layouts/RegisterLayouts.h"

#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace orv::gui {
class ReportPreview;
}

namespace orv::reg::forms {

class RegisterPrintWindow : public QWidget {
    Q_OBJECT
public:
    RegisterPrintWindow(AppContext& ctx, bool ruled, QWidget* parent = nullptr);
    ~RegisterPrintWindow() override;

    gui::ReportPreview* preview() const { return m_preview; }
    QLabel* pageBox() const { return m_pageBox; }
    QLabel* rowLabel() const { return m_rowLabel; }
    const layouts::RegisterLayoutOptions& options() const { return m_options; }
    // The page row on screen (0 when none).
    qint64 currentRowId() const { return m_rowId; }

public slots:
    // Shows one side of one book with the current selection.
    void showReport(orv::reg::RegisterKind book, orv::reg::RegisterSide side);
    void setSelection(orv::reg::PageSelection selection);

protected:
    // The pre-printed window adds its paper box here.
    QVBoxLayout* sideBar() const { return m_sideBar; }
    bool bigPaper() const;
    QCheckBox* m_bigPaper = nullptr;

private:
    void onPageChanged(int page);

    AppContext& m_ctx;
    layouts::RegisterLayoutOptions m_options;
    std::unique_ptr<reports::Report> m_report;
    gui::ReportPreview* m_preview = nullptr;
    QLabel* m_pageBox = nullptr;
    QLabel* m_rowLabel = nullptr;
    QVBoxLayout* m_sideBar = nullptr;
    QButtonGroup* m_selections = nullptr;
    int m_rows = 0;
    qint64 m_rowId = 0;
};

} // namespace orv::reg::forms
