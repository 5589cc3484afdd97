// The scenes the program knows.
#include "app/scene_registry.h"

#include "localisation/i18n_dictionary.h"
#include "scenes/logo.h"
#include "scenes/probe.h"
#include "scenes/scene_list.h"

namespace zintaro::app {

void registerAllScenes(engine::World& world) {
    registerLogoScene(world);
    registerScenes(world);
    registerProbeScene(world);
}

void prepareFirstScene(std::string_view name) {
    // The launch scene loads the translations; a game scene started directly would show only keys.
    // The probe scene checks the engine and needs nothing of the game.
    if (name != "logo" && name != "probe") I18NDictionary::InitXML();
}

}  // namespace zintaro::app
