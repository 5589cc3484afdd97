// The pace levels: game speed, runner pace, and how far the distance counter and record line move per step.
#pragma once

namespace zintaro::niveles {

// Sub-metre units that make one metre.
inline constexpr int kUnidadesPorMetro = 48;

// The game speed of a level; all in 32-bit floats, as the obstacles and the pitch compare and scale it.
inline float velocidadJuego(float nivel) { return nivel * 10.0f * 0.125f + 5.0f; }

// The pace handed to the runner pair: 1 up to level 2, half the level above.
inline float ritmoCorredores(float nivel) { return nivel > 2.0f ? nivel * 0.5f : 1.0f; }

// Levels between the table's rows count nothing: the creation level 2.75 waits for the first level-up.
inline int unidadesPorPaso(float nivel) {
    if (nivel <= 2.0f) return 1;
    if (nivel == 3.0f) return 2;
    if (nivel == 4.0f) return 4;
    if (nivel == 4.5f) return 5;
    if (nivel > 4.5f) return 6;
    return 0;
}

// Record-line move per step: about one world unit per metre at every counting level.
inline float avanceLineaPorPaso(float nivel) {
    if (nivel <= 2.0f) return -0.02084f;
    if (nivel == 3.0f) return -0.0417f;
    if (nivel == 4.0f) return -0.084f;
    if (nivel == 4.5f) return -0.10417f;
    if (nivel > 4.5f) return -0.125f;
    return 0.0f;
}

}  // namespace zintaro::niveles
