// The lane table's values.
#include "common/datos_partida.h"

namespace zintaro {
const std::array<float, 3> DatosPartida::carriles = {-1.5f, 0.0f, 1.5f};
}
