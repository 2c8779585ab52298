#include "engine/kernel/loader.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"

namespace engine {

using nlohmann::json;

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

bool ReadColor(const json& j, Color& c) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>().c_str(), c);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_object()) {
        c = {j.value("r", 1.0f), j.value("g", 1.0f), j.value("b", 1.0f), j.value("a", 1.0f)};
        return true;
    }
    return false;
}

bool ReadQuat(const json& j, Quat& q) {
    if (j.is_number()) { q = Quat::EulerZ(j.get<float>()); return true; }
    if (j.is_array() && j.size() == 3) { q = Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()); return true; }
    if (j.is_array() && j.size() == 4) {
        q = Quat{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}.Normalized();
        return true;
    }
    return false;
}

bool ReadPersistentCalls(const json& j, LoadContext* ctx, std::vector<PersistentCall>& out) {
    if (!j.is_array()) return false;
    std::vector<PersistentCall> calls;
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) return false;
        PersistentCall call;
        if (ctx && e.contains("target")) {
            Object* o = ctx->Resolve(e["target"]);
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
        Ref<Component> t = c.target;
        ar("target", t);
        e["method"] = c.method;
        if (!c.arg.is_null()) e["arg"] = c.arg;
        j.push_back(std::move(e));
    }
}
}  // namespace detail

void Archive::Warn(const char* key) {
    Log::Warning(std::string("Field '") + key + "' has a value of the wrong type" +
                 (ctx_ && !ctx_->source.empty() ? " in " + ctx_->source : std::string()) + "; default kept");
}

namespace {
struct Pending {
    Component* component;
    const json* fields;
};

int ReadLayer(const json& j, const std::string& source) {
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l >= 0 && l < 32) return l;
    } else if (j.is_string()) {
        int l = Layers::NameToLayer(j.get<std::string>());
        if (l >= 0) return l;
    }
    Log::Error("Unknown layer " + j.dump() + " in " + source);
    return 0;
}

void ApplyPose(Transform& t, const json& node) {
    Vec3 p = t.localPosition();
    Quat r = t.localRotation();
    if (auto it = node.find("position"); it != node.end()) {
        Archive ar(true, const_cast<json&>(node), nullptr);
        ar.Read(*it, p);
    }
    if (auto it = node.find("rotation"); it != node.end()) detail::ReadQuat(*it, r);
    t.SetLocalPosition(p);
    t.SetLocalRotation(r);
    if (auto it = node.find("scale"); it != node.end()) {
        if (it->is_number()) {
            float s = it->get<float>();
            t.SetLocalScale({s, s, s});
        } else {
            Vec3 s = t.localScale();
            Archive ar(true, const_cast<json&>(node), nullptr);
            if (ar.Read(*it, s)) t.SetLocalScale(s);
        }
    }
}

GameObject* BuildTemplateRoot(const std::string& path, Transform* parent);

GameObject* CreateNode(const json& node, Transform* parent, LoadContext& ctx, std::vector<Pending>& pending) {
    if (!node.is_object()) {
        Log::Error("Broken object entry in " + ctx.source + ": not an object");
        return nullptr;
    }
    GameObject* g = nullptr;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        g = BuildTemplateRoot(it->get<std::string>(), parent);
        if (!g) return nullptr;
    } else {
        g = GameObject::Create(node.value("name", std::string("GameObject")), parent);
    }
    if (node.contains("name") && node["name"].is_string()) g->SetName(node["name"].get<std::string>());
    if (node.contains("layer")) g->SetLayer(ReadLayer(node["layer"], ctx.source));
    if (node.contains("tag") && node["tag"].is_string()) g->SetTag(node["tag"].get<std::string>());
    ApplyPose(g->transform(), node);
    if (node.contains("active") && node["active"].is_boolean()) g->SetActive(node["active"].get<bool>());
    if (auto it = node.find("id"); it != node.end() && it->is_number_integer()) ctx.byFileId[it->get<std::int64_t>()] = g;

    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (auto& cn : *it) {
            if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string()) {
                Log::Error("Component entry without a type in " + ctx.source);
                continue;
            }
            std::string type = cn["type"].get<std::string>();
            Component* c = g->AddComponent(type);
            if (!c) {
                Log::Error("Unknown component type " + type + " on " + g->name() + " in " + ctx.source);
                continue;
            }
            if (cn.contains("enabled") && cn["enabled"].is_boolean()) c->SetEnabled(cn["enabled"].get<bool>());
            if (auto id = cn.find("id"); id != cn.end() && id->is_number_integer()) ctx.byFileId[id->get<std::int64_t>()] = c;
            pending.push_back({c, &cn});
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& child : *it) CreateNode(child, &g->transform(), ctx, pending);
    return g;
}

void ReadFields(std::vector<Pending>& pending, LoadContext& ctx) {
    for (auto& p : pending) {
        Archive ar(true, const_cast<json&>(*p.fields), &ctx);
        p.component->Serialize(ar);
    }
}

const json* TemplateNode(const std::string& path) {
    const json* data = Resources::LoadData(path);
    if (!data) return nullptr;
    if (data->contains("root")) return &(*data)["root"];
    return data;
}

GameObject* BuildTemplateRoot(const std::string& path, Transform* parent) {
    const json* node = TemplateNode(path);
    if (!node) {
        Log::Error("Template not found: " + path);
        return nullptr;
    }
    LoadContext ctx;
    ctx.source = path;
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
    World::BeginBatch();
    LoadContext ctx;
    ctx.source = source;
    std::vector<Pending> pending;
    for (auto& n : nodes) {
        GameObject* g = CreateNode(n, opt.parent, ctx, pending);
        if (!g) continue;
        if (opt.position) g->transform().SetPosition(*opt.position);
        if (opt.rotation) g->transform().SetRotation(*opt.rotation);
        if (!opt.active) g->SetActive(false);
        roots.push_back(g);
    }
    ReadFields(pending, ctx);
    World::EndBatch();
    return roots;
}

namespace {
void AssignIds(GameObject* g, LoadContext& ctx, std::int64_t& next) {
    ctx.fileIdOf[g->GetInstanceID()] = next++;
    for (auto& c : g->components()) ctx.fileIdOf[c->GetInstanceID()] = next++;
    for (Transform* t : g->transform().children()) AssignIds(t->gameObject(), ctx, next);
}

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
        if (c->IsDestroyPending()) continue;
        json cj;
        cj["type"] = std::string(c->TypeName());
        cj["id"] = ctx.fileIdOf[c->GetInstanceID()];
        cj["enabled"] = c->enabled();
        Archive ar(false, cj, &ctx);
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

json DataLoader::Write(GameObject* root) {
    LoadContext ctx;
    std::int64_t next = 1;
    AssignIds(root, ctx, next);
    return WriteNode(root, ctx);
}

// ---------------------------------------------------------------- Instantiate
namespace {
GameObject* BuildOne(const json& node, const std::string& source, const DataLoader::Options& opt) {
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
    node["name"] = original->name() + "(Clone)";
    return node;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent, bool active) {
    const json* node = FindTemplate(tmpl);
    if (!node) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    opt.active = active;
    opt.position = &position;
    opt.rotation = &rotation;
    return BuildOne(*node, tmpl.path, opt);
}

GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent) {
    const json* node = FindTemplate(tmpl);
    if (!node) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    return BuildOne(*node, tmpl.path, opt);
}

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    opt.position = &position;
    opt.rotation = &rotation;
    return BuildOne(CloneNode(original), original->name(), opt);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    DataLoader::Options opt;
    opt.parent = parent;
    return BuildOne(CloneNode(original), original->name(), opt);
}

}  // namespace engine
