#pragma once
// The report preview window: generates a report page by page (the first page shows as soon as it
// exists, the window stays responsive and the generation can be cancelled), and offers printing,
// whole page, page width, 100 %, a zoom percentage, first/prior/next/last page, go to page and
// saving as PDF. Printing prints the generated pages through the printer sink (or a sink given
// by the caller, as tests do).

#include "common/Messenger.h"
#include "reports/PageModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace orv::reports {
class OutputSink;
class Report;
} // namespace orv::reports

namespace orv::gui {

class PageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Percent };

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Generates the report into the preview, discarding earlier pages. Returns when the generation
    // ended: true when complete, false when cancelled or failed (failure reported).
    bool generate(reports::Report& report);
    void setDocument(reports::Document document);
    const reports::Document& document() const { return m_doc; }
    bool isGenerating() const { return m_generating; }

    int currentPage() const { return m_page; } // 1-based; 0 when there is no page
    int pageCount() const { return m_doc.pageCount(); }
    ZoomMode zoomMode() const { return m_zoomMode; }
    int zoomPercent() const; // the effective zoom in percent of the real size

    // Messages (printer errors, PDF errors); by default message boxes.
    void setMessenger(Messenger* messenger) { m_messenger = messenger; }
    // The file "PDF Olarak Kaydet" proposes (folder and name); by default the layout's name in the
    // current folder.
    void setSuggestedPdfPath(const QString& path) { m_suggestedPdf = path; }
    QString suggestedPdfPath() const;
    // Where "Yazdır" sends the pages; by default the printer.
    void setPrintSink(reports::OutputSink* sink) { m_printSink = sink; }

public slots:
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void goToPage(int page);
    void showWholePage();
    void showPageWidth();
    void showActualSize();
    void setZoomPercent(int percent);
    void print();
    bool savePdf(const QString& path);
    void cancelGeneration();

signals:
    void pageChanged(int page);
    void generationFinished(bool complete);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onSavePdfClicked();
    void pageAdded();
    void updateView();
    void updateControls();
    Messenger& messenger();

    reports::Document m_doc;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_percent = 100;
    bool m_generating = false;
    bool m_cancel = false;
    bool m_closeRequested = false;
    Messenger* m_messenger = nullptr;
    std::unique_ptr<Messenger> m_ownMessenger;
    reports::OutputSink* m_printSink = nullptr;
    QString m_suggestedPdf;

    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_whole = nullptr;
    QPushButton* m_width = nullptr;
    QPushButton* m_actual = nullptr;
    QSpinBox* m_zoom = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QPushButton* m_savePdf = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace orv::gui
