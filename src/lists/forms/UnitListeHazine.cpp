/*
 * Shows one person's parcels filtered to all, disputed or undisputed, with a footer holding the
 * area of all that person's parcels, an export named after the person, and a print. The persons
 * come from undocumentedSource(true), not from the app state. A new person or a clicked choice
 * reruns loadParcels; setFilter changes the choice from code and reloads by itself. The print
 * hands the person, the filter and a title through AppState to the report window.
 */
#include "lists/forms/UnitListeHazine.h"

#include "common/UndocumentedSource.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"
#include "lists/forms/PersonPanel.h"
#include "lists/forms/UnitListeRep.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmListeHazine::TFrmListeHazine(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmListeHazine"));
    setWindowTitle(QStringLiteral("Tüm/Davalı/Davasız Parsel Listesi"));
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));
    toolbar->addAction(QStringLiteral("Print Report"), this, &TFrmListeHazine::onPrintClicked)
        ->setObjectName(QStringLiteral("BtnPrint"));

    m_persons = new PersonPanel(false, this);
    auto* options = new QGroupBox(QStringLiteral("Rapor Seçenekleri"), this);
    auto* ol = new QVBoxLayout(options);
    m_choice = new QButtonGroup(this);
    // The loop index becomes the button id, and filter() and setFilter cast those ids to and from
    // ParcelFilter, so this caption order lines up with the enum values.
    const char* const captions[] = {"Tüm Parseler", "Davalı Parseller", "Davasız Parseller"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[i]), options);
        radio->setObjectName(QStringLiteral("Rb%1").arg(i));
        m_choice->addButton(radio, i);
        ol->addWidget(radio);
    }
    m_choice->button(0)->setChecked(true);
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(m_persons, 1);
    ll->addWidget(options);

    // layOutPersonParcels places toolbar, left side, grid and footer, and returns the model, view
    // and footer this screen keeps.
    const ParcelSide side = layOutPersonParcels(this, toolbar, left);
    m_model = side.model;
    m_view = side.view;
    m_footer = side.footer;

    connect(m_persons, &PersonPanel::personChanged, this, &TFrmListeHazine::loadParcels);
    connect(m_choice, &QButtonGroup::idClicked, this, &TFrmListeHazine::loadParcels);
    if (env.ctx.dm && env.ctx.dm->isConnected()) {
        try {
            // A constant true is passed instead of the app state, so this screen's person view
            // does not follow the state's switch.
            m_persons->load(env.ctx.dm->Conn(), undocumentedSource(true).personView);
        } catch (const db::DbError& e) {
            env.ctx.messenger.error(e.message());
        }
    }
}

ParcelFilter TFrmListeHazine::filter() const
{
    // checkedId is -1 when no button is checked; std::max turns -1 into 0, the "Tüm Parseler"
    // choice.
    return static_cast<ParcelFilter>(std::max(0, m_choice->checkedId()));
}

void TFrmListeHazine::setFilter(ParcelFilter filter)
{
    // setChecked does not emit idClicked, so the reload is called here directly.
    m_choice->button(static_cast<int>(filter))->setChecked(true);
    loadParcels();
}

void TFrmListeHazine::loadParcels()
{
    // Emptied first, so no person, a lost connection or a failing query leaves no old parcels
    // behind.
    m_model->setTable(grid::GridTable());
    m_footer->clear();
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    const QVariant id = m_persons->currentId();
    try {
        db::Connection& c = m_env.ctx.dm->Conn();
        // With no selected person no query runs and the footer shows the sum of zero.
        if (id.isValid())
            m_model->setTable(ownerParcelListGrid(c, id, filter()));
        // The area of all the person's parcels, whatever the choice.
        m_footer->setText(QStringLiteral("Toplam Yüzölçüm :  %1").arg(formatSum(id.isValid() ? ownerAreaTotal(c, id) : 0)));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
    // Also runs after a caught error, sizing the columns to whatever the grid holds.
    m_view->resizeColumnsToContents();
}

void TFrmListeHazine::exportGrid(bool excel)
{
    // The panel is passed along so the file can be named after the selected person.
    exportPersonParcels(m_view, windowTitle(), m_env.ctx, *m_persons, excel);
}

void TFrmListeHazine::onPrintClicked()
{
    AppState& s = m_env.ctx.state;
    s.ownerParcelReportPerson = m_persons->currentId();
    // The filter is stored as its int value, the same number as its button id.
    s.ownerParcelFilter = static_cast<int>(filter());
    // The title comes from the current person's columns 0 and 1 (AD, SOYAD) and the chosen filter.
    s.personListTitle = ownerParcelTitle(m_persons->currentField(0), m_persons->currentField(1), filter());
    s.reportName = QStringLiteral("RPMALIYE");
    openReportWindow(m_env);
}

} // namespace orv::lists::forms
