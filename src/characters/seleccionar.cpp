// The selector's previews, labels, arrows, confirm and back.
#include "characters/seleccionar.h"

#include <cassert>
#include <string>

#include "characters/home_pair.h"
#include "characters/personaje_data.h"
#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/home_controller.h"
#include "localisation/i18n_dictionary.h"

namespace zintaro {

namespace {
constexpr int kGreyedLayer = 8;
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

}  // namespace

// Steps up through ids 0 to n - 1, wrapping to 0 and jumping over the id the other side holds, so
// the two sides never show the same character. With n = 10: 3 against 4 gives 5, 8 against 9 gives
// 0 (8 + 2 is past the end), and 9 against 0 gives 1. Needs both ids in range and different. With
// n = 2 there is no free id and mine comes back unchanged.
std::int32_t nextSkipping(std::int32_t mine, std::int32_t other, std::int32_t n) {
    if (mine == n - 1) return other != 0 ? 0 : 1;
    if (other == mine + 1) return mine + 2 >= n ? 0 : mine + 2;
    return mine + 1;
}

// The mirror of nextSkipping, under the same preconditions. With n = 10: 0 against 9 gives 8, 1
// against 0 gives 9, and 5 against 4 gives 3.
std::int32_t previousSkipping(std::int32_t mine, std::int32_t other, std::int32_t n) {
    if (mine == 0) return other == n - 1 ? n - 2 : n - 1;
    if (other == mine - 1) return mine - 2 < 0 ? n - 1 : mine - 2;
    return mine - 1;
}

// The positions and rotation must be set before creationSteps, which places the previews with
// them. recarga runs creationSteps again and relies on these values still being there.
void seleccionar::onCreate() {
    posicionIzquierda = engine::Vec3(-1.5f, 0.0f, 0.0f);
    posicionDerecha = engine::Vec3(1.5f, 0.0f, 0.0f);
    rotacion = engine::identityRotation();
    creationSteps();
}

void seleccionar::creationSteps() {
    // Ids 0 and 1 are built in, so a roster always has two characters to show.
    assert(size() >= 2);
    // Must come first: the loaders use both indices to subscript listaPersonajes without a check
    // of their own.
    repairStoredPair();
    personajeSeleccionadoIzquierda = engine::World::current().create(names::kPersonajeIzquierda);
    personajeSeleccionadoDerecha = engine::World::current().create(names::kPersonajeDerecha);
    cargaIzquierda();
    cargaDerecha();
}

void seleccionar::repairStoredPair() {
    const std::int32_t storedLeft = engine::settings::getInt(keys::kSelCharIdLeft);
    const std::int32_t storedRight = engine::settings::getInt(keys::kSelCharIdRight);
    // The home screen and the run show the same pair by the same rule.
    homePairIds(storedLeft, storedRight, size(), indexIzquierda, indexDerecha);
    // A pair that needs no repair is not written back. Otherwise both ids are stored, even if only
    // one changed.
    if (indexIzquierda == storedLeft && indexDerecha == storedRight) return;
    // A fresh install has stored nothing: the default pair is stored without a word.
    if (storedLeft != 0 || storedRight != 0)
        engine::log::warning("seleccionar: stored characters " + std::to_string(storedLeft) + " and " +
                             std::to_string(storedRight) + " repaired to " + std::to_string(indexIzquierda) + " and " +
                             std::to_string(indexDerecha));
    engine::settings::setInt(keys::kSelCharIdLeft, indexIzquierda);
    engine::settings::setInt(keys::kSelCharIdRight, indexDerecha);
}

// These two numbers are read once, at start; neither the arrows nor recarga refreshes them.
void seleccionar::onStart() {
    recordText->text = std::to_string(engine::settings::getInt(keys::kRecord));
    totalText->text = std::to_string(engine::settings::getInt(keys::kMetrosTotales));
}

void seleccionar::cargaIzquierda() {
    if (personajeSeleccionadoIzquierda) engine::scene::destroy(*personajeSeleccionadoIzquierda);
    engine::GameObject& preview = engine::scene::instantiate(listaPersonajes[static_cast<std::size_t>(indexIzquierda)],
                                                             posicionIzquierda, rotacion);
    // The copy would otherwise go by its model's name, which changes with each pick.
    preview.setName(names::kPersonajeIzquierda);
    // The reference must point at the new preview before RellenarTexto runs, because that tints a
    // locked character through it.
    personajeSeleccionadoIzquierda = preview;
    RellenarTexto(0, indexIzquierda);
    ControlBotones(indexIzquierda, indexDerecha);
}

void seleccionar::cargaDerecha() {
    if (personajeSeleccionadoDerecha) engine::scene::destroy(*personajeSeleccionadoDerecha);
    engine::GameObject& preview =
        engine::scene::instantiate(listaPersonajes[static_cast<std::size_t>(indexDerecha)], posicionDerecha, rotacion);
    preview.setName(names::kPersonajeDerecha);
    personajeSeleccionadoDerecha = preview;
    RellenarTexto(1, indexDerecha);
    ControlBotones(indexIzquierda, indexDerecha);
}

// A pos of 0 means the left side, any other value the right. The entry is built afresh, so an id
// above 1 has its data file read again on each load; if that fails, the name is blank and the
// preview goes grey.
void seleccionar::RellenarTexto(int pos, std::int32_t id) {
    const bool left = pos == 0;
    const PersonajeData entry(id);
    (left ? nombreIzquierda : nombreDerecha)->text = entry.Name().value_or("");
    engine::Label& description = *(left ? descripcionIzquierda : descripcionDerecha);
    if (entry.UnLocked()) {
        description.text = I18NDictionary::Get("unlockedText").value_or("");
    } else {
        description.text.clear();
        Tintar(*(left ? personajeSeleccionadoIzquierda : personajeSeleccionadoDerecha));
    }
    MostrarBotonCompartir(false, left);
}

// Both sides are checked whichever one was just loaded, so a locked character on the left still
// blocks confirming after the right one changes.
void seleccionar::ControlBotones(std::int32_t id, std::int32_t id2) {
    botonSeleccionar->interactable = PersonajeData(id).UnLocked() && PersonajeData(id2).UnLocked();
}

// The share button and the description take turns: showing one hides the other on that side.
void seleccionar::MostrarBotonCompartir(bool mostrar, bool izq) {
    (izq ? compartirIzq : compartirDer)->object().setActive(mostrar);
    (izq ? descripcionIzquierda : descripcionDerecha)->object().setActive(!mostrar);
}

// Greys the object and everything below it. There is no way back: a side regains its colours only
// when the next load makes a new preview.
void seleccionar::Tintar(engine::GameObject& obj) {
    if (obj.activeSelf()) {
        // A figure has no single material: all its colours go grey together.
        if (engine::MeshRenderer* mesh = obj.get<engine::MeshRenderer>(); mesh && mesh->enabled) {
            mesh->material.color = kGrey;
            obj.setLayer(kGreyedLayer);
        }
        if (engine::Figure* figure = obj.get<engine::Figure>(); figure && figure->enabled) {
            figure->top = figure->sleeves = figure->bottoms = figure->stockings = figure->shoes = figure->skin =
                figure->hairColor = figure->numberColor = figure->patternColor = kGrey;
            obj.setLayer(kGreyedLayer);
        }
    }
    // Outside the active test, so the children of an inactive object are still visited.
    for (engine::GameObject* child : obj.children()) Tintar(*child);
}

// Only the index in memory moves here; GuardarSeleccion is what stores the choice. In a roster of
// two the index stays put and the same character is loaded again.
void seleccionar::flechaArribaIzquierda() {
    indexIzquierda = nextSkipping(indexIzquierda, indexDerecha, size());
    cargaIzquierda();
}

void seleccionar::flechaAbajoIzquierda() {
    indexIzquierda = previousSkipping(indexIzquierda, indexDerecha, size());
    cargaIzquierda();
}

// The right side passes its own index first, as the one to move, and the left one as the id to
// skip.
void seleccionar::flechaArribaDerecha() {
    indexDerecha = nextSkipping(indexDerecha, indexIzquierda, size());
    cargaDerecha();
}

void seleccionar::fechaAbajoDerecha() {
    indexDerecha = previousSkipping(indexDerecha, indexIzquierda, size());
    cargaDerecha();
}

void seleccionar::GuardarSeleccion() {
    // Stored before Play, since the run's line-up reads these keys when it is created. They stay
    // stored even if no controller is found below.
    engine::settings::setInt(keys::kSelCharIdLeft, indexIzquierda);
    engine::settings::setInt(keys::kSelCharIdRight, indexDerecha);
    engine::settings::setInt(keys::kDirectPlay, 1);
    engine::GameObject* stateController = engine::scene::find(names::kStateController);
    HomeController* home = stateController ? stateController->get<HomeController>() : nullptr;
    if (!home) {
        engine::log::warning("seleccionar: no StateController in this scene to start the run");
        return;
    }
    home->selectionMenu->setActive(false);
    home->Play();
}

// Arrow choices not yet confirmed are dropped, while a pair repaired at creation stays stored.
void seleccionar::Volver() { engine::scene::load(engine::settings::getText(keys::kLastScene)); }

void seleccionar::recarga() {
    // Both previews go first because creationSteps overwrites the two references without
    // destroying what they held. It also reads the stored pair again, so unconfirmed arrow choices
    // are lost.
    if (personajeSeleccionadoIzquierda) engine::scene::destroy(*personajeSeleccionadoIzquierda);
    if (personajeSeleccionadoDerecha) engine::scene::destroy(*personajeSeleccionadoDerecha);
    creationSteps();
}

void seleccionar::listFields(engine::Fields& f) const {
    f.add("listaPersonajes", listaPersonajes);
    f.add("nombreIzquierda", nombreIzquierda);
    f.add("descripcionIzquierda", descripcionIzquierda);
    f.add("nombreDerecha", nombreDerecha);
    f.add("descripcionDerecha", descripcionDerecha);
    f.add("botonSeleccionar", botonSeleccionar);
    f.add("recordText", recordText);
    f.add("totalText", totalText);
    f.add("compartirIzq", compartirIzq);
    f.add("compartirDer", compartirDer);
    f.add("personajeSeleccionadoIzquierda", personajeSeleccionadoIzquierda);
    f.add("personajeSeleccionadoDerecha", personajeSeleccionadoDerecha);
    f.add("indexIzquierda", indexIzquierda);
    f.add("indexDerecha", indexDerecha);
    f.add("posicionIzquierda", posicionIzquierda);
    f.add("posicionDerecha", posicionDerecha);
    f.add("rotacion", rotacion);
}

// The names are plain strings, so renaming a method does not rename its operation. Each entry
// captures this and must not be called once the component is gone.
void seleccionar::listOperations(engine::Operations& ops) {
    ops.add("flechaArribaIzquierda", [this] { flechaArribaIzquierda(); });
    ops.add("flechaAbajoIzquierda", [this] { flechaAbajoIzquierda(); });
    ops.add("flechaArribaDerecha", [this] { flechaArribaDerecha(); });
    ops.add("fechaAbajoDerecha", [this] { fechaAbajoDerecha(); });
    ops.add("GuardarSeleccion", [this] { GuardarSeleccion(); });
    ops.add("Volver", [this] { Volver(); });
    ops.add("cargaIzquierda", [this] { cargaIzquierda(); });
    ops.add("cargaDerecha", [this] { cargaDerecha(); });
    ops.add("recarga", [this] { recarga(); });
}

}  // namespace zintaro
