// Opening the games service's screens from the run.
#include "services/games_service_buttons.h"

#include "platform/kits/games_kit.h"
#include "services/autenticacion.h"
#include "services/online/online_session.h"

namespace zintaro {

namespace {
// Both button operations look up the Autenticacion component afresh through servicio() and forward
// to its method of the same name; when none is found, a click only writes a log line.
Autenticacion* servicio() {
    Autenticacion* a = engine::scene::findComponent<Autenticacion>();
    if (!a) engine::log::info("games service: not available in this run (started without the launch scene)");
    return a;
}
}  // namespace

void BotonesServicioJuegos::mostrarLogros() {
    if (Autenticacion* a = servicio()) a->mostrarLogros();
}

void BotonesServicioJuegos::MostrarRanking() {
    // The online board is the game's own screen and needs no sign-in of the launch scene's service.
    if (online::OnlineSession::current()) return engine::kits::games().showLeaderboard();
    if (Autenticacion* a = servicio()) a->MostrarRanking();
}

void BotonesServicioJuegos::listOperations(engine::Operations& ops) {
    // The lambdas capture this, so the listed operations must not be called once this component is
    // gone.
    ops.add("mostrarLogros", [this] { mostrarLogros(); });
    ops.add("MostrarRanking", [this] { MostrarRanking(); });
}

}  // namespace zintaro
