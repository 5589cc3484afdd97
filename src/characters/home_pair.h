// The stored pair on the home screen: standing on the stage, looking about, keeping the ball up and
// passing it between them while the home menu waits; facing the run as the camera flies in.
#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace zintaro {

class HomeController;

// On the home scene. Makes its two figures and the ball when it is created, dressed as the stored
// "selCharIdLeft" and "selCharIdRight" (read only: the selector is the one that repairs and stores
// them). They stand where the selector's previews stand, and hide while those previews are shown.
// The routine is a fixed loop of the component's own clock, so headless runs draw no random number
// for it.
class HomePair : public engine::ComponentOf<HomePair> {
public:
    static constexpr const char* kTypeName = "HomePair";
    // One turn of the routine: the holder idles, keeps the ball up, turns and passes it across.
    static constexpr float kTurnSeconds = 7.0f;

    engine::Ref<HomeController> home;
    engine::Ref<engine::GameObject> izquierda;
    engine::Ref<engine::GameObject> derecha;
    engine::Ref<engine::GameObject> balon;
    std::int32_t idIzquierda = 0;
    std::int32_t idDerecha = 1;
    float segundos = 0.0f;
    // Which of the two has the ball this turn: false the left one.
    bool balonDerecha = false;

    void onCreate() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void pose(float dt);
    float yawIzquierda_ = 180.0f, yawDerecha_ = 180.0f;
};

// The ids the pair shows for two stored ids: the default pair for a fresh install, the lowest free id
// in place of one outside the roster of n or equal to the other (the selector's own repairs).
void homePairIds(std::int32_t storedLeft, std::int32_t storedRight, std::int32_t n, std::int32_t& left,
                 std::int32_t& right);

// The pair's animator controller: one state, and the flags "Malabares" (keeping the ball up) and
// "Toque" (the pass), which the pose table turns into figures' poses.
std::shared_ptr<const engine::AnimatorController> homePairController();

}  // namespace zintaro
