// Building dump records from the world; components describe themselves through listFields.
#include "app/dump.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/storage/settings.h"

namespace zintaro::app {

using engine::trace::Json;

// Builds one trace event from a world: dumpEvent adds the settings from settingsRecord, then
// addTree walks down from each root and appends one objectRecord per object. The list is flat,
// with a parent placed before its children.
Json objectRecord(const engine::GameObject& o) {
    Json r = Json::object();
    r["name"] = o.name();
    r["path"] = o.path();
    r["tag"] = o.tag();
    r["layer"] = o.layer();
    r["active"] = o.activeInHierarchy();
    r["pos"] = engine::fieldValue(o.position());
    Json components = Json::object();
    for (const auto& c : o.components()) {
        // Removed components are skipped before a key is chosen, so they use up no number.
        if (c->isRemoved()) continue;
        engine::Fields fields;
        c->listFields(fields);
        // Three components of a type Foo get the keys Foo, Foo#2 and Foo#3, in component order.
        std::string key = c->typeName();
        // A second component of the same type on one object gets a numbered key.
        for (int n = 2; components.contains(key); ++n) key = std::string(c->typeName()) + "#" + std::to_string(n);
        components[key] = fields.json();
    }
    r["components"] = components;
    return r;
}

Json settingsRecord() {
    Json s = Json::object();
    for (const auto& e : engine::settings::all()) {
        if (e.isText)
            s[e.key] = e.textValue;
        else
            s[e.key] = e.intValue;
    }
    return s;
}

static void addTree(const engine::GameObject& o, Json& list) {
    list.push_back(objectRecord(o));
    // A destroyed child is left out together with everything below it, because the recursion never
    // enters it.
    for (const engine::GameObject* child : o.children())
        if (!child->isDestroyed()) addTree(*child, list);
}

engine::trace::Event dumpEvent(const engine::World& world) {
    engine::trace::Event ev("dump");
    ev["scene"] = world.sceneName();
    ev["time_scale"] = engine::fieldValue(engine::time::timeScale());
    ev["settings"] = settingsRecord();
    Json objects = Json::array();
    for (const engine::GameObject* root : world.roots()) addTree(*root, objects);
    ev["objects"] = objects;
    return ev;
}

}  // namespace zintaro::app
