/*
 * Builds the window of title records to apply. It has an export toolbar, a search panel that rolls
 * up (owner combo, book reference fields and the Uygula button), and tabs with the Tapu_Uyg grid
 * and the TAPU_HAKLAR and TAPU_REHINLER grids. The search buttons set a row filter on the data
 * module's Tapu_Uyg dataset through ownerFilter and referenceFilter. Uygula calls applyTitleRecord
 * and closes the window unless it failed, and closing clears the filter again.
 * registerUygTapuScreens adds four screen names: two open this window with the panel closed or
 * open, and two open the report window for the not-applied lists.
 */
#include "titles/forms/UnitUygTapu.h"

#include "app/forms/MdiChild.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/GridExportService.h"
#include "lists/forms/UnitListeRep.h"
#include "titles/layouts/Reports.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::titles::forms {
namespace {

// Decodes a UTF-8 literal into a QString; it is used for column names and for captions with
// Turkish letters.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Stacks a navigator above a grid, both bound to the same dataset. The grid is also handed back
// through the reference parameter, so the caller can keep it (m_grid is used later for export).
QWidget* gridWithNavigator(db::Dataset* ds, gui::DatasetGrid*& grid, const std::vector<gui::GridColumn>& columns,
                           QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new gui::DbNavigator(ds, box));
    grid = new gui::DatasetGrid(ds, box);
    grid->setColumns(columns);
    v->addWidget(grid, 1);
    return box;
}

} // namespace

