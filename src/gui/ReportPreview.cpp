/*
 * Shows a generated report page by page, with zoom, navigation, printing and PDF saving.
 * generate() fills the document through a page consumer that adds each page, shows the first at
 * once and pumps the event loop about every 100 ms, so the window stays usable and can cancel
 * while pages arrive. updateView() sizes and repaints the page widget for the current page and
 * zoom. updateControls() brings the page box, buttons and zoom box in line with that state, under
 * signal blockers so their own signals do not loop back. Printing and PDF saving are disabled, and
 * closing is deferred, until generation has ended.
 */
#include "gui/ReportPreview.h"

#include "gui/GuiMessenger.h"
#include "gui/ReportPrinter.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/PdfWriter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace orv::gui {

// Paints the current page at the preview's zoom.
class PageView : public QWidget {
public:
    // paintEvent fills every pixel, so Qt need not clear the background first.
    explicit PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void show(const reports::Page* page, int pageCount, double pxPerMm)
    {
        m_pageModel = page;
        m_count = pageCount;
        m_pxPerMm = pxPerMm;
        // Example: an A4 page 210 mm wide at 3.78 pixels per millimetre is 793 pixels, plus 12 on
        // each side, 817 in all. With no page the widget shrinks to 10 by 10.
        const QSize sz = page ? QSize(int(page->widthMm * pxPerMm) + 2 * kPad, int(page->heightMm * pxPerMm) + 2 * kPad)
                              : QSize(10, 10);
        setFixedSize(sz);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!m_pageModel)
            return;
        const QRectF paper(kPad, kPad, m_pageModel->widthMm * m_pxPerMm, m_pageModel->heightMm * m_pxPerMm);
        // A dark copy offset by 3 pixels under the white paper draws its shadow.
        p.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(paper, Qt::white);
        // paintPage draws in paper coordinates, so the origin moves to the paper's corner. The
        // page count is passed along for pages that print it.
        p.translate(paper.topLeft());
        reports::paintPage(p, *m_pageModel, m_pxPerMm, m_count);
    }

private:
    static constexpr int kPad = 12;
    const reports::Page* m_pageModel = nullptr;
    int m_count = 0;
    double m_pxPerMm = 1;
};

namespace {

QPushButton* button(const QString& text, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Önizleme"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    m_print = button(QStringLiteral("Yazdır"), this, bar);
    m_whole = button(QStringLiteral("Tüm Sayfa"), this, bar);
    m_width = button(QStringLiteral("Sayfa Genişliği"), this, bar);
    m_actual = button(QStringLiteral("%100"), this, bar);
    m_zoom = new QSpinBox(this);
    m_zoom->setRange(10, 400);
    m_zoom->setSingleStep(10);
    m_zoom->setPrefix(QStringLiteral("%"));
    m_zoom->setValue(100);
    m_zoom->setToolTip(QStringLiteral("Yakınlaştırma"));
    bar->addWidget(m_zoom);
    m_first = button(QStringLiteral("İlk Sayfa"), this, bar);
    m_prior = button(QStringLiteral("Önceki Sayfa"), this, bar);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setRange(0, 0);
    m_pageBox->setToolTip(QStringLiteral("Sayfaya git"));
    // With keyboard tracking off, the page box reports a value only when typing is confirmed, not
    // at each digit.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(QStringLiteral("/ 0"), this);
    bar->addWidget(m_pageTotal);
    m_next = button(QStringLiteral("Sonraki Sayfa"), this, bar);
    m_last = button(QStringLiteral("Son Sayfa"), this, bar);
    m_savePdf = button(QStringLiteral("PDF Olarak Kaydet"), this, bar);
    bar->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    outer->addWidget(m_scroll, 1);

    auto* status = new QHBoxLayout;
    outer->addLayout(status);
    m_status = new QLabel(this);
    status->addWidget(m_status, 1);
    m_progress = new QProgressBar(this);
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    status->addWidget(m_progress);
    m_cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    m_cancelButton->hide();
    status->addWidget(m_cancelButton);

    connect(m_print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(m_whole, &QPushButton::clicked, this, &ReportPreview::showWholePage);
    connect(m_width, &QPushButton::clicked, this, &ReportPreview::showPageWidth);
    connect(m_actual, &QPushButton::clicked, this, &ReportPreview::showActualSize);
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int v) {
        // In a fit mode any value typed switches to a fixed percentage, even one equal to the
        // stored percentage. In percent mode an unchanged value is ignored.
        if (m_zoomMode != ZoomMode::Percent || v != m_percent)
            setZoomPercent(v);
    });
    connect(m_first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(m_prior, &QPushButton::clicked, this, &ReportPreview::priorPage);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != m_page)
            goToPage(v);
    });
    connect(m_savePdf, &QPushButton::clicked, this, &ReportPreview::onSavePdfClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReportPreview::cancelGeneration);
    resize(900, 700);
    updateControls();
}

