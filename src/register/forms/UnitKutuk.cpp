/*
 * The ruled print window: the shared window with ruled set, adding only its object name.
 */
#include "register/forms/UnitKutuk.h"

namespace orv::reg::forms {

TFrmKutuk::TFrmKutuk(AppContext& ctx, QWidget* parent) : RegisterPrintWindow(ctx, true, parent)
{
    setObjectName(QStringLiteral("FrmKutuk"));
}

} // namespace orv::reg::forms
