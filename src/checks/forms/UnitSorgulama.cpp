/*
 * Builds the parcel query window: a checkable criteria panel above a grid fed by a LazyQueryModel,
 * plus the "Hissesi Boş Olanlar" check box on the toolbar. The constructor creates the model
 * before it fills the pick lists and calls onTemizleClicked, so the grid starts with the query of
 * empty criteria. Every query goes through run, which does nothing without a connected data module
 * and, on a database error, clears the model and shows the message. Sorgula reads the boxes into a
 * ParcelQueryCriteria, Temizle resets them, and the check box switches between the empty-shares
 * query and a reset.
 */
#include "checks/forms/UnitSorgulama.h"

#include "checks/LazyQueryModel.h"
#include "db/DbError.h"
#include "db/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace orv::checks::forms {

namespace {

QComboBox* pickList(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false); // choice only from the list
    box->setMinimumWidth(160);
    return box;
}

} // namespace

TFrmSorgulama::TFrmSorgulama(AppContext& ctx, QWidget* parent) : GridScreen(ctx, QStringLiteral("Parsel Sorgulama"), parent)
{
    setObjectName(QStringLiteral("FrmSorgulama"));
    setExportName(QStringLiteral("Parsel_Sorgulama"));
    m_hissesiBos = new QCheckBox(QStringLiteral("Hissesi Boş Olanlar"), this);
    m_hissesiBos->setObjectName(QStringLiteral("HissesiBos"));
    toolBar()->addWidget(m_hissesiBos);

    m_criteria = new QGroupBox(QStringLiteral("Sorgulama"), this);
    m_criteria->setObjectName(QStringLiteral("Sorgulama"));
    m_criteria->setCheckable(true); // unticking rolls the panel up
    auto* grid = new QGridLayout(m_criteria);
    m_ada = new QLineEdit(m_criteria);
    m_ada->setObjectName(QStringLiteral("Ada"));
    // The validator keeps the text to digits from 0 to 999999999, so a filled box converts with
    // toLongLong; an empty box is still allowed and means no block criterion.
    m_ada->setValidator(new QIntValidator(0, 999999999, m_ada));
    m_parsel = new QLineEdit(m_criteria);
    m_parsel->setObjectName(QStringLiteral("Parsel"));
    m_parsel->setValidator(new QIntValidator(0, 999999999, m_parsel));
    m_pafta = pickList(m_criteria, QStringLiteral("Pafta"));
    m_mevkii = pickList(m_criteria, QStringLiteral("Mevkii"));
    m_nitelik = pickList(m_criteria, QStringLiteral("Nitelik"));
    m_edinim = pickList(m_criteria, QStringLiteral("Edinim"));
    m_tespit = pickList(m_criteria, QStringLiteral("Tespit"));
    m_malik = pickList(m_criteria, QStringLiteral("MalikAdi"));
    m_malik->setMinimumWidth(260);
    // Each pair takes two grid rows, four pairs to a row: the caption goes at row i/4*2 and the
    // box just below it, in column i%4. For Edinim, i = 5 gives the caption at row 2, column 1 and
    // the box at row 3, so the buttons in column 4 on rows 1 and 3 sit level with the boxes.
    const std::pair<const char*, QWidget*> fields[] = {
        {"Ada", m_ada},         {"Parsel", m_parsel}, {"Pafta", m_pafta},   {"Mevkii/Sokak", m_mevkii},
        {"Nitelik", m_nitelik}, {"Edinim", m_edinim}, {"Tespit", m_tespit}, {"Malik Adı", m_malik}};
    int i = 0;
    for (const auto& [caption, widget] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), m_criteria), i / 4 * 2, i % 4);
        grid->addWidget(widget, i / 4 * 2 + 1, i % 4);
        ++i;
    }
    auto* sorgula = new QPushButton(QStringLiteral("Sorgula"), m_criteria);
    sorgula->setObjectName(QStringLiteral("BtnSorgula"));
    auto* temizle = new QPushButton(QStringLiteral("Temizle"), m_criteria);
    temizle->setObjectName(QStringLiteral("BtnTemizle"));
    grid->addWidget(sorgula, 1, 4);
    grid->addWidget(temizle, 3, 4);
    addStrip(m_criteria);
    // Hides or shows every direct child widget of the panel (captions, inputs, buttons); the group
    // box's own title and tick stay visible, so ticking it again opens the panel.
    connect(m_criteria, &QGroupBox::toggled, this, [this](bool open) {
        for (QWidget* w : m_criteria->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setVisible(open);
    });
    connect(sorgula, &QPushButton::clicked, this, &TFrmSorgulama::onSorgulaClicked);
    connect(temizle, &QPushButton::clicked, this, &TFrmSorgulama::onTemizleClicked);
    connect(m_hissesiBos, &QCheckBox::toggled, this, &TFrmSorgulama::onHissesiBosToggled);

    m_model = new LazyQueryModel(this);
    showModel(m_model);
    resize(1000, 600);
    fillPickLists();
    onTemizleClicked();
}

