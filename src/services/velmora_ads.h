// The advertising component: keeps a rewarded video ready and hands its reward to the run.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro {

class VelmoraAds : public engine::ComponentOf<VelmoraAds> {
public:
    static constexpr const char* kTypeName = "VelmoraAds";

    std::string zonaVideo;

    void VerVideo(const std::string& zone);

    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
