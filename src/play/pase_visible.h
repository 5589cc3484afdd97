// A pass that shows: a short trail behind the ball each time it sets off to a side, and the passing
// runner's kick through it. It only reads the ball and poses the runner, so the run goes the same.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class pelotica;
class Personaje;

class PaseVisible : public engine::ComponentOf<PaseVisible> {
public:
    static constexpr const char* kTypeName = "PaseVisible";

    engine::Ref<pelotica> pelota;
    float duracionEstela = 0.3f;  // game seconds the trail keeps growing behind the ball
    float anchoEstela = 0.34f;
    engine::Color colorEstela{1.0f, 0.98f, 0.85f, 1.0f};
    float duracionPatada = 0.3f;  // game seconds of the kick pose
    float alcancePatada = 0.9f;   // the ball must be this close (across) to a runner for it to kick

    // State.
    int ultimoCarril = 0;
    float quedaPatada = 0.0f;
    engine::Ref<Personaje> pateando;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void posePatada(float valor);
};

}  // namespace zintaro
