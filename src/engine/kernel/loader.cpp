/*
 * Builds live object trees from JSON and writes them back. Building takes two passes: CreateNode
 * makes the objects, records their file ids in a LoadContext and queues each component's fields,
 * then ReadFields runs Serialize once the whole tree exists, so a reference may point forward in
 * the file. The queue holds pointers into the JSON, which must stay unchanged until that pass is
 * over. A nested template is built with its own context and queue, fields included, before the
 * node that names it goes on. Cloning an object is writing it and building the result.
 */
#include "engine/kernel/loader.h"

#include <algorithm>

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"

namespace engine {

using nlohmann::json;

// Accepts {"ref": file id}, {"live": instance id} or a bare file id. Once "ref" holds an integer
// it decides alone, even if the id is unknown. File ids are entered as nodes are created, so the
// answer is complete only after the last CreateNode of the file.
Object* LoadContext::Resolve(const json& j) const {
    if (j.is_object()) {
        if (auto it = j.find("ref"); it != j.end() && it->is_number_integer()) {
            auto f = byFileId.find(it->get<std::int64_t>());
            return f == byFileId.end() ? nullptr : f->second;
        }
        if (auto it = j.find("live"); it != j.end() && it->is_number_unsigned()) return ObjectLookup(it->get<std::uint64_t>());
        return nullptr;
    }
    if (j.is_number_integer()) {
        auto f = byFileId.find(j.get<std::int64_t>());
        return f == byFileId.end() ? nullptr : f->second;
    }
    return nullptr;
}

namespace detail {
// Tries the object itself, then its game object, then that object's components in order. An id
// naming a game object can thus fill a component field, and a component's id can fill a game
// object field or lead to a sibling component.
Object* AdaptRef(Object* o, const std::type_info&, bool (*accept)(Object*)) {
    if (accept(o)) return o;
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g) {
        if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
    }
    if (!g) return nullptr;
    if (accept(g)) return g;
    for (auto& c : g->components())
        if (accept(c.get())) return c.get();
    return nullptr;
}

bool ReadFloats(const json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() < count) return false;
    // The buffer limits `count` to 4. Values are copied out only after all of them have read, so
    // [1, "a"] leaves `out` untouched.
    float f[4];
    for (size_t i = 0; i < count; ++i)
        if (!NumberFrom(j[i], f[i])) return false;
    for (size_t i = 0; i < count; ++i) out[i] = f[i];
    return true;
}

// A key present with null fails, as null is not a number. With {"x": 1, "y": "a"} x is already
// written when y fails, which is why the callers pass the members of a temporary.
bool ReadNamedFloats(const json& j, std::initializer_list<std::pair<const char*, float*>> fields) {
    if (!j.is_object()) return false;
    for (auto& [key, out] : fields)
        if (auto it = j.find(key); it != j.end() && !NumberFrom(*it, *out)) return false;
    return true;
}

bool ReadColor(const json& j, Color& c) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>().c_str(), c);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0,
        // 1).
        float f[4] = {1, 1, 1, 1};
        if (!ReadFloats(j, f, j.size())) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    if (j.is_object()) {
        Color out;  // a missing channel is 1
        if (!ReadNamedFloats(j, {{"r", &out.r}, {"g", &out.g}, {"b", &out.b}, {"a", &out.a}})) return false;
        c = out;
        return true;
    }
    return false;
}

