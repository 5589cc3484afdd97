// The last three seconds of a run kept frame by frame (runners, ball, obstacles), and their slow replay.
#include "replay/what_happened.h"

#include <algorithm>
#include <cmath>

#include "play/controlador_enem.h"
#include "play/controlador_personajes.h"
#include "play/personaje.h"
#include "replay/ghost_run.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
// Beside the pitch, level with the runners, looking across it.
const engine::Vec3 kSideCamera{9.5f, 2.4f, 2.0f};
constexpr float kEdge = 0.04f;
}  // namespace

void WhatHappened::onStart() {
    ControladorJuego* j = juego.get();
    if (!j) return;
    if (Personaje* p = j->personajeI.get()) tracked_.emplace_back(p->object());
    if (Personaje* p = j->personajeD.get()) tracked_.emplace_back(p->object());
    if (ControladorPersonajes* pair = j->jugador.get())
        if (PelotaAnimatorScript* ball = pair->pelota.get()) tracked_.emplace_back(ball->object());
    if (ControladorEnem* spawner = j->controlEnem.get())
        for (const auto& ref : spawner->EnemigosInactivos)
            if (engine::GameObject* o = ref.get()) tracked_.emplace_back(*o);
    ring_.assign(tracked_.size() * kFramesKept, Pose{});
}

void WhatHappened::capture() {
    const std::size_t row = static_cast<std::size_t>(written_ % kFramesKept) * tracked_.size();
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        Pose& p = ring_[row + i];
        if (const engine::GameObject* o = tracked_[i].get()) {
            p.position = o->position();
            p.rotation = o->rotation();
            p.active = o->activeSelf();
        }
    }
    ++written_;
}

void WhatHappened::show(int frame) {
    const int kept = std::min(written_, kFramesKept);
    const int first = written_ - kept;
    const std::size_t row = static_cast<std::size_t>((first + std::clamp(frame, 0, kept - 1)) % kFramesKept) * tracked_.size();
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        engine::GameObject* o = tracked_[i].get();
        if (!o) continue;
        const Pose& p = ring_[row + i];
        if (o->activeSelf() != p.active) o->setActive(p.active);
        o->setPosition(p.position);
        o->setRotation(p.rotation);
    }
    for (const Follow& f : follows_)
        if (engine::GameObject* edge = f.edge.get())
            if (const engine::GameObject* t = f.target.get()) {
                edge->setPosition(t->position() + t->rotation() * f.offset);
                edge->setRotation(t->rotation());
            }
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
    // Twelve thin bars along the edges of the shape's box.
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
                outlines_.emplace_back(edge);
                follows_.push_back({engine::Ref<engine::GameObject>(edge), engine::Ref<engine::GameObject>(target), offset});
            }
        }
    }
}

void WhatHappened::verQuePaso() {
    const ControladorJuego* j = juego.get();
    if (reproduciendo || !j || j->unaVez || written_ == 0) return;
    reproduciendo = true;
    playhead_ = 0.0f;
    saved_.assign(tracked_.size(), Pose{});
    for (std::size_t i = 0; i < tracked_.size(); ++i)
        if (const engine::GameObject* o = tracked_[i].get()) saved_[i] = {o->position(), o->rotation(), o->activeSelf()};
    savedTimeScale_ = engine::time::timeScale();
    engine::time::setTimeScale(0.0f);  // the countdown waits
    if (engine::GameObject* cam = camara.get()) {
        savedCameraPosition_ = cam->position();
        savedCameraRotation_ = cam->rotation();
        cam->setPosition(kSideCamera);
        cam->setRotation(engine::eulerDegrees(10.0f, -90.0f, 0.0f));
    }
    hiddenScreens_.clear();
    for (const engine::Ref<engine::GameObject>* screen : {&j->_Ver_video_Parent, &j->_Game_over_Parent})
        if (engine::GameObject* o = screen->get()) hiddenScreens_.emplace_back(*o, o->activeSelf());
    if (const engine::Image* back = j->fondo_gameover.get())
        hiddenScreens_.emplace_back(back->object(), back->object().activeSelf());
    for (auto& [screen, wasActive] : hiddenScreens_)
        if (engine::GameObject* o = screen.get()) o->setActive(false);

    // The runner that fell and the obstacle nearest to it when it fell.
    const Personaje* fallen = !j->personajeI->vivo ? j->personajeI.get() : j->personajeD.get();
    engine::GameObject* met = nullptr;
    float nearest = 1e9f;
    const std::size_t lastRow = static_cast<std::size_t>((written_ - 1) % kFramesKept) * tracked_.size();
    const engine::Vec3 at = ring_[lastRow + (fallen == j->personajeI.get() ? 0u : 1u)].position;
    for (std::size_t i = 3; i < tracked_.size(); ++i) {
        const Pose& p = ring_[lastRow + i];
        const float d = glm::length(p.position - at);
        if (p.active && d < nearest) {
            nearest = d;
            met = tracked_[i].get();
        }
    }
    if (fallen) outline(fallen->object(), engine::Color(1.0f, 0.9f, 0.1f, 1.0f));
    if (met) outline(*met, engine::Color(1.0f, 0.15f, 0.1f, 1.0f));
    engine::log::info("replay: what happened, the last " + std::to_string(std::min(written_, kFramesKept)) + " frames");
    show(0);
}

void WhatHappened::finish() {
    for (std::size_t i = 0; i < tracked_.size() && i < saved_.size(); ++i) {
        engine::GameObject* o = tracked_[i].get();
        if (!o) continue;
        if (o->activeSelf() != saved_[i].active) o->setActive(saved_[i].active);
        o->setPosition(saved_[i].position);
        o->setRotation(saved_[i].rotation);
    }
    if (engine::GameObject* cam = camara.get()) {
        cam->setPosition(savedCameraPosition_);
        cam->setRotation(savedCameraRotation_);
    }
    for (auto& [screen, wasActive] : hiddenScreens_)
        if (engine::GameObject* o = screen.get()) o->setActive(wasActive);
    for (const auto& edge : outlines_)
        if (engine::GameObject* o = edge.get()) engine::scene::destroy(*o);
    outlines_.clear();
    follows_.clear();
    engine::time::setTimeScale(savedTimeScale_);
    reproduciendo = false;
}

void WhatHappened::onFrame() {
    const ControladorJuego* j = juego.get();
    if (!j) return;
    if (reproduciendo) {
        playhead_ += engine::time::unscaledDeltaTime() * 60.0f / kSlowdown;
        const int frame = static_cast<int>(playhead_);
        if (frame >= std::min(written_, kFramesKept)) {
            finish();
        } else {
            show(frame);
        }
        return;
    }
    // Kept while the run moves, up to the frame of the fall.
    if (j->unaVez && !j->pause && engine::time::timeScale() > 0.0f) capture();
    const bool offer = j->botonRetry && j->botonRetry->object().activeSelf();
    const bool over = j->gameover && j->gameover->object().activeSelf();
    for (auto [button, shown] : {std::pair{&botonOferta, offer}, std::pair{&botonGameOver, over}})
        if (engine::Button* b = button->get())
            if (b->object().activeSelf() != (shown && written_ > 0)) b->object().setActive(shown && written_ > 0);
}

void WhatHappened::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("camara", camara);
    f.add("botonOferta", botonOferta);
    f.add("botonGameOver", botonGameOver);
    f.add("reproduciendo", reproduciendo);
}

void WhatHappened::listOperations(engine::Operations& ops) { ops.add("verQuePaso", [this] { verQuePaso(); }); }

}  // namespace zintaro
