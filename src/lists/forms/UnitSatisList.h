#pragma once
// "Satış Parselleri" (action ListSatis): the list's grid, "Ada/Parsel Bul" and the grid export.

#include "lists/forms/KindListScreen.h"

namespace orv::lists::forms {

class TFrmSatisList : public KindListScreen {
    Q_OBJECT
public:
    explicit TFrmSatisList(app::ScreenEnv& env, QWidget* parent = nullptr) : KindListScreen(env, KindList::Satis, true, parent)
    {
        setObjectName(QStringLiteral("FrmSatisList"));
    }
};

} // namespace orv::lists::forms
