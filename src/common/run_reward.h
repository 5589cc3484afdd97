// What the ads' service calls on the run controller: a rewarded video watched to its end continues the
// run. The run controller derives from this; the services find it on the run controller's object.
#pragma once

namespace zintaro {

class RunReward {
public:
    virtual ~RunReward() = default;
    virtual void VideoVisto() = 0;
};

}  // namespace zintaro
