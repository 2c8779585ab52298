/*
 * Turns pointer events into slicing. Each handler first passes its event to the static notices,
 * then moves the slicer object and its trail. In the rats round OnDrag also calls RatsOnDrag,
 * which damages what lies between the slicer's old position and the finger and picks up nearby
 * coins. The slicer's transform therefore holds the start of the next segment.
 */
#include "mechanics/SliceRect.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "mechanics/ClipFields.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "mechanics/Coin.h"
#include "mechanics/ISlisable.h"
#include "mechanics/ProceduralCreaturesController.h"
#include "mechanics/SliceGameController.h"

LF_REGISTER_COMPONENT(SliceRect)

namespace {
// The notices and the list are static and outlive any one SliceRect, so they are emptied when the
// run state resets.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    SliceRect::onDrag.Clear();
    SliceRect::onPointerUp.Clear();
    SliceRect::onPointerDown.Clear();
    SliceRect::allSlisable.clear();
});
}  // namespace

void SliceRect::Serialize(engine::Archive& ar) {
    ar("Slicer", Slicer);
    ar("sliceTrailRender", sliceTrailRender);
    clip_fields::Field(ar, "sliceClips", sliceClips);
    ar("m_source", m_source);
    ar("sliceLogic", sliceLogic);
    ar("cam", cam);
}

void SliceRect::Awake() {
    if (!cam) cam = engine::Camera::main();
    ShowTrail(false);
}

void SliceRect::OnDestroy() {
    // Drops every subscriber, not just those of this object, so listeners have to subscribe again
    // for a later surface.
    onDrag.Clear();
    onPointerUp.Clear();
    onPointerDown.Clear();
}

engine::Vec3 SliceRect::WorldPoint(engine::Vec2 screen) const {
    engine::Camera* c = cam.get();
    // Looked up again at each call in case `cam` is unset or gone. With no camera at all, the
    // screen coordinates are returned as the world point.
    if (!c) c = engine::Camera::main();
    engine::Vec3 p = c ? c->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vec3{screen.x, screen.y, 0};
    p.z = 0;
    return p;
}

void SliceRect::ShowTrail(bool on) {
    engine::TrailRenderer* trail = sliceTrailRender.get();
    if (!trail) return;
    trail->emitting = on;
    // Removes the drawn trail too, so the next stroke is not joined to the old one.
    if (!on) trail->Clear();
}

void SliceRect::PlaySliceClip() {
    if (sliceClips.empty()) return;
    const int i = engine::Random::Global().Range(0, static_cast<int>(sliceClips.size()) - 1);
    if (engine::AudioSource* source = m_source.get()) source->PlayOneShot(sliceClips[static_cast<size_t>(i)]);
}

void SliceRect::OnPointerDown(engine::PointerEventData& data) {
    onPointerDown.Invoke(data);
    if (engine::GameObject* s = Slicer.get()) s->transform().SetPosition(WorldPoint(data.position));
    ShowTrail(true);
    // The zero vector stands for "no previous point", so the first drag after a press skips the
    // comparison in OnDrag.
    lastDragPosition = {};
    PlaySliceClip();
}

void SliceRect::OnDrag(engine::PointerEventData& data) {
    onDrag.Invoke(data);
    const engine::Vec3 p = WorldPoint(data.position);
    ShowTrail(true);
    engine::GameObject* slicer = Slicer.get();
    if (lastDragPosition != engine::Vec3{}) {
        const engine::Vec3 from = slicer ? slicer->transform().position() : engine::Vec3{};
        const engine::Vec3 a = (lastDragPosition - from).Normalized();
        const engine::Vec3 b = (p - from).Normalized();
        if (engine::Vec3::Dot(a, b) < 0.3f) PlaySliceClip();
    }
    if (ProceduralCreaturesController* crows = ProceduralCreaturesController::Get()) {
        // When the pointer's raycast has hit an object, the creatures are scared at the raycast's
        // point instead of the finger's.
        const engine::Vec3 at = data.pointerCurrentRaycast.gameObject ? WorldPoint(data.pointerCurrentRaycast.screenPosition) : p;
        crows->ScareCreaturesInPos(at, 2);
    }
    // Must run before the slicer is moved below: it reads the slicer's position as the start of
    // the segment, and after the move the segment would have no length.
    if (sliceLogic == ESliceLogic::RatsMiniGame) RatsOnDrag(data, p);
    lastDragPosition = p;
    if (slicer) slicer->transform().SetPosition(p);
}

void SliceRect::OnPointerUp(engine::PointerEventData& data) {
    onPointerUp.Invoke(data);
    ShowTrail(false);
}

void SliceRect::RatsOnDrag(const engine::PointerEventData&, engine::Vec3 p) {
    const engine::GameObject* slicer = Slicer.get();
    // Without a slicer the segment shrinks to the single point p.
    const engine::Vec3 from = slicer ? slicer->transform().position() : p;
    const float damage =
        engine::Application::DevMode() && engine::Input::GetKey(engine::KeyCode::D) ? kDevSliceDamage : kSliceDamage;
    engine::QueryFilter2D filter(0xFFFFFFFFu);
    // Trigger colliders are left out, so only solid ones can be sliced.
    filter.Triggers(false);
    // Hits are gathered as references before any slicing, because OnSlice may destroy objects
    // further down the list; those then read as null and are skipped.
    std::vector<engine::Ref<engine::GameObject>> hits;
    for (const engine::RaycastHit2D& hit : engine::Physics2D::LinecastAll({from.x, from.y}, {p.x, p.y}, filter))
        if (engine::GameObject* g = hit.gameObject()) hits.emplace_back(g);
    for (const engine::Ref<engine::GameObject>& ref : hits) {
        engine::GameObject* g = ref.get();
        if (!g) continue;
        // Only the first live sliceable component of an object takes the damage. Leaving the loop
        // right after OnSlice also avoids walking on through a component list that the call may
        // have changed.
        for (const auto& c : g->components())
            if (auto* s = dynamic_cast<ISlisable*>(c.get()); s && !c->IsDestroyPending()) {
                s->OnSlice(damage);
                break;
            }
    }
    SliceGameController* round = SliceGameController::Get();
    if (!round) return;
    // Iterates over a copy, so coins may leave allCoins during Take without upsetting the loop.
    for (const engine::Ref<Coin>& ref : std::vector<engine::Ref<Coin>>(Coin::allCoins)) {
        Coin* coin = ref.get();
        // Coins whose lifeTime is below 0.45 are passed over, so one just thrown out under the
        // finger is not collected at once.
        if (!coin || coin->lifeTime < 0.45f) continue;
        if ((coin->transform().position() - p).Length() < round->cointPickDistance) coin->Take();
    }
}