// The shape selects the meaning: one number goes to EulerZ, three are Euler angles, four are x, y,
// z, w and get normalized. `q` is assigned only after the numbers have read.
bool ReadQuat(const json& j, Quat& q) {
    float f[4];
    if (j.is_number()) {
        if (!NumberFrom(j, f[0])) return false;
        q = Quat::EulerZ(f[0]);
        return true;
    }
    if (j.is_array() && j.size() == 3 && ReadFloats(j, f, 3)) {
        q = Quat::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (j.is_array() && j.size() == 4 && ReadFloats(j, f, 4)) {
        q = Quat{f[0], f[1], f[2], f[3]}.Normalized();
        return true;
    }
    return false;
}

bool ReadPersistentCalls(const json& j, LoadContext* ctx, std::vector<PersistentCall>& out) {
    if (!j.is_array()) return false;
    // Calls are collected aside, so one malformed entry rejects the list and leaves `out` as it
    // was. A target that does not resolve is no such error: the call is kept with an empty target.
    std::vector<PersistentCall> calls;
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) return false;
        PersistentCall call;
        if (ctx && e.contains("target")) {
            Object* o = ctx->Resolve(e["target"]);
            // Given a game object, this settles on its first component. The "component" name below
            // can replace that choice; if no component has that name, this one stays.
            o = o ? AdaptRef(o, typeid(Component), [](Object* x) { return dynamic_cast<Component*>(x) != nullptr; })
                  : nullptr;
            call.target = Ref<Component>(dynamic_cast<Component*>(o));
            // A target given by object: pick the component that has the operation when one is named.
            if (auto* g = dynamic_cast<GameObject*>(ctx->Resolve(e["target"]))) {
                if (e.contains("component") && e["component"].is_string()) {
                    for (auto& c : g->components())
                        if (c->TypeName() == e["component"].get<std::string>()) call.target = Ref<Component>(c.get());
                }
            }
        }
        call.method = e["method"].get<std::string>();
        if (e.contains("arg")) call.arg = e["arg"];
        calls.push_back(std::move(call));
    }
    out = std::move(calls);
    return true;
}

void WritePersistentCalls(json& j, LoadContext* ctx, const std::vector<PersistentCall>& calls) {
    j = json::array();
    for (auto& c : calls) {
        json e;
        Archive ar(false, e, ctx);
        // Archive takes its field by non-const reference, so the const call's target is copied
        // first. Going through Archive gives the target the same ref, live or null form as any
        // other reference field.
        Ref<Component> t = c.target;
        ar("target", t);
        e["method"] = c.method;
        if (!c.arg.is_null()) e["arg"] = c.arg;
        j.push_back(std::move(e));
    }
}

// "<source>: <object>: " for the parts that are known.
std::string Where(const std::string& source, const std::string& object) {
    std::string where;
    if (!source.empty()) where += source + ": ";
    if (!object.empty()) where += object + ": ";
    return where;
}

void FieldError(const std::string& source, const std::string& object, const std::string& field, const json& found) {
    Log::Error(Where(source, object) + "field '" + field + "' has a value of the wrong type (" + found.type_name() +
               "); default kept");
}
}  // namespace detail
using detail::FieldError;

// `prefix_` holds the path of the enclosing records, so the message shows a nested field as
// "outer.inner". Without a context, the file and object are left out.
void Archive::OutOfRange(const std::string& key, const json& found, const std::string& lo, const std::string& hi) const {
    Log::Error(detail::Where(ctx_ ? ctx_->source : std::string(), ctx_ ? ctx_->object : std::string()) + "field '" +
               prefix_ + key + "' is " + found.dump() + ", outside " + lo + " to " + hi + "; default kept");
}

void Archive::WrongType(const std::string& key, const json& found) const {
    FieldError(ctx_ ? ctx_->source : std::string(), ctx_ ? ctx_->object : std::string(), prefix_ + key, found);
}

namespace {
// A component whose fields wait until all nodes of the file exist. Both pointers are borrowed: the
// component must not be destroyed, nor the JSON changed, before ReadFields.
struct Pending {
    Component* component;
    const json* fields;
    std::string object;  // "Door (SpriteRenderer)", for messages
};

bool IsString(const json& j) { return j.is_string(); }
bool IsArray(const json& j) { return j.is_array(); }
bool IsInteger(const json& j) { return j.is_number_integer(); }

// A field of an object or component entry that passes `ok`; one of another type is logged once and
// left out. Null when missing, null or of the wrong type.
const json* NodeField(const json& node, const char* key, bool (*ok)(const json&), const LoadContext& ctx,
                      const std::string& object) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return nullptr;
    if (!ok(*it)) {
        FieldError(ctx.source, object, key, *it);
        return nullptr;
    }
    return &*it;
}

