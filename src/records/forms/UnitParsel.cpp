/*
 * Implements the parcel list screen and the action that opens it. openParcelList first refreshes
 * or opens the shared "Parsel" dataset and builds the widget only when that dataset holds a
 * parcel. The constructor binds the grid and navigator to the dataset and wires the find panel.
 * showEvent sets the default narrowing, and onSecClicked rebuilds it from the find panel before
 * moving to the requested parcel. The narrowing lives in m_rowFilter and is applied by
 * applyRowFilter only as hidden rows of the grid's view. That method runs again on every dataset
 * reset, insert, remove and change signal, because a model update can change which view rows
 * exist. Key handling on the grid (Enter as Tab, Ctrl+Delete) goes through eventFilter.
 */
#include "records/forms/UnitParsel.h"

#include "records/forms/Screens.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/GridExportService.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::records {

namespace {

// Used both as the window title and as the title handed to the export service, so exports carry
// the screen's caption.
const QString kCaption = QStringLiteral("Parsel Bilgileri");

} // namespace

TFrmParsel::TFrmParsel(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmParsel"));
    setWindowTitle(kCaption);
    // The widget deletes itself once closed; closeEvent drops the row filter before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    // With no data module the screen is still built, with a null dataset, and every slot checks
    // m_ds before use. Because m_ds is a QPointer, it also reads null if the dataset object is
    // destroyed while the screen is open.
    m_ds = ctx.dm ? ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;

    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, &TFrmParsel::onExcelClicked)
        ->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, &TFrmParsel::onHtmlClicked)
        ->setObjectName(QStringLiteral("BtnHtml"));

    m_grid = new gui::DatasetGrid(m_ds, this);
    m_grid->setObjectName(QStringLiteral("GridParsel"));
    m_grid->setColumns({{QStringLiteral("CILT"), QStringLiteral("Cilt"), true},
                        {QStringLiteral("SAYFA"), QStringLiteral("Sayfa"), true},
                        {QStringLiteral("ADA"), QStringLiteral("Ada")},
                        {QStringLiteral("PARSEL"), QStringLiteral("Parsel")},
                        {QStringLiteral("PAFTA"), QStringLiteral("Pafta")},
                        {QStringLiteral("YUZOLCUM"), QStringLiteral("Yüzölçüm")},
                        {QStringLiteral("Ha"), QStringLiteral("Ha"), true},
                        {QStringLiteral("m"), QStringLiteral("m"), true},
                        {QStringLiteral("dm"), QStringLiteral("dm"), true},
                        {QStringLiteral("NITELIKAD"), QStringLiteral("Nitelik"), true},
                        {QStringLiteral("SOKAKAD"), QStringLiteral("Sokak/Mevkii"), true}});
    // The filter sits on the view itself, so eventFilter receives the grid's key presses before
    // the view handles them.
    m_grid->view()->installEventFilter(this);
    m_navigator = new gui::DbNavigator(m_ds, this);
    // With no dataset there are no signals to follow, and the grid keeps all of its rows.
    if (m_ds) {
        // After the grid's model has taken the change, the narrowing is laid over it again.
        connect(m_ds, &db::Dataset::reset, this, &TFrmParsel::applyRowFilter);
        connect(m_ds, &db::Dataset::rowInserted, this, &TFrmParsel::applyRowFilter);
        connect(m_ds, &db::Dataset::rowRemoved, this, &TFrmParsel::applyRowFilter);
        connect(m_ds, &db::Dataset::rowChanged, this, &TFrmParsel::applyRowFilter);
    }

    auto* gridBox = new QGroupBox(QStringLiteral("Projedeki Parseller"), this);
    auto* gl = new QVBoxLayout(gridBox);
    gl->addWidget(m_grid, 1);
    gl->addWidget(m_navigator);

    m_ada = new QLineEdit(this);
    m_ada->setObjectName(QStringLiteral("EdAda"));
    m_parsel = new QLineEdit(this);
    m_parsel->setObjectName(QStringLiteral("EdParsel"));
    m_incelenecek = new QCheckBox(QStringLiteral("Tekrar İncelenecekler"), this);
    m_hazirlanan = new QCheckBox(QStringLiteral("Tutanağı Hazırlananlar"), this);
    m_hazirOlmayan = new QCheckBox(QStringLiteral("Tutanağı Hazır Olmayanlar"), this);
    auto* sec = new QPushButton(QStringLiteral("Seç"), this);
    sec->setObjectName(QStringLiteral("BtnSec"));
    auto* kaldir = new QPushButton(QStringLiteral("Seçimi Kaldır"), this);
    kaldir->setObjectName(QStringLiteral("BtnSecimiKaldir"));
    connect(sec, &QPushButton::clicked, this, &TFrmParsel::onSecClicked);
    connect(kaldir, &QPushButton::clicked, this, &TFrmParsel::onSecimiKaldirClicked);
    // Enter in a number box selects at once, as the office types block/parcel and presses Enter.
    connect(m_ada, &QLineEdit::returnPressed, this, &TFrmParsel::onSecClicked);
    connect(m_parsel, &QLineEdit::returnPressed, this, &TFrmParsel::onSecClicked);

    auto* findBox = new QGroupBox(QStringLiteral("Ada/Parsel Bul"), this);
    auto* fl = new QFormLayout(findBox);
    fl->addRow(QStringLiteral("Ada"), m_ada);
    fl->addRow(QStringLiteral("Parsel"), m_parsel);
    fl->addRow(m_incelenecek);
    fl->addRow(m_hazirlanan);
    fl->addRow(m_hazirOlmayan);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sec);
    buttons->addWidget(kaldir);
    fl->addRow(buttons);

    auto* body = new QHBoxLayout;
    body->addWidget(gridBox, 1);
    // The find panel keeps its natural size and sits at the top. The grid box takes all the
    // stretch.
    body->addWidget(findBox, 0, Qt::AlignTop);
    auto* root = new QVBoxLayout(this);
    root->addWidget(toolbar);
    root->addLayout(body, 1);
}

