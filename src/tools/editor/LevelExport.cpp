/*
 * Splits a scene's JSON into a level record and a shell scene that keeps the rest. ExportLevel
 * works on a copy: Collect flattens the tree, KindOf and Shape pick the nodes the record can hold,
 * and a loop withdraws those that the remaining nodes still refer to. What is left is written to
 * the record's lists, and only then does Remove take it out of the copy. The steps share raw
 * pointers into that copy, so the tree must keep its layout until Remove runs.
 */
#include "tools/editor/LevelExport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"

namespace tools::editor {

using engine::Log;
using Json = nlohmann::json;

namespace {

enum class Kind { None, SimplyDoor, ReturnableDoor, Lava, Water, Acid, Oil, GreenGaz, FrozenGaz, Coins, Chest, Knight, Deathball, Cargo, Enemy, EnemyRat, PathPoint };

bool IsEmitter(Kind k) { return k == Kind::Lava || k == Kind::Water || k == Kind::Acid || k == Kind::Oil; }
bool IsPin(Kind k) { return k == Kind::SimplyDoor || k == Kind::ReturnableDoor; }

// The node points into the shell copy, not the input scene. A reason in why keeps the node in the
// shell and is reported through out.kept.
struct Candidate {
    Json* node = nullptr;
    Kind kind = Kind::None;
    std::string why;  // empty while it may go to the record
};

// A node with a template is known by its path alone. One without a template counts as a path point
// only if KnightPathPoint is its sole component, since the record has no place for a second one.
Kind KindOf(const Json& node, const LevelTable& t) {
    auto it = node.find("template");
    if (it == node.end()) {
        auto comps = node.find("components");
        if (comps != node.end() && comps->is_array() && comps->size() == 1 && (*comps)[0].is_object() &&
            (*comps)[0].value("type", std::string()) == "KnightPathPoint")
            return Kind::PathPoint;
        return Kind::None;
    }
    if (!it->is_string()) return Kind::None;
    const std::string p = it->get<std::string>();
    const std::pair<const std::string*, Kind> table[] = {
        {&t.simplyDoor, Kind::SimplyDoor}, {&t.returnableDoor, Kind::ReturnableDoor}, {&t.lavaEmitter, Kind::Lava},
        {&t.waterEmitter, Kind::Water},    {&t.acidEmitter, Kind::Acid},             {&t.oilEmitter, Kind::Oil},
        {&t.greenGaz, Kind::GreenGaz},     {&t.frozenGaz, Kind::FrozenGaz},          {&t.coins, Kind::Coins},
        {&t.chest, Kind::Chest},           {&t.knigtDoor, Kind::Knight},             {&t.deathball, Kind::Deathball},
        {&t.cargo, Kind::Cargo},           {&t.enemy, Kind::Enemy},                  {&t.enemyRat, Kind::EnemyRat},
    };
    // An empty table path is skipped, so an unset entry cannot match a node whose template is an
    // empty string.
    for (auto& [path, kind] : table)
        if (!path->empty() && *path == p) return kind;
    return Kind::None;
}

// Every {"ref": id} inside a value.
void Refs(const Json& j, std::set<std::int64_t>& out) {
    if (j.is_object()) {
        // Only an object whose sole key is ref counts: {"ref": 7} adds 7, while {"ref": 7, "x": 1}
        // adds nothing itself, though its values are still searched.
        if (j.size() == 1 && j.contains("ref") && j["ref"].is_number_integer()) out.insert(j["ref"].get<std::int64_t>());
        for (auto& [k, v] : j.items()) Refs(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) Refs(v, out);
    }
}

// The ids a node and its components carry.
std::set<std::int64_t> Ids(const Json& node) {
    std::set<std::int64_t> ids;
    if (node.contains("id") && node["id"].is_number_integer()) ids.insert(node["id"].get<std::int64_t>());
    // Overrides under fields can carry ids as well, and a reference to one of those has to hold
    // the node back just like a reference to the node itself.
    for (const char* list : {"components", "fields"})
        if (auto it = node.find(list); it != node.end() && it->is_array())
            for (auto& c : *it)
                if (c.is_object() && c.contains("id") && c["id"].is_number_integer()) ids.insert(c["id"].get<std::int64_t>());
    return ids;
}

// On failure out is left as it was. A value of exactly kMaxCoordinate, positive or negative, still
// passes.
bool Number(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return false;
    out = static_cast<float>(d);
    return true;
}

// A member of a template's root component of a type, or null.
const Json* TemplateMember(const std::string& path, const std::string& type, const char* member) {
    // Only the root's own components are searched, not its children, and the type must match
    // exactly. The result points into the loaded template data, so it must not be kept beyond that
    // data's life.
    const Json* data = engine::Resources::LoadData(path);
    if (!data || !data->contains("root")) return nullptr;
    const Json& root = (*data)["root"];
    if (auto it = root.find("components"); it != root.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && c.value("type", std::string()) == type)
                if (auto m = c.find(member); m != c.end()) return &*m;
    return nullptr;
}

// Why a candidate has to stay in the shell; empty when the file can hold it.
std::string Shape(const Json& node, Kind kind) {
    static const std::set<std::string> templateKeys = {"name", "template", "position", "rotation", "fields", "id"};
    static const std::set<std::string> pointKeys = {"name", "position", "components"};
    // The first key outside the list becomes the reason, so a node with "scale" stays with the
    // reason "scale". "children" is in neither list, so a node that leaves has no subtree that
    // would vanish with it.
    for (auto& [k, v] : node.items())
        if (!(kind == Kind::PathPoint ? pointKeys : templateKeys).count(k)) return k;
    if (auto p = node.find("position"); p != node.end()) {
        float f = 0;
        // The record stores x and y only, so a z other than 0 would be lost. f is a throwaway
        // here, as At reads the values again later.
        if (!p->is_array() || p->size() != 3 || !Number((*p)[0], f) || !Number((*p)[1], f) || !(*p)[2].is_number() ||
            (*p)[2].get<double>() != 0)
            return "position";
    }
    if (auto r = node.find("rotation"); r != node.end() && (!r->is_number() || !std::isfinite(r->get<double>()))) return "rotation";
    if (kind == Kind::PathPoint) {
        const Json& c = node["components"][0];
        // The record holds a type and a single link for each point. A second link, or an
        // okDistance other than 1, has nowhere to go and keeps the point in the shell.
        for (auto& [k, v] : c.items()) {
            if (k == "type" || k == "id") continue;
            if (k == "pointType" && v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 3) continue;
            if (k == "okDistance" && v.is_number() && v.get<double>() == 1) continue;
            if (k == "linkedPoints" && v.is_array() && v.size() <= 1) continue;
            return "KnightPathPoint." + k;
        }
        return {};
    }
    if (auto f = node.find("fields"); f != node.end()) {
        if (!f->is_array()) return "fields";
        for (auto& c : *f) {
            if (!c.is_object()) return "fields";
            const std::string type = c.value("type", std::string());
            for (auto& [k, v] : c.items()) {
                if (k == "type") continue;
                // An override may be dropped only if the record can express it. returnable has no
                // entry of its own: the list a pin is put in says it, so the value must agree with
                // the pin's kind.
                if (IsPin(kind) && type == "EnvironmentDoor") {
                    if (k == "barSize" && v.is_number()) continue;
                    if (k == "runtimeUpdate" && v.is_boolean()) continue;
                    if (k == "iD") continue;  // a hint id, lost
                    if (k == "returnable" && v.is_boolean() && v.get<bool>() == (kind == Kind::ReturnableDoor)) continue;
                }
                // The type is matched by its start, so EmitFromTemplateLava and its siblings all
                // pass. Anything else that reaches the return below names the obstacle as type and
                // member, such as "EnvironmentDoor.color".
                if (IsEmitter(kind) && type.rfind("EmitFromTemplate", 0) == 0 && k == "capacity" && v.is_number_integer() &&
                    v.get<int>() >= 0 && v.get<int>() <= 9)
                    continue;
                return type + "." + k;
            }
        }
    }
    return {};
}

// Does not check the position's form: a node that leaves has been through Shape. A node without a
// position gives a default Vec2.
engine::Vec2 At(const Json& node) {
    engine::Vec2 p;
    if (auto it = node.find("position"); it != node.end()) {
        p.x = static_cast<float>((*it)[0].get<double>());
        p.y = static_cast<float>((*it)[1].get<double>());
    }
    return p;
}

Quat Turn(const Json& node) {
    auto it = node.find("rotation");
    return it == node.end() ? Quat::Identity() : Quat::EulerZ(static_cast<float>(it->get<double>()));
}

// Takes the first override that has the member, whatever its type. Shape has already limited which
// types may carry barSize or capacity on a node that leaves.
const Json* Field(const Json& node, const char* member) {
    if (auto f = node.find("fields"); f != node.end() && f->is_array())
        for (auto& c : *f)
            if (auto m = c.find(member); m != c.end()) return &*m;
    return nullptr;
}

// Nodes, depth first, each with whether every parent above it leaves positions as they are.
void Collect(Json& list, bool plainParents, std::vector<std::pair<Json*, bool>>& out) {
    if (!list.is_array()) return;
    for (auto& node : list) {
        if (!node.is_object()) continue;
        out.push_back({&node, plainParents});
        // The record takes a node's own position as its place in the scene. That holds only if no
        // parent shifts, turns or scales it, and a template parent may bring a transform that is
        // not visible here. The mere presence of a key counts, even a position of zeros.
        const bool plain = plainParents && !node.contains("position") && !node.contains("rotation") && !node.contains("scale") &&
                           !node.contains("template");
        if (auto c = node.find("children"); c != node.end()) Collect(*c, plain, out);
    }
}

// Removes the nodes of `gone` from every list of the tree.
void Remove(Json& list, const std::set<const Json*>& gone) {
    if (!list.is_array()) return;
    // Children first: the nodes of this list keep their places until the list itself is rebuilt.
    for (auto& node : list)
        if (node.is_object())
            if (auto c = node.find("children"); c != node.end()) Remove(*c, gone);
    Json kept = Json::array();
    // Nodes are matched by address and moved into a new array, so pointers into this list are no
    // longer usable afterwards.
    for (auto& node : list)
        if (!gone.count(&node)) kept.push_back(std::move(node));
    list = std::move(kept);
}

}  // namespace

bool ExportLevel(const Json& scene, const std::string& sceneName, const LevelTable& table, LevelExportResult& out) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        Log::Error("LevelExport: " + sceneName + " is not a scene");
        return false;
    }
    Json shell = scene;
    std::vector<std::pair<Json*, bool>> nodes;
    Collect(shell["objects"], true, nodes);

    std::vector<Candidate> candidates;
    for (auto& [node, plain] : nodes) {
        const Kind kind = KindOf(*node, table);
        if (kind == Kind::None) continue;
        Candidate c{node, kind, {}};
        // The entrance stays in the shell whatever its shape, yet its position is still copied to
        // the record further down.
        if (kind == Kind::Knight) c.why = "the entrance";
        else if (!plain) c.why = "parent's transform";
        else c.why = Shape(*node, kind);
        candidates.push_back(c);
    }
    // Anything a shell node refers to stays; a path point linking to a point that stays, too.
    std::map<std::int64_t, const Json*> pointById;
    // Holds the points that stay as well, so a link can be told apart as leading to a leaving
    // point, a staying one or no point at all.
    for (auto& c : candidates)
        if (c.kind == Kind::PathPoint)
            for (auto id : Ids(*c.node)) pointById[id] = c.node;
    // Keeping one node can force others to stay, so passes repeat until none changes anything;
    // reasons are only added, so this ends. If A links to B, B to C, and a shell node refers to C,
    // the first pass keeps C, the second B, the third A, and the fourth ends the loop.
    for (bool changed = true; changed;) {
        changed = false;
        std::set<const Json*> leaving;
        for (auto& c : candidates)
            if (c.why.empty()) leaving.insert(c.node);
        std::set<std::int64_t> refs;
        std::vector<std::pair<Json*, bool>> all;
        Collect(shell["objects"], true, all);
        for (auto& [node, plain] : all) {
            // References from nodes that leave do not count, since those nodes will not be in the
            // shell to need their targets.
            if (leaving.count(node)) continue;
            Json copy = *node;
            copy.erase("children");  // children are looked at in their own turn
            Refs(copy, refs);
        }
        for (auto& c : candidates) {
            if (!c.why.empty()) continue;
            for (auto id : Ids(*c.node))
                if (refs.count(id)) c.why = "referred to";
            if (c.why.empty() && c.kind == Kind::PathPoint) {
                std::set<std::int64_t> links;
                Refs((*c.node)["components"][0].value("linkedPoints", Json::array()), links);
                for (auto id : links)
                    if (!pointById.count(id) || !leaving.count(pointById[id])) c.why = "KnightPathPoint.linkedPoints";
            }
            if (!c.why.empty()) changed = true;
        }
    }

    EditorLevelData d;
    d.levelName = sceneName;
    d.foregroundVariant = sceneName;
    d.backgroundVariant = 2;
    std::vector<const Json*> points;
    std::set<const Json*> gone;
    for (auto& c : candidates) {
        const Json& n = *c.node;
        if (c.kind == Kind::Knight) d.knightVector2 = At(n);
        if (!c.why.empty()) {
            // Entries are appended, so a result used before still holds its old reasons. A line
            // reads like "Pin: scale".
            out.kept.push_back(n.value("name", std::string("?")) + ": " + c.why);
            continue;
        }
        gone.insert(c.node);
        const engine::Vec2 p = At(n);
        const std::string tmpl = n.value("template", std::string());
        switch (c.kind) {
            case Kind::SimplyDoor:
            case Kind::ReturnableDoor: {
                const bool back = c.kind == Kind::ReturnableDoor;
                float size = 0;
                // The node's override wins, then the template's value, and 0 is left if neither is
                // a number. Position, rotation and size are pushed together, so one index
                // describes one pin.
                const Json* v = Field(n, "barSize");
                if (!v) v = TemplateMember(tmpl, "EnvironmentDoor", "barSize");
                if (v && v->is_number()) size = static_cast<float>(v->get<double>());
                (back ? d.returnableDoorVector2s : d.simplyDoorVector2s).push_back(p);
                (back ? d.returnableDoorQuaternions : d.simplyDoorQuaternions).push_back(Turn(n));
                (back ? d.returnableDoorSize : d.simplyDoorSize).push_back(size);
                break;
            }
            case Kind::Lava:
            case Kind::Water:
            case Kind::Acid:
            case Kind::Oil: {
                // An override of 5 gives 5; without one, a template value of 7 gives 7; with
                // neither, 3 stays. The template is asked for each emitter type in turn until one
                // has a capacity.
                int cap = 3;
                const Json* v = Field(n, "capacity");
                if (!v) {
                    for (const char* type : {"EmitFromTemplateLava", "EmitFromTemplateWater", "EmitFromTemplateAcid", "EmitFromTemplateOil"})
                        if (!v) v = TemplateMember(tmpl, type, "capacity");
                }
                if (v && v->is_number_integer()) cap = v->get<int>();
                auto& at = c.kind == Kind::Lava ? d.lavaVector2s : c.kind == Kind::Water ? d.waterVector2s : c.kind == Kind::Acid ? d.acidVector2s : d.oilVector2s;
                auto& caps = c.kind == Kind::Lava ? d.lavaCapacities : c.kind == Kind::Water ? d.waterCapacities : c.kind == Kind::Acid ? d.acidCapacities : d.oilCapacities;
                at.push_back(p);
                caps.push_back(cap);
                break;
            }
            case Kind::GreenGaz: d.greenGazVector2s.push_back(p); break;
            case Kind::FrozenGaz: d.frozenGazVector2s.push_back(p); break;
            case Kind::Coins:
                d.coinsVector2s.push_back(p);
                d.coinsQuaternions.push_back(Turn(n));
                break;
            case Kind::Chest:
                d.chestVector2s.push_back(p);
                d.chestQuaternions.push_back(Turn(n));
                break;
            case Kind::Deathball: d.deathballVector2s.push_back(p); break;
            case Kind::Cargo: d.cargoVector2s.push_back(p); break;
            case Kind::Enemy: d.enemyVector2s.push_back(p); break;
            case Kind::EnemyRat: d.enemyRatVector2s.push_back(p); break;
            // Points are only gathered here, because their links are stored as list indexes and
            // the final order is not known yet.
            case Kind::PathPoint: points.push_back(c.node); break;
            case Kind::Knight:
            case Kind::None: break;
        }
    }
    // Start points first, then the others, each group in scene order.
    std::stable_sort(points.begin(), points.end(), [](const Json* a, const Json* b) {
        // Comparing the two tests with > puts true before false, and the stable sort keeps ties in
        // order: types 0, 1, 2, 1 become 1, 1, 0, 2.
        return ((*a)["components"][0].value("pointType", 0) == 1) > ((*b)["components"][0].value("pointType", 0) == 1);
    });
    // Built after the sort, so that an id leads to the index its point has in the record. If the
    // point with id 40 ends up third, a link to 40 is stored as 2.
    std::map<std::int64_t, int> position;
    for (size_t i = 0; i < points.size(); ++i)
        for (auto id : Ids(*points[i])) position[id] = static_cast<int>(i);
    for (const Json* p : points) {
        const Json& c = (*p)["components"][0];
        d.pathPointVector2s.push_back(At(*p));
        d.pathPointType.push_back(c.value("pointType", 0));
        int link = 0;
        std::set<std::int64_t> links;
        Refs(c.value("linkedPoints", Json::array()), links);
        // The lookup finds its entry because the loop above kept any point whose link leads to one
        // that stays. A point without a link stores 0.
        if (!links.empty()) link = position[*links.begin()];
        d.pathPointLinks.push_back(link);
    }
    // Has to come after the last read through points and candidates, whose pointers into the tree
    // stop being valid here.
    Remove(shell["objects"], gone);
    Json builder = {{"name", "LevelBuilder"}, {"template", table.builder}};
    // Placed at the front so that the builder comes before the rest of the scene.
    shell["objects"].insert(shell["objects"].begin(), builder);
    for (const std::string& k : out.kept) Log::Info("LevelExport: " + sceneName + " keeps " + k);
    out.record = std::move(d);
    out.shell = std::move(shell);
    return true;
}

}  // namespace tools::editor