// A field read as an Archive would; false (logged) when it is present but does not read.
template <class T>
bool NodeValue(const json& node, const char* key, T& v, const LoadContext& ctx, const std::string& object) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return false;
    // The archive serves only to convert the value. It has no context, so a reference type would
    // not read here. The const_cast is needed because Archive holds a mutable json even for
    // reading. `v` is unchanged on false, so callers can seed it with the current value.
    Archive ar(true, const_cast<json&>(node), nullptr);
    if (ar.Read(*it, v)) return true;
    FieldError(ctx.source, object, key, *it);
    return false;
}

void ReadLayer(GameObject* g, const json& j, const LoadContext& ctx) {
    if (j.is_number_integer()) {
        int l = -1;
        // Valid layer numbers are 0 to 31; 32 or -1 falls through to the error below, as does a
        // name that NameToLayer answers with a negative number.
        if (detail::NumberFrom(j, l) && l >= 0 && l < 32) {
            g->SetLayer(l);
            return;
        }
    } else if (j.is_string()) {
        int l = Layers::NameToLayer(j.get<std::string>());
        if (l >= 0) {
            g->SetLayer(l);
            return;
        }
    }
    Log::Error(ctx.source + ": " + g->name() + ": unknown layer " + j.dump().substr(0, 80) + "; layer 0 kept");
    // Set explicitly, because an object built from a template may already have another layer.
    g->SetLayer(0);
}

// Only the parts the node gives are set, so an object made from a template keeps the template's
// position, rotation or scale where the node is silent.
void ApplyPose(Transform& t, const json& node, const LoadContext& ctx, const std::string& object) {
    Vec3 p = t.localPosition();
    if (NodeValue(node, "position", p, ctx, object)) t.SetLocalPosition(p);
    Quat r = t.localRotation();
    if (NodeValue(node, "rotation", r, ctx, object)) t.SetLocalRotation(r);
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    if (auto it = node.find("scale"); it != node.end() && it->is_number()) {
        float s = 1;
        if (detail::NumberFrom(*it, s)) t.SetLocalScale({s, s, s});
        else FieldError(ctx.source, object, "scale", *it);
    } else {
        Vec3 s = t.localScale();
        if (NodeValue(node, "scale", s, ctx, object)) t.SetLocalScale(s);
    }
}

// The templates being built, outermost first: a template met again while it is being built (its
// own tree names it, directly or through others, or a creation step instantiates it) is refused.
std::vector<std::string>& TemplateChain() {
    // One chain is shared by all builds, so an Instantiate call made during a build sees the
    // templates already under way.
    static std::vector<std::string> chain;
    return chain;
}

// Keeps a path on the chain for the life of the scope, also when an exception unwinds it. Only a
// scope that entered pops; a refused one would otherwise remove the entry of another. Copying is
// barred because two copies would pop twice.
class TemplateScope {
public:
    explicit TemplateScope(const std::string& path) : entered_(Enter(path)) {}
    ~TemplateScope() {
        if (entered_) TemplateChain().pop_back();
    }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;
    bool entered() const { return entered_; }

private:
    static bool Enter(const std::string& path) {
        auto& chain = TemplateChain();
        auto first = std::find(chain.begin(), chain.end(), path);
        if (first != chain.end()) {
            std::string names;
            // With A and B on the chain, entering A again logs "A -> B -> A". Templates outside
            // the loop are not listed.
            for (auto it = first; it != chain.end(); ++it) names += *it + " -> ";
            Log::Error("Template " + path + " instantiates itself: " + names + path + "; refused");
            return false;
        }
        chain.push_back(path);
        return true;
    }
    bool entered_;
};

GameObject* BuildTemplateRoot(const std::string& path, Transform* parent);

