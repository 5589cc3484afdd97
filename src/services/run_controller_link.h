// Reaching the run controller by its type name, so services need no compile-time tie to the run.
#pragma once

#include <string_view>

namespace zintaro {

// Calls the operation `op` of the first enabled "ControladorJuego" on an active object. Returns false
// (and does nothing) when there is no such controller or it has no such operation.
bool callRunControllerOperation(std::string_view op);

}  // namespace zintaro
