#pragma once
// "Davalı Parseller Listesi" (action ListeDavali): the list's grid, "Ada/Parsel Bul" and the grid export.

#include "lists/forms/KindListScreen.h"

namespace orv::lists::forms {

class TFrmListeDavali : public KindListScreen {
    Q_OBJECT
public:
    explicit TFrmListeDavali(app::ScreenEnv& env, QWidget* parent = nullptr) : KindListScreen(env, KindList::Davali, false, parent)
    {
        setObjectName(QStringLiteral("FrmListeDavali"));
    }
};

} // namespace orv::lists::forms