void TFrmSorgulama::fillPickLists()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    PickLists lists;
    try {
        lists = readPickLists(m_ctx.dm->Conn());
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return;
    }
    const auto fill = [](QComboBox* box, const QStringList& items) {
        box->clear();
        // Index 0 is the blank entry that stands for no choice: onTemizleClicked selects it, and
        // onSorgulaClicked leaves the owner unset while it is selected.
        box->addItem(QString()); // no choice
        box->addItems(items);
    };
    fill(m_pafta, lists.pafta);
    fill(m_mevkii, lists.mevkii);
    fill(m_nitelik, lists.nitelik);
    fill(m_edinim, lists.edinim);
    fill(m_tespit, lists.tespit);
    fill(m_malik, lists.malik);
}

void TFrmSorgulama::run(const SqlWithParams& query)
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    try {
        m_model->setQuery(m_ctx.dm->Conn(), query.sql, query.params);
    } catch (const db::DbError& e) {
        // On failure the grid shows an emptied model instead of the previous rows; showModel below
        // still runs.
        m_model->clear();
        m_ctx.messenger.error(e.message());
    }
    showModel(m_model);
}

void TFrmSorgulama::onSorgulaClicked()
{
    ParcelQueryCriteria c;
    if (!m_ada->text().trimmed().isEmpty())
        c.ada = m_ada->text().trimmed().toLongLong();
    if (!m_parsel->text().trimmed().isEmpty())
        c.parsel = m_parsel->text().trimmed().toLongLong();
    c.pafta = m_pafta->currentText();
    c.mevkii = m_mevkii->currentText();
    c.nitelik = m_nitelik->currentText();
    c.edinim = m_edinim->currentText();
    c.tespit = m_tespit->currentText();
    if (m_malik->currentIndex() > 0)
        c.malik = m_malik->currentText();
    {
        // Without the blocker, unticking would emit toggled(false) and run onTemizleClicked,
        // wiping the criteria just read and running the empty query first.
        const QSignalBlocker block(m_hissesiBos);
        m_hissesiBos->setChecked(false);
    }
    run(parcelQuerySql(c));
    // Rolls the panel up through the toggled handler once the result is in the grid.
    m_criteria->setChecked(false);
}

void TFrmSorgulama::onTemizleClicked()
{
    m_ada->clear();
    m_parsel->clear();
    for (QComboBox* box : {m_pafta, m_mevkii, m_nitelik, m_edinim, m_tespit, m_malik})
        box->setCurrentIndex(0);
    run(parcelQuerySql({}));
}

void TFrmSorgulama::onHissesiBosToggled(bool on)
{
    if (on)
        run(emptySharesSql());
    else
        onTemizleClicked();
}

} // namespace orv::checks::forms
