/*
 * Sways a set of bones by one noise value per frame. The bone list and the two rest pose lists are
 * parallel, matched by index, and OnValidate fills them together. Awake repairs them when their
 * sizes differ, and Update then poses each bone from its recorded rest pose.
 */
#include "mechanics/TreesWinded.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_ASSET(WindConfig)
LF_REGISTER_COMPONENT(TreesWinded)

void WindConfig::Serialize(engine::Archive& ar) { ar("windCurves", windCurves); }

const engine::AnimationCurve& WindConfig::GetWindCurve() const {
    // Static because a reference to it is returned and must outlive the call.
    static const engine::AnimationCurve flat;
    return windCurves.empty() ? flat : windCurves.front();
}

void TreesWinded::Serialize(engine::Archive& ar) {
    ar("windedBones", windedBones);
    ar("windSpeed", windSpeed);
    ar("windStrength", windStrength);
    ar("posOffsetStrength", posOffsetStrength);
    ar("defaultRotations", defaultRotations);
    ar("defaultPositions", defaultPositions);
}

namespace {
// Depth first, so a parent comes before its children in the list. The starting transform itself is
// not added.
void CollectUnder(engine::Transform& t, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* c : t.children()) {
        out.emplace_back(c->gameObject());
        CollectUnder(*c, out);
    }
}
}  // namespace

void TreesWinded::OnValidate() {
    if (windedBones.empty() && !transform().children().empty()) CollectUnder(*transform().children().front(), windedBones);
    defaultRotations.clear();
    defaultPositions.clear();
    for (const auto& b : windedBones) {
        // An empty bone still gets an entry, or later poses would shift onto the wrong bones.
        defaultRotations.push_back(b ? b->transform().rotation() : engine::Quat::Identity());
        defaultPositions.push_back(b ? b->transform().localPosition() : engine::Vec3{});
    }
}

void TreesWinded::Awake() {
    // Data written without the editor's step has no rest poses: record them now.
    if (windedBones.empty() || defaultRotations.size() != windedBones.size() ||
        defaultPositions.size() != windedBones.size()) {
        // Having no poses at all is an accepted case and is repaired silently. Only a partial or
        // mismatched set is logged.
        if (!defaultRotations.empty() || !defaultPositions.empty())
            engine::Log::Error(name() + ": rest poses do not match the winded bones; recorded again");
        OnValidate();
    }
}

void TreesWinded::Update() {
    windProgress += engine::Time::deltaTime * windSpeed;
    const engine::Vec3 at = transform().position();
    // The tree's x shifts the point along the noise and z picks the row, so trees in different
    // places sway out of step.
    noise = engine::mathf::PerlinNoise(windProgress + at.x, at.z);
    // Noise of 0.5 with the default strength of 25 gives 12.5 degrees.
    angle = noise * windStrength;
    for (size_t i = 0; i < windedBones.size() && i < defaultRotations.size(); ++i) {
        engine::GameObject* g = windedBones[i].get();
        if (!g) continue;
        engine::Transform* b = &g->transform();
        const engine::Vec3 forward = b->rotation() * engine::Vec3{0, 0, 1};
        // The angle is applied to the recorded rest rotation, not added to the last frame's turn.
        b->SetRotation(defaultRotations[i] * engine::Quat::AngleAxis(-angle, forward));
        // Also measured from rest: noise of 0.5 with the default 0.3 lowers the bone by 0.15 in
        // its parent's space.
        b->SetLocalPosition(defaultPositions[i] - engine::Vec3{0, 1, 0} * (noise * posOffsetStrength));
    }
}
