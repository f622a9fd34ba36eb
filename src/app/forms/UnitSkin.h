#pragma once
// Applying window skins to the running program, and the "Tema Seç" action (SkinSec).

#include <QString>

class QFileDialog;
class QWidget;

namespace orv::app {

// Loads the skin named in the settings file from "tema"; a missing skin leaves the default look.
// Returns the name of the skin applied, empty when none was.
QString applyConfiguredSkin();
// Puts a style sheet on the whole application (empty: the default look).
void applySkinStyleSheet(const QString& styleSheet);
// The open dialog of "Tema Seç": Turkish title and filters, starting in "tema". Qt's own dialog, so
// that its labels and buttons speak Turkish with the rest of the program.
QFileDialog* createSkinDialog(QWidget* parent);

} // namespace orv::app
