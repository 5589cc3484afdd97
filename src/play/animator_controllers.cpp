// The controllers' states and parameters, made once and shared by every animator that plays them.
#include "play/animator_controllers.h"

namespace zintaro::controladores {

namespace {
using Kind = engine::AnimatorParameter::Kind;

// Takes the controller by value and moves it into a shared const object, so the animators holding
// the pointer read one copy and cannot change it for each other.
Controller make(engine::AnimatorController c) {
    return std::make_shared<const engine::AnimatorController>(std::move(c));
}
}  // namespace

const Controller& corredor() {
    // Built on the first call and kept for the rest of the run; later calls return the same
    // pointer. Pase is both a state and a Float parameter, while Patada is a parameter with no
    // state of its own.
    static const Controller c = make({"Corredor",
                                      {"Correr", "CorrerConBalon", "Pase", "Caida", "CaidaEspaldas", "Lamento"},
                                      {{"Pase", Kind::Float, 0.0f},
                                       // The kick of a pass, fading from 1 (PaseVisible).
                                       {"Patada", Kind::Float, 0.0f},
                                       {"CorrerConBalon", Kind::Bool, 0.0f},
                                       {"Caida", Kind::Bool, 0.0f},
                                       {"Lamento", Kind::Bool, 0.0f},
                                       {"CaidaEspaldas", Kind::Bool, 0.0f}}});
    return c;
}

const Controller& pelota() {
    // Suelta names a state and a Bool, but Pase is only a parameter here.
    static const Controller c =
        make({"Pelota", {"Rodar", "Suelta"}, {{"Suelta", Kind::Bool, 0.0f}, {"Pase", Kind::Float, 0.0f}}});
    return c;
}

const Controller& defensa() {
    // Tirarse (Bool) and Tirarse_valor (Int) are separate parameters, so setting one leaves the
    // other as it was.
    static const Controller c =
        make({"Defensa",
              {"Correr", "Tirarse", "Win"},
              {{"Tirarse", Kind::Bool, 0.0f}, {"Win", Kind::Bool, 0.0f}, {"Tirarse_valor", Kind::Int, 0.0f}}});
    return c;
}

const Controller& menuVerVideo() {
    // The empty last list means there are no parameters to set, only the two states.
    static const Controller c = make({"MenuVerVideo", {"Oculto", "menuVer"}, {}});
    return c;
}

const Controller& menuGameOver() {
    static const Controller c = make({"MenuGameOver", {"Oculto", "menuGameover"}, {}});
    return c;
}

}  // namespace zintaro::controladores
