/*
 * Builds the person-merge window: a navigable, searchable grid over the "Kisi" dataset sits above
 * two read-only blocks, one for the record that is kept and one for the record merged into it.
 * Each block's button copies the grid's current row into that block. "Birleştir" hands the two ID
 * texts to mergePersonsAsk; after a confirmed merge it clears the merged block and reopens the
 * data module on the same database path. The screen registration opens the window only while a
 * project is open.
 */
#include "persons/forms/UnitSicil.h"

#include "persons/forms/FormSupport.h"
#include "persons/forms/Screens.h"
#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "db/Persons.h"
#include "persons/PersonMerge.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::persons {

TFrmSicil::TFrmSicil(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrmSicil"));
    setWindowTitle(QStringLiteral("Kişi Bilgileri Birleştir"));
    setAttribute(Qt::WA_DeleteOnClose);
    // kisi is null when there is no data module, and the navigator, grid and find box are then
    // built over null; the find handler checks for this before searching.
    db::Dataset* kisi = ctx.dm ? ctx.dm->dataset(QStringLiteral("Kisi")) : nullptr;

    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    QAction* mergeAct = bar->addAction(QStringLiteral("Birleştir"));
    mergeAct->setObjectName(QStringLiteral("Birlestir"));
    connect(mergeAct, &QAction::triggered, this, &TFrmSicil::merge);
    root->addWidget(bar);

    auto* personBox = new QGroupBox(QStringLiteral("Kişi Bilgileri"), this);
    auto* pl = new QVBoxLayout(personBox);
    pl->addWidget(new gui::DbNavigator(kisi, personBox));
    auto* grid = new gui::DatasetGrid(kisi, personBox);
    grid->setColumns({{QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC KİMLİK NO"), true},
                      {QStringLiteral("AD"), QStringLiteral("ADI"), true},
                      {QStringLiteral("SOYAD"), QStringLiteral("SOYADI"), true},
                      {QStringLiteral("BABAAD"), QStringLiteral("BABA ADI"), true},
                      {QStringLiteral("DOGUM_TRH"), QStringLiteral("DOĞUM TARİHİ"), true},
                      {QStringLiteral("CILT"), QStringLiteral("CİLT"), true},
                      {QStringLiteral("SAYFA"), QStringLiteral("SAYFA"), true}});
    pl->addWidget(grid, 1);

    auto* findBox = new QGroupBox(QStringLiteral("Kişi Bul"), personBox);
    auto* fl = new QHBoxLayout(findBox);
    m_findAd = new QLineEdit(findBox);
    m_findSoyad = new QLineEdit(findBox);
    m_findBaba = new QLineEdit(findBox);
    fl->addWidget(new QLabel(QStringLiteral("ADI"), findBox));
    fl->addWidget(m_findAd);
    fl->addWidget(new QLabel(QStringLiteral("SOYADI"), findBox));
    fl->addWidget(m_findSoyad);
    fl->addWidget(new QLabel(QStringLiteral("BABA ADI"), findBox));
    fl->addWidget(m_findBaba);
    auto* find = new QPushButton(QStringLiteral("Bul"), findBox);
    fl->addWidget(find);
    // The lambda keeps the dataset pointer taken at construction, so "Bul" does nothing if no data
    // module existed when the window was built.
    connect(find, &QPushButton::clicked, this, [this, kisi] {
        if (kisi)
            db::findPerson(*kisi, m_findAd->text(), m_findSoyad->text(), m_findBaba->text());
    });
    pl->addWidget(findBox);
    root->addWidget(personBox, 1);

    auto* blocks = new QHBoxLayout;
    blocks->addWidget(makeBlock(QStringLiteral("Kişi Bilgilerinin Aktarılacağı Kişi Kaydı"), m_keep));
    blocks->addWidget(makeBlock(QStringLiteral("Kişi Bilgilerinin Alınacağı Kişi Kaydı"), m_gone));
    root->addLayout(blocks);
}

// Sets the five field pointers of the Block it is given. m_keep and m_gone start zeroed, so
// takeCurrent and merge rely on this having run for both blocks in the constructor.
QWidget* TFrmSicil::makeBlock(const QString& title, Block& b)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    auto field = [&](const QString& label) {
        auto* e = new QLineEdit(box);
        e->setReadOnly(true);
        form->addRow(label, e);
        return e;
    };
    b.id = field(QStringLiteral("ID"));
    b.ad = field(QStringLiteral("ADI"));
    b.soyad = field(QStringLiteral("SOYADI"));
    b.babaad = field(QStringLiteral("BABA ADI"));
    b.dogum = field(QStringLiteral("DOĞUM TARİHİ"));
    auto* take = new QPushButton(QStringLiteral("Seçili Kişiyi Al"), box);
    form->addRow(take);
    // target points at member m_keep or m_gone, which live as long as this form and so as long as
    // the button that uses the pointer.
    Block* target = &b;
    connect(take, &QPushButton::clicked, this, [this, target] { takeCurrent(*target); });
    return box;
}

void TFrmSicil::takeCurrent(Block& b)
{
    db::Dataset* kisi = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Kisi")) : nullptr;
    // An absent, closed or empty dataset leaves the block's fields as they were, so nothing
    // half-filled is ever shown.
    if (!kisi || !kisi->isActive() || kisi->isEmpty())
        return;
    b.id->setText(kisi->value(QStringLiteral("KISI_ID")).toString());
    b.ad->setText(kisi->value(QStringLiteral("AD")).toString());
    b.soyad->setText(kisi->value(QStringLiteral("SOYAD")).toString());
    b.babaad->setText(kisi->value(QStringLiteral("BABAAD")).toString());
    b.dogum->setText(kisi->value(QStringLiteral("DOGUM_TRH")).toString());
}

void TFrmSicil::merge()
{
    // A merge needs a connected data module; without one it reports that no project is open and
    // changes nothing.
    if (!m_ctx.dm || !m_ctx.dm->isConnected()) {
        m_ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    db::TFrmDm& dm = *m_ctx.dm;
    // Pending edits would be lost (or would bring the old person back) when the data module reopens.
    if (db::Dataset* kisi = dm.dataset(QStringLiteral("Kisi")); kisi && kisi->isEditing())
        kisi->cancel();
    // The path is read before the merge so the data module can be reopened on the same database
    // afterwards.
    const QString path = dm.Conn().path();
    // Both IDs go over as the text in the fields and may be empty if no person was taken. A false
    // return, such as a declined question, leaves both blocks filled.
    if (!persons::mergePersonsAsk(dm.Conn(), m_ctx.messenger, m_keep.id->text(), m_gone.id->text()))
        return;
    // Only the merged-away block is cleared; the kept record still exists, so its block stays as a
    // reference.
    for (QLineEdit* e : {m_gone.id, m_gone.ad, m_gone.soyad, m_gone.babaad, m_gone.dogum})
        e->clear();
    // Reopens the data module on the saved path so that every dataset reloads and no longer shows
    // the merged-away person.
    app::prepareDataModule(dm, path, m_ctx);
}


void registerSicilScreens(app::ScreenRegistry& registry)
{
    // The action name "KisiBirles" is the registry key; when no project is open, projectOpen stops
    // here and no window is created.
    registry.add(QStringLiteral("KisiBirles"), [](app::ScreenEnv& env) {
        if (!projectOpen(env))
            return;
        app::showMdiChild(env, new TFrmSicil(env.ctx));
    });
}

} // namespace orv::persons
