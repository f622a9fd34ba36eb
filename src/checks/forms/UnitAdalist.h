#pragma once
// "Ada Listesi" (`TFrmAdalist`, action Adaliste): every block with its number of parcels; the tool
// button "Maliklerle Bilirkişi/muhtar Soyadı Çakışanlar" lists the parcels where an owner shares a
// surname with the parcel's headman or a local expert.

#include "checks/forms/GridScreen.h"

namespace orv::checks::forms {

class TFrmAdalist : public GridScreen {
    Q_OBJECT
public:
    explicit TFrmAdalist(AppContext& ctx, QWidget* parent = nullptr);

public slots:
    void onSurnameClashClicked();
};

} // namespace orv::checks::forms
