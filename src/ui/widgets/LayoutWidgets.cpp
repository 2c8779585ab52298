/*
 * Sizes and places rectangles from the screen, the banner or other rectangles. Safe area and
 * narrow-screen scaling are worked out once in Start, so later screen changes are not followed.
 * The fitters measure again every frame, while banner moves wait for an event and rebuilds for a
 * request. Where a start value is kept, results are computed from it and not from the current
 * state, so repeated calls do not add up.
 */
#include "ui/widgets/LayoutWidgets.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/screen.h"
#include "services/ads/AdController.h"

LF_REGISTER_COMPONENT(UI_SafeArea)
LF_REGISTER_COMPONENT(MoveObjectsWithBanner)
LF_REGISTER_METHOD(MoveObjectsWithBanner, UpdateBannerState)
LF_REGISTER_COMPONENT(RtRebuilder)
LF_REGISTER_METHOD(RtRebuilder, Rebuild)
LF_REGISTER_COMPONENT(UIChildSizeFitter)
LF_REGISTER_METHOD(UIChildSizeFitter, RedrawObject)
LF_REGISTER_COMPONENT(CustomContentSizeFitter)
LF_REGISTER_COMPONENT(UI_WidthToContetn)
LF_REGISTER_COMPONENT(UI_LevelNumber_Resizer)
LF_REGISTER_COMPONENT(UI_Scale)
LF_REGISTER_METHOD(UI_Scale, SetScale)
LF_REGISTER_COMPONENT(IU_Scaler)

using engine::RectTransform;
using engine::Vec2;

// Turns two edge offsets into the size and position the rectangle stores. With offsets (40, 30)
// and (-40, -50) and a centred pivot, sizeDelta is (-80, -80) and anchoredPosition is (0, -10).
// The size has to be set first because the position is computed from it. A null rectangle is
// ignored.
void SetRectOffsets(RectTransform* rt, Vec2 offsetMin, Vec2 offsetMax) {
    if (!rt) return;
    rt->sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    rt->anchoredPosition = {offsetMin.x + rt->sizeDelta.x * rt->pivot.x, offsetMin.y + rt->sizeDelta.y * rt->pivot.y};
}

// ---------------------------------------------------------------- safe area
void UI_SafeArea::Serialize(engine::Archive& ar) {
    ar("safeTop", safeTop);
    ar("safeBot", safeBot);
}

void UI_SafeArea::Start() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) {
        engine::Log::Error(gameObject()->name() + ": UI_SafeArea needs a rectangle; nothing is fitted");
        return;
    }
    const engine::Rect safe = engine::Screen::safeArea();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // On a 1000 by 2000 screen with a safe area from y 60 to 1900 over the full width, min is (0,
    // 60) and max is (0, -100). The upper offsets are negative because they point inward from the
    // right and top anchors. Left and right have no switch; a bottom or top switched off stays on
    // its anchor.
    const Vec2 min{safe.Min().x, safeBot ? safe.Min().y : 0.0f};
    const Vec2 max{-(w - safe.Max().x), safeTop ? -(h - safe.Max().y) : 0.0f};
    SetRectOffsets(rt, min, max);
}

// ---------------------------------------------------------------- banner
float MoveObjectsWithBanner::StartPosition::GetAnchoredYPos() const {
    const float banner = AdController::BannerHeight();
    // With startY 20 and offsetBeforeStartMove 100, a banner of 150 gives 70, while one of 80 fits
    // into the free space and leaves 20.
    return banner > offsetBeforeStartMove ? startY + (banner - offsetBeforeStartMove) : startY;
}

void MoveObjectsWithBanner::StartPosition::Serialize(engine::Archive& ar) {
    ar("offsetBeforeStartMove", offsetBeforeStartMove);
    ar("startY", startY);
    ar("rT", rT);
}

void MoveObjectsWithBanner::Serialize(engine::Archive& ar) { ar("startPositions", startPositions); }

void MoveObjectsWithBanner::Awake() {
    // Taken before OnEnable can move anything; read later, a raised position could become the base
    // and the next banner would lift it again. A stored startY is replaced where rT is set.
    for (auto& p : startPositions)
        if (p.rT) p.startY = p.rT->anchoredPosition.y;
}

void MoveObjectsWithBanner::OnEnable() {
    // The banner may have changed while this object was disabled, and the event tells only of
    // later changes.
    UpdateBannerState();
    AdController::NewBannerState.Add(this, &MoveObjectsWithBanner::UpdateBannerState);
}

// Pairs with the Add in OnEnable, so that a disabled object is not moved by banner events.
void MoveObjectsWithBanner::OnDisable() { AdController::NewBannerState.Remove(this, &MoveObjectsWithBanner::UpdateBannerState); }

void MoveObjectsWithBanner::UpdateBannerState() {
    const bool open = AdController::BannerState();
    for (auto& p : startPositions)
        if (RectTransform* rt = p.rT.get()) rt->anchoredPosition.y = open ? p.GetAnchoredYPos() : p.startY;
}

// ---------------------------------------------------------------- layout rebuild
void RtRebuilder::Serialize(engine::Archive& ar) {
    ar("behaviour", behaviour);
    ar("targetTransform", targetTransform);
}

