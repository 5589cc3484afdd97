// The launch scene's components: flow keys reset for a new launch, translations loaded, on to "inicio".
#include "frontend/logo_controler.h"

namespace zintaro {

void logoControler::onStart() {
    engine::settings::setInt("Animacion_inicio", 0);
    engine::settings::setInt("HomeState", -1);
    engine::settings::setText("LastScene", "inicio");
    engine::settings::setInt("DirectPlay", 0);
}

void logo::onStart() {
    // CONNECT: zintaro::I18NDictionary::InitXML() (localisation/i18n_dictionary.h) belongs here, before
    // the load; the dictionary is not in the tree yet.
    engine::scene::load("inicio");
}

}  // namespace zintaro
