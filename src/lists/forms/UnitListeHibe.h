#pragma once
// "Hibe Listesi" (action ListeHibe): the list's grid, "Ada/Parsel Bul" and the grid export.

#include "lists/forms/KindListScreen.h"

namespace orv::lists::forms {

class TFrmListeHibe : public KindListScreen {
    Q_OBJECT
public:
    explicit TFrmListeHibe(app::ScreenEnv& env, QWidget* parent = nullptr) : KindListScreen(env, KindList::Hibe, true, parent)
    {
        setObjectName(QStringLiteral("FrmListeHibe"));
    }
};

} // namespace orv::lists::forms
