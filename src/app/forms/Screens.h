#pragma once
// The main window's own actions: "Çıkış", the documents, the skins, the project files, "Hakkında" and
// the single-record dialogs with save all / cancel all.

#include "app/ScreenRegistry.h"

namespace orv::app {

void registerScreens(ScreenRegistry& registry);

// One per screen file.
void registerDocumentScreens(ScreenRegistry& registry);
void registerSkinScreens(ScreenRegistry& registry);
void registerProjectFileScreens(ScreenRegistry& registry);
void registerAboutScreens(ScreenRegistry& registry);

} // namespace orv::app