// Makes one entry with its subtree and returns null for a broken entry or a template that cannot
// be built. Component fields are only queued in `pending`. The object comes first because every
// later step acts on it.
GameObject* CreateNode(const json& node, Transform* parent, LoadContext& ctx, std::vector<Pending>& pending) {
    if (!node.is_object()) {
        Log::Error("Broken object entry in " + ctx.source + ": not an object");
        return nullptr;
    }
    std::string name = "GameObject";
    const json* named = NodeField(node, "name", IsString, ctx, name);
    // `named` is kept as well as `name`, so that the fallback "GameObject" never replaces a
    // template's own name.
    if (named) name = named->get<std::string>();
    GameObject* g = nullptr;
    if (const json* t = NodeField(node, "template", IsString, ctx, name)) {
        // The template's fields have been read by the time this returns, so values queued below
        // override them. Its inner file ids stay in its own context; this file can refer to the
        // root through the node's "id".
        g = BuildTemplateRoot(t->get<std::string>(), parent);
        if (!g) return nullptr;
        if (named) g->SetName(name);
    } else {
        g = GameObject::Create(name, parent);
    }
    const std::string object = g->name();
    // Null is skipped here, since ReadLayer would report it as an unknown layer.
    if (auto it = node.find("layer"); it != node.end() && !it->is_null()) ReadLayer(g, *it, ctx);
    if (const json* t = NodeField(node, "tag", IsString, ctx, object)) g->SetTag(t->get<std::string>());
    ApplyPose(g->transform(), node, ctx, object);
    bool active = true;
    if (NodeValue(node, "active", active, ctx, object)) g->SetActive(active);
    // Objects and components share one id space within a file, and a repeated id goes to the later
    // entry.
    if (const json* id = NodeField(node, "id", IsInteger, ctx, object)) ctx.byFileId[id->get<std::int64_t>()] = g;

    if (const json* list = NodeField(node, "components", IsArray, ctx, object)) {
        for (auto& cn : *list) {
            if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string()) {
                Log::Error("Component entry without a type in " + ctx.source + " on " + object);
                // A bad entry costs only itself; the remaining components are still made.
                continue;
            }
            std::string type = cn["type"].get<std::string>();
            Component* c = g->AddComponent(type);
            if (!c) {
                Log::Error("Unknown component type " + type + " on " + object + " in " + ctx.source);
                continue;
            }
            std::string label = object + " (" + type + ")";
            bool enabled = true;
            if (NodeValue(cn, "enabled", enabled, ctx, label)) c->SetEnabled(enabled);
            if (const json* id = NodeField(cn, "id", IsInteger, ctx, label)) ctx.byFileId[id->get<std::int64_t>()] = c;
            // The address of the list element is stored, not a copy, hence the reference in the
            // loop.
            pending.push_back({c, &cn, std::move(label)});
        }
    }
    // Field values over those of the object's own components (a template's, typically): each entry
    // names a component type and sets the listed fields of the first such component on the object.
    if (const json* list = NodeField(node, "fields", IsArray, ctx, object)) {
        for (auto& fn : *list) {
            if (!fn.is_object() || !fn.contains("type") || !fn["type"].is_string()) {
                Log::Error("Field entry without a type in " + ctx.source + " on " + object);
                continue;
            }
            const std::string type = fn["type"].get<std::string>();
            Component* target = nullptr;
            for (auto& c : g->components())
                if (!target && c->TypeName() == type) target = c.get();
            if (!target) {
                Log::Error("No component " + type + " on " + object + " in " + ctx.source + " for its fields");
                continue;
            }
            // Queued after the component's own entry, so these values are read later and win.
            // Serialize then runs again on that component, and keys missing here leave its values
            // alone.
            pending.push_back({target, &fn, object + " (" + type + ")"});
        }
    }
    if (const json* children = NodeField(node, "children", IsArray, ctx, object))
        for (auto& child : *children) CreateNode(child, &g->transform(), ctx, pending);
    return g;
}

