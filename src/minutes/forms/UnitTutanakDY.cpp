#include "minutes/forms/UnitTutanakDY.h"

#include "db/UnitDM.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "gui/MdiChild.h"
#include "gui/ScreenRegistry.h"
#include "minutes/MinutesClearing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::minutes {

namespace {

QString note(const char* who)
{
    return QStringLiteral("(DİKKAT !!!: Birden fazla %1 girildiğinde tutanağın Edinim Sebebinde ilk malik otomatik "
                          "doldurulur diğer malikler manuel girilir.)")
        .arg(QString::fromUtf8(who));
}

using Cols = std::vector<std::pair<QString, QString>>;

} // namespace

TFrmTutanakDY::TFrmTutanakDY(AppContext& ctx, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_main(mainWindow)
{
    setObjectName(QStringLiteral("FrmTutanakDY"));
    setWindowTitle(QStringLiteral("Tutanak Detayları"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Tutanak Bilgileri"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(back);
    auto* nav = new gui::DbNavigator(m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr);
    nav->setVisibleButtons({gui::DbNavigator::First, gui::DbNavigator::Prior, gui::DbNavigator::Next,
                            gui::DbNavigator::Last});
    top->addWidget(nav);
    top->addStretch(1);
    v->addLayout(top);

    m_tabs = new QTabWidget(this);
    auto S = [](const char* s) { return QString::fromUtf8(s); };
    m_tabs->addTab(recordTab(S("Tapulu"),
                             Cols{{S("TAPUMALIK"), S("Tapu Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")},
                                  {S("TARIH"), S("Tarih")}, {S("SIRA"), S("Sıra")}, {S("ZABIT_CILT"), S("Cilt")},
                                  {S("ZABIT_SAHIFE"), S("Sahife")}, {S("KAYITMIKTARI"), S("KAYITMIKTARI")},
                                  {S("CALISMA_CILT"), S("Cilt")}, {S("CALISMA_SAHIFE"), S("Sahife")}},
                             note("Tapu Kayıt Maliki")),
                   S("Tapulu"));
    m_tabs->addTab(recordTab(S("Vergili"),
                             Cols{{S("VERGIMALIK"), S("Vergi Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")},
                                  {S("TAHRIR_SIRA_NO"), S("Tahrir Sıra No")}, {S("YILI"), S("Yılı")},
                                  {S("YUZOLCUM"), S("Yüzölçümü")}},
                             note("Vergi Kayıt Maliki")),
                   S("Vergili"));
    m_tabs->addTab(recordTab(S("Emlak_Beyani"),
                             Cols{{S("BEYANMALIK"), S("Emlak Beyanı Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")},
                                  {S("CILT"), S("Cilt")}, {S("SAHIFE"), S("Sahife")}, {S("SIRA"), S("Sıra No")},
                                  {S("YILI"), S("Yılı")}, {S("YUZOLCUM"), S("Yüzölçümü")}},
                             note("Emlak Beyanı Kayıt Maliki")),
                   S("Emlak Beyanı"));
    m_tabs->addTab(recordTab(S("Belgesiz"), Cols{{S("BELGESIZMALIK"), S("Belgesiz Malik Adı")}, {S("HISSE"), S("HISSE")}},
                             note("Belgesiz Malik")),
                   S("Belgesiz"));
    m_tabs->addTab(recordTab(S("Hibe"),
                             Cols{{S("EDENKISI"), S("Hibe Eden")}, {S("ALANKISI"), S("Hibe Alan")},
                                  {S("TARIH"), S("Hibe Tarihi")}},
                             {}),
                   S("Hibe"));
    m_tabs->addTab(recordTab(S("Satis"),
                             Cols{{S("SATANKISI"), S("Satış Yapan")}, {S("ALANKISI"), S("Satın Alan")},
                                  {S("TARIH"), S("Satış Tarihi")}, {S("BEDELI"), S("Satış Bedeli")}},
                             {}),
                   S("Satış"));
    auto* olu = new QTabWidget;
    olu->addTab(recordTab(S("Olu"), Cols{{S("MURIS"), S("Muris")}, {S("OLUM_TRH"), S("Ölüm Tarihi")}}, {}),
                S("Muris Bilgileri"));
    olu->addTab(recordTab(S("Mirascilar"), Cols{{S("MIRASCIAD"), S("Mirascı Adı")}, {S("YAKIN"), S("Yakınlık Derecesi")}},
                          {}),
                S("Mirasçılar"));
    olu->addTab(recordTab(S("Intikal_Istirak"), Cols{{S("BELGE"), S("BELGE")}}, {}), S("İntikal İştirak"));
    olu->addTab(recordTab(S("Intikal_Musterek"), Cols{{S("BELGE"), S("BELGE")}}, {}), S("İntikal Müşterek"));
    olu->addTab(recordTab(S("Intikal_Taksim"), Cols{{S("BELGE"), S("BELGE")}, {S("TAKSIM_TRH"), S("Taksim Tarihi")}},
                          S("Taksim neticesinde diğer mirasçıların aldıkları yerleri ve varsa menkul mal ve miktarlarını "
                            "yazınız.")),
                S("İntikal Taksim"));
    m_tabs->addTab(olu, S("Ölü/İntikal/Taksim"));
    v->addWidget(m_tabs, 1);

    for (int k : {int(Qt::Key_F3), int(Qt::Key_F9)}) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, &QWidget::close);
    }
    if (db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr)
        connect(p, &db::Dataset::currentChanged, this, [this] { updateTabs(); });
    updateTabs();
}

QWidget* TFrmTutanakDY::recordTab(const QString& dsName, const std::vector<std::pair<QString, QString>>& columns,
                                  const QString& noteText)
{
    db::Dataset* d = m_ctx.dm ? m_ctx.dm->dataset(dsName) : nullptr;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    if (!noteText.isEmpty()) {
        auto* l = new QLabel(noteText);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    auto* grid = new gui::DatasetGrid(d);
    std::vector<gui::GridColumn> cols;
    for (const auto& [field, title] : columns)
        if (!d || d->fieldIndex(field) >= 0)
            cols.push_back({field, title});
    grid->setColumns(cols);
    v->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new gui::DbNavigator(d));
    auto* kaydet = new QPushButton(QStringLiteral("Kaydet"));
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    connect(kaydet, &QPushButton::clicked, this, [this, dsName] { save(dsName); });
    connect(iptal, &QPushButton::clicked, this, [d] {
        if (d && d->isEditing())
            d->cancel();
    });
    row->addWidget(kaydet);
    row->addWidget(iptal);
    row->addStretch(1);
    v->addLayout(row);
    return page;
}

void TFrmTutanakDY::save(const QString& dsName)
{
    db::Dataset* d = m_ctx.dm ? m_ctx.dm->dataset(dsName) : nullptr;
    if (!d || !d->isEditing())
        return;
    // An undocumented holder without a share gets the whole share (share row 1).
    if (dsName == QLatin1String("Belgesiz") && d->value(QStringLiteral("PAY")).toLongLong() == 0)
        d->setValue(QStringLiteral("PAY"), 1);
    const QVariant person = d->value(QStringLiteral("KISI_ID"));
    const QVariant death = dsName == QLatin1String("Olu") ? d->value(QStringLiteral("OLUM_TRH")) : QVariant();
    if (d->post() != db::PostResult::Posted)
        return;
    // The deceased's death date goes to the person as well.
    if (dsName == QLatin1String("Olu") && death.isValid() && !death.isNull()) {
        db::Dataset& kisi = m_ctx.dm->Kisi();
        if (kisi.checkBrowseMode() && kisi.locate(QStringLiteral("KISI_ID"), person)) {
            kisi.setValue(QStringLiteral("OLM_TRH"), death);
            kisi.post();
        }
    }
}

void TFrmTutanakDY::updateTabs()
{
    db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!p || !p->isActive() || p->isEmpty())
        return;
    const QStringList shown = detailTabsFor(p->value(QStringLiteral("EDINIM")).toInt(), p->value(QStringLiteral("TESPIT")).toInt(),
                                            p->value(QStringLiteral("BELGESIZ_TOPLAM")).toDouble(),
                                            p->value(QStringLiteral("BELGESIZ_KURU")).toDouble());
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabVisible(i, shown.contains(m_tabs->tabText(i)));
    if (db::Dataset* b = m_ctx.dm->dataset(QStringLiteral("Belgesiz")); b && b->isActive())
        b->refresh();
}

QStringList TFrmTutanakDY::visibleTabs() const
{
    QStringList out;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->isTabVisible(i))
            out << m_tabs->tabText(i);
    return out;
}

namespace {

const gui::ScreenRegistrar regDetay(QStringLiteral("TutanakDetay"), [](gui::ScreenEnv& env) {
    if (!env.ctx.dm || !env.ctx.dm->isConnected())
        return;
    gui::showMdiChild(env, new TFrmTutanakDY(env.ctx, env.mainWindow));
});

} // namespace
} // namespace orv::minutes
