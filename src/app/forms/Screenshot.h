#pragma once
// `orvanta --screenshot FILE.png [--open ACTION] [--menu MENU]`: shows the main window, optionally
// runs one named action (a screen, a dialog) or opens one menu of the menu bar, saves a picture of
// what is on screen and ends the program. Used by the headless demo, the README and the GUI tests.

#include <QString>

namespace orv::app {

class TForm1;

struct ScreenshotRequest {
    QString file;
    QString action; // empty: the main window alone
    QString menu;   // a menu of the menu bar to show open (its caption or name); empty: none
};

// Runs the event loop until the picture is saved; returns the program's exit code (0 saved,
// 1 not saved or the action has no screen yet, 2 unknown action or menu). Messages go to standard error.
int runScreenshot(TForm1& form, const ScreenshotRequest& request);

} // namespace orv::app
