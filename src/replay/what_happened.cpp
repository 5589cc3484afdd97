// "What happened?": the run's recording played again beside the live run, its end drawn slowly from
// the side with the shapes that met outlined.
#include "replay/what_happened.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "characters/personaje_data.h"
#include "common/object_names.h"
#include "localisation/i18n_dictionary.h"
#include "play/personaje.h"
#include "replay/attract_mode.h"
#include "replay/current_run.h"
#include "replay/ghost_run.h"
#include "replay/resimulation.h"
#include "replay/run_modes.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
// Beside the pitch, looking across it a little down, at the stretch where the runner and what met him
// came together: a few metres either side of this point along the pitch, at a runner's middle.
constexpr float kSideCentreZ = 1.0f, kSideLookHeight = 0.9f, kSideHalfSpan = 3.0f;
constexpr float kSidePitchDegrees = 10.0f;
// Never nearer than this, so the near lane's runner does not fill the picture.
constexpr float kSideNearest = 6.5f;

// Where the side camera stands on a screen of this shape (width over height): far enough that the
// stretch fits across a narrow screen and a runner's height fits up a low one.
engine::Vec3 sideCameraFor(float aspect, float verticalFieldOfView) {
    const float tanHalfHigh = std::tan(glm::radians(0.5f * verticalFieldOfView));
    const float tanHalfWide = tanHalfHigh * std::max(aspect, 0.1f);
    const float distance = std::max({kSideHalfSpan / tanHalfWide, 1.4f / tanHalfHigh, kSideNearest});
    return {distance, kSideLookHeight + distance * std::tan(glm::radians(kSidePitchDegrees)), kSideCentreZ};
}
constexpr float kEdge = 0.04f;
// Farther than this between two frames is a jump, not a glide.
constexpr float kLongestGlide = 1.5f;
const engine::Color kFallenColour(1.0f, 0.9f, 0.1f, 1.0f);
const engine::Color kMetColour(1.0f, 0.15f, 0.1f, 1.0f);
constexpr const char* kConeName = "Cono Prefab(Clone)";

ControladorJuego* runControllerOf(engine::World& world) {
    engine::GameObject* o = world.find(names::kControladorJuegoo);
    return o ? o->get<ControladorJuego>() : nullptr;
}

int ordinalOf(const engine::World& world, const engine::GameObject& target) {
    int ordinal = 0;
    for (const auto& o : world.objects()) {
        if (o.get() == &target) return ordinal;
        if (!o->isDestroyed() && o->name() == target.name()) ++ordinal;
    }
    return -1;
}

