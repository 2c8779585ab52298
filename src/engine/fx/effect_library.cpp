/*
 * Finds particle-effect templates by reading their JSON alone, and measures a template by
 * instantiating a copy for a moment and merging the bounds of its sprite renderers. The two
 * functions share no state. A data file without a usable root or component list is skipped, and a
 * missing template gives default bounds.
 */
#include "engine/fx/effect_library.h"

#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

std::vector<EffectTemplate> LoadAllParticleEffects(const std::string& folder) {
    std::vector<EffectTemplate> out;
    for (const std::string& path : Resources::ListData(folder)) {
        const nlohmann::json* d = Resources::LoadData(path);
        if (!d || !d->is_object() || !d->contains("root")) continue;
        const nlohmann::json& root = (*d)["root"];
        if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) continue;
        bool effect = false;
        for (const auto& c : root["components"])
            effect = effect || (c.is_object() && c.value("type", std::string()) == "ParticleSystem");
        if (!effect) continue;
        std::string name = root.value("name", std::string());
        // An unnamed root falls back to the file name with its extension: fx/spark.json gives
        // spark.json. Without a slash, npos + 1 wraps to 0 and the whole path is used.
        if (name.empty()) name = path.substr(path.find_last_of('/') + 1);
        out.push_back({TemplateRef{path}, std::move(name)});
    }
    return out;
}

Bounds TemplateRendererBounds(const TemplateRef& tmpl) {
    if (tmpl.empty() || !Resources::Exists(tmpl.path)) return {};
    // An inactive copy runs no creation step; it is measured and goes at the end of the frame.
    GameObject* copy = Instantiate(tmpl, Vec3{}, Quat::Identity(), nullptr, false);
    if (!copy) return {};
    copy->transform().SetLocalScale({1, 1, 1});
    Bounds b;
    bool any = false;
    for (SpriteRenderer* r : copy->GetComponentsInChildren<SpriteRenderer>(true)) {
        Bounds rb = r->bounds();
        // The first renderer's bounds replace b instead of joining it, so the default value never
        // stretches the result.
        if (!any) b = rb;
        else b.Encapsulate(rb);
        any = true;
    }
    if (World::FrameInProgress()) Object::Destroy(copy);
    else Object::DestroyImmediate(copy);
    return any ? b : Bounds{};
}

}  // namespace engine
