// The hit at a fall: hit-stop, grass, a buzz and the camera's shake.
#include "run/golpe_caida.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/stored_keys.h"
#include "play/controlador_enem.h"
#include "play/personaje.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
const Personaje* caido(const engine::Ref<Personaje>& runner) {
    const Personaje* p = runner.get();
    return p && !p->vivo ? p : nullptr;
}

// Torn turf: bright blades and dark earth, both apart from the pitch's own greens.
const engine::Color kHierba(0.72f, 0.95f, 0.42f, 1.0f);
const engine::Color kTierra(0.4f, 0.27f, 0.13f, 1.0f);
constexpr float kAltoCorredor = 1.9f;  // a runner lying on the grass is about this long
constexpr float kMargen = 0.35f;
constexpr float kDistanciaMinima = 3.5f;

float radianes(float grados) { return grados * std::numbers::pi_v<float> / 180.0f; }
float suave(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

GolpeCaida::Vista GolpeCaida::vistaCaida(float aspecto, float campoVertical) const {
    // The box around what must stay in view, and the sphere around the box.
    engine::Vec3 lo = caidoEn_, hi = caidoEn_ + engine::Vec3(0.0f, 1.0f, 0.0f);
    auto incluir = [&](const engine::Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    incluir(caidoEn_ + engine::Vec3(0.0f, 0.0f, haciaCaida_ * kAltoCorredor));
    const engine::Vec3 enSuCarril(carrilEn_, 0.0f, caidoEn_.z);
    incluir(enSuCarril);
    incluir(enSuCarril + engine::Vec3(0.0f, 1.0f, haciaCaida_ * kAltoCorredor));
    if (hayObstaculo_) {
        incluir(obstaculoEn_);
        incluir(obstaculoEn_ + engine::Vec3(0.0f, 1.0f, 0.0f));
    }
    const engine::Vec3 centro = 0.5f * (lo + hi);
    const float radio = 0.5f * glm::length(hi - lo) + kMargen;
    const float mitadVertical = radianes(campoVertical) * 0.5f;
    const float mitadHorizontal = std::atan(std::tan(mitadVertical) * std::max(aspecto, 0.1f));
    const float angulo = llenadoEncuadre * std::min(mitadVertical, mitadHorizontal);
    const float distancia = std::max(kDistanciaMinima, radio / std::sin(angulo));
    // The camera sees the fall from the set angle down, then lifts its gaze a little so that the fall
    // comes out in the lower part of the picture.
    const float inclinacion = radianes(inclinacionEncuadre);
    const engine::Vec3 adelante(0.0f, -std::sin(inclinacion), std::cos(inclinacion));
    const float alzado = std::atan(bajadaEncuadre * std::tan(mitadVertical)) * 180.0f / std::numbers::pi_v<float>;
    return {centro - adelante * distancia, engine::eulerDegrees(inclinacionEncuadre - alzado, 0.0f, 0.0f)};
}

void GolpeCaida::golpe(const Personaje& runner) {
    golpeado = true;
    engine::time::holdFor(duracionParon);
    // The buzz is motion too: reduced motion or the settings' switch keep the phone still.
    if (engine::settings::getInt(keys::kReducedMotion) != 1 && engine::settings::getInt(keys::kVibrationOff) != 1)
        engine::device::vibrate(milisegundosVibracion);

    // Between the runner and the nearest obstacle still in play, on the grass.
    const engine::Vec3 at = runner.object().position();
    caidoEn_ = engine::Vec3(at.x, 0.0f, at.z);
    // A runner hit while changing lanes slides on into its lane: the view takes in both.
    carrilEn_ = runner.sigDistancia;
    const engine::Animator* a = runner.object().getInChildren<engine::Animator>();
    haciaCaida_ = a && a->getBool("CaidaEspaldas") ? -1.0f : 1.0f;
    puntoGolpe = engine::Vec3(at.x, 0.1f, at.z + 0.4f);
    float nearest = 4.0f;
    if (const ControladorEnem* spawner = enemigos.get())
        for (const engine::Ref<engine::GameObject>& copy : spawner->EnemigosInactivos)
            if (const engine::GameObject* o = copy.get(); o && o->activeInHierarchy()) {
                const engine::Vec3 p = o->position();
                const float d = glm::length(engine::Vec3(p.x - at.x, 0.0f, p.z - at.z));
                if (d < nearest) {
                    nearest = d;
                    puntoGolpe = engine::Vec3(0.5f * (p.x + at.x), 0.1f, 0.5f * (p.z + at.z));
                    obstaculoEn_ = engine::Vec3(p.x, 0.0f, p.z);
                    hayObstaculo_ = true;
                }
            }
    engine::effects::burst(puntoGolpe, kHierba, kTierra, briznasHierba, velocidadHierba);

    if (engine::GameObject* c = camara.get()) {
        posicionCamara = c->localPosition();
        rotacionCamara = c->localRotation();
        if (const engine::Camera* lente = c->get<engine::Camera>()) encuadreCarrera_ = lente->framing;
        encuadrando = true;
        tiempoEncuadre = 0.0f;
        if (engine::settings::getInt(keys::kReducedMotion) == 1) {
            tiempoEncuadre = duracionEncuadre;
            mover(0.0f);
        } else {
            quedaSacudida = duracionSacudida;
        }
    }
}

void GolpeCaida::onFrame() {
    if (engine::application::isPaused()) return;
    if (!golpeado) {
        if (const ControladorJuego* j = juego.get(); j && j->pause) {
            if (caido(personajeD) || caido(personajeI)) golpeado = true;
            return;
        }
        if (const Personaje* p = caido(personajeD)) {
            golpe(*p);
        } else if (const Personaje* q = caido(personajeI)) {
            golpe(*q);
        }
        return;
    }
    if (encuadrando) mover(engine::time::unscaledDeltaTime());
}

void GolpeCaida::mover(float dt) {
    engine::GameObject* c = camara.get();
    if (!c) return;
    // Something else has taken the camera (a replay of the fall): the fall's view waits until the camera
    // is handed back where it was left.
    if (fase_ > 0.0f && c->localPosition() != ultimaPosicion_) return;

    // Worked out every frame, so a window turned or resized keeps the fall in view.
    engine::Camera* lente = c->get<engine::Camera>();
    const float alto = static_cast<float>(std::max(1, engine::input::screenHeight()));
    const Vista vista =
        vistaCaida(static_cast<float>(engine::input::screenWidth()) / alto, lente ? lente->fieldOfView : 60.0f);
    tiempoEncuadre = std::min(duracionEncuadre, tiempoEncuadre + dt);
    const float t = duracionEncuadre > 0.0f ? suave(tiempoEncuadre / duracionEncuadre) : 1.0f;
    engine::Vec3 posicion = glm::mix(posicionCamara, vista.posicion, t);
    quedaSacudida = std::max(0.0f, quedaSacudida - dt);
    if (quedaSacudida > 0.0f) {
        const float fuerza = amplitudSacudida * (quedaSacudida / duracionSacudida);
        posicion += engine::Vec3(fuerza * std::sin(fase_ * 1.7f), fuerza * 0.6f * std::sin(fase_ * 2.3f), 0.0f);
    }
    fase_ += std::max(dt, 1e-3f) * 60.0f;
    ultimaPosicion_ = posicion;
    c->setLocalPosition(posicion);
    c->setLocalRotation(engine::nlerp(rotacionCamara, vista.rotacion, t));
    if (lente) lente->framing = encuadreCarrera_.scaled(1.0f - t);
}

void GolpeCaida::listFields(engine::Fields& f) const {
    f.add("personajeD", personajeD);
    f.add("personajeI", personajeI);
    f.add("camara", camara);
    f.add("enemigos", enemigos);
    f.add("juego", juego);
    f.add("duracionSacudida", duracionSacudida);
    f.add("amplitudSacudida", amplitudSacudida);
    f.add("duracionParon", duracionParon);
    f.add("milisegundosVibracion", milisegundosVibracion);
    f.add("duracionEncuadre", duracionEncuadre);
    f.add("inclinacionEncuadre", inclinacionEncuadre);
    f.add("llenadoEncuadre", llenadoEncuadre);
    f.add("bajadaEncuadre", bajadaEncuadre);
    f.add("briznasHierba", briznasHierba);
    f.add("velocidadHierba", velocidadHierba);
    f.add("golpeado", golpeado);
    f.add("quedaSacudida", quedaSacudida);
    f.add("posicionCamara", posicionCamara);
    f.add("puntoGolpe", puntoGolpe);
    f.add("encuadrando", encuadrando);
    f.add("tiempoEncuadre", tiempoEncuadre);
}

}  // namespace zintaro