ReportPreview::~ReportPreview() = default;

Messenger& ReportPreview::messenger()
{
    // A messenger given by the caller wins. Otherwise one GuiMessenger is made on first use, with
    // this window as its parent.
    if (m_messenger)
        return *m_messenger;
    if (!m_ownMessenger)
        m_ownMessenger = std::make_unique<GuiMessenger>(this);
    return *m_ownMessenger;
}

namespace {

// Adds each page to the preview's document and keeps the window alive between pages.
class PreviewConsumer : public reports::PageConsumer {
public:
    PreviewConsumer(reports::Document& doc, bool& cancel, std::function<void()> onPage)
        : m_doc(doc), m_cancel(cancel), m_onPage(std::move(onPage))
    {
        m_timer.start();
    }
    void addPage(reports::Page&& page, int) override
    {
        m_doc.pages.push_back(std::move(page));
        // The first page is shown at once; later ones update the window a few times a second.
        if (m_doc.pages.size() == 1 || m_timer.elapsed() > 100) {
            m_onPage();
            // Processing events here is what lets the Cancel button, page navigation and a close
            // request reach the window during generation.
            QCoreApplication::processEvents();
            m_timer.restart();
        }
    }
    // The generator reads this flag; cancelGeneration() and closeEvent() set it.
    bool cancelRequested() override { return m_cancel; }

private:
    reports::Document& m_doc;
    bool& m_cancel;
    std::function<void()> m_onPage;
    QElapsedTimer m_timer;
};

} // namespace

bool ReportPreview::generate(reports::Report& report)
{
    // A second call while a generation runs returns false without touching the document. Such a
    // call can come through the event loop pumped between pages.
    if (m_generating)
        return false;
    reports::prepareDocument(report, m_doc);
    // Page 0 means nothing is shown; pageAdded() moves to page 1 when the first page arrives.
    m_page = 0;
    m_generating = true;
    m_cancel = false;
    setWindowTitle(report.name);
    m_status->setText(QStringLiteral("Rapor hazırlanıyor..."));
    m_progress->show();
    m_cancelButton->show();
    updateControls();
    updateView();
    PreviewConsumer consumer(m_doc, m_cancel, [this] { pageAdded(); });
    const reports::GenerateResult r = reports::generate(report, consumer);
    m_doc.complete = r.complete;
    m_generating = false;
    m_progress->hide();
    m_cancelButton->hide();
    if (r.cancelled)
        m_status->setText(QStringLiteral("Rapor hazırlanması iptal edildi (%1 sayfa).").arg(m_doc.pageCount()));
    else
        m_status->clear();
    // A run that produced pages but left the view on page 0 still opens on page 1.
    if (m_page == 0 && m_doc.pageCount() > 0)
        m_page = 1;
    updateView();
    updateControls();
    // A cancelled run keeps its pages and reports only in the status line. Any other incomplete
    // run shows the generator's error.
    if (!r.complete && !r.cancelled)
        messenger().error(r.error);
    emit generationFinished(r.complete);
    if (m_closeRequested) {
        m_closeRequested = false;
        // The close is queued so that it runs after generate() has returned. By then m_generating
        // is false and closeEvent lets the window close.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return r.complete;
}

void ReportPreview::setDocument(reports::Document document)
{
    m_doc = std::move(document);
    // An empty document stays on page 0, which updateView() shows as the empty placeholder.
    m_page = m_doc.pageCount() > 0 ? 1 : 0;
    updateView();
    updateControls();
}

void ReportPreview::pageAdded()
{
    m_status->setText(QStringLiteral("Rapor hazırlanıyor... %1 sayfa").arg(m_doc.pageCount()));
    // Only the first page moves the view. Later pages leave the reader's page alone and just
    // update the count and the buttons.
    if (m_page == 0) {
        m_page = 1;
        updateView();
        emit pageChanged(m_page);
    }
    updateControls();
}

int ReportPreview::zoomPercent() const
{
    // Logical dpi divided by 25.4 gives screen pixels per millimetre, about 3.78 at 96 dpi.
    const double screenPxPerMm = logicalDpiX() / 25.4;
    if (m_zoomMode == ZoomMode::Percent || m_doc.pages.empty())
        return m_percent;
    // Before any page is selected, the first page decides the fit.
    const reports::Page& page = m_doc.pages[size_t(std::max(1, m_page) - 1)];
    const QSize area = m_scroll->viewport()->size() - QSize(30, 30);
    double pxPerMm = area.width() / page.widthMm;
    if (m_zoomMode == ZoomMode::WholePage)
        pxPerMm = std::min(pxPerMm, area.height() / page.heightMm);
    // Example: a viewport 830 pixels wide leaves 800, so an A4 page of 210 mm gets 3.81 pixels per
    // millimetre. At 96 dpi that is 3.81 / 3.78 × 100, about 101 percent. A tiny viewport still
    // gives at least 5.
    return std::max(5, int(std::lround(pxPerMm / screenPxPerMm * 100)));
}

void ReportPreview::updateView()
{
    if (m_page < 1 || m_page > m_doc.pageCount()) {
        m_view->show(nullptr, 0, 1);
        return;
    }
    // The same percentage is turned back into pixels per millimetre for the page widget.
    const double pxPerMm = logicalDpiX() / 25.4 * zoomPercent() / 100.0;
    m_view->show(&m_doc.pages[size_t(m_page - 1)], m_doc.pageCount(), pxPerMm);
}

void ReportPreview::updateControls()
{
    const int n = m_doc.pageCount();
    // Blocking stops setValue from calling goToPage through the page box's own signal.
    const QSignalBlocker blockPage(m_pageBox);
    m_pageBox->setRange(n > 0 ? 1 : 0, n);
    m_pageBox->setValue(m_page);
    m_pageTotal->setText(QStringLiteral("/ %1").arg(n));
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < n);
    m_last->setEnabled(m_page < n);
    // The page count printed on the pages is only right once the generation has ended.
    m_print->setEnabled(n > 0 && !m_generating);
    m_savePdf->setEnabled(n > 0 && !m_generating);
    const QSignalBlocker blockZoom(m_zoom);
    // In the fit modes this shows the computed percentage, which the spin box clamps to its 10 to
    // 400 range.
    m_zoom->setValue(zoomPercent());
}

