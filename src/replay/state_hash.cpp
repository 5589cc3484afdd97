// Hashing the world's objects, transforms and listed fields after each fixed step.
#include "replay/state_hash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "localisation/i18n.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace zintaro {

namespace {

// Fields' text arrives piece by piece (FieldText); the separator ends each whole text.
class Fnv1a final : public engine::FieldText {
public:
    void write(std::string_view data) override {
        for (const char c : data) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= kPrime;
        }
    }
    // A separator, so that "ab"+"c" and "a"+"bc" differ.
    void separator() {
        hash_ ^= 0xffu;
        hash_ *= kPrime;
    }
    void bytes(std::string_view data) {
        write(data);
        separator();
    }
    void number(std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash_ ^= (value >> shift) & 0xffu;
            hash_ *= kPrime;
        }
    }
    void real(float value) {
        // The exact bits (std::bit_cast is missing from the browser build's library).
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }
    void vector(const engine::Vec3& v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211u;
    std::uint64_t hash_ = 14695981039346656037u;
};

// What a recorded run's check leaves out of each object: sound sources, whose state follows the audio
// device and the sound switch, and the texts the player reads, which are in the player's language (a
// run played in Spanish checks the same when it is played again in English).
struct Left {
    bool sound = false;
    bool texts = false;
};

bool leftOut(const engine::Component& c, Left left) {
    // Told by their type names, which no other type shares.
    const char* type = c.typeName();
    if (left.sound && std::strcmp(type, engine::AudioSource::kTypeName) == 0) return true;
    return left.texts && (std::strcmp(type, engine::Label::kTypeName) == 0 || std::strcmp(type, I18N::kTypeName) == 0);
}

void addObject(const engine::GameObject& o, Fnv1a& h, Left left) {
    h.bytes(o.name());
    h.bytes(o.tag());
    h.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(o.layer())));
    h.number(o.activeInHierarchy() ? 1u : 0u);
    h.vector(o.localPosition());
    const engine::Quat& r = o.localRotation();
    h.real(r.x);
    h.real(r.y);
    h.real(r.z);
    h.real(r.w);
    h.vector(o.localScale());
    for (const auto& c : o.components()) {
        if (c->isRemoved()) continue;
        if (leftOut(*c, left)) continue;
        h.bytes(c->typeName());
        // The fields' JSON text, hashed as it is written.
        engine::Fields fields(h);
        c->listFields(fields);
        fields.finish();
        h.separator();
    }
    for (const engine::GameObject* child : o.children())
        if (!child->isDestroyed()) addObject(*child, h, left);
}

// As World::roots() lists them, without making the list.
bool isRoot(const engine::GameObject& o) { return !o.parent() && !o.isDestroyed(); }

}  // namespace

std::uint64_t stateHash(const engine::World& world) {
    Fnv1a h;
    h.bytes(world.sceneName());
    h.real(engine::time::timeScale());
    for (const auto& o : world.objects())
        if (isRoot(*o)) addObject(*o, h, Left{});
    return h.value();
}

// The ghost of a raced run: it depends on the runs stored beside the recording, not on the run.
constexpr std::string_view kShownOnlyTag = "Fantasma";

std::uint64_t runStateHash(const engine::World& world) {
    Fnv1a h;
    h.bytes(world.sceneName());
    h.real(engine::time::timeScale());
    for (const auto& o : world.objects())
        if (isRoot(*o) && !o->survivesSceneLoads() && o->tag() != kShownOnlyTag) addObject(*o, h, Left{true, true});
    return h.value();
}

bool StateHashRecorder::open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out_);
}

void StateHashRecorder::attach(engine::World& world) {
    world.setFixedStepHook([this, &world] {
        char line[48];
        std::snprintf(line, sizeof line, "%lld %016llx\n", static_cast<long long>(engine::time::fixedStepCount()),
                      static_cast<unsigned long long>(stateHash(world)));
        out_ << line;
    });
}

void StateHashRecorder::close() {
    if (out_.is_open()) out_.close();
}

}  // namespace zintaro
