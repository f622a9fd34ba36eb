#pragma once
// "Kütük Baskı Sürekli Form" (`TFrmKutuk`, action TapuKutugu, entry "Tapu Kütüğü"): the register
// pages with their ruling and printed headings, on blank continuous paper.

#include "register/forms/RegisterPrintWindow.h"

namespace orv::reg::forms {

class TFrmKutuk : public RegisterPrintWindow {
    Q_OBJECT
public:
    explicit TFrmKutuk(AppContext& ctx, QWidget* parent = nullptr);
};

} // namespace orv::reg::forms
