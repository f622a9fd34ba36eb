/*
 * Prints the minutes of many parcels in one go. Each of the dialog's four buttons builds a job
 * list: all pages, a sequence-number range inside the ticked blocks or across all parcels, or
 * whole ticked blocks. print() runs that list through a MinutesPrinter without a print dialog,
 * showing each block/parcel in the status bar. Without a connected data module every button
 * returns an empty BulkResult. Of the two registered screens, one opens this dialog and the other
 * prints all pages straight away with the print dialog shown.
 */
#include "minutes/forms/UnitCokTutanak.h"

#include "db/DataModule.h"
#include "gui/ReportPrinter.h"
#include "minutes/forms/Screens.h"
#include "reports/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace orv::minutes {

TFrmCokTutanak::TFrmCokTutanak(AppContext& ctx, const reports::ReportRegistry& layouts, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_layouts(layouts)
{
    setObjectName(QStringLiteral("FrmCokTutanak"));
    setWindowTitle(QStringLiteral("Çoklu Tutanak Baskısı"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);

    auto* order = new QGroupBox(QStringLiteral("Ada/Parsel Sıralı"), this);
    auto* grid = new QGridLayout(order);
    auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, order);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(40);
        return b;
    };
    QPushButton* all = button(QStringLiteral("Tümünü Yazdır"), "BtnTumu");
    QPushButton* rangeBlocks = button(QStringLiteral("Seçile Adalarda\n Aralık Yazdır"), "BtnAdaAralik");
    QPushButton* rangeAll = button(QStringLiteral("Tüm Parsellerde \nAralık Yazdır"), "BtnTumAralik");
    QPushButton* blocks = button(QStringLiteral("Seçilen Adaları Yazdır"), "BtnAdalar");
    grid->addWidget(all, 0, 0, 1, 2);
    grid->addWidget(rangeBlocks, 1, 0, 1, 2);
    grid->addWidget(rangeAll, 2, 0, 1, 2);
    grid->addWidget(blocks, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç Sıra No"), order), 4, 0);
    // Both range fields start at "1"; their text is read and checked by range() only when a range
    // button is pressed.
    m_start = new QLineEdit(QStringLiteral("1"), order);
    m_start->setObjectName(QStringLiteral("EdBaslangic"));
    grid->addWidget(m_start, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş Sıra No"), order), 5, 0);
    m_end = new QLineEdit(QStringLiteral("1"), order);
    m_end->setObjectName(QStringLiteral("EdBitis"));
    grid->addWidget(m_end, 5, 1);
    m_horizontal = new QCheckBox(QStringLiteral("Yatay Çevir"), order);
    m_vertical = new QCheckBox(QStringLiteral("Düşey Çevir"), order);
    m_vertical->setObjectName(QStringLiteral("CbDusey"));
    grid->addWidget(m_horizontal, 6, 0);
    grid->addWidget(m_vertical, 6, 1);
    grid->setRowStretch(7, 1);
    top->addWidget(order);

    auto* pick = new QGroupBox(QStringLiteral("Çıktı Almak İstediğiniz Adaları İşaretleyiniz"), this);
    auto* pickLayout = new QVBoxLayout(pick);
    m_blocks = new QListWidget(pick);
    m_blocks->setObjectName(QStringLiteral("LstAdalar"));
    // Three columns of block numbers.
    m_blocks->setFlow(QListView::TopToBottom);
    m_blocks->setWrapping(true);
    m_blocks->setResizeMode(QListView::Adjust);
    // With top-to-bottom flow, wrapping and 90-pixel cells, the minimum width of 3 × 90 + 24 = 294
    // pixels leaves room for three columns.
    m_blocks->setGridSize(QSize(90, 22));
    m_blocks->setMinimumWidth(3 * 90 + 24);
    pickLayout->addWidget(m_blocks);
    top->addWidget(pick, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->showMessage(QStringLiteral("Yazılan Ada/Parsel"));
    root->addWidget(m_status);

    // Blocks are listed only if the connection exists when the dialog is built; each item starts
    // unticked and keeps its number in Qt::UserRole, so tickedBlocks reads an int rather than the
    // item text.
    if (m_ctx.dm && m_ctx.dm->isConnected())
        for (int b : blockNumbers(m_ctx.dm->Conn())) {
            auto* item = new QListWidgetItem(QString::number(b), m_blocks);
            item->setData(Qt::UserRole, b);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }

    connect(all, &QPushButton::clicked, this, [this] { printAll(); });
    connect(rangeBlocks, &QPushButton::clicked, this, [this] { printRangeInBlocks(); });
    connect(rangeAll, &QPushButton::clicked, this, [this] { printRangeOverAll(); });
    connect(blocks, &QPushButton::clicked, this, [this] { printBlocks(); });
    resize(620, 420);
}

// Returns the ticked blocks in list order; none ticked gives an empty list.
QList<int> TFrmCokTutanak::tickedBlocks() const
{
    QList<int> out;
    for (int i = 0; i < m_blocks->count(); ++i)
        if (m_blocks->item(i)->checkState() == Qt::Checked)
            out << m_blocks->item(i)->data(Qt::UserRole).toInt();
    return out;
}

std::optional<std::pair<int, int>> TFrmCokTutanak::range()
{
    const auto r = parseRange(m_start->text(), m_end->text());
    // A failed parse shows its error here, so the range buttons just return an empty result
    // without saying more.
    if (!r)
        m_ctx.messenger.error(rangeNotWholeMessage());
    return r;
}

BulkResult TFrmCokTutanak::print(const std::vector<BulkJob>& jobs)
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return {};
    MinutesPrinter printer(m_ctx.dm->Conn(), m_layouts, m_ctx.messenger, &m_ctx);
    // Only the vertical box sets duplex, via bulkDuplex; the print dialog is suppressed so the
    // whole batch runs without asking.
    printer.setDuplex(bulkDuplex(m_vertical->isChecked()));
    printer.setShowDialog(false);
    printer.setStatus([this](const QString& s) {
        m_status->showMessage(QStringLiteral("Yazılan Ada/Parsel: %1").arg(s));
        // repaint draws the message at once rather than when the event loop next paints.
        m_status->repaint();
    });
    gui::PrinterSink printerSink(this);
    SinkJobOutput toPrinter(printerSink);
    // The printer sink and its adapter live only for this call; when m_output is set the jobs go
    // there instead and the printer sink is left unused.
    return printer.run(jobs, m_output ? *m_output : static_cast<JobOutput&>(toPrinter), m_ctx.progress);
}

BulkResult TFrmCokTutanak::printAll()
{
    // The connection is checked here too because the job list needs Conn() before print() is
    // reached.
    return m_ctx.dm && m_ctx.dm->isConnected() ? print(jobsAllPages(m_ctx.dm->Conn())) : BulkResult{};
}

BulkResult TFrmCokTutanak::printRangeInBlocks()
{
    const auto r = range();
    if (!r || !m_ctx.dm || !m_ctx.dm->isConnected())
        return {};
    // The range is checked first, so a bad range shows its error even without a connection.
    return print(jobsRangeInBlocks(m_ctx.dm->Conn(), tickedBlocks(), r->first, r->second));
}

BulkResult TFrmCokTutanak::printRangeOverAll()
{
    const auto r = range();
    if (!r || !m_ctx.dm || !m_ctx.dm->isConnected())
        return {};
    return print(jobsRangeOverAll(m_ctx.dm->Conn(), r->first, r->second));
}

BulkResult TFrmCokTutanak::printBlocks()
{
    return m_ctx.dm && m_ctx.dm->isConnected() ? print(jobsInBlocks(m_ctx.dm->Conn(), tickedBlocks())) : BulkResult{};
}

BulkResult printAllWithDialog(AppContext& ctx, const reports::ReportRegistry& layouts, JobOutput& output)
{
    if (!ctx.dm || !ctx.dm->isConnected())
        return {};
    MinutesPrinter printer(ctx.dm->Conn(), layouts, ctx.messenger, &ctx);
    // Unlike the dialog, this path always uses long-edge duplex and shows the print dialog.
    printer.setDuplex(reports::Duplex::LongEdge);
    printer.setShowDialog(true);
    return printer.run(jobsAllPages(ctx.dm->Conn()), output, ctx.progress);
}

void registerCokTutanakScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("Tumtutanak2"), [](app::ScreenEnv& env) {
        // Both screens need a reports registry and a connected data module, and show bulkNotice
        // before anything prints.
        if (!env.reports || !env.ctx.dm || !env.ctx.dm->isConnected())
            return;
        env.ctx.messenger.info(bulkNotice());
        // The dialog is modal and on the stack, so it lives only until exec returns.
        TFrmCokTutanak dialog(env.ctx, *env.reports, env.mainWindow);
        dialog.exec();
    });
    registry.add(QStringLiteral("TumTutanak"), [](app::ScreenEnv& env) {
        if (!env.reports || !env.ctx.dm || !env.ctx.dm->isConnected())
            return;
        env.ctx.messenger.info(bulkNotice());
        gui::PrinterSink sink(env.mainWindow);
        SinkJobOutput output(sink);
        printAllWithDialog(env.ctx, *env.reports, output);
    });
}

} // namespace orv::minutes
