#pragma once
// "Tutanak Kontrolü" (`TFrmTEksik`, action TEksik): the parcels without minutes, or with more than one
// minutes page, as the radios say.

#include "checks/forms/GridScreen.h"

class QRadioButton;

namespace orv::checks::forms {

class TFrmTEksik : public GridScreen {
    Q_OBJECT
public:
    explicit TFrmTEksik(AppContext& ctx, QWidget* parent = nullptr);

    QRadioButton* eksik() const { return m_eksik; }
    QRadioButton* fazla() const { return m_fazla; }

private:
    void refreshList();

    QRadioButton* m_eksik = nullptr;
    QRadioButton* m_fazla = nullptr;
};

} // namespace orv::checks::forms
