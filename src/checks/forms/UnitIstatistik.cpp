/*
 * Shows the project statistics as labels in a grid layout and recomputes them each time the dialog
 * is shown. Each value, share and class count label gets an object name made of its caption and a
 * suffix. valueOf finds the labels by these names, so renaming a caption changes the name to look
 * up.
 */
#include "checks/forms/UnitIstatistik.h"

#include "checks/ProjectStatistics.h"
#include "db/DbError.h"
#include "db/DataModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::checks::forms {

TFrmIstatistik::TFrmIstatistik(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmIstatistik"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Proje Bilgilendirme"));
    auto* box = new QGroupBox(QStringLiteral("Proje İstatistikleri"), this);
    m_grid = new QGridLayout(box);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void TFrmIstatistik::showEvent(QShowEvent* event)
{
    // Filling on every show means a reopened dialog reflects the current data.
    fill();
    QDialog::showEvent(event);
}

void TFrmIstatistik::fill()
{
    // Deletes the labels from the last fill, so showing the dialog again does not stack duplicate
    // rows.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Without a connection, or when a statement fails, the box stays empty.
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    ProjectStatistics s;
    try {
        s = computeStatistics(m_ctx.dm->Conn());
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return;
    }
    int row = 0;
    const auto label = [this](const QString& text, const QString& name = {}) {
        auto* l = new QLabel(text);
        l->setObjectName(name);
        return l;
    };
    for (const StatisticsLine& l : s.lines) {
        m_grid->addWidget(label(l.caption), row, 0);
        // The caption keeps any trailing blank in the object name, so valueOf must be given the
        // caption exactly as computeStatistics sets it.
        m_grid->addWidget(label(l.value, l.caption + QStringLiteral("|deger")), row, 1, Qt::AlignRight);
        if (!l.share.isEmpty())
            m_grid->addWidget(label(l.share, l.caption + QStringLiteral("|oran")), row, 2);
        ++row;
    }
    // The header row puts TAPULU and SENETSİZ over columns 1 and 2, above the owner class rows.
    m_grid->addWidget(label(QStringLiteral("TAPULU")), row, 1, Qt::AlignRight);
    m_grid->addWidget(label(QStringLiteral("SENETSİZ")), row, 2);
    ++row;
    for (const OwnerClassLine& c : s.ownerClasses) {
        m_grid->addWidget(label(c.caption), row, 0);
        m_grid->addWidget(label(QString::number(c.titled), c.caption + QStringLiteral("|TAPULU")), row, 1, Qt::AlignRight);
        m_grid->addWidget(label(QString::number(c.untitled), c.caption + QStringLiteral("|SENETSİZ")), row, 2);
        ++row;
    }
}

QString TFrmIstatistik::valueOf(const QString& caption) const
{
    // The labels belong to the group box through its layout, and findChild searches recursively,
    // so they are found from the dialog.
    const auto* value = findChild<QLabel*>(caption + QStringLiteral("|deger"));
    const auto* share = findChild<QLabel*>(caption + QStringLiteral("|oran"));
    if (!value)
        return {};
    // Gives "value|share" when a share label exists, only the value otherwise, and empty text when
    // no such caption was shown.
    return share ? value->text() + QLatin1Char('|') + share->text() : value->text();
}

} // namespace orv::checks::forms
