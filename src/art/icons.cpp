// The interface's icons as rounded shapes: each piece a small image centred on the holder.
#include "art/icons.h"

namespace zintaro::art {

namespace {

using engine::Color;
using engine::Vec2;

const Color kGold(0.98f, 0.72f, 0.1f, 1.0f);

void piece(engine::World& w, engine::GameObject& holder, Vec2 size, Vec2 at, Color color, float radius = 3.0f) {
    engine::GameObject& o = w.create("piezaIcono", &holder);
    engine::UIRect& r = o.add<engine::UIRect>();
    r.size = size;
    o.setLocalPosition({at.x, at.y, 0.0f});
    engine::Image& i = o.add<engine::Image>();
    i.color = color;
    i.cornerRadius = radius;
}

// A house: a stepped gable over the walls, and a door.
void home(engine::World& w, engine::GameObject& h, Color ink, Color paper) {
    piece(w, h, {60, 9}, {0, 6}, ink, 4.0f);
    piece(w, h, {44, 9}, {0, 14}, ink, 4.0f);
    piece(w, h, {26, 9}, {0, 22}, ink, 4.0f);
    piece(w, h, {44, 30}, {0, -12}, ink, 3.0f);
    piece(w, h, {13, 18}, {0, -18}, paper, 2.0f);
}

// Two team-mates side by side: heads and shoulders.
void characters(engine::World& w, engine::GameObject& h, Color ink, Color) {
    for (const float x : {-14.0f, 14.0f}) {
        piece(w, h, {20, 20}, {x, 13}, ink, 10.0f);
        piece(w, h, {28, 26}, {x, -15}, ink, 12.0f);
    }
}

// An arrow rising out of an open box.
void share(engine::World& w, engine::GameObject& h, Color ink, Color) {
    piece(w, h, {46, 7}, {0, -25}, ink);
    piece(w, h, {7, 24}, {-20, -16}, ink);
    piece(w, h, {7, 24}, {20, -16}, ink);
    piece(w, h, {7, 36}, {0, -2}, ink);
    piece(w, h, {28, 7}, {0, 13}, ink);
    piece(w, h, {18, 7}, {0, 19}, ink);
    piece(w, h, {8, 7}, {0, 25}, ink);
}

// A podium of three, the winner's step in the middle, a gold ball over it.
void ranking(engine::World& w, engine::GameObject& h, Color ink, Color) {
    const float floor = -28.0f;
    const struct { float x, height; } steps[] = {{-19.0f, 28.0f}, {0.0f, 42.0f}, {19.0f, 19.0f}};
    for (const auto& s : steps) piece(w, h, {18, s.height}, {s.x, floor + s.height * 0.5f}, ink, 2.0f);
    piece(w, h, {14, 14}, {0, 23}, kGold, 7.0f);
}

// A medal on its ribbon.
void achievements(engine::World& w, engine::GameObject& h, Color ink, Color paper) {
    piece(w, h, {9, 24}, {-8, 17}, ink, 2.0f);
    piece(w, h, {9, 24}, {8, 17}, ink, 2.0f);
    piece(w, h, {40, 40}, {0, -9}, ink, 20.0f);
    piece(w, h, {28, 28}, {0, -9}, kGold, 14.0f);
    piece(w, h, {10, 10}, {0, -9}, paper, 5.0f);
}

// Three dots.
void more(engine::World& w, engine::GameObject& h, Color ink, Color) {
    for (const float x : {-19.0f, 0.0f, 19.0f}) piece(w, h, {13, 13}, {x, 0}, ink, 6.5f);
}

}  // namespace

void drawIcon(engine::World& w, engine::GameObject& holder, Icon icon, Color ink, Color paper) {
    switch (icon) {
        case Icon::Home: home(w, holder, ink, paper); break;
        case Icon::Characters: characters(w, holder, ink, paper); break;
        case Icon::Share: share(w, holder, ink, paper); break;
        case Icon::Ranking: ranking(w, holder, ink, paper); break;
        case Icon::Achievements: achievements(w, holder, ink, paper); break;
        case Icon::More: more(w, holder, ink, paper); break;
    }
}

}  // namespace zintaro::art
