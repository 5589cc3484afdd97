// Listed fields written as text must read exactly as the dump of the same fields built as JSON.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Text may arrive in pieces of any size. Each is copied at once, and only the joined result is
// compared.
class TextCollector final : public FieldText {
public:
    std::string text;
    void write(std::string_view piece) override { text.append(piece); }
};

std::string asText(const Component& c) {
    TextCollector out;
    // Given a sink, the fields are written out as text; finish has to come after the last field
    // and before the text is read.
    Fields fields(out);
    c.listFields(fields);
    fields.finish();
    return out.text;
}

// Without a sink the same listFields call builds JSON instead, so a difference between the two
// results comes from the writing and not from the component.
std::string asJsonDump(const Component& c) {
    Fields fields;
    c.listFields(fields);
    return fields.json().dump();
}

// One field of each kind a component may list, set to values whose text is easy to get wrong.
class EveryKind : public ComponentOf<EveryKind> {
public:
    static constexpr const char* kTypeName = "EveryKind";
    float real = 0.0f;
    double wide = 0.0;
    int whole = 0;
    bool flag = false;
    std::string text;
    // Null here is a case of its own, apart from an empty string.
    const char* cText = nullptr;
    Vec2 v2{0.0f};
    Vec3 v3{0.0f};
    glm::vec4 colour{0.0f};
    Quat rotation = identityRotation();
    std::vector<float> list;
    std::array<int, 3> triple{};
    std::optional<float> maybe;
    Ref<GameObject> target;
    Ref<EveryKind> peer;
    const Template* made = nullptr;
    void listFields(Fields& f) const override {
        f.add("real", real);
        f.add("wide", wide);
        f.add("whole", whole);
        f.add("flag", flag);
        f.add("text", text);
        f.add("cText", cText);
        f.add("v2", v2);
        f.add("v3", v3);
        f.add("colour", colour);
        f.add("rotation", rotation);
        f.add("list", list);
        f.add("triple", triple);
        f.add("maybe", maybe);
        f.add("target", target);
        f.add("peer", peer);
        f.add("made", made);
        f.add("none", nullptr);
        // Lists the same int again under a name that is not ASCII, so that names are compared as
        // well as values.
        f.add("compañero", whole);
    }
};

class NoFields : public ComponentOf<NoFields> {
public:
    static constexpr const char* kTypeName = "NoFields";
};

TEST(FieldText, ReadsExactlyAsTheJsonDumpForEveryKindOfValue) {
    World world;
    // The quotes in this name and the backslash in the template's need escaping wherever a
    // reference is written by name.
    GameObject& holder = world.create("holder \"quoted\"");
    EveryKind& k = holder.add<EveryKind>();
    const Template pattern{"pattern\\one", Vec3(0.0f), identityRotation(), {}};
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float real;
        double wide;
        int whole;
        const char* text;
    };
    // Only agreement of the two forms is checked, not a particular text. The rows aim at the
    // places where number writers part: the sign of zero, the switch to exponents, the smallest
    // subnormals, values that are not finite and have no JSON number, and a double that needs 17
    // digits. The texts do the same for escapes, control characters and UTF-8.
    const Case cases[] = {
        {"zeros", 0.0f, 0.0, 0, ""},
        {"negative zero and the lowest int", -0.0f, -0.0, std::numeric_limits<int>::min(), "plain"},
        {"short decimals", 0.93f, 0.1, 42, "comilla \" y barra \\"},
        {"whole floats", 8.0f, 1e15, -7, "tab\tnewline\nreturn\rfeed\fback\b"},
        {"small exponents", 1e-5f, 1.5e-7, 1, "one \x01 and \x1f and \x7f"},
        {"large exponents", 3.4028235e38f, 1e300, 2147483647, "UTF-8: compañero, ñandú, 🏟"},
        {"subnormal", 1e-45f, 5e-324, 3, "/slash"},
        {"not finite", std::nanf(""), -std::numeric_limits<double>::infinity(), 4, "x"},
        {"infinite float", -inf, std::nan(""), 5, "y"},
        {"many digits", 123456789.0f, 0.30000000000000004, 6, "z"},
    };
    for (const Case& c : cases) {
        k.real = c.real;
        k.wide = c.wide;
        k.whole = c.whole;
        // Turns over each round, starting with true, to alternate the filled and empty forms
        // below. In the first round the list is empty, maybe and target are set and peer is null;
        // in the second it is the reverse. The order of the rows therefore matters: the NaN row
        // falls on a false round and goes into the list, the infinite float on a true one and goes
        // into maybe.
        k.flag = !k.flag;
        k.text = c.text;
        k.cText = k.flag ? c.text : nullptr;
        k.v2 = Vec2(c.real, -1.25f);
        k.v3 = Vec3(1.0f / 3.0f, c.real, 2.5e-4f);
        k.colour = glm::vec4(0.9f, 0.1f, c.real, 1.0f);
        k.rotation = eulerDegrees(30.0f, c.real, 290.0f);
        k.list = k.flag ? std::vector<float>{} : std::vector<float>{c.real, 0.5f};
        k.triple = {c.whole, 0, -1};
        k.maybe = k.flag ? std::optional<float>(c.real) : std::nullopt;
        k.target = k.flag ? &holder : nullptr;
        k.peer = k.flag ? nullptr : &k;
        k.made = k.flag ? &pattern : nullptr;
        EXPECT_EQ(asText(k), asJsonDump(k)) << c.what;
    }
    // A reference whose target has gone reads as null in both.
    GameObject& other = world.create("other");
    // Set afresh because the tenth and last round left the flag false and the target null. No
    // frame runs between the destroy and the comparison.
    k.target = &other;
    world.destroy(other);
    EXPECT_EQ(asText(k), asJsonDump(k));

    // Compared with a literal, since with no field at all the braces must still be written.
    EXPECT_EQ(asText(holder.add<NoFields>()), "{}");
}

// The engine's own components list colours, nested parameters and references the same way.
TEST(FieldText, EngineComponentsReadAsTheirJsonDump) {
    World world;
    GameObject& o = world.create("figure");
    MeshRenderer& mesh = o.add<MeshRenderer>();
    mesh.material.color = Color(0.2f, 0.4f, 1.0f / 7.0f, 0.5f);
    o.add<Figure>();
    Animator& animator = o.add<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Runner";
    controller->states = {"Idle", "Run"};
    // One parameter of each of the kinds Bool, Int and Float, though every value is given as a
    // float. Both forms have to treat the kind alike.
    controller->parameters = {{"fast", AnimatorParameter::Kind::Bool, 1.0f},
                              {"lane", AnimatorParameter::Kind::Int, 2.0f},
                              {"blend", AnimatorParameter::Kind::Float, 0.3f}};
    animator.setController(controller);
    // An animator without a controller has to be listed too. It sits on another object, which the
    // loop below does not reach, and so gets its own check.
    Animator& bare = world.create("bare").add<Animator>();
    o.add<BoxCollider>();
    o.add<Rigidbody>();
    // Goes through whatever the object carries, so a component added above is covered without
    // another line here.
    for (const auto& c : o.components()) EXPECT_EQ(asText(*c), asJsonDump(*c)) << c->typeName();
    EXPECT_EQ(asText(bare), asJsonDump(bare));
}

}  // namespace