engine::GameObject* byOrdinal(const engine::World& world, const std::string& name, int ordinal) {
    int seen = 0;
    for (const auto& o : world.objects())
        if (!o->isDestroyed() && o->name() == name && seen++ == ordinal) return o.get();
    return nullptr;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

WhatHappened::WhatHappened() = default;
WhatHappened::~WhatHappened() = default;

bool WhatHappened::readWhatMet() {
    // The replayed run at its fall: the runner that fell and what brought it down, as the replay has it.
    bool fell = false;
    replay_->inside([&] {
        engine::World& w = engine::World::current();
        const ControladorJuego* j = runControllerOf(w);
        if (!j || j->unaVez) return;
        const Personaje* down = !j->personajeI->vivo ? j->personajeI.get() : j->personajeD.get();
        if (!down) return;
        fell = true;
        fallen_ = {down->object().name(), ordinalOf(w, down->object())};
        facts_ = FallFacts{};
        facts_.lane = down->carrilActual;
        facts_.metres = j->puntos;
        const bool left = down == j->personajeI.get();
        facts_.runner = PersonajeData(left ? replay_->run().left : replay_->run().right).Name().value_or("");
        if (const engine::GameObject* by = down->derribadoPor.get()) {
            met_ = {by->name(), ordinalOf(w, *by)};
            const engine::Animator* a = by->getInChildren<engine::Animator>();
            if (by->name() == kConeName) {
                facts_.met = FallFacts::Met::Cone;
            } else if (a && a->hasParameter("Tirarse") && a->getBool("Tirarse")) {
                facts_.met = FallFacts::Met::SlidingDefender;
            }
        }
    });
    return fell;
}

void WhatHappened::captionAndBack() {
    engine::World& w = engine::World::current();
    engine::GameObject& canvas = w.create("QuePasoCanvas");
    canvas.setTag(GhostRun::kTag);  // shown only, so left out of the run's state
    canvas.add<engine::Canvas>().sortOrder = 10;
    // Placed at an anchor of its parent, wide; upright, at another size and offset.
    auto element = [&](const char* name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 size,
                       engine::Vec2 offset, engine::Vec2 uprightSize,
                       engine::Vec2 uprightOffset) -> engine::GameObject& {
        engine::GameObject& o = w.create(name, &parent);
        engine::UIRect& rect = o.add<engine::UIRect>();
        rect.anchor = anchor;
        rect.size = size;
        rect.portrait = engine::UIRect::Placement{anchor, uprightSize, engine::Vec2(0.5f), uprightOffset};
        o.setLocalPosition(engine::Vec3(offset, 0.0f));
        return o;
    };
    engine::GameObject& strip =
        element("quePasoFranja", canvas, engine::Vec2(0.5f, 1.0f), engine::Vec2(1180.0f, 110.0f),
                engine::Vec2(0.0f, -75.0f), engine::Vec2(680.0f, 170.0f), engine::Vec2(0.0f, -135.0f));
    engine::Image& band = strip.add<engine::Image>();
    band.color = engine::Color(0.05f, 0.12f, 0.08f, 0.82f);
    band.cornerRadius = 18.0f;
    engine::GameObject& text = element("quePasoLeyenda", strip, engine::Vec2(0.5f), engine::Vec2(1120.0f, 96.0f), {},
                                       engine::Vec2(640.0f, 150.0f), {});
    engine::Label& caption = text.add<engine::Label>();
    caption.text = fallCaption(facts_);
    caption.fontSize = 36.0f;
    caption.bold = true;
    // Drawn only: any touch or key ends the replay, this one where a player looks for it.
    engine::GameObject& button =
        element("botonVolverQuePaso", canvas, engine::Vec2(0.5f, 0.0f), engine::Vec2(300.0f, 90.0f),
                engine::Vec2(0.0f, 80.0f), engine::Vec2(400.0f, 110.0f), engine::Vec2(0.0f, 150.0f));
    engine::Image& face = button.add<engine::Image>();
    face.color = engine::Color(0.98f, 0.78f, 0.12f, 1.0f);
    face.sprite = "button";
    face.cornerRadius = 12.0f;
    engine::GameObject& word = element("quePasoVolverTexto", button, engine::Vec2(0.5f), engine::Vec2(260.0f, 60.0f),
                                       {}, engine::Vec2(340.0f, 80.0f), {});
    engine::Label& backWord = word.add<engine::Label>();
    backWord.text = I18NDictionary::Get("backText").value_or("Back");
    backWord.fontSize = 32.0f;
    backWord.bold = true;
    backWord.color = engine::Color(0.1f, 0.1f, 0.12f, 1.0f);
}

void WhatHappened::outline(engine::GameObject& target, engine::Color color) {
    engine::Vec3 half(0.5f), centre(0.0f);
    const engine::Vec3 s = target.lossyScale();
    if (const engine::BoxCollider* box = target.get<engine::BoxCollider>()) {
        half = 0.5f * box->size * s;
        centre = box->center * s;
    } else if (const engine::CapsuleCollider* capsule = target.get<engine::CapsuleCollider>()) {
        half = engine::Vec3(capsule->radius * s.x, 0.5f * capsule->height * s.y, capsule->radius * s.z);
        centre = capsule->center * s;
    } else {
        return;
    }
    // Twelve thin bars along the edges of the shape's box; shown only, so left out of the run's state.
    for (int axis = 0; axis < 3; ++axis) {
        for (int a = -1; a <= 1; a += 2) {
            for (int b = -1; b <= 1; b += 2) {
                engine::Vec3 offset = centre, size(kEdge);
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                offset[u] += static_cast<float>(a) * half[u];
                offset[v] += static_cast<float>(b) * half[v];
                size[axis] = 2.0f * half[axis] + kEdge;
                engine::GameObject& edge = engine::World::current().create("contorno");
                edge.setTag(GhostRun::kTag);
                edge.setLocalScale(size);
                engine::MeshRenderer& r = edge.add<engine::MeshRenderer>();
                r.mesh = engine::Mesh::Box;
                r.material.color = color;
                r.material.unlit = true;
                follows_.push_back(
                    {engine::Ref<engine::GameObject>(edge), engine::Ref<engine::GameObject>(target), offset});
            }
        }
    }
}

void WhatHappened::keepReplaysReady() {
    const std::int64_t live = liveFrames_++;
    const RunRecord* run = currentRunRecording();
    const ControladorJuego* j = juego.get();
    if (reproduciendo || !run || !j || !registrarEscena || !plantillaDatos) return;
    if (live == 0) {
        // Not in a world played for show (a replay of its own, the attract mode, a watched run), whose runs
        // nobody asks about, nor while a recording is replayed instead of recorded.
        if (engine::application::playedForShow() || !runModes().recording) return;
        const Resimulation::Setup setup{registrarEscena, plantillaDatos,
                                        engine::time::frameSeconds() > 0.0 ? engine::time::frameSeconds() : 1.0 / 60.0};
        ahead_ = std::make_unique<Resimulation>();
        behind_ = std::make_unique<Resimulation>();
        following_ = ahead_->follow(*run, setup) && behind_->follow(*run, setup);
        return;
    }
    if (!following_ || !ahead_ || !behind_) return;
    // The taps of the frames before this one are recorded; a fall ends the recording at its frame. The one
    // ahead keeps up with them; the one behind stays six seconds back, but for the frames before the first
    // tap, which it plays at once (a scene's first frames make what it keeps, before the run is under way).
    const std::int64_t firstTap = run->inputs.empty() ? live : std::min(live, run->inputs.front().frame);
    const std::int64_t ahead = run->fell ? run->endFrame + 1 : live;
    const std::int64_t behind = run->fell ? std::max<std::int64_t>(0, run->endFrame - kFramesShown)
                                          : std::max(live - 2 * kFramesShown, firstTap);
    if (ahead_->framesDone() < ahead)
        following_ = ahead_->runTo(std::min(ahead, ahead_->framesDone() + kFramesPerProgramFrame));
    if (following_ && behind_->framesDone() < behind)
        following_ = behind_->runTo(std::min(behind, behind_->framesDone() + kFramesPerProgramFrame));
    if (!following_) {
        engine::log::warning("replay: the replays kept for what happened left the run: " +
                             (ahead_->drifted() ? ahead_->drift() : behind_->drift()));
        ahead_.reset();
        behind_.reset();
    }
}

bool WhatHappened::replaysReady() const {
    const RunRecord* run = currentRunRecording();
    return following_ && ahead_ && behind_ && run && run->fell && ahead_->framesDone() == run->endFrame + 1 &&
           behind_->framesDone() == std::max<std::int64_t>(0, run->endFrame - kFramesShown);
}

bool WhatHappened::behindReady() const {
    return following_ && behind_ && behind_->framesDone() == std::max<std::int64_t>(0, lastFrame_ - kFramesShown);
}

void WhatHappened::verQuePaso() {
    const ControladorJuego* j = juego.get();
    const RunRecord* run = currentRunRecording();
    if (reproduciendo || !j || j->unaVez || !run || !run->fell || run->inputs.empty()) return;
    if (!registrarEscena || !plantillaDatos) return;
    frameSeconds_ = engine::time::frameSeconds() > 0.0 ? engine::time::frameSeconds() : 1.0 / 60.0;
    lastFrame_ = run->endFrame;
    preparedIn_ = 0.0;
    // The first time, the whole run to its fall, to learn what met the runner; then again to three
    // seconds before it, from where it is shown. The replays that followed the run have done both.
    phase_ = metKnown_ ? Phase::Rewinding : Phase::Finding;
    if (!metKnown_ && replaysReady()) {
        replay_ = std::move(ahead_);
    } else if (!beginReplay(*run)) {
        return;
    }
    reproduciendo = true;
    savedTimeScale_ = engine::time::timeScale();
    engine::time::setTimeScale(0.0f);  // the countdown waits
    prepare();
}

bool WhatHappened::beginReplay(const RunRecord& run) {
    replay_.reset();  // one replayed world at a time
    auto next = std::make_unique<Resimulation>();
    const Resimulation::Setup setup{registrarEscena, plantillaDatos, frameSeconds_};
    const bool begun = next->begin(run, setup);
    replay_ = std::move(next);
    if (!begun) abandon(replay_->drift());
    return begun;
}

void WhatHappened::abandon(const std::string& why) {
    engine::log::error("replay: what happened cannot be played again: " + why);
    if (reproduciendo) {
        finish();
    } else {
        replay_.reset();
        phase_ = Phase::Off;
    }
}

void WhatHappened::prepare() {
    // A share of the frames a program frame, so that the window goes on while a long run is replayed.
    const auto started = std::chrono::steady_clock::now();
    const std::int64_t target =
        phase_ == Phase::Finding ? lastFrame_ + 1 : std::max<std::int64_t>(0, lastFrame_ - kFramesShown);
    const std::int64_t until = std::min(target, replay_->framesDone() + kFramesPerProgramFrame);
    const bool ran = replay_->runTo(until);
    preparedIn_ += millisecondsSince(started);
    if (!ran) {
        abandon(replay_->drift());
        return;
    }
    if (replay_->framesDone() < target) return;
    if (phase_ == Phase::Finding) {
        if (!readWhatMet()) {
            abandon("the replayed run does not fall at frame " + std::to_string(lastFrame_));
            return;
        }
        metKnown_ = true;
        phase_ = Phase::Rewinding;
        if (behindReady()) {
            replay_ = std::move(behind_);
            following_ = false;
            startPlaying();
            return;
        }
        const RunRecord run = replay_->run();
        beginReplay(run);
        return;
    }
    startPlaying();
}

void WhatHappened::startPlaying() {
    const ControladorJuego* j = juego.get();
    const std::int64_t first = replay_->framesDone();
    // Frames, not milliseconds: the trace of a run stays the same from one machine to another.
    engine::log::info("replay: what happened, " + std::to_string(lastFrame_ + 1) + " frames replayed; the last " +
                      std::to_string(lastFrame_ + 1 - first) + " shown");
    replay_->inside([&] {
        engine::World& w = engine::World::current();
        if (engine::GameObject* o = byOrdinal(w, fallen_.name, fallen_.ordinal)) outline(*o, kFallenColour);
        if (engine::GameObject* o = byOrdinal(w, met_.name, met_.ordinal)) outline(*o, kMetColour);
        captionAndBack();
        if (ControladorJuego* replayed = runControllerOf(w)) {
            for (engine::Ref<engine::GameObject>* screen : {&replayed->_Ver_video_Parent, &replayed->_Game_over_Parent})
                endScreens_.push_back(*screen);
            if (engine::Image* back = replayed->fondo_gameover.get()) endScreens_.emplace_back(back->object());
        }
        camera_ = w.find(names::kMainCamera);
    });
    replay_->side().setDrawCalls([this] { beforeDrawing(); }, [this] { afterDrawing(); });
    replay_->side().setShown(true);
    phase_ = Phase::Playing;
    playhead_ = 0.0f;
    stepDelta_ = static_cast<float>(frameSeconds_);
    replay_->side().clock().frameDelta = 0.0f;
    hiddenScreens_.clear();
    if (!j) return;
    for (const engine::Ref<engine::GameObject>* screen : {&j->_Ver_video_Parent, &j->_Game_over_Parent})
        if (engine::GameObject* o = screen->get()) hiddenScreens_.emplace_back(*o, o->activeSelf());
    if (const engine::Image* back = j->fondo_gameover.get())
        hiddenScreens_.emplace_back(back->object(), back->object().activeSelf());
    for (auto& [screen, wasActive] : hiddenScreens_)
        if (engine::GameObject* o = screen.get()) o->setActive(false);
}

void WhatHappened::keepPlacesBeforeFrame() {
    replay_->inside([&] {
        before_.clear();
        for (const auto& o : engine::World::current().objects()) {
            if (o->isDestroyed() || o->tag() == GhostRun::kTag) continue;
            const engine::MeshRenderer* r = o->get<engine::MeshRenderer>();
            before_.push_back({engine::Ref<engine::GameObject>(*o), o->localPosition(), o->localRotation(),
                               r ? r->material.textureOffset : engine::Vec2(0.0f)});
        }
    });
}

void WhatHappened::beforeDrawing() {
    // Inside the replayed world. What is moved for the drawing is put back exactly after it, so the
    // replayed run goes on as recorded.
    const float between = std::clamp(playhead_, 0.0f, 1.0f);
    drawnOver_.clear();
    for (const Placement& was : before_) {
        engine::GameObject* o = was.object.get();
        if (!o || o == camera_.get()) continue;
        engine::MeshRenderer* r = o->get<engine::MeshRenderer>();
        drawnOver_.push_back(
            {was.object, o->localPosition(), o->localRotation(), r ? r->material.textureOffset : engine::Vec2(0.0f)});
        // A jump (an obstacle taken back to the far end) is shown as a jump.
        if (glm::length(o->localPosition() - was.position) < kLongestGlide) {
            o->setLocalPosition(glm::mix(was.position, o->localPosition(), between));
            o->setLocalRotation(engine::nlerp(was.rotation, o->localRotation(), between));
        }
        if (r) r->material.textureOffset = glm::mix(was.textureOffset, r->material.textureOffset, between);
    }
    if (engine::GameObject* cam = camera_.get()) {
        cameraPosition_ = cam->localPosition();
        cameraRotation_ = cam->localRotation();
        engine::Camera* lens = cam->get<engine::Camera>();
        // The side view is worked out for the camera's own place and field: the run's framing waits.
        if (lens) {
            cameraFraming_ = lens->framing;
            lens->framing = {};
        }
        cam->setPosition(sideCameraFor(screenAspect_, lens ? lens->fieldOfView : 60.0f));
        cam->setRotation(engine::eulerDegrees(kSidePitchDegrees, -90.0f, 0.0f));
    }
    for (const Follow& f : follows_)
        if (engine::GameObject* edge = f.edge.get())
            if (const engine::GameObject* t = f.target.get()) {
                edge->setPosition(t->position() + t->rotation() * f.offset);
                edge->setRotation(t->rotation());
                edge->setActive(t->activeInHierarchy());
            }
    hiddenCanvas_ = engine::World::current().find("Canvas");
    if (engine::GameObject* canvas = hiddenCanvas_.get()) canvas->setActive(false);
}

void WhatHappened::afterDrawing() {
    for (const Placement& exact : drawnOver_) {
        engine::GameObject* o = exact.object.get();
        if (!o) continue;
        o->setLocalPosition(exact.position);
        o->setLocalRotation(exact.rotation);
        if (engine::MeshRenderer* r = o->get<engine::MeshRenderer>()) r->material.textureOffset = exact.textureOffset;
    }
    drawnOver_.clear();
    if (engine::GameObject* cam = camera_.get()) {
        cam->setLocalPosition(cameraPosition_);
        cam->setLocalRotation(cameraRotation_);
        if (engine::Camera* lens = cam->get<engine::Camera>()) lens->framing = cameraFraming_;
    }
    if (engine::GameObject* canvas = hiddenCanvas_.get()) canvas->setActive(true);
    hiddenCanvas_ = nullptr;
}

void WhatHappened::finish() {
    replay_.reset();
    phase_ = Phase::Off;
    follows_.clear();
    before_.clear();
    drawnOver_.clear();
    endScreens_.clear();
    camera_ = nullptr;
    for (auto& [screen, wasActive] : hiddenScreens_)
        if (engine::GameObject* o = screen.get()) o->setActive(wasActive);
    hiddenScreens_.clear();
    engine::time::setTimeScale(savedTimeScale_);
    reproduciendo = false;
    skipAsked_ = false;
}

void WhatHappened::onFrame() {
    const ControladorJuego* j = juego.get();
    if (!j) return;
    // The window's shape as the live world has it (the replayed world keeps the recording's).
    if (engine::input::screenHeight() > 0)
        screenAspect_ =
            static_cast<float>(engine::input::screenWidth()) / static_cast<float>(engine::input::screenHeight());
    keepReplaysReady();
    if (reproduciendo && phase_ != Phase::Playing) {
        if (replay_) prepare();
        return;
    }
    if (reproduciendo) {
        // A touch or a key skips the rest, back to the screen it came from.
        if (skipAsked_) {
            finish();
            return;
        }
        if (playerInputThisFrame()) {
            skipAsked_ = true;
            return;
        }
        // A frame of the replayed run every few frames of the program's, each drawn a part of its time.
        playhead_ += static_cast<float>(engine::time::unscaledDeltaTime() / (frameSeconds_ * kSlowdown));
        while (playhead_ >= 1.0f && replay_ && replay_->framesDone() <= lastFrame_ + kFramesAfterFall) {
            playhead_ -= 1.0f;
            keepPlacesBeforeFrame();
            if (!replay_->frame()) {
                engine::log::error("replay: what happened stopped: " + replay_->drift());
                finish();
                return;
            }
            engine::time::Clock& clock = replay_->side().clock();
            stepDelta_ = clock.frameDelta;
            // After the fall the run's end screens come up in there; the replay shows the pitch alone.
            if (replay_->framesDone() > lastFrame_)
                replay_->inside([&] {
                    for (const auto& screen : endScreens_)
                        if (engine::GameObject* o = screen.get()) o->setActive(false);
                });
        }
        if (!replay_ || replay_->framesDone() > lastFrame_ + kFramesAfterFall) {
            finish();
            return;
        }
        replay_->side().clock().frameDelta = stepDelta_ / kSlowdown;
        return;
    }
    const RunRecord* run = currentRunRecording();
    // From the frame of the fall on (the tape marks the recording as fallen at that frame's end).
    const bool replayable = !j->unaVez && run && !run->inputs.empty() && registrarEscena && plantillaDatos;
    const bool offer = j->botonRetry && j->botonRetry->object().activeSelf();
    const bool over = j->gameover && j->gameover->object().activeSelf();
    for (auto [button, shown] : {std::pair{&botonOferta, offer}, std::pair{&botonGameOver, over}})
        if (engine::Button* b = button->get())
            if (b->object().activeSelf() != (shown && replayable)) b->object().setActive(shown && replayable);
}

void WhatHappened::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("camara", camara);
    f.add("botonOferta", botonOferta);
    f.add("botonGameOver", botonGameOver);
    f.add("reproduciendo", reproduciendo);
}

void WhatHappened::listOperations(engine::Operations& ops) {
    ops.add("verQuePaso", [this] { verQuePaso(); });
}

}  // namespace zintaro
