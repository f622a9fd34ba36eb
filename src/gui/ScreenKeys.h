#pragma once
// Keys of a working screen that must work the first time from wherever the focus is in it.
//
// A screen's own keys (F3, F4, F9 … of the minutes screens) are window keys of the screen: they
// work while the focus is anywhere in its window, the MDI sub-window's frame included, and never
// in another screen's window (two minutes screens may be open at once).
// Esc cancels the pending edit of the row the focused control shows: the grid's current row, or
// the record of a data-aware field. A screen may give Esc a second meaning for when nothing was
// pending (the details screen goes back to the minutes screen).

#include <QKeySequence>
#include <functional>

#include <QList>
#include <QString>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace orv::db {
class Dataset;
}

namespace orv::gui {

QShortcut* addScreenKey(QWidget* screen, const QKeySequence& key, std::function<void()> run);

void installEscapeCancel(QWidget* screen, std::function<void()> whenNothingPending = {});

// The dataset whose row the focused control inside `screen` shows; null when none does.
db::Dataset* datasetAtFocus(const QWidget* screen);

// Alt+letter for buttons: each button with a caption gets a letter not yet in `taken` (which
// receives it), shown underlined; the button is pressed by Alt+letter while it is visible.
void assignAccessKeys(const QList<QAbstractButton*>& buttons, QString& taken);

// The letters the menu bar of a main window uses (empty without one): a screen's buttons leave
// them to the menus.
QString menuBarAccessKeys(const QWidget* mainWindow);

} // namespace orv::gui
