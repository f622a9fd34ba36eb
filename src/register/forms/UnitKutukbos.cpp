/*
 * The pre-printed print window adds the "Büyük Kağıt" box at the top of the side bar, and the base
 * reads it through m_bigPaper.
 */
#include "register/forms/UnitKutukbos.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace orv::reg::forms {

TFrmKutukbos::TFrmKutukbos(AppContext& ctx, QWidget* parent) : RegisterPrintWindow(ctx, false, parent)
{
    setObjectName(QStringLiteral("FrmKutukbos"));
    m_bigPaper = new QCheckBox(QStringLiteral("Büyük Kağıt"), this);
    m_bigPaper->setObjectName(QStringLiteral("BuyukKagit"));
    sideBar()->insertWidget(0, m_bigPaper);
    // Only the large book uses the paper size, so a toggle reprints only while the large book is
    // shown.
    connect(m_bigPaper, &QCheckBox::toggled, this, [this] {
        if (options().book == RegisterKind::Large)
            showReport(options().book, options().side);
    });
}

} // namespace orv::reg::forms
