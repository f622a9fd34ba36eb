#pragma once
// Applying window skins to the running program, and the "Tema Seç" action (SkinSec).

#include <QString>

namespace orv::app {

// Loads the skin named in the settings file from "tema"; a missing skin leaves the default look.
// Returns the name of the skin applied, empty when none was.
QString applyConfiguredSkin();
// Puts a style sheet on the whole application (empty: the default look).
void applySkinStyleSheet(const QString& styleSheet);

} // namespace orv::app