TFrmUygTapu::TFrmUygTapu(app::ScreenEnv& env, bool searchOpen, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmUygTapu"));
    setWindowTitle(QStringLiteral("Uygulanacak Tapu Kayıtları"));
    setAttribute(Qt::WA_DeleteOnClose);
    // dm is null when there is no data module or it is not connected. In that case no dataset is
    // opened, m_records is not set, no grids are built, and the search and export actions return
    // at once.
    db::TFrmDm* dm = env.ctx.dm && env.ctx.dm->isConnected() ? env.ctx.dm : nullptr;
    if (dm) {
        m_records = dm->dataset(QStringLiteral("Tapu_Uyg"));
        // Opens the four datasets the window reads; KisiSec fills the owner combo. Datasets that
        // are already active are left as they are.
        for (const char* name : {"Tapu_Uyg", "TAPU_HAKLAR", "TAPU_REHINLER", "KisiSec"})
            if (db::Dataset* d = dm->dataset(QString::fromLatin1(name)); d && !d->isActive())
                d->open();
    }

    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); });
    bar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); });
    root->addWidget(bar);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    // "Kayıt Ara", rolled up to the side with the arrow button.
    m_roll = new QToolButton(this);
    m_roll->setObjectName(QStringLiteral("BtnKayitAra"));
    m_roll->setText(QStringLiteral("Kayıt Ara"));
    m_roll->setCheckable(true);
    body->addWidget(m_roll, 0, Qt::AlignTop);
    m_search = new QGroupBox(QStringLiteral("Kayıt Ara"), this);
    m_search->setObjectName(QStringLiteral("PnlKayitAra"));
    m_search->setFixedWidth(250);
    auto* sv = new QVBoxLayout(m_search);
    auto* ownerGroup = new QGroupBox(QStringLiteral("Malik Ara"), m_search);
    auto* of = new QFormLayout(ownerGroup);
    m_owner = new QComboBox(ownerGroup);
    m_owner->setObjectName(QStringLiteral("CmbMalik"));
    m_owner->setEditable(true);
    m_owner->setInsertPolicy(QComboBox::NoInsert);
    // Each combo item shows the person's name and carries the KISI_ID as its data. Sorting the
    // model afterwards orders the items by name, and each item keeps its data.
    if (dm)
        if (db::Dataset* sec = dm->dataset(QStringLiteral("KisiSec"))) {
            for (int r = 0; r < sec->recordCount(); ++r)
                m_owner->addItem(sec->value(r, QStringLiteral("KISI")).toString(), sec->value(r, QStringLiteral("KISI_ID")));
            m_owner->model()->sort(0);
        }
    // Selects the first item starting with the treasury text. If there is none, the index becomes
    // -1, but the edit text still shows the treasury text.
    m_owner->setCurrentIndex(m_owner->findText(S("T.C. MALİYE HAZİNESİ . ."), Qt::MatchStartsWith));
    m_owner->setEditText(S("T.C. MALİYE HAZİNESİ . ."));
    of->addRow(QStringLiteral("Adı"), m_owner);
    auto* findOwnerBtn = new QPushButton(QStringLiteral("Bul"), ownerGroup);
    findOwnerBtn->setObjectName(QStringLiteral("BtnMalikBul"));
    of->addRow(findOwnerBtn);
    sv->addWidget(ownerGroup);
    auto* refBox = new QGroupBox(QStringLiteral("Kayıt Ara"), m_search);
    auto* rf = new QFormLayout(refBox);
    m_cilt = new QLineEdit(refBox);
    m_sahife = new QLineEdit(refBox);
    m_sira = new QLineEdit(refBox);
    rf->addRow(QStringLiteral("Cilt"), m_cilt);
    rf->addRow(QStringLiteral("Sahife"), m_sahife);
    rf->addRow(QStringLiteral("Sıra"), m_sira);
    auto* findRefBtn = new QPushButton(QStringLiteral("Bul"), refBox);
    findRefBtn->setObjectName(QStringLiteral("BtnKayitBul"));
    rf->addRow(findRefBtn);
    sv->addWidget(refBox);
    auto* applyBtn = new QPushButton(QStringLiteral("Uygula"), m_search);
    applyBtn->setObjectName(QStringLiteral("BtnUygula"));
    applyBtn->setMinimumHeight(36);
    sv->addWidget(applyBtn);
    sv->addStretch(1);
    body->addWidget(m_search);
    // The panel's visibility and the button's checked state both start at searchOpen. setChecked
    // runs before the connect, so no toggled signal fires here; afterwards, toggling the button
    // shows or hides the panel.
    m_search->setVisible(searchOpen);
    m_roll->setChecked(searchOpen);
    connect(m_roll, &QToolButton::toggled, m_search, &QWidget::setVisible);
    connect(findOwnerBtn, &QPushButton::clicked, this, &TFrmUygTapu::findOwner);
    connect(findRefBtn, &QPushButton::clicked, this, &TFrmUygTapu::findReference);
    connect(applyBtn, &QPushButton::clicked, this, [this] { apply(); });

    m_tabs = new QTabWidget(this);
    body->addWidget(m_tabs, 1);
    if (dm && m_records) {
        using C = gui::GridColumn;
        m_tabs->addTab(gridWithNavigator(m_records, m_grid,
                                         {C{S("TARIH"), S("Zabıt Defterindeki\nTarih")},
                                          C{S("SIRA"), S("Zabıt Defterindeki\nSıra")},
                                          C{S("ZABIT_CILT"), S("Zabıt Defterindeki\nCilt")},
                                          C{S("ZABIT_SAHIFE"), S("Zabıt Defterindeki\nSahife")},
                                          C{S("KAYITMIKTARI"), S("Zabıt Defterindeki\nKayıt Miktarı")},
                                          C{S("MEVKI"), S("MEVKI")},
                                          C{S("MALIKAD"), S("Kayıt Maliki")},
                                          C{S("HISSE"), S("Hissesi")},
                                          C{S("CALISMA_CILT"), S("Çalışma Defterindeki\nCilt")},
                                          C{S("CALISMA_SAHIFE"), S("Çalışma Defterindeki\nSahife")},
                                          C{S("UYGULANDI"), S("UYGULANDI")},
                                          C{S("NEDENI"), S("Uygulanamama Nedeni")}},
                                         this),
                       QStringLiteral("Tapu Kaydı"));
        // A click on "Kayıt Maliki" opens the person entry, so that a missing owner can be added.
        connect(m_grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
            // Section 6 is the seventh column in the list above, MALIKAD. This index must change
            // if the column order changes. The person screen opens only if "Kisi" is registered.
            if (section == 6)
                if (const app::ScreenOpener* o = m_env.screen(QStringLiteral("Kisi")))
                    (*o)(m_env);
        });
        auto* details = new QWidget(this);
        auto* dv = new QVBoxLayout(details);
        auto* rightsBox = new QGroupBox(QStringLiteral("Mülkiyetin Gayri Ayni ve Şahsi Hakları"), details);
        auto* rb = new QVBoxLayout(rightsBox);
        gui::DatasetGrid* rights = nullptr;
        rb->addWidget(gridWithNavigator(dm->dataset(QStringLiteral("TAPU_HAKLAR")), rights,
                                        {C{S("SERH"), S("Şerhler")}, C{S("HAKLAR"), S("İ.Hakları ve Gayri Mükellefiyetleri")},
                                         C{S("BEYANLAR"), S("Beyanlar")}},
                                        rightsBox));
        dv->addWidget(rightsBox, 1);
        auto* pledgeBox = new QGroupBox(QStringLiteral("Gayrimenkul Rehinleri"), details);
        auto* pb = new QVBoxLayout(pledgeBox);
        gui::DatasetGrid* pledges = nullptr;
        pb->addWidget(gridWithNavigator(dm->dataset(QStringLiteral("TAPU_REHINLER")), pledges,
                                        {C{S("HARF"), S("Harf")}, C{S("REHIN_MAH"), S("Rehinin \nMah.")},
                                         C{S("KISI"), S("Tesis Tarihindeki\nAlacaklının Adı")}, C{S("BORC"), S("Borç\nMiktarı")},
                                         C{S("FAIZ"), S("Faiz")}, C{S("DERECE"), S("Derece")}, C{S("MUDDET"), S("Müddet")},
                                         C{S("KAYIT_TRH"), S("Kayıt\nTarih")}, C{S("KAYIT_NO"), S("Kayıt\nNo")},
                                         C{S("DUSUNCELER"), S("Düşünceler")}},
                                        pledgeBox));
        dv->addWidget(pledgeBox, 1);
        m_tabs->addTab(details, QStringLiteral("Şerhler/Haklar/Beyanlar/Rehinler"));
    }
}