TFrmParsel::~TFrmParsel() = default;

// Takes a snapshot of the find panel as typed. The texts are not trimmed here; onSecClicked trims
// them only for its emptiness test.
ParcelSelection TFrmParsel::selection() const
{
    ParcelSelection s;
    s.ada = m_ada->text();
    s.parsel = m_parsel->text();
    s.reexamine = m_incelenecek->isChecked();
    s.prepared = m_hazirlanan->isChecked();
    s.notPrepared = m_hazirOlmayan->isChecked();
    return s;
}

void TFrmParsel::onSecClicked()
{
    // A missing or closed dataset leaves nothing to narrow or search, so the click does nothing.
    if (!m_ds || !m_ds->isActive())
        return;
    const ParcelSelection s = selection();
    try {
        // A pending edit is posted first. If the record rules refuse it, the old narrowing and the
        // current row stay as they were.
        if (m_ds->isEditing() && !m_ds->checkBrowseMode())
            return; // the rules have said why the pending edit cannot be posted
        // The filter is rebuilt on every click, so a changed check box takes effect. The same
        // filter is also passed to findParcelRow.
        m_rowFilter = parcelListFilter(*m_ds, s.reexamine);
        applyRowFilter();
        // When both boxes are blank, even if they hold only spaces, the click only re-narrows the
        // grid and searches nothing.
        if (s.ada.trimmed().isEmpty() && s.parsel.trimmed().isEmpty())
            return;
        // Going to the parcel asked for moves the current parcel, as any move in the list does.
        const int row = findParcelRow(*m_ds, s.ada, s.parsel, m_rowFilter);
        // A negative row means no match. The user gets an info message and the current record does
        // not move.
        if (row < 0)
            m_ctx.messenger.info(QStringLiteral("Aranan ada/parsel bulunamadı."));
        else
            m_ds->moveTo(row);
    } catch (const db::DbError& e) {
        // A DbError from posting, filtering or searching is shown to the user. A filter already
        // applied by then stays in place.
        m_ctx.messenger.error(e.message());
    }
}

bool TFrmParsel::isRowShown(int row) const
{
    // Reads the view's hidden flag, so the answer reflects the last applyRowFilter pass, not the
    // current filter.
    return !m_grid->view()->isRowHidden(row);
}

void TFrmParsel::applyRowFilter()
{
    QTableView* view = m_grid->view();
    // A view with no model has zero rows, and the loop does nothing.
    const int rows = view->model() ? view->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        // A row is shown when there is no filter, no dataset, or when the view has more rows than
        // the dataset reports records. Otherwise the filter decides. Example: with 10 model rows
        // and recordCount 8, rows 8 and 9 are shown without calling the filter.
        const bool shown = !m_rowFilter || !m_ds || row >= m_ds->recordCount() || m_rowFilter(*m_ds, row);
        // setRowHidden is called only on a mismatch. Example: a hidden row that should now be
        // shown has isRowHidden true and shown true, so it is unhidden. Rows already in the right
        // state are left alone.
        if (view->isRowHidden(row) == shown)
            view->setRowHidden(row, !shown);
    }
}

