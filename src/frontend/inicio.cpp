// The main menu's start, its sound switch and its scene changes.
#include "frontend/inicio.h"

#include <string>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/home_controller.h"
#include "localisation/number_lines.h"
#include "platform/kits/mediation_kit.h"
#include "run/sonido_fondo.h"
#include "services/social_activation.h"

namespace zintaro {

// Shared by showRecords and resetRecord, so a stored value and a fresh 0 go through the same line.
// Only the number varies between calls.
std::string recordText(int metres) { return withNumber(numberLine("homeRecordText", "Record: {0}"), metres); }
std::string totalText(int metres) {
    return withNumber(numberLine("homeTotalText", "Metros totales recorridos: {0}"), metres);
}

// Sets up the menu in a fixed order: time scale, background music, record labels, mediation
// receiver, then the sound switch. The switch comes after the music because its state is read from
// the music object, not from this component.
void Inicio::onStart() {
    // A run may have left the game paused.
    engine::time::setTimeScale(1.0f);

    // Looked up by name before a copy is made, so a music object already in the scene is reused
    // and a second one does not play over it.
    musicaPrincipal = engine::scene::find(names::kMusicaDeFondoCopia);
    if (!musicaPrincipal)
        musicaPrincipal = engine::scene::instantiate(*prefbmusica, engine::Vec3(0.0f), engine::identityRotation());

    showRecords();

    eventosMediacion = engine::scene::find(engine::kits::kMediationEventReceiverName);
    if (!eventosMediacion) {
        eventosMediacion = engine::scene::instantiate(*prefbMediacion, engine::Vec3(0.0f), engine::identityRotation());
        // A copy is named after its template with "(Clone)"; the kit looks for its receiver by the bare
        // name, and so does the next menu before it makes another.
        eventosMediacion->setName(engine::kits::kMediationEventReceiverName);
    }

    // Both components are dereferenced unchecked, so the music template must carry a sonidoFondo
    // and an AudioSource.
    sonidoFondo& fondo = *musicaPrincipal->get<sonidoFondo>();
    engine::AudioSource& music = *musicaPrincipal->get<engine::AudioSource>();
    // Here true means that sound is on. The flag sits on the music object, and `sonido` is this
    // menu's own copy of it, overwritten in either branch.
    if (fondo.conSinSonido) {
        showSoundOn();
        music.play();
        fondo.conSinSonido = true;
        sonido = true;
    } else {
        showSoundOff();
        music.stop();
        fondo.unaVez = true;
        sonido = false;
    }

    // A run started from the menu is never a continued run.
    engine::settings::setInt(keys::kContinuar, 0);
}

// Each label is optional, so a scene may show one, both or neither. The values are read from the
// settings again on each call.
void Inicio::showRecords() {
    if (record) record->text = recordText(engine::settings::getInt(keys::kRecord));
    if (metrosTotales) metrosTotales->text = totalText(engine::settings::getInt(keys::kMetrosTotales));
}

// One press of the back key does one thing, taken from the innermost layer outwards: the erase
// question, then the settings panel, then the selection, and only then quitting. The question is
// tested first, so with both panels open the first press cancels it and leaves the settings open.
void Inicio::onFrame() {
    if (!engine::input::keyDown(engine::input::Key::Escape)) return;
    if (eraseConfirmation && eraseConfirmation->isOpen())
        eraseConfirmation->Cancel();
    else if (ajustes && ajustes->isOpen())
        ajustes->Cerrar();
    else if (HomeController* home = engine::scene::findComponent<HomeController>(); home && home->backFromSelection())
        return;  // back from the selection to the home menu, not out of the game
    else
        salir();
}

// Acts only when the game resumes; going into pause does nothing here.
void Inicio::onPause(bool paused) {
    if (!paused) activarRedSocial();
}

// The old button is hidden before the other is shown, so just one of the pair is active
// afterwards. Neither reference is checked.
void Inicio::showSoundOn() {
    sinSonido->object().setActive(false);
    conSonido->object().setActive(true);
}

void Inicio::showSoundOff() {
    conSonido->object().setActive(false);
    sinSonido->object().setActive(true);
}

// Flips the sound from `sonido`. Button, playback, the flag on the music object and `sonido`
// change together; if one were left out, the next onStart or the next press would start from the
// wrong state.
void Inicio::silenciar() {
    sonidoFondo& fondo = *musicaPrincipal->get<sonidoFondo>();
    engine::AudioSource& music = *musicaPrincipal->get<engine::AudioSource>();
    if (sonido) {
        showSoundOff();
        music.stop();
        fondo.conSinSonido = false;
        fondo.unaVez = true;
        sonido = false;
    } else {
        showSoundOn();
        music.play();
        fondo.conSinSonido = true;
        sonido = true;
    }
}

// The key is cleared before the load, so the gameplay scene starts with it at 0.
void Inicio::Retry() {
    engine::settings::setInt(keys::kAlreadyAddedMeters, 0);
    engine::scene::load("gameplay");
}

void Inicio::creditos() { engine::scene::load("creditos"); }

// Stores the current scene's name first, because Volver loads whatever scene that key names.
void Inicio::OtraVez() {
    engine::settings::setText(keys::kLastScene, engine::scene::currentName());
    engine::scene::load("Tutorial");
}

void Inicio::selector() { engine::scene::load("selectorPersonajes"); }

void Inicio::Volver() { engine::scene::load(engine::settings::getText(keys::kLastScene)); }

// Clears the stored values and writes 0 to the labels directly, since the labels are not refreshed
// each frame.
void Inicio::resetRecord() {
    engine::settings::setInt(keys::kRecord, 0);
    engine::settings::setInt(keys::kMetrosTotales, 0);
    if (record) record->text = recordText(0);
    if (metrosTotales) metrosTotales->text = totalText(0);
}

void Inicio::salir() { engine::application::quit(); }

void Inicio::ShowMoreGames() {}

void Inicio::listFields(engine::Fields& f) const {
    f.add("record", record);
    f.add("metrosTotales", metrosTotales);
    f.add("eventosMediacion", eventosMediacion);
    f.add("prefbMediacion", prefbMediacion);
    f.add("musicaPrincipal", musicaPrincipal);
    f.add("prefbmusica", prefbmusica);
    f.add("conSonido", conSonido);
    f.add("sinSonido", sinSonido);
    f.add("sonido", sonido);
    f.add("ajustes", ajustes);
    f.add("eraseConfirmation", eraseConfirmation);
}

// The strings are written apart from the method names, so renaming a method leaves the name of its
// operation unchanged.
void Inicio::listOperations(engine::Operations& ops) {
    ops.add("Retry", [this] { Retry(); });
    ops.add("creditos", [this] { creditos(); });
    ops.add("OtraVez", [this] { OtraVez(); });
    ops.add("selector", [this] { selector(); });
    ops.add("Volver", [this] { Volver(); });
    ops.add("resetRecord", [this] { resetRecord(); });
    ops.add("silenciar", [this] { silenciar(); });
    ops.add("salir", [this] { salir(); });
    ops.add("ShowMoreGames", [this] { ShowMoreGames(); });
}

}  // namespace zintaro