// A component whose own reading code throws keeps the fields it had read; the others are read.
void ReadFields(std::vector<Pending>& pending, LoadContext& ctx) {
    // Must run after the last CreateNode of the file: a component of the first object may refer to
    // id 7, which only the last one registers. Queue order matters too, since later entries
    // overwrite earlier ones.
    for (auto& p : pending) {
        // Lets an error logged inside Serialize name the component being read.
        ctx.object = p.object;
        try {
            Archive ar(true, const_cast<json&>(*p.fields), &ctx);
            p.component->Serialize(ar);
        } catch (const std::exception& e) {
            Log::Error(ctx.source + ": " + p.object + ": reading its fields threw: " + e.what() +
                       "; the fields read before are kept");
        }
    }
    ctx.object.clear();
}

const json* TemplateNode(const std::string& path) {
    const json* data = Resources::LoadData(path);
    if (!data) return nullptr;
    // A file may wrap its object under "root" or be the object itself. The result points into the
    // data from Resources::LoadData and is not a copy.
    if (data->is_object() && data->contains("root")) return &(*data)["root"];
    return data;
}

GameObject* BuildTemplateRoot(const std::string& path, Transform* parent) {
    // Held until the fields are read, so a Serialize that instantiates this same template is
    // refused as well. No batch is opened here, because this is reached only from CreateNode,
    // inside the batch that Build opened.
    TemplateScope scope(path);
    if (!scope.entered()) return nullptr;
    const json* node = TemplateNode(path);
    if (!node) {
        Log::Error("Template not found: " + path);
        return nullptr;
    }
    LoadContext ctx;
    ctx.source = Resources::FileName(path);
    std::vector<Pending> pending;
    GameObject* g = CreateNode(*node, parent, ctx, pending);
    ReadFields(pending, ctx);
    return g;
}
}  // namespace

std::vector<GameObject*> DataLoader::Build(const json& nodes, const std::string& source, const Options& opt) {
    std::vector<GameObject*> roots;
    if (!nodes.is_array()) {
        Log::Error("Object list of " + source + " is not an array");
        return roots;
    }
    // Creation steps run when the batch ends, after poses, fields and references are in place.
    // Between here and EndBatch, standard exceptions are caught so that the batch still gets
    // closed.
    World::BeginBatch();
    try {
        LoadContext ctx;
        ctx.source = source;
        std::vector<Pending> pending;
        for (auto& n : nodes) {
            GameObject* g = CreateNode(n, opt.parent, ctx, pending);
            if (!g) continue;
            // Applied after CreateNode, so the options replace the pose from the node. They apply
            // to each root: several nodes in one list all get the same position.
            if (opt.position) g->transform().SetPosition(*opt.position);
            if (opt.rotation) g->transform().SetRotation(*opt.rotation);
            // The option can only switch off; a root whose node says "active": false stays
            // inactive even when `opt.active` is true.
            if (!opt.active) g->SetActive(false);
            roots.push_back(g);
        }
        // Runs after all roots are made, so they can refer to one another.
        ReadFields(pending, ctx);
    } catch (const std::exception& e) {
        Log::Error("Loading " + source + " threw: " + e.what() + "; the objects made before are kept");
    }
    // The batch is closed whatever happened above; a creation step that throws ends the others.
    try {
        World::EndBatch();
    } catch (const std::exception& e) {
        Log::Error("A creation step of an object from " + source + " threw: " + e.what());
    }
    return roots;
}

