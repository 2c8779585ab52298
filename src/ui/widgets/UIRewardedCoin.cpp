/*
 * Plays the coin's skeleton animations on track 0 and tells listeners when a click or move has
 * ended. Each play call replaces the running animation through Loop. timeScale is shared:
 * PlayClick and PlayRotate set it to 3, StopRotate sets it back to 1, and the other calls keep
 * what they find.
 */
#include "ui/widgets/UIRewardedCoin.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UIRewardedCoin)
LF_REGISTER_METHOD(UIRewardedCoin, PlayIdle)
LF_REGISTER_METHOD(UIRewardedCoin, PlayClick)
LF_REGISTER_METHOD(UIRewardedCoin, PlayRotate)
LF_REGISTER_METHOD(UIRewardedCoin, StopRotate)
LF_REGISTER_METHOD(UIRewardedCoin, EndMove)

void UIRewardedCoin::Serialize(engine::Archive& ar) {
    CanvasSkeletonAnimation::Serialize(ar);
    ar("rotate", rotate);
    ar("idle", idle);
    ar("impact", impact);
    ar("rotateWithSize", rotateWithSize);
    ar("staticSize", staticSize);
}

void UIRewardedCoin::Awake() {
    CanvasSkeletonAnimation::Awake();
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void UIRewardedCoin::Start() { PlayIdle(); }

engine::TrackEntry* UIRewardedCoin::Loop(const std::string& animation) {
    // Initializes the skeleton on demand, so a play call may come before it is ready; null means
    // nothing was started.
    if (!IsValid() && !Initialize()) return nullptr;
    return state() ? state()->SetAnimation(0, animation, true, skeletonData()) : nullptr;
}

void UIRewardedCoin::RaiseComplete() {
    OnClickComplete.Invoke();
    OnMoveUpComplete.Invoke(rectTransform.get());
}

void UIRewardedCoin::PlayIdle() { Loop(idle); }

void UIRewardedCoin::ChangeState(ECoinState s) {
    if (coinState != s) coinState = s;
}

void UIRewardedCoin::PlayClick() { StartCoroutine(Click()); }

engine::Sequence UIRewardedCoin::Click() {
    timeScale = 3;
    engine::TrackEntry* entry = Loop(impact);
    // With no entry there is nothing to wait for, so completion is raised at once and listeners
    // are not left hanging.
    if (entry) {
        // Another animation started on the track in the meantime: that impact never completes.
        auto replaced = [this, entry] { return !state() || state()->GetCurrent(0) != entry; };
        // replaced() is tested first so that an entry no longer on the track is not dereferenced.
        co_await engine::WaitUntil([replaced, entry] { return replaced() || entry->IsComplete(); });
        if (replaced()) co_return;
    }
    RaiseComplete();
}

void UIRewardedCoin::PlayRotate() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Move");
    Loop(rotate);
    timeScale = 3;
}

void UIRewardedCoin::StopRotate() {
    timeScale = 1;
    Loop(rotateWithSize);
}

void UIRewardedCoin::EndMove() {
    Loop(staticSize);
    // Raised right away, without waiting for the animation just started.
    RaiseComplete();
}
