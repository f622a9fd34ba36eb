/*
 * A survey folder window: a wrapping list of the project's blocks as check boxes, with buttons
 * that open report windows or export. Seçilenleri Göster opens one RPFEN report per ticked block,
 * and Tümü opens RPFEN2 unfiltered. Excel and HTML export every parcel row through the grid export
 * service by way of a hidden table view.
 */
#include "deeds/forms/UnitFen.h"

#include "db/DataModule.h"
#include "db/Statement.h"
#include "deeds/SurveyFolder.h"
#include "gui/GridExportService.h"
#include "lists/forms/UnitListeRep.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace orv::deeds::forms {

TFrmFen::TFrmFen(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmFen"));
    setWindowTitle(QStringLiteral("Fen Klasörü"));
    // The window deletes itself when closed, so closing frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Çıktı Almak İstediğiniz Adaları İşaretleyiniz"), this));
    m_blocks = new QListWidget(this);
    m_blocks->setObjectName(QStringLiteral("LstAdalar"));
    // Items run down a column and wrap into further columns, each cell 90 by 22 pixels.
    m_blocks->setFlow(QListView::TopToBottom);
    m_blocks->setWrapping(true);
    m_blocks->setResizeMode(QListView::Adjust);
    m_blocks->setGridSize(QSize(90, 22));
    root->addWidget(m_blocks, 1);
    auto* buttons = new QHBoxLayout;
    auto* selected = new QPushButton(QStringLiteral("Seçilenleri Göster"), this);
    auto* all = new QPushButton(QStringLiteral("Tümü"), this);
    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    auto* html = new QPushButton(QStringLiteral("HTML"), this);
    buttons->addWidget(selected);
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(excel);
    buttons->addWidget(html);
    root->addLayout(buttons);
    connect(selected, &QPushButton::clicked, this, &TFrmFen::showSelected);
    connect(all, &QPushButton::clicked, this, &TFrmFen::showAll);
    connect(excel, &QPushButton::clicked, this, [this] { exportRows(true); });
    connect(html, &QPushButton::clicked, this, [this] { exportRows(false); });
    // Adds one item per distinct non-null block; without a connection the list stays empty. The
    // block value is kept under Qt::UserRole and read back by tickedBlocks, while the text serves
    // only for display.
    if (env.ctx.dm && env.ctx.dm->isConnected())
        env.ctx.dm->Conn().forEach(QStringLiteral("SELECT ADA FROM PARSEL WHERE ADA IS NOT NULL GROUP BY ADA ORDER BY ADA"), {},
                                   [&](db::Statement& s) {
                                       auto* item = new QListWidgetItem(s.value(0).toString(), m_blocks);
                                       item->setData(Qt::UserRole, s.value(0));
                                       item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                                       item->setCheckState(Qt::Unchecked);
                                   });
    resize(480, 420);
}

QList<int> TFrmFen::tickedBlocks() const
{
    QList<int> out;
    // Blocks are returned in list order, which is ascending block order as loaded.
    for (int i = 0; i < m_blocks->count(); ++i)
        if (m_blocks->item(i)->checkState() == Qt::Checked)
            out << m_blocks->item(i)->data(Qt::UserRole).toInt();
    return out;
}

void TFrmFen::showSelected()
{
    const QList<int> blocks = tickedBlocks();
    // With nothing ticked, no window opens.
    if (blocks.isEmpty())
        return;
    // Each block is its own print, as its folder is: its pages are numbered from 1.
    for (int b : blocks)
        lists::forms::openReportWindow(m_env, QStringLiteral("RPFEN"), {{QStringLiteral("BLOCKS"), QString::number(b)}});
}

void TFrmFen::showAll()
{
    lists::forms::openReportWindow(m_env, QStringLiteral("RPFEN2"), {});
}

QString TFrmFen::exportRows(bool excel)
{
    // Without a connection nothing is exported and an empty string is returned.
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return {};
    // The rows in a hidden grid, so that the export service offers its formats and save dialog.
    const grid::GridTable rows = surveyFolderGrid(m_env.ctx.dm->Conn(), {});
    // The rows cover every block, whatever is ticked, and each value is copied into the model as
    // text.
    QStandardItemModel model(rows.rowCount(), rows.columnCount());
    for (int c = 0; c < rows.columnCount(); ++c)
        model.setHorizontalHeaderItem(c, new QStandardItem(rows.column(c).title));
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c)
            model.setItem(r, c, new QStandardItem(rows.value(r, c).toString()));
    // The model and view are locals that live only for the export call below.
    QTableView view;
    view.setModel(&model);
    gui::GridExportService service(&view, windowTitle(), m_env.ctx.messenger);
    // The save dialog starts in the project's folder when a project path is known.
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    service.setSuggestedName(QStringLiteral("fen_klasoru"));
    // The result is whatever the export service returns for the chosen format.
    return excel ? service.exportExcel() : service.exportHtml();
}

} // namespace orv::deeds::forms
