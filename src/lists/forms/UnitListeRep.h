#pragma once
// "Raporlar" (report window; opened by the list prints with the report name in AppState): prepares
// the layout the name dispatches to and previews it, starting at the whole page.

#include "app/ScreenRegistry.h"

#include <QMap>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace orv::gui {
class ReportPreview;
}
namespace orv::reports {
class Report;
}

namespace orv::lists::forms {

class TFrmListeRep : public QWidget {
    Q_OBJECT
public:
    // Prepares the layout of `reportName` (an unknown name leaves the preview empty).
    TFrmListeRep(app::ScreenEnv& env, const QString& reportName, QWidget* parent = nullptr,
                 const QMap<QString, QString>& extraOptions = {});
    ~TFrmListeRep() override;

    // Generates the prepared layout into the preview; false when there is none or it did not finish.
    bool generate();
    gui::ReportPreview* preview() const { return m_preview; }
    QLineEdit* zoomBox() const { return m_zoomBox; }
    const reports::Report* report() const { return m_report.get(); }

    // Enter in the percentage box.
    void onZoomEntered();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    app::ScreenEnv m_env;
    std::unique_ptr<reports::Report> m_report;
    gui::ReportPreview* m_preview = nullptr;
    QLineEdit* m_zoomBox = nullptr;
    bool m_closeRequested = false;
};

// Opens a new report window for the report name in AppState, maximised, and generates it.
void openReportWindow(app::ScreenEnv& env);
// The same for a report name with options of the caller's own (a dialog's choices for its report).
void openReportWindow(app::ScreenEnv& env, const QString& reportName, const QMap<QString, QString>& extraOptions);

} // namespace orv::lists::forms
