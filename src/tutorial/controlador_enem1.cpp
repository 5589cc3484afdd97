// Tutorial spawn timer, alternating lanes and speed changes.
#include "tutorial/controlador_enem1.h"

#include "common/datos_partida.h"
#include "play/enemigo.h"
#include "play/obstaculos.h"

namespace zintaro {

namespace {
// Closer than the run's 45: the tutorial's defenders reach the runners between its hints.
constexpr float kZSalida = 15.0f;
constexpr float kOleadaParada = 1.5f;
constexpr float kAcortaOleadaPorVelocidad = 0.1f;
}  // namespace

void ControladorEnem1::onStart() {
    timerSigEnemigo = 0.0f;
    velocidad = 5.0f;
}

void ControladorEnem1::onFrame() {
    if (!ACTIVADO) return;
    timerSigEnemigo -= engine::time::deltaTime();
    if (timerSigEnemigo <= 0.0f) {
        generarEnemigo();
        timerSigEnemigo = tiempoOleada;
    }
}

void ControladorEnem1::generarEnemigo() {
    if (tiposEnemigos.empty()) {
        engine::log::error("ControladorEnem1: no obstacle templates");
        return;
    }
    // Every spawn leaves both fields on its lane, so this always holds: no lane gets two in a row.
    if (carrilActual == carrilUltimo) carrilActual = obstaculos::otroCarril(carrilUltimo);
    const int index = engine::random::range(0, static_cast<int>(tiposEnemigos.size()));
    const engine::Template& tpl = *tiposEnemigos[static_cast<std::size_t>(index)];
    const float x = DatosPartida::carriles[static_cast<std::size_t>(carrilActual)];
    engine::GameObject& copy =
        engine::scene::instantiate(tpl, engine::Vec3(x, tpl.position.y, kZSalida), engine::identityRotation());
    if (Enemigo* e = copy.get<Enemigo>()) e->velocidad = velocidad;
    carrilUltimo = carrilActual;
}

void ControladorEnem1::actualizarDatos(float vel) {
    velocidad = vel;
    tiempoOleada = kOleadaParada - kAcortaOleadaPorVelocidad * vel;
    obstaculos::fijarVelocidad(velocidad, obstaculos::QuienCelebra::ElRegistrado);
}

void ControladorEnem1::listFields(engine::Fields& f) const {
    f.add("ACTIVADO", ACTIVADO);
    f.add("tiposEnemigos", tiposEnemigos);
    f.add("tiempoOleada", tiempoOleada);
    f.add("timerSigEnemigo", timerSigEnemigo);
    f.add("carrilUltimo", carrilUltimo);
    f.add("carrilActual", carrilActual);
    f.add("velocidad", velocidad);
}

void ControladorEnem1::listOperations(engine::Operations& ops) {
    ops.addWithInt("actualizarDatos", [this](int vel) { actualizarDatos(static_cast<float>(vel)); });
}

}  // namespace zintaro
