/*
 * Fills the grid with the duplicate parcels once at construction; the list is not refreshed after
 * that.
 */
#include "checks/forms/UnitCiftParsel.h"

#include "checks/ConsistencyChecks.h"

namespace orv::checks::forms {

TFrmCiftParsel::TFrmCiftParsel(AppContext& ctx, QWidget* parent)
    : GridScreen(ctx, QStringLiteral("Çift Girilmiş Parseller"), parent)
{
    setObjectName(QStringLiteral("FrmCiftParsel"));
    showList(duplicateParcels);
}

} // namespace orv::checks::forms
