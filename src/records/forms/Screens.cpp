/*
 * Registers every parcel records screen with the registry by forwarding it to
 * registerParselScreens.
 */
#include "records/forms/Screens.h"

namespace orv::records {

void registerScreens(app::ScreenRegistry& registry)
{
    registerParselScreens(registry);
}

} // namespace orv::records