namespace {
// Numbers depth first: the object, its components, then each child's subtree. A root with two
// components and one child gives 1, 2, 3 and 4. It must finish before WriteNode starts, or
// references to objects further on would find no file id.
void AssignIds(GameObject* g, LoadContext& ctx, std::int64_t& next) {
    ctx.fileIdOf[g->GetInstanceID()] = next++;
    for (auto& c : g->components()) ctx.fileIdOf[c->GetInstanceID()] = next++;
    for (Transform* t : g->transform().children()) AssignIds(t->gameObject(), ctx, next);
}

// Uses the keys that CreateNode reads, so the result can be built again. The id lookups rely on
// AssignIds having covered the same tree.
json WriteNode(GameObject* g, LoadContext& ctx) {
    json n;
    n["name"] = g->name();
    n["id"] = ctx.fileIdOf[g->GetInstanceID()];
    n["active"] = g->activeSelf();
    n["layer"] = g->layer();
    n["tag"] = g->tag();
    Transform& t = g->transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Quat r = t.localRotation();
    n["position"] = json::array({p.x, p.y, p.z});
    n["rotation"] = json::array({r.x, r.y, r.z, r.w});
    n["scale"] = json::array({s.x, s.y, s.z});
    json comps = json::array();
    for (auto& c : g->components()) {
        // A component about to be destroyed is not written, though it has taken a number, so the
        // ids in the output may have gaps.
        if (c->IsDestroyPending()) continue;
        json cj;
        cj["type"] = std::string(c->TypeName());
        cj["id"] = ctx.fileIdOf[c->GetInstanceID()];
        cj["enabled"] = c->enabled();
        Archive ar(false, cj, &ctx);
        // The fields go into the same JSON object as type, id and enabled. A component must not
        // use those names for its own fields, or it would overwrite them.
        c->Serialize(ar);
        comps.push_back(std::move(cj));
    }
    n["components"] = std::move(comps);
    json kids = json::array();
    for (Transform* ch : t.children()) kids.push_back(WriteNode(ch->gameObject(), ctx));
    n["children"] = std::move(kids);
    return n;
}
}  // namespace

// `root` must not be null. References within the tree become file ids, while those leading out of
// it are written as live ids, which mean something only while those objects exist in the running
// program.
json DataLoader::Write(GameObject* root) {
    LoadContext ctx;
    std::int64_t next = 1;
    AssignIds(root, ctx, next);
    return WriteNode(root, ctx);
}

// ---------------------------------------------------------------- Instantiate
namespace {
GameObject* BuildOne(const json& node, const std::string& source, const DataLoader::Options& opt) {
    // Build takes a list, so the node is copied into an array of one. That temporary lasts until
    // Build returns, as the queued field pointers require.
    auto roots = DataLoader::Build(json::array({node}), source, opt);
    return roots.empty() ? nullptr : roots[0];
}
const json* FindTemplate(const TemplateRef& tmpl) {
    const json* node = TemplateNode(tmpl.path);
    if (!node) Log::Error("Template not found: " + tmpl.path);
    return node;
}
json CloneNode(GameObject* original) {
    json node = DataLoader::Write(original);
    // Only the root is renamed: "Door" becomes "Door(Clone)", and its children keep their names.
    node["name"] = original->name() + "(Clone)";
    return node;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent, bool active) {
    // The scope also covers the end of the batch inside Build, so a creation step that
    // instantiates the same template is refused instead of recursing without end.
    TemplateScope scope(tmpl.path);
    if (!scope.entered()) return nullptr;
    const json* node = FindTemplate(tmpl);
    if (!node) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    opt.active = active;
    // The options hold pointers to the by-value parameters, which live for the whole call.
    opt.position = &position;
    opt.rotation = &rotation;
    return BuildOne(*node, Resources::FileName(tmpl.path), opt);
}

// Without position or rotation in the options, the root keeps the pose its node gives, relative to
// `parent`.
GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent) {
    TemplateScope scope(tmpl.path);
    if (!scope.entered()) return nullptr;
    const json* node = FindTemplate(tmpl);
    if (!node) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    return BuildOne(*node, Resources::FileName(tmpl.path), opt);
}

// References inside the copied tree lead to the clone's own parts, and those leading outside still
// point at the same live objects. The clone also takes over the original's active flag.
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    opt.position = &position;
    opt.rotation = &rotation;
    return BuildOne(CloneNode(original), original->name(), opt);
}

// The original's local pose is copied and applied under `parent`. The original's own parent is not
// carried over, so a null `parent` does not make the clone a sibling.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    return BuildOne(CloneNode(original), original->name(), opt);
}

}  // namespace engine