void TFrmUygTapu::findOwner()
{
    if (!m_records)
        return;
    // MatchFixedString finds an item whose whole text equals the typed text, ignoring case. If
    // none matches, the data of the item at the current index is used. For example, if the combo
    // still holds the treasury preselection and it matched no item, the data is invalid, and only
    // clearFilter runs, so every row shows.
    const int i = m_owner->findText(m_owner->currentText(), Qt::MatchFixedString);
    const QVariant id = i >= 0 ? m_owner->itemData(i) : m_owner->currentData();
    m_records->clearFilter();
    if (id.isValid())
        m_records->setFilter(ownerFilter(id));
}

void TFrmUygTapu::findReference()
{
    if (!m_records)
        return;
    // When any of volume, page or order is empty, the current filter and grid stay as they were.
    const auto filter = referenceFilter(m_cilt->text(), m_sahife->text(), m_sira->text());
    if (!filter)
        return;
    m_records->clearFilter();
    m_records->setFilter(*filter);
}

// Without a connected data module the result stays NoRecord. The window closes after every outcome
// except Failed, so after a failure it stays open for another try.
ApplyResult TFrmUygTapu::apply()
{
    ApplyResult r;
    if (m_env.ctx.dm && m_env.ctx.dm->isConnected())
        r = applyTitleRecord(*m_env.ctx.dm, m_env.ctx.messenger);
    if (r.outcome != ApplyOutcome::Failed)
        close();
    return r;
}

// Exports only the Tapu_Uyg grid, titled with the window title. When a project path is known, the
// project's folder becomes the starting directory.
void TFrmUygTapu::exportGrid(bool excel)
{
    if (!m_grid)
        return;
    gui::GridExportService service(m_grid->view(), windowTitle(), m_env.ctx.messenger);
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}

// Tapu_Uyg belongs to the data module, not to this window, so its filter is cleared here and other
// screens that use it see every row again.
void TFrmUygTapu::closeEvent(QCloseEvent* event)
{
    if (m_records) {
        m_records->checkBrowseMode();
        m_records->clearFilter();
    }
    QWidget::closeEvent(event);
}

void registerUygTapuScreens(app::ScreenRegistry& registry)
{
    // UygTapu clears any filter and orders the rows by ADA then PARSEL before showing the window
    // with the panel closed. UygTapuAra shows it with the panel open and leaves the dataset's
    // order and filter as they are.
    registry.add(QStringLiteral("UygTapu"), [](app::ScreenEnv& env) {
        if (!env.ctx.dm || !env.ctx.dm->isConnected())
            return;
        if (db::Dataset* d = env.ctx.dm->dataset(QStringLiteral("Tapu_Uyg"))) {
            if (!d->isActive())
                d->open();
            d->clearFilter();
            d->setIndexFieldNames(QStringLiteral("ADA;PARSEL"));
        }
        app::showMdiChild(env, new TFrmUygTapu(env, false));
    });
    registry.add(QStringLiteral("UygTapuAra"), [](app::ScreenEnv& env) {
        if (env.ctx.dm && env.ctx.dm->isConnected())
            app::showMdiChild(env, new TFrmUygTapu(env, true));
    });
    // Makes an opener that stores the list name in the shared state before opening the report
    // window.
    auto list = [](const QString& name) {
        return [name](app::ScreenEnv& env) {
            env.ctx.state.reportName = name;
            lists::forms::openReportWindow(env);
        };
    };
    // The same not-applied list is registered under two screen names, each with its own name from
    // the layouts (the second is the portrait one).
    registry.add(QStringLiteral("QrepUygTapu"), list(notAppliedListName()));
    registry.add(QStringLiteral("QrepUyglmTapu"), list(notAppliedPortraitName()));
}

} // namespace orv::titles::forms
