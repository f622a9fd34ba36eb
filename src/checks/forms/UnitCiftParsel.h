#pragma once
// "Çift Girilmiş Parseller" (`TFrmCiftParsel`, action CiftParsel): the parcels whose block and parcel
// number occur more than once.

#include "checks/forms/GridScreen.h"

namespace orv::checks::forms {

class TFrmCiftParsel : public GridScreen {
    Q_OBJECT
public:
    explicit TFrmCiftParsel(AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace orv::checks::forms
