#pragma once
// How the minutes screens reach the main window: its named actions (the menu-bar buttons, the
// "..." buttons, the grid-title clicks) and the small record-view dialogs, which need no action;
// and where they keep their grids' column widths.

#include "common/AppContext.h"
#include "common/Messenger.h"
#include "app/ScreenRegistry.h"

#include <QList>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace orv::db {
class Dataset;
}

namespace orv::gui {
class DatasetGrid;
}

namespace orv::minutes {

// Triggers the main-window action of that name; false when there is none or it is disabled.
bool runMainAction(QWidget* mainWindow, const QString& name);

// A flat button bound to a main-window action, disabled while that action is.
QToolButton* actionButton(QWidget* mainWindow, const QString& action, const QString& text, QWidget* parent);

// The environment a screen opener needs: the main window's own (with its screens), or one made
// from the window when it is none.
app::ScreenEnv screenEnv(AppContext& ctx, QWidget* mainWindow);

// Opens the record-view dialog of that caption ("Belge Çeşidi", "Yakınlık Derecesi", …), on
// `dataset` when the dialog's dataset is the caller's.
void openCodeDialog(AppContext& ctx, QWidget* mainWindow, const QString& caption, db::Dataset* dataset = nullptr);

// A "..." button beside a lookup (out of the tab order), and the lookup with its button.
QToolButton* dotsButton(QWidget* parent);
QWidget* withDots(QWidget* field, QToolButton* button);

// "ADA / PARSEL" of the current parcel, "- / -" without one.
QString blockParcelText(db::Dataset* parsel);

// Fills `bar` with the screen's menu: the button strip (scrolling sideways when the window is
// narrow) over "Aktif Ada/Parsel" with the current block/parcel (put in *aktif, its font scaled by
// `scale`) and a first/prior/next/last navigator on the parcels. Returns bar.
QWidget* menuBlock(QWidget* strip, db::Dataset* parsel, QLabel** aktif, QWidget* bar, double scale);

// Ctrl+Page Down / Ctrl+Page Up of the minutes screens: the next or the prior parcel (a pending
// edit of the parcel is posted first; a refused one keeps the parcel).
void addParcelStepKeys(QWidget* screen, db::Dataset* parsel);

// Rows from the keyboard in a grid: Insert adds a row (when `insert`), Ctrl+Delete deletes the
// current one after "Kayıt silinsin mi?" is answered yes.
void installRowKeys(gui::DatasetGrid* grid, Messenger& messenger, bool insert);

// Column widths of a screen's grids (by their object names), kept in the settings file beside the
// program (section "GRIDLER", key "<screen>.<grid>", widths joined with commas) so that a grid
// opens as the user left it.
void saveGridWidths(const QString& screen, const QList<gui::DatasetGrid*>& grids);
void restoreGridWidths(const QString& screen, const QList<gui::DatasetGrid*>& grids);

} // namespace orv::minutes
