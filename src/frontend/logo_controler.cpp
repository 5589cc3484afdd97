// The launch scene's components: flow keys reset for a new launch, translations loaded, on to "inicio".
#include "frontend/logo_controler.h"

#include "localisation/i18n_dictionary.h"

namespace zintaro {

void logoControler::onStart() {
    engine::settings::setInt("Animacion_inicio", 0);
    engine::settings::setInt("HomeState", -1);
    engine::settings::setText("LastScene", "inicio");
    engine::settings::setInt("DirectPlay", 0);
}

void logo::onStart() {
    I18NDictionary::InitXML();
    engine::scene::load("inicio");
}

}  // namespace zintaro
