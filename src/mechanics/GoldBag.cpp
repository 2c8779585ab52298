/*
 * Counts the coins that arrive in a gold bag and answers each with sound, animation, a scale pulse
 * and an event. Awake publishes the bag as the static instance, which CoinPosition reads, and
 * Start hooks CoinTaken to the coin sucker's event. From then on each arrival goes through
 * CoinTaken, which updates the count before it tells listeners and restarts ScaleBag.
 * ExplodeBagByWin and OnTakenByRat are the two endings, and neither changes the count.
 */
#include "mechanics/GoldBag.h"

#include "actors/CreatureSkeletonAnimator.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/CoinsController.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/text.h"
#include "mechanics/Coin.h"
#include "mechanics/SliceGameController.h"
#include "mechanics/SlisableBoss.h"

LF_REGISTER_COMPONENT(GoldBag)
LF_REGISTER_METHOD(GoldBag, ExplodeBagByWin)

namespace {
// The event and the instance are static and outlive a level, so a run reset must empty both.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    GoldBag::CoinTakeAction.Clear();
    GoldBag::bagInstance.reset();
});
}  // namespace

void GoldBag::Serialize(engine::Archive& ar) {
    ar("goldPosition", goldPosition);
    ar("m_skeletonAnimator", m_skeletonAnimator);
    ar("handPivotOffset", handPivotOffset);
    ar("scaleCurve", scaleCurve);
    ar("scaleSpeed", scaleSpeed);
    ar("gets", gets);
    ar("knots", knots);
    ar("onTakeAnimation", onTakeAnimation);
    ar("explosionParticles", explosionParticles);
    ar("coinsCount", coinsCount);
    ar("coinsText", coinsText);
    ar("pickedUpSounds", pickedUpSounds);
}

void GoldBag::Awake() {
    bagInstance = this;
    transform().SetParent(nullptr, true);
}

void GoldBag::Start() {
    // Without a goldPosition the coins fly to the bag's own object.
    if (CoinsSucker* sucker = CoinsSucker::Get()) sucker->suckPoint = goldPosition ? goldPosition : engine::Ref<engine::GameObject>(gameObject());
    else engine::Log::Error(name() + ": no coin sucker in the level; collected coins do not reach the bag");
    CoinsSucker::CoinTakeEvent.Add(this, &GoldBag::CoinTaken);
    subscribed_ = true;
    // The resting scale is recorded once here; ScaleBag measures every pulse from it.
    localScale = transform().localScale();
    ShowCount();
}

void GoldBag::OnDestroy() {
    // The flag keeps a bag whose Start never ran from removing a listener it did not add.
    if (subscribed_) CoinsSucker::CoinTakeEvent.Remove(this, &GoldBag::CoinTaken);
    // Cleared only if it still points here, so a bag that has since taken the place stays
    // published.
    if (bagInstance.get() == this) bagInstance.reset();
}

void GoldBag::Update() {
    if (engine::Application::DevMode() && engine::Input::GetKeyDown(engine::KeyCode::E)) {
        coinsCount = 100;
        ExplodeBagByWin();
    }
}

void GoldBag::ShowCount() {
    const std::string text = std::to_string(coinsCount);
    if (auto* t = dynamic_cast<engine::Text*>(coinsText.get())) t->text = text;
    else if (auto* m = dynamic_cast<engine::TextMesh*>(coinsText.get())) m->text = text;
}

void GoldBag::CoinTaken() {
    if (RandomPlaySound* s = pickedUpSounds.get()) s->RandomPlay();
    if (SkeletonAnimator* a = m_skeletonAnimator.get()) {
        AnimRef& pick = engine::Random::Global().Value() > 0.5f ? gets : knots;
        if (pick) a->PlayAnimation(pick.get());
    }
    // The count rises before the text and the event, so both carry the new total: the first coin
    // of an empty bag reports 1.
    coinsCount += 1;
    ShowCount();
    CoinTakeAction.Invoke(coinsCount);
    // A pulse still running is stopped first, otherwise two sequences would write the scale in the
    // same frames.
    if (scaleRoutine.IsRunning()) scaleRoutine.Stop();
    scaleRoutine = StartCoroutine(ScaleBag());
}

engine::Sequence GoldBag::ScaleBag() {
    float t = 0;
    while (t < 1) {
        // At the default scaleSpeed of 5 the pulse lasts about 0.2 seconds.
        t += engine::Time::deltaTime * scaleSpeed;
        // The step that ends the loop may overshoot 1; clamping makes it show exactly the curve's
        // end value.
        const float k = scaleCurve.Evaluate(engine::mathf::Clamp01(t));
        // The curve value is added to the resting scale, not to the current one, so interrupted
        // pulses do not add up: rest 1 and curve 0.2 give 1.2.
        transform().SetLocalScale(localScale + engine::Vec3{1, 1, 1} * k);
        co_await engine::NextFrame();
    }
    scaleRoutine = {};
}

engine::Vec2 GoldBag::CoinPosition() {
    GoldBag* bag = bagInstance.get();
    if (!bag) return {};
    const engine::GameObject* g = bag->goldPosition.get();
    const engine::Vec3 p = g ? g->transform().position() : bag->transform().position();
    return {p.x, p.y};
}

void GoldBag::ExplodeBagByWin() {
    if (auto* s = GetComponentInChildren<engine::SkeletonAnimation>(true)) s->meshRenderer().enabled = false;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->visible = false;
    if (coinsCount > 1) {
        const engine::Vec3 at = transform().position() + engine::Vec3{0, 1, 0};
        // Integer division rounds down, so 7 coins throw 3. The burst runs on the coin itself and
        // does not depend on the bag's sequences.
        for (int i = 0; i < coinsCount / 2; ++i)
            if (Coin* c = SliceGameController::ThrowCoin(at))
                c->StartCoroutine(c->BlowUpRatMiniGame(engine::Random::Global().Range(3.0f, 5.0f)));
    }
    for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject()->SetActive(false);
}

void GoldBag::Gets(SlisableBoss*) {
    if (SkeletonAnimator* a = m_skeletonAnimator.get()) a->PlayAnimation(onTakeAnimation, false);
}

void GoldBag::OnTakenByRat(SlisableBoss* boss) {
    const engine::Vec3 me = transform().position();
    // It is this holder, shifted by handPivotOffset and set to z 0, that goes to the boss's hand
    // slot, with the bag as its child. Without a boss or its animator only the attachment is
    // skipped.
    engine::GameObject* offset = engine::GameObject::Create("BagOffset");
    offset->transform().SetPosition({me.x + handPivotOffset.x, me.y + handPivotOffset.y, 0});
    transform().SetParent(&offset->transform(), true);
    if (CreatureSkeletonAnimator* a = boss ? boss->GetAnimator() : nullptr) a->Slot_AttachObject(&offset->transform(), "Hand_left3");
    offset->SetActive(false);
    transform().SetLocalScale(transform().localScale() * 0.7f);
    if (SkeletonAnimator* a = m_skeletonAnimator.get()) a->PlayAnimation(onTakeAnimation, false);
}
