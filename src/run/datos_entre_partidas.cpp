// The carried run state's survival across scene loads and its fields.
#include "run/datos_entre_partidas.h"

namespace zintaro {

void datosEntrePartidas::onCreate() { engine::scene::keepAcrossLoads(object()); }

void datosEntrePartidas::listFields(engine::Fields& f) const {
    f.add("nivel", nivel);
    f.add("puntos", puntos);
    f.add("posicion_porteria", posicion_porteria);
    f.add("posicion_estadio", posicion_estadio);
    f.add("retryUnaVez", retryUnaVez);
    f.add("posicionLinea", posicionLinea);
    f.add("vuelveGameOver", vuelveGameOver);
}

}  // namespace zintaro
