#pragma once
// What happens when a screen closes or F2 saves: the value typed into an open grid cell is
// committed first (as leaving the cell would), and a screen whose datasets hold pending edits asks
// before it goes, as the main window does: "Evet" saves, "Hayır" cancels the screen's edits,
// "İptal" keeps it open.

#include <QList>
#include <QString>

class QWidget;

namespace orv {
struct AppContext;
}
namespace orv::db {
class Dataset;
}

namespace orv::gui {

inline QString pendingEditsQuestion()
{
    return QStringLiteral("Kaydedilmemiş değişiklikler var. Kaydedilsin mi?");
}

// Commits the open cell editor of every grid under root (of every window when root is null) to
// its model, and closes the editor.
void commitOpenEditors(QWidget* root = nullptr);

// The datasets the data-aware widgets, grids and navigators of a screen show, each once.
QList<db::Dataset*> screenDatasets(QWidget* screen);

// Before the screen closes: commits its open cell editors and, when one of its datasets holds a
// pending edit, asks. Evet: every pending edit is saved (as F2); a refused post keeps the window.
// Hayır: the screen's pending edits are cancelled. İptal: the window stays. True when it may close.
bool confirmScreenClose(AppContext& ctx, QWidget* screen);

// The watch on a screen that runs confirmScreenClose when it is closed (showMdiChild sets it on
// every screen it shows; its MDI sub-window closes the screen first).
void watchScreenClose(AppContext& ctx, QWidget* screen);

// Closes the window holding the screen: its MDI sub-window, else the screen itself.
void closeScreen(QWidget* screen);

} // namespace orv::gui
