#pragma once
// "Veraset İntikal Listesi" (action VerasetList): the list's grid, "Ada/Parsel Bul" and the grid export.

#include "lists/forms/KindListScreen.h"

namespace orv::lists::forms {

class TFrmVerasetList : public KindListScreen {
    Q_OBJECT
public:
    explicit TFrmVerasetList(app::ScreenEnv& env, QWidget* parent = nullptr) : KindListScreen(env, KindList::Veraset, true, parent)
    {
        setObjectName(QStringLiteral("FrmVerasetList"));
    }
};

} // namespace orv::lists::forms