void TFrmParsel::onSecimiKaldirClicked()
{
    // Clearing the filter and reapplying it unhides every row. The dataset and its current record
    // are not touched.
    m_rowFilter = nullptr;
    applyRowFilter();
}

gui::GridExportService TFrmParsel::exportService() const
{
    // A fresh service is built on every call over the grid's view and the screen caption.
    return gui::GridExportService(m_grid->view(), kCaption, m_ctx.messenger);
}

void TFrmParsel::onExcelClicked()
{
    exportService().exportExcel();
}

void TFrmParsel::onHtmlClicked()
{
    exportService().exportHtml();
}

void TFrmParsel::onDeleteRequested()
{
    // Nothing to delete, so the user is not asked.
    if (!m_ds || !m_ds->isActive() || m_ds->isEmpty())
        return;
    if (!m_ctx.messenger.ask(QStringLiteral("Kayıt silinsin mi?")))
        return;
    try {
        // An edit in progress is discarded, not posted, before the current record is removed.
        if (m_ds->isEditing())
            m_ds->cancel();
        m_ds->remove();
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
}

void TFrmParsel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show by the application resets the narrowing to the default with reexamine
    // false, so a restore keeps the user's Seç choice.
    if (m_ds && m_ds->isActive() && !event->spontaneous()) {
        m_rowFilter = parcelListFilter(*m_ds, false);
        applyRowFilter();
    }
}

void TFrmParsel::closeEvent(QCloseEvent* event)
{
    // The filter is dropped before base close handling. Because of WA_DeleteOnClose, the widget is
    // deleted after the close.
    removeFilter();
    QWidget::closeEvent(event);
}

void TFrmParsel::removeFilter()
{
    m_rowFilter = nullptr;
}

bool TFrmParsel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the grid's view are intercepted. Everything else goes to the base
    // implementation.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QTableView* view = m_grid->view();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter walks the cells like Tab, so a row is typed without the mouse (while a cell is
            // edited its editor takes Enter to commit, and the next Enter moves on).
            const QModelIndex cur = view->currentIndex();
            const int columns = view->model()->columnCount();
            if (cur.isValid() && columns > 0) {
                // Steps one column to the right. Past the last column it wraps to column 0 of the
                // next row, clamped to the last row. Example: with 11 columns, cell (3,10) goes to
                // (4,0). On row 4 of a 5-row model, (4,10) goes to (4,0).
                int column = cur.column() + 1;
                int row = cur.row();
                if (column >= columns) {
                    column = 0;
                    row = qMin(row + 1, view->model()->rowCount() - 1);
                }
                view->setCurrentIndex(view->model()->index(row, column));
            }
            // Enter is consumed even when there is no current cell, so the view never acts on it.
            return true;
        }
        // Only Ctrl+Delete deletes. A plain Delete passes on to the view.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            onDeleteRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFrmParsel* openParcelList(AppContext& ctx, QWidget* parent)
{
    // Without a connected project there is nothing to read. The user gets an error and no screen
    // is built.
    if (!ctx.dm || !ctx.dm->isConnected()) {
        ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return nullptr;
    }
    db::Dataset& parsel = ctx.dm->Parsel();
    try {
        // A pending edit that the rules refuse stops the open here. The rules have already
        // reported why, so no message is added.
        if (parsel.isEditing() && !parsel.checkBrowseMode())
            return nullptr;
        // Re-read, not reopened: the screens that show the parcel dataset keep their parcel.
        if (parsel.isActive())
            parsel.refresh();
        else
            parsel.open();
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return nullptr;
    }
    // The emptiness test runs after the refresh or open, so it sees the current table contents.
    if (parsel.isEmpty()) {
        ctx.messenger.info(QStringLiteral("Projede kayıtlı parsel yok."));
        return nullptr;
    }
    // The caller owns showing the widget. Here it is created with whatever parent was passed,
    // which may be null.
    return new TFrmParsel(ctx, parent);
}


void registerParselScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ParselList"), [](app::ScreenEnv& env) {
        // The registry action passes no parent and shows the screen as an MDI child only when
        // openParcelList returned one. On a null return the message has already been given.
        if (TFrmParsel* screen = openParcelList(env.ctx))
            app::showMdiChild(env, screen);
    });
}

} // namespace orv::records
