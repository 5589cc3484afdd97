// What the runners and obstacles read and write of the run controller: its first-tap pause and its
// pace level. The run controller carries these fields; play reaches them without the run's class.
#pragma once

namespace zintaro {

class RunPace {
public:
    virtual ~RunPace() = default;

    // Holds the run still until the first tap clears it.
    bool pause = true;
    // The pace level: 2, 3, 4, 4.5, 4.75 or 5 in a run, -1 after its end, 2.75 at creation.
    float nivel = 2.75f;
};

}  // namespace zintaro
