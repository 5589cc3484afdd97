// Copies a runner model's running, falling, lament and pass state into its animator every frame.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class PersonajeAnimatorScript : public engine::ComponentOf<PersonajeAnimatorScript> {
public:
    static constexpr const char* kTypeName = "PersonajeAnimatorScript";

    engine::Ref<engine::Animator> animator;
    bool E_Correr_con_Balon = false;
    bool E_Caida = false;
    int cont = 0;
    bool lamento = false;

    // Only starts the countdown: the runner's clips raise "Pase" themselves.
    void PaseDeBalon(float valor);
    void CambiarDeCorrer(bool valor);
    void Caida();
    void Lamento();

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
