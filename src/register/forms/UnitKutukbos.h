#pragma once
// "Kütük Baskı Sürekli Form" (`TFrmKutukbos`, action KutukBos, entry "Tapu Kütüğü Baskısı
// (Matbuya)"): the register data alone, at the places, fonts and margins of the settings file,
// onto pre-printed register sheets; "Büyük Kağıt" chooses the larger sheet for the large book.

#include "register/forms/RegisterPrintWindow.h"

namespace orv::reg::forms {

class TFrmKutukbos : public RegisterPrintWindow {
    Q_OBJECT
public:
    explicit TFrmKutukbos(AppContext& ctx, QWidget* parent = nullptr);
    QCheckBox* bigPaperBox() const { return m_bigPaper; }
};

} // namespace orv::reg::forms
