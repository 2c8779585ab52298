#pragma once
// Layout widgets of the screens: fitting a rectangle into the screen's safe area, rectangles that
// move up while an advertisement banner is shown, layout rebuilds, size fitters, a mask scaled by a
// fraction and scaling for screens narrower than 9:16.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/rect_transform.h"

// Sets a rectangle's edge offsets (from its anchors) as an editor would: left-bottom and right-top.
void SetRectOffsets(engine::RectTransform* rt, engine::Vec2 offsetMin, engine::Vec2 offsetMax);

// On its first frame keeps its rectangle inside the safe area: each edge clears its own unsafe band
// (left: the safe area's minimum x; right: the band to the right of its maximum x; bottom, with
// safeBot: its minimum y; top, with safeTop: the band above its maximum y). Later changes are not
// followed.
class UI_SafeArea : public engine::Component {
public:
    bool safeTop = true;
    bool safeBot = true;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

class MoveObjectsWithBanner : public engine::Component {
public:
    struct StartPosition {
        float offsetBeforeStartMove = 0;
        float startY = 0;
        engine::Ref<engine::RectTransform> rT;
        // startY raised by the part of the banner's height beyond offsetBeforeStartMove.
        float GetAnchoredYPos() const;
        void Serialize(engine::Archive& ar);
    };
    std::vector<StartPosition> startPositions;

    void UpdateBannerState();
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class RtRebuilder : public engine::Component {
public:
    enum class Behaviour { BY_CALLING = 0, ON_ENABLE = 1, ON_AWAKE = 2 };
    Behaviour behaviour = Behaviour::BY_CALLING;
    engine::Ref<engine::RectTransform> targetTransform;
    int rebuilds = 0;  // layout rebuilds done (for the screens' checks)

    void Rebuild();
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence RebuildAtEndOfFrame();
    engine::SequenceHandle pending_;
};

class UIChildSizeFitter : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> childs;
    float sumWidth = 0;
    engine::Ref<engine::RectTransform> m_rectTransform;
    float validateTriggerr = 0;
    bool sumPosition = true;

    void RedrawObject();
    void Serialize(engine::Archive& ar) override;
    void LateUpdate() override { RedrawObject(); }
};

class CustomContentSizeFitter : public engine::Component {
public:
    engine::Ref<engine::RectTransform> trackRt;
    engine::Ref<engine::RectTransform> curRt;
    bool horizontal = false;
    bool vertical = false;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

class UI_WidthToContetn : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> childRectTransform;
    float sideOffset = 0;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

class UI_LevelNumber_Resizer : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> numberRect;
    float RightOffset = 0;
    engine::Vec2 sizeDelta;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

class UI_Scale : public engine::Component {
public:
    engine::Ref<engine::RectTransform> scaleMask;
    float scaleMaskFullWidth = 0;
    void SetScale(float fraction);
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

// On screens narrower than 9:16 shrinks its object by aspect / (k x 0.5625); k 0 is a data fault:
// logged, the scale kept.
class IU_Scaler : public engine::Component {
public:
    float k = 1;
    engine::Vec3 startLocalScale{1, 1, 1};
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
