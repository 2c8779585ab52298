/*
 * Walks the live object tree into an ordered JSON document, which is then hashed and written to
 * disk. Each object nests its components and children, so the document mirrors the hierarchy.
 * Reading does not advance the game: the random numbers are drawn from a copy.
 */
#include "engine/state_snapshot.h"

#include <cstdio>
#include <fstream>

#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Recurses depth first through the children. Inactive objects are recorded too, with their flag,
// and sibling order is part of the result.
Json ObjectState(const GameObject& g) {
    Json o;
    o["name"] = g.name();
    o["active"] = g.activeSelf();
    o["layer"] = g.layer();
    o["tag"] = g.tag();
    const Transform& t = g.transform();
    o["position"] = Vec(t.localPosition());
    const Quat q = t.localRotation();
    o["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    o["scale"] = Vec(t.localScale());
    Json components = Json::array();
    for (const auto& c : g.components()) {
        Json entry;
        entry["type"] = std::string(c->TypeName());
        entry["enabled"] = c->enabled();
        nlohmann::json fields = nlohmann::json::object();
        Archive writer(false, fields, nullptr);
        c->Serialize(writer);
        // The archive fills a plain nlohmann::json, which sorts its keys by name. Dumping and
        // parsing moves the fields into the ordered type in that sorted order.
        entry["fields"] = Json::parse(fields.dump());
        if (const auto* body = dynamic_cast<const Rigidbody2D*>(c.get())) {
            const Vec2 v = body->velocity();
            entry["velocity"] = Json::array({v.x, v.y});
            entry["angularVelocity"] = body->angularVelocity();
        }
        if (const auto* solver = dynamic_cast<const FluidSolver*>(c.get()); solver && solver->hasWorldBound()) {
            entry["outsideBound"] = solver->ParticlesOutsideBound();
            entry["removedOutsideBound"] = solver->removedOutsideBound();
        }
        components.push_back(std::move(entry));
    }
    o["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t.children()) children.push_back(ObjectState(*child->gameObject()));
    o["children"] = std::move(children);
    return o;
}
}  // namespace

Json StateSnapshot() {
    Json s;
    s["frameCount"] = Time::frameCount;
    s["time"] = Time::time;
    s["unscaledTime"] = Time::unscaledTime;
    s["timeScale"] = Time::timeScale;
    // The generator's state, read from a copy so that the game's own sequence is not disturbed.
    Random next = Random::Global();
    s["random"] = {next.NextU32(), next.NextU32()};
    const SceneInfo& scene = SceneManager::GetActiveScene();
    // Pairs that start with a string make a JSON object here, whereas the two plain numbers for
    // "random" make an array.
    s["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}};
    Json objects = Json::array();
    for (const GameObject* root : World::Roots())
        if (root && !root->IsDestroyPending()) objects.push_back(ObjectState(*root));
    s["objects"] = std::move(objects);
    return s;
}

std::string Fnv1a64Hex(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // The unsigned char matters: a signed char would sign-extend bytes from 0x80 up and change the
    // hash. Empty text returns the starting value, cbf29ce484222325.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

bool WriteStateFile(const std::string& path) {
    const Json state = StateSnapshot();
    Json doc;
    // The hash covers the compact dump, not the indented text in the file. To check it, parse the
    // file with key order kept and dump "state" without indentation.
    doc["hash"] = Fnv1a64Hex(state.dump());
    doc["state"] = state;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    // Closing flushes the buffer, so a late write error shows in the stream state returned below.
    // A failed open also ends as false.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace engine
