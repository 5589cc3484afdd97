// Obstacle pool, spawn timer, lane choice and speed changes.
#include "play/controlador_enem.h"

#include "common/datos_partida.h"
#include "play/enemigo.h"
#include "play/obstaculos.h"

namespace zintaro {

namespace {
// Recycles a fixed set of obstacle copies, switching them on and off instead of making new ones
// during play. The start fills the pool from randomly drawn templates; while ACTIVADO is true, a
// countdown then picks a lane and wakes the first idle copy at the far end. actualizarDatos sets
// the interval and the speed that later copies take, and hands the same speed to obstaculos.
constexpr float kZSalida = 45.0f;
// The pause between obstacles at the pace's first step up is shorter than anywhere else.
constexpr float kBaseOleadaNivel3 = 2.2f;
constexpr float kBaseOleada = 2.4f;
constexpr int kSpawnsHastaCambioForzado = 4;

float xDeCarril(int carril) { return DatosPartida::carriles[static_cast<std::size_t>(carril)]; }
}  // namespace

void ControladorEnem::onStart() {
    velocidad = 5.0f;
    timerSigEnemigo = 0.0f;
    EnemigosInactivos.clear();
    iniciaLista();
}

void ControladorEnem::iniciaLista() {
    if (tiposEnemigos.empty()) {
        engine::log::error("ControladorEnem: no obstacle templates");
        return;
    }
    EnemigosInactivos.reserve(EnemigosInactivos.size() + static_cast<std::size_t>(std::max(MaxEnemyPool, 0)));
    for (int i = 0; i < MaxEnemyPool; ++i) {
        const int index = engine::random::range(0, static_cast<int>(tiposEnemigos.size()));
        const engine::Template& tpl = *tiposEnemigos[static_cast<std::size_t>(index)];
        engine::GameObject& copy = engine::scene::instantiate(
            tpl, engine::Vec3(xDeCarril(carrilActual), tpl.position.y, kZSalida), engine::identityRotation());
        EnemigosInactivos.emplace_back(copy);
        // Being inactive is what marks a copy as free, so each one must enter the pool switched
        // off.
        copy.setActive(false);
    }
}

void ControladorEnem::onFrame() {
    if (!ACTIVADO) return;
    timerSigEnemigo -= engine::time::deltaTime();
    // The countdown starts at zero, so the first active frame already brings an obstacle.
    if (timerSigEnemigo <= 0.0f) {
        generarEnemigo();
        timerSigEnemigo = tiempoOleada;
    }
}

void ControladorEnem::generarEnemigo() {
    if (carrilActual == carrilUltimo) ++vecesEnCarril;
    // Every call ends with both lanes equal, so the counter rises on each call: with it starting
    // at 0, calls one to three draw a lane at random, and the fourth reaches 4, takes otroCarril
    // and resets.
    if (vecesEnCarril >= kSpawnsHastaCambioForzado) {
        if (carrilActual == carrilUltimo) carrilActual = obstaculos::otroCarril(carrilUltimo);
        vecesEnCarril = 0;
    } else {
        carrilActual = obstaculos::sortearCarril();
    }

    // With every copy out on the pitch nothing appears, yet the lane and the count still move on.
    for (const auto& ref : EnemigosInactivos) {
        engine::GameObject* copy = ref.get();
        if (!copy || copy->activeSelf()) continue;
        const engine::Vec3 p = copy->position();
        copy->setPosition(engine::Vec3(xDeCarril(carrilActual), p.y, kZSalida));
        copy->setRotation(engine::identityRotation());
        // A reused copy starts its animation afresh: no slide or celebration left over from its last trip.
        if (engine::Animator* a = copy->getInChildren<engine::Animator>()) a->setController(a->controller());
        copy->setActive(true);
        if (Enemigo* e = copy->get<Enemigo>()) e->velocidad = velocidad;
        break;
    }
    carrilUltimo = carrilActual;
}

void ControladorEnem::actualizarDatos(float vel, float nivel) {
    const float v = vel * kFactorAproximacion;
    // A game speed of 5 approaches at 9, which gives 2.2 - 0.9 = 1.3 at level 3 and 2.4 - 0.9 =
    // 1.5 at other levels.
    tiempoOleada = (nivel == 3.0f ? kBaseOleadaNivel3 : kBaseOleada) - 0.1f * v;
    velocidad = v;
    obstaculos::fijarVelocidad(v, obstaculos::QuienCelebra::PrimeroDelObjeto);
}

void ControladorEnem::listFields(engine::Fields& f) const {
    f.add("ACTIVADO", ACTIVADO);
    f.add("tiposEnemigos", tiposEnemigos);
    f.add("tiempoOleada", tiempoOleada);
    f.add("timerSigEnemigo", timerSigEnemigo);
    f.add("carrilUltimo", carrilUltimo);
    f.add("carrilActual", carrilActual);
    f.add("velocidad", velocidad);
    f.add("vecesEnCarril", vecesEnCarril);
    f.add("EnemigosInactivos", EnemigosInactivos);
    f.add("MaxEnemyPool", MaxEnemyPool);
}

void ControladorEnem::listOperations(engine::Operations& ops) {
    ops.add("iniciaLista", [this] { iniciaLista(); });
}

}  // namespace zintaro
