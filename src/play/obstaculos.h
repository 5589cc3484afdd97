// What the run's and the tutorial's obstacle spawners share: the lane draw, the draw of another lane,
// and the speed change that, at speed 0, halts every obstacle on the pitch.
#pragma once

namespace zintaro::obstaculos {

// A lane index 0 to 2, uniformly.
int sortearCarril();
// A lane other than `evitar`, drawn again until it differs.
int otroCarril(int evitar);

// Which animator celebrates at a halt, as each spawner's design has it.
enum class QuienCelebra {
    // The first animator on the obstacle's object or below it, when its Enemigo has an animator at all.
    PrimeroDelObjeto,
    // The animator the obstacle's Enemigo has recorded.
    ElRegistrado,
};

// Every active obstacle (tag "Enemigo") takes the speed `v`. At 0 each also brakes (drag 10) and
// celebrates ("Win"); nothing undoes either when the pace comes back.
void fijarVelocidad(float v, QuienCelebra quien);

}  // namespace zintaro::obstaculos
