// Hands a finished run to the games-service component, when one survives from the launch scene.
#include "services/run_reports.h"

#include "services/autenticacion.h"

namespace zintaro {

void reportRunToGamesService(int metres, int totalMetres) {
    Autenticacion* games = engine::scene::findComponent<Autenticacion>();
    if (!games) return;
    games->ReportAchievementMeters(metres);
    games->ReportAchievementTotalMeters(totalMetres);
    games->ReportAchievementCharacter();
    games->mandarPuntuacion(metres);
}

}  // namespace zintaro
