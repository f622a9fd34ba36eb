/*
 * Output window shown after a posting build. It chooses between the posting list and the
 * information notice, the separator mode, and whether TC numbers go into addresses, then prints or
 * opens the edit grid. Both buttons first run refreshAddresses, which posts pending grid edits,
 * rewrites the addresses of the table named in AppState and reloads the edit window, so the report
 * and the grid read current addresses. The preview and the edit window are each created once and
 * reused on later clicks. With a ScreenEnv they open as MDI children; without one they open as
 * standalone windows deleted on close.
 */
#include "posting/forms/UnitFast.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include <QMdiSubWindow>
#include "gui/ReportPreview.h"
#include "app/ScreenRegistry.h"
#include "posting/PostingAddresses.h"
#include "posting/forms/UnitASKIEdit.h"
#include "posting/layouts/PostingLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::posting {

TFrmFast::TFrmFast(AppContext& ctx, app::ScreenEnv* env, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_env(env)
{
    setObjectName(QStringLiteral("FrmFast"));
    setWindowTitle(QStringLiteral("Askı / Bilgilendirme Çıktısı"));
    auto* layout = new QVBoxLayout(this);

    auto* output = new QGroupBox(this);
    auto* outputLayout = new QVBoxLayout(output);
    m_aski = new QRadioButton(QStringLiteral("Askı Çıktısı"), output);
    m_bilgi = new QRadioButton(QStringLiteral("Askı Bilgilendirme Çıktısı"), output);
    // Defaults are the posting list and a line between parcels.
    m_aski->setChecked(true);
    outputLayout->addWidget(m_aski);
    outputLayout->addWidget(m_bilgi);
    layout->addWidget(output);

    auto* lines = new QGroupBox(this);
    auto* linesLayout = new QVBoxLayout(lines);
    m_owners = new QRadioButton(QStringLiteral("Malikler Arası Cizgili"), lines);
    m_parcels = new QRadioButton(QStringLiteral("Parseller Arası Cizgili"), lines);
    m_none = new QRadioButton(QStringLiteral("Cizgisiz"), lines);
    m_parcels->setChecked(true);
    for (QRadioButton* b : {m_owners, m_parcels, m_none})
        linesLayout->addWidget(b);
    layout->addWidget(lines);

    m_tc = new QCheckBox(QStringLiteral("Adres'e TC Kimlik no Ekle"), this);
    layout->addWidget(m_tc);

    auto* buttons = new QHBoxLayout;
    m_show = new QPushButton(QStringLiteral("Raporu Göster"), this);
    m_edit = new QPushButton(QStringLiteral("Askı Tablosunu Düzenle"), this);
    buttons->addWidget(m_show);
    buttons->addWidget(m_edit);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(m_show, &QPushButton::clicked, this, &TFrmFast::onRaporuGosterClicked);
    connect(m_edit, &QPushButton::clicked, this, &TFrmFast::onDuzenleClicked);
}

SeparatorMode TFrmFast::separatorMode() const
{
    if (m_owners->isChecked())
        return SeparatorMode::BetweenOwners;
    if (m_none->isChecked())
        return SeparatorMode::None;
    // Anything other than the owners or none button counts as BetweenParcels, matching the
    // default.
    return SeparatorMode::BetweenParcels;
}

bool TFrmFast::refreshAddresses()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected()) {
        m_ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return false;
    }
    // Pending grid edits first, so that the refresh and the print see them.
    if (m_editWindow && m_editWindow->dataset()->isEditing() && !m_editWindow->dataset()->checkBrowseMode())
        return false;
    try {
        // The TC checkbox is read at click time, so a change takes effect on the next show or
        // edit.
        refreshPostingAddresses(m_ctx.dm->Conn(), m_ctx.state.postingTable, m_tc->isChecked());
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return false;
    }
    if (m_editWindow)
        m_editWindow->reload();
    return true;
}

void TFrmFast::onRaporuGosterClicked()
{
    if (!refreshAddresses())
        return;
    const QString name = m_bilgi->isChecked() ? layouts::informationNoticeName() : layouts::postingListName();
    // Without a ScreenEnv, without its report registry, or with no report of that name, the click
    // ends silently after the refresh.
    const reports::ReportRegistry::Entry* entry = m_env && m_env->reports ? m_env->reports->find(name) : nullptr;
    if (!entry)
        return;
    // The separator mode travels under LINES as the same words separatorModeFromWord accepts. The
    // posting table travels under TABLE.
    const QString lines = separatorMode() == SeparatorMode::BetweenOwners ? QStringLiteral("owners")
                          : separatorMode() == SeparatorMode::None        ? QStringLiteral("none")
                                                                          : QStringLiteral("parcels");
    reports::ReportEnv env{m_ctx.dm->Conn(), &m_ctx,
                           {{QStringLiteral("TABLE"), m_ctx.state.postingTable}, {QStringLiteral("LINES"), lines}}};
    std::unique_ptr<reports::Report> report;
    try {
        report = entry->build(env);
    } catch (const std::exception& e) {
        m_ctx.messenger.error(QString::fromUtf8(e.what()));
        return;
    }
    // The preview is made on the first show only. Later clicks regenerate into it, and the title
    // is set again because the output choice may have changed.
    if (!m_preview) {
        m_preview = new gui::ReportPreview;
        m_preview->setWindowTitle(entry->title);
        m_preview->setMessenger(&m_ctx.messenger);
        m_preview->resize(1000, 700);
        if (m_env)
            app::showMdiChild(*m_env, m_preview);
        else {
            m_preview->setAttribute(Qt::WA_DeleteOnClose);
            m_preview->show();
        }
    }
    m_preview->setWindowTitle(entry->title);
    m_preview->generate(*report);
}

void TFrmFast::onDuzenleClicked()
{
    if (!refreshAddresses())
        return;
    // A second click only brings the existing edit window forward; the refresh above has already
    // reloaded it.
    if (m_editWindow) {
        m_editWindow->activateWindow();
        return;
    }
    try {
        // A DbError thrown while building the window is reported, and no window is shown.
        m_editWindow = new TFRMASKIEdit(m_ctx);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return;
    }
    if (m_env) {
        if (QWidget* sub = app::showMdiChild(*m_env, m_editWindow))
            sub->showMaximized();
    } else {
        m_editWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_editWindow->showMaximized();
    }
}

} // namespace orv::posting