void ReportPreview::goToPage(int page)
{
    if (m_doc.pageCount() == 0)
        return;
    // The prior and next buttons at either end ask for a page out of range. The request is clamped
    // to the first or last page and then returns as unchanged.
    page = std::clamp(page, 1, m_doc.pageCount());
    if (page == m_page)
        return;
    m_page = page;
    updateView();
    updateControls();
    // A newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
    emit pageChanged(m_page);
}

void ReportPreview::firstPage()
{
    goToPage(1);
}

void ReportPreview::priorPage()
{
    goToPage(m_page - 1);
}

void ReportPreview::nextPage()
{
    goToPage(m_page + 1);
}

void ReportPreview::lastPage()
{
    goToPage(m_doc.pageCount());
}

void ReportPreview::showWholePage()
{
    m_zoomMode = ZoomMode::WholePage;
    updateView();
    updateControls();
}

void ReportPreview::showPageWidth()
{
    m_zoomMode = ZoomMode::PageWidth;
    updateView();
    updateControls();
}

void ReportPreview::showActualSize()
{
    setZoomPercent(100);
}

void ReportPreview::setZoomPercent(int percent)
{
    m_zoomMode = ZoomMode::Percent;
    // Same range as the zoom box.
    m_percent = std::clamp(percent, 10, 400);
    updateView();
    updateControls();
}

void ReportPreview::print()
{
    if (m_doc.pages.empty() || m_generating)
        return;
    // A sink set on the preview takes the place of the printer.
    if (m_printSink) {
        m_printSink->output(m_doc, messenger());
        return;
    }
    PrinterSink printer(this);
    // The PDF save dialog behind the button is handed to the printer sink as its fallback.
    printer.setPdfFallback([this] { onSavePdfClicked(); });
    printer.output(m_doc, messenger());
}

bool ReportPreview::savePdf(const QString& path)
{
    QString error;
    // writePdf fills in the error text, which is shown to the user; the document is left as it is
    // either way.
    if (!reports::writePdf(m_doc, path, &error)) {
        messenger().error(error);
        return false;
    }
    return true;
}

QString ReportPreview::suggestedPdfPath() const
{
    // With no suggested path, the layout name plus ".pdf" is offered.
    return m_suggestedPdf.isEmpty() ? m_doc.layoutName + QStringLiteral(".pdf") : m_suggestedPdf;
}

void ReportPreview::onSavePdfClicked()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"), suggestedPdfPath(),
                                                QStringLiteral("PDF dosyaları (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // "Rapor" becomes "Rapor.pdf", while "Rapor.PDF" is kept as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdf(path);
}

void ReportPreview::cancelGeneration()
{
    // This only sets the flag; the generator sees it through the consumer's cancelRequested().
    m_cancel = true;
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fit modes depend on the viewport size, so they are recomputed on each resize; a fixed
    // percentage is not.
    if (m_zoomMode != ZoomMode::Percent) {
        updateView();
        updateControls();
    }
}

void ReportPreview::closeEvent(QCloseEvent* event)
{
    // A running generation stops first; the window closes once it has returned.
    if (m_generating) {
        m_cancel = true;
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace orv::gui
