// A hit that lands: when a runner is brought down the world stops dead for a moment (a hit-stop), grass
// flies up where the runner met the obstacle, the device buzzes where it can, the camera shakes a little
// and glides, in real time (the run's end may already have stopped the clock), to a view that keeps the
// fallen runner and the obstacle whole in the middle band of the screen, whatever its shape, so the offer
// can be laid out around them. With reduced motion asked for in the options the camera takes that view at
// once, without shake or glide.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorEnem;
class ControladorJuego;
class Personaje;

class GolpeCaida : public engine::ComponentOf<GolpeCaida> {
public:
    static constexpr const char* kTypeName = "GolpeCaida";

    engine::Ref<Personaje> personajeD;
    engine::Ref<Personaje> personajeI;
    engine::Ref<engine::GameObject> camara;
    // Where the obstacles are, to find the one that brought the runner down.
    engine::Ref<ControladorEnem> enemigos;
    // A runner down before the run has moved is the game-over screen coming back, not a hit.
    engine::Ref<ControladorJuego> juego;
    float duracionSacudida = 0.35f;
    float amplitudSacudida = 0.12f;  // world units at the start, dying away
    // The hit-stop, in real seconds: the world stands still while the time scale keeps its value, so the
    // continue offer's own use of the time scale is never undone by it.
    float duracionParon = 0.1f;
    int milisegundosVibracion = 80;
    float duracionEncuadre = 0.35f;     // real seconds of the glide to the fall's view: over before the offer comes
    float inclinacionEncuadre = 38.0f;  // degrees the fall's view looks down
    // The share of the screen's smaller half-angle that the fall (runner and obstacle) takes up.
    float llenadoEncuadre = 0.34f;
    // How far below the middle of the screen the fall sits, as a share of the screen's half-height: the
    // end screens keep their panels, labels and rows in the upper half, so the fall lies in the lower.
    float bajadaEncuadre = 0.5f;
    int briznasHierba = 64;
    float velocidadHierba = 4.5f;  // units a second the grass is thrown at

    // State.
    bool golpeado = false;
    float quedaSacudida = 0.0f;
    engine::Vec3 posicionCamara{0.0f};
    engine::Vec3 puntoGolpe{0.0f};
    bool encuadrando = false;
    float tiempoEncuadre = 0.0f;
    engine::Quat rotacionCamara = engine::identityRotation();

    // Where the camera looks at the fall from, for a screen of this width over height.
    struct Vista {
        engine::Vec3 posicion;
        engine::Quat rotacion;
    };
    Vista vistaCaida(float aspecto, float campoVertical) const;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void golpe(const Personaje& caido);
    void mover(float dt);

    // What the view keeps in the picture: the fallen runner standing and lying, and the obstacle.
    engine::Vec3 caidoEn_{0.0f};
    float carrilEn_ = 0.0f;     // x of the lane the runner was heading for
    float haciaCaida_ = -1.0f;  // along z: -1 toward the camera (on the back), +1 face down
    engine::Vec3 obstaculoEn_{0.0f};
    bool hayObstaculo_ = false;

    float fase_ = 0.0f;
    engine::Vec3 ultimaPosicion_{0.0f};  // where the shake last put the camera
    // How the run's view was drawn at the hit: eased away as the camera glides, since the fall's view
    // is worked out for the camera's own place and field.
    engine::Camera::Framing encuadreCarrera_;
};

}  // namespace zintaro
