#pragma once
// Shows a screen as a child window of the main window's MDI area (or as a window of its own when
// there is no main window, as in some tests). The child is freed when it is closed.

#include "app/ScreenRegistry.h"

class QMdiSubWindow;
class QWidget;

namespace orv::app {

QMdiSubWindow* showMdiChild(ScreenEnv& env, QWidget* screen);

// Closes a screen with its MDI sub-window (closing only the screen would leave an empty frame
// behind); a screen shown on its own is closed itself. The close question of pending edits runs.
void closeScreen(QWidget* screen);

} // namespace orv::app
