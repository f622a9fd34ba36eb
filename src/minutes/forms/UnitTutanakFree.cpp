/*
 * Shows the "Tutanak Değiştir" dialog as sixteen check boxes, each tied through a
 * pointer-to-member to one flag of ClearOptions. On "Tamam" the ticked set goes to
 * clearParcelMinutes, and the result is kept for lastOutcome while the dialog stays open.
 * options() reads the boxes back in the order of the caption table. The dialog is registered as
 * the "ParselYenile" screen, which refuses to open without a connected project.
 */
#include "minutes/forms/UnitTutanakFree.h"

#include "minutes/forms/Screens.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::minutes {

TFrmTutanakFree::TFrmTutanakFree(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmTutanakFree"));
    setWindowTitle(QStringLiteral("Tutanak Değiştir"));
    // With this attribute set, QDialog::exec deletes the dialog when it returns, so openFree must
    // not touch it after exec.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Caption and flag pairs. The position in this table fixes each box's place in the grid and
    // the order m_boxes is walked in.
    const struct {
        const char* caption;
        bool ClearOptions::*member;
    } items[] = {{"Malik Bilgileri", &ClearOptions::malik},
                 {"Belgeler", &ClearOptions::belgeler},
                 {"Şerhler-Haklar-Beyanlar", &ClearOptions::haklar},
                 {"Rehinler", &ClearOptions::rehinler},
                 {"İtiraz Bilgileri", &ClearOptions::itiraz},
                 {"Tutanak Detayları", &ClearOptions::detaylar},
                 {"Edinim Sebebi", &ClearOptions::edinim},
                 {"Tüm Bilgileri", &ClearOptions::tumu},
                 {"Harç Bilgileri", &ClearOptions::harc},
                 {"Hak Sahibi Talepleri", &ClearOptions::talep},
                 {"Nitelik-Sokak/mevki Bilgileri", &ClearOptions::nitelikSokak},
                 {"Belgesiz Tespit Bilgileri", &ClearOptions::belgesizTespit},
                 {"Beyanda Bulunanlar", &ClearOptions::taniklar},
                 {"Askı Bilgileri", &ClearOptions::aski},
                 {"Görevliler", &ClearOptions::gorevliler},
                 {"Dava Bilgileri", &ClearOptions::dava}};
    int i = 0;
    for (const auto& it : items) {
        auto* b = new QCheckBox(QString::fromUtf8(it.caption));
        // Fills columns of eight from the top. For example i = 8 ("Harç Bilgileri") lands at row
        // 0, column 1, so the sixteen boxes make two columns.
        grid->addWidget(b, i % 8, i / 8);
        m_boxes.emplace_back(b, it.member);
        ++i;
    }
    auto* group = new QGroupBox(QStringLiteral("Tutanaktan Kaldırılacak Bilgiler"));
    group->setLayout(grid);
    v->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Tamam"));
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrmTutanakFree::onTamam);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Linear search on the exact box text, so the caption must match the UTF-8 caption in the table,
// Turkish letters included.
QCheckBox* TFrmTutanakFree::box(const QString& caption) const
{
    for (const auto& [b, member] : m_boxes)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Each of the sixteen listed flags is overwritten by its box's checked state. Any other member of
// ClearOptions keeps its default.
ClearOptions TFrmTutanakFree::options() const
{
    ClearOptions o;
    for (const auto& [b, member] : m_boxes)
        o.*member = b->isChecked();
    return o;
}

// Without a data module nothing is cleared and m_last keeps its previous value (NoParcel until a
// first run). There is no accept() here, so the dialog stays open for another run.
void TFrmTutanakFree::onTamam()
{
    if (!m_ctx.dm)
        return;
    m_last = clearParcelMinutes(*m_ctx.dm, options(), m_ctx.messenger);
}

namespace {

void openFree(app::ScreenEnv& env)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    // Parented to the main window and run modally. The project check above means
    // clearParcelMinutes always gets a connected data module from here.
    auto* d = new TFrmTutanakFree(env.ctx, env.mainWindow);
    d->exec();
}

} // namespace

void registerTutanakFreeScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ParselYenile"), openFree);
}

} // namespace orv::minutes