void RtRebuilder::Awake() {
    // Without a target of its own the component rebuilds the rectangle it sits on.
    if (!targetTransform) targetTransform = engine::Ref<RectTransform>(GetComponent<RectTransform>());
    if (behaviour == Behaviour::ON_AWAKE) Rebuild();
}

void RtRebuilder::OnEnable() {
    if (behaviour == Behaviour::ON_ENABLE) Rebuild();
}

// Drops a rebuild still waiting; enabling again requests a new one only with ON_ENABLE.
void RtRebuilder::OnDisable() { pending_.Stop(); }

void RtRebuilder::Rebuild() {
    // Stopping the earlier wait merges several requests in one frame into a single rebuild. A
    // request on an inactive object is dropped, not kept for later.
    pending_.Stop();
    if (gameObject()->activeInHierarchy()) pending_ = StartCoroutine(RebuildAtEndOfFrame());
}

engine::Sequence RtRebuilder::RebuildAtEndOfFrame() {
    // Waiting lets the frame's other layout changes land before the rectangle is recalculated. The
    // target is looked up after the wait because it may have gone in the meantime.
    co_await engine::WaitForEndOfFrame();
    if (RectTransform* rt = targetTransform.get()) {
        rt->RecalculateFromParent();
        ++rebuilds;
    }
}

// ---------------------------------------------------------------- size fitters
void UIChildSizeFitter::Serialize(engine::Archive& ar) {
    ar("childs", childs);
    ar("m_rectTransform", m_rectTransform);
    ar("validateTriggerr", validateTriggerr);
    ar("sumPosition", sumPosition);
}

// Adds up child widths and, with sumPosition, the distance of each from its anchor. Widths 100 at
// x 0 and 50 at x -20 give 170, or 150 without positions. Empty entries are skipped; LateUpdate
// repeats this every frame.
void UIChildSizeFitter::RedrawObject() {
    sumWidth = 0;
    for (auto& c : childs) {
        if (!c) continue;
        sumWidth += c->size().x;
        if (sumPosition) sumWidth += std::fabs(c->anchoredPosition.x);
    }
    if (RectTransform* rt = m_rectTransform.get()) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sumWidth);
}

void CustomContentSizeFitter::Serialize(engine::Archive& ar) {
    ar("trackRt", trackRt);
    ar("curRt", curRt);
    ar("horizontal", horizontal);
    ar("vertical", vertical);
}

void CustomContentSizeFitter::Update() {
    RectTransform *cur = curRt.get(), *track = trackRt.get();
    if (!cur || !track) return;
    // size() is multiplied by the tracked object's own scale, not that of its parents: 200 wide at
    // scale 0.5 asks for 100.
    const engine::Vec3 scale = track->transform().localScale();
    if (horizontal) {
        const float want = track->size().x * scale.x;
        // Setting the size only on a difference spares a resize on frames where nothing changed.
        if (cur->size().x != want) cur->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want);
    }
    if (vertical) {
        const float want = track->size().y * scale.y;
        if (cur->size().y != want) cur->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want);
    }
}

void UI_WidthToContetn::Serialize(engine::Archive& ar) {
    ar("rectTransform", rectTransform);
    ar("childRectTransform", childRectTransform);
    ar("sideOffset", sideOffset);
}

void UI_WidthToContetn::Update() {
    if (rectTransform && childRectTransform)
        rectTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, childRectTransform->size().x + 2 * sideOffset);
}

void UI_LevelNumber_Resizer::Serialize(engine::Archive& ar) {
    ar("rectTransform", rectTransform);
    ar("numberRect", numberRect);
    ar("RightOffset", RightOffset);
}

void UI_LevelNumber_Resizer::Update() {
    if (!rectTransform || !numberRect) return;
    // Position plus width is the number's right edge when it is anchored and pivoted on its left:
    // x 40, width 60 and RightOffset 15 give 115.
    rectTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                             numberRect->anchoredPosition.x + numberRect->size().x + RightOffset);
    sizeDelta = rectTransform->sizeDelta;
}

// ---------------------------------------------------------------- scaling
void UI_Scale::Serialize(engine::Archive& ar) { ar("scaleMask", scaleMask); }

void UI_Scale::Start() {
    // SetScale relies on this width, which is 0 until Start has run.
    if (scaleMask) scaleMaskFullWidth = scaleMask->size().x;
}

void UI_Scale::SetScale(float fraction) {
    // Computed from the full width, so fractions do not compound: 0.5 set twice on a mask of 300
    // gives 150 both times. The fraction is not clamped.
    if (scaleMask) scaleMask->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, scaleMaskFullWidth * fraction);
}

void IU_Scaler::Serialize(engine::Archive& ar) { ar("k", k); }

void IU_Scaler::Start() {
    startLocalScale = transform().localScale();
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // The negated test also turns away the NaN of a 0 by 0 screen.
    if (!(aspect < 0.5625f)) return;
    if (k == 0) {
        engine::Log::Error(gameObject()->name() + ": IU_Scaler has k 0; the scale is kept");
        return;
    }
    // A 1080 by 2400 screen has aspect 0.45, so with k 1 the factor is 0.45 / 0.5625 = 0.8,
    // applied to all three axes to keep proportions.
    const float f = aspect / (k * 0.5625f);
    transform().SetLocalScale({startLocalScale.x * f, startLocalScale.y * f, startLocalScale.z * f});
}
