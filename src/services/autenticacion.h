// The games-service component: sign-in, the sign-in achievement, distance and character achievements, scores.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/games_kit.h"

namespace zintaro {

class Autenticacion : public engine::ComponentOf<Autenticacion> {
public:
    static constexpr const char* kTypeName = "Autenticacion";

    engine::Ref<engine::Button> mando;
    bool unaVez = true;
    bool autenticado = false;

    void onStart() override;
    // Asks the games service to sign the player in (again, after a refusal: the badge's press).
    void signIn();
    void onFrame() override;

    void mostrarLogros();
    void MostrarRanking();
    void mandarPuntuacion(int puntuacion);
    void ReportAchievementMeters(int metros);
    void ReportAchievementTotalMeters(int metros);
    void ReportAchievementCharacter();

    void ReportaLogro(const std::string& ID);
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<engine::kits::AchievementProgress>& achievements);

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    // Reports the slots (1-based) whose thresholds `value` reaches, in order, up to the first it misses.
    void reportThresholds(int value, int firstSlot, std::span<const int> thresholds);
};

}  // namespace zintaro
