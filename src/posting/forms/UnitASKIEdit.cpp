/*
 * Edits the rows of the posting table named by AppState's posting target in a grid, with a
 * navigator and an Ada/Parsel search. Grid columns follow kColumns in order, and a header click
 * maps its section index back into that array to pick the sort field. Pending edits are posted
 * before a sort or reload and cancelled when the window is destroyed.
 */
#include "posting/forms/UnitASKIEdit.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::posting {
namespace {

struct Title {
    const char* field;
    const char* title;
};
// Field name and grid title for each column. The array's order is the grid's column order, which
// onTitleClicked and the fixed width on column 12 (SHB) rely on.
const Title kColumns[] = {
    {"AD", "Adı"},         {"SOYAD", "Soyadı"},   {"BABAAD", "Baba Adı"},
    {"PAY", "Pay"},        {"PAFTA", "Pafta"},    {"ADA", "Ada"},
    {"PARSEL", "Parsel"},  {"MEVKII", "Mevkii"},  {"NITELIK", "Nitelik"},
    {"Ha", "Ha"},          {"m", "m"},            {"dm", "dm"},
    {"SHB", "Serh/Hak/Beyan"}, {"HARCA_ESAS_DEGER", "H. Esas Değ."}, {"HARC_ORANI", "H. Oranı"},
    {"TUTAR", "Tutar"},    {"ADRES", "Adres"},    {"ILAN_ONC_ITIRAZ", "İtiraz"},
    {"DUSUNCELER", "Düşünceler"},
};

// The address of a line that names a person is the person's: no editor on such a row.
class AddressDelegate : public gui::DatasetLookupDelegate {
public:
    AddressDelegate(db::Dataset* ds, QObject* parent) : gui::DatasetLookupDelegate(parent), m_ds(ds) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A non-null KISI_ID marks a line that names a person. Returning no editor keeps its
        // address read-only, while other rows get the lookup editor.
        if (!m_ds->value(index.row(), QStringLiteral("KISI_ID")).isNull())
            return nullptr;
        return gui::DatasetLookupDelegate::createEditor(parent, option, index);
    }

private:
    db::Dataset* m_ds;
};

} // namespace

TFRMASKIEdit::TFRMASKIEdit(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FRMASKIEdit"));
    setWindowTitle(QStringLiteral("Askı Tablosunu Düzenle"));
    auto* layout = new QVBoxLayout(this);

    m_ds = std::make_unique<db::Dataset>(ctx.dm->Conn(), QStringLiteral("ASKI"));
    // The dataset name stays "ASKI" while its table follows the last build, so the same window
    // serves both ASKI and ASKI_ORMAN.
    m_ds->setTableName(ctx.state.postingTable);
    m_ds->open();

    auto* bar = new QHBoxLayout;
    m_nav = new gui::DbNavigator(m_ds.get(), this);
    bar->addWidget(m_nav);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Ada"), this));
    m_ada = new QSpinBox(this);
    m_ada->setObjectName(QStringLiteral("Ada"));
    m_ada->setRange(0, 999999);
    bar->addWidget(m_ada);
    bar->addWidget(new QLabel(QStringLiteral("Parsel"), this));
    m_parsel = new QSpinBox(this);
    m_parsel->setObjectName(QStringLiteral("Parsel"));
    m_parsel->setRange(0, 999999);
    bar->addWidget(m_parsel);
    m_bul = new QPushButton(QStringLiteral("Bul"), this);
    bar->addWidget(m_bul);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_grid = new gui::DatasetGrid(m_ds.get(), this);
    std::vector<gui::GridColumn> columns;
    int addressColumn = -1;
    for (const Title& t : kColumns) {
        // The address column is found by name, so the delegate stays on ADRES if kColumns is
        // reordered.
        if (QLatin1String(t.field) == QLatin1String("ADRES"))
            addressColumn = static_cast<int>(columns.size());
        columns.push_back({QString::fromLatin1(t.field), QString::fromUtf8(t.title)});
    }
    m_grid->setColumns(columns);
    QTableView* view = m_grid->view();
    view->setItemDelegateForColumn(addressColumn, new AddressDelegate(m_ds.get(), view));
    view->setWordWrap(true);
    // Column 12 is SHB in kColumns. It is widened, and rows are made three text lines tall plus 4
    // pixels, so that wrapped encumbrance text shows.
    view->setColumnWidth(12, 320);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().lineSpacing() * 3 + 4);
    layout->addWidget(m_grid, 1);

    connect(m_bul, &QPushButton::clicked, this, &TFRMASKIEdit::onBulClicked);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFRMASKIEdit::onTitleClicked);
}

TFRMASKIEdit::~TFRMASKIEdit()
{
    // Unsaved edits of the current row are dropped, not posted, when the window goes away.
    if (m_ds && m_ds->isEditing())
        m_ds->cancel();
}

void TFRMASKIEdit::reload()
{
    // A pending edit is posted before the refresh. The refresh runs whether or not that post
    // succeeded.
    if (m_ds->isEditing())
        m_ds->checkBrowseMode();
    m_ds->refresh();
}

void TFRMASKIEdit::onBulClicked()
{
    // Locates the row with this ADA and PARSEL, then clears both boxes to 0 for the next search.
    m_ds->locate({QStringLiteral("ADA"), QStringLiteral("PARSEL")}, {m_ada->value(), m_parsel->value()});
    m_ada->setValue(0);
    m_parsel->setValue(0);
}

void TFRMASKIEdit::onTitleClicked(int column)
{
    // Header sections beyond kColumns are ignored. The section index is used as the kColumns
    // index.
    if (column < 0 || column >= static_cast<int>(std::size(kColumns)))
        return;
    // If the pending edit cannot be posted, the sort order stays as it was.
    if (m_ds->isEditing() && !m_ds->checkBrowseMode())
        return;
    m_ds->setIndexFieldNames(QString::fromLatin1(kColumns[column].field));
}

} // namespace orv::posting
