/*
 * Collects the level's coins at the end of play and flies picked coins to a point. CoinsController
 * takes every listed coin, sets them off in batches from the highest down, keeps the wind zone at
 * the HUD's collection point and finally reports PLAYER_GET_GOLD. CoinsSucker works separately:
 * Coin::CoinPickedEvent adds a coin to its list, and Update moves and shrinks it until it arrives.
 * Each class raises its own CoinTakeEvent, the first relaying Coin::CoinTaken, the second on
 * arrival.
 */
#include "core/flow/CoinsController.h"

#include <algorithm>

#include "core/audio/RandomPlaySound.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/rect_transform.h"
#include "mechanics/Coin.h"
#include "ui/hud/UI_GameCanvas.h"

LF_REGISTER_COMPONENT(CoinsController)
LF_REGISTER_COMPONENT(CoinsSucker)

using engine::Vec3;

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    CoinsController::CoinTakeEvent.Clear();
    CoinsSucker::CoinTakeEvent.Clear();
});
}  // namespace

void CoinsController::Serialize(engine::Archive& ar) {
    ar("coinTakeSound", coinTakeSound);
    ar("windZone", windZone);
}

void CoinsController::OnEnable() { Coin::CoinTaken.Add(this, &CoinsController::CoinTake); }
void CoinsController::OnDisable() { Coin::CoinTaken.Remove(this, &CoinsController::CoinTake); }

void CoinsController::CoinTake() {
    if (!CoinTakeEvent.Empty()) CoinTakeEvent.Invoke();
}

// Orders by height, lowest first. MoveAllGolds walks the sorted list from its end, so the highest
// coins leave first.
int CoinsController::CoinsSort(const Coin* a, const Coin* b) {
    const float ya = a->transform().position().y, yb = b->transform().position().y;
    return ya > yb ? 1 : (ya < yb ? -1 : 0);
}

void CoinsController::SuckCoins() {
    // The flag is set before the routine starts, so repeated calls cannot run a second collection
    // and report the gold twice.
    if (started_) return;
    started_ = true;
    moveAllGolds = StartCoroutine(MoveAllGolds());
}

Vec3 CoinsController::TargetPoint() const {
    UI_GameCanvas* hud = UI_GameCanvas::Get();
    engine::RectTransform* point = hud ? hud->suckPoint.get() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!point || !cam) {
        // The target is looked up again for each batch, so the flag keeps the error to a single
        // log entry.
        if (!hudMissingLogged_) {
            hudMissingLogged_ = true;
            engine::Log::Error("[GOLD] no level HUD collection point or camera: the coins are collected at the origin");
        }
        return {};
    }
    // The HUD point lies in screen space while the wind zone is placed in the world, so the
    // rectangle's centre is converted through the main camera.
    const engine::Vec2 screen = point->screenRect().Center();
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
}

void CoinsController::PlaceWindZone() {
    // The target is read afresh each time: the camera may have moved.
    const Vec3 target = TargetPoint();
    if (engine::GameObject* wind = windZone.get()) wind->transform().SetPosition(target + Vec3{0, 0.25f, 0});
}

engine::Sequence CoinsController::MoveAllGolds() {
    if (engine::GameObject* wind = windZone.get()) wind->SetActive(true);
    PlaceWindZone();
    // The loop runs over a copy, so Take may change Coin::allCoins without invalidating the
    // iteration. The list is then read afresh, leaving out empty references, because the sort
    // dereferences each entry.
    for (const engine::Ref<Coin>& c : std::vector(Coin::allCoins))
        if (Coin* coin = c.get()) coin->Take();
    std::vector<engine::Ref<Coin>> coins;
    for (const engine::Ref<Coin>& c : Coin::allCoins)
        if (c) coins.push_back(c);
    std::stable_sort(coins.begin(), coins.end(), [](const engine::Ref<Coin>& a, const engine::Ref<Coin>& b) {
        return CoinsSort(a.get(), b.get()) < 0;
    });
    if (RandomPlaySound* s = coinTakeSound.get()) s->RandomPlay();
    // Computed as a signed int so that an empty list gives -1 and skips the loop; the gold is then
    // still reported after the two closing frames.
    int k = static_cast<int>(coins.size()) - 1;
    while (k >= 0) {
        // With a batch size of 3, seven coins would leave as 3, 3 and 1. References are checked
        // again because a coin can disappear during the frames waited between batches.
        for (int n = 0; n < kBatch && k >= 0; ++n, --k)
            if (Coin* coin = coins[static_cast<size_t>(k)].get()) coin->SetOff();
        PlaceWindZone();
        for (int f = 0; f < kFramesBetweenBatches; ++f) co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    engine::Log::Info("GET GOLD");
    EventsController::OnCondition.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD);
}

// ---------------------------------------------------------------- the sucker
void CoinsSucker::Serialize(engine::Archive& ar) {
    ar("speed", speed);
    ar("suckPoint", suckPoint);
}

void CoinsSucker::Awake() { get_ = this; }
void CoinsSucker::OnEnable() { Coin::CoinPickedEvent.Add(this, &CoinsSucker::PickedCoin); }
void CoinsSucker::OnDisable() { Coin::CoinPickedEvent.Remove(this, &CoinsSucker::PickedCoin); }

void CoinsSucker::PickedCoin(engine::Transform* tr, Coin* coin) {
    if (!tr || !coin) return;
    // A second pick of the same object is ignored; two entries would move it twice per frame and
    // announce it twice.
    for (const CoinInfo& e : pickedCoins)
        if (e.tr.get() == tr->gameObject()) return;
    CoinInfo info;
    info.tr = tr->gameObject();
    const engine::GameObject* target = suckPoint.get();
    const float d = target ? Vec3::Distance(target->transform().position(), tr->position()) : 0;
    // The inverse of the starting distance lets Update work out the remaining share of the way by
    // one multiplication. The fallback is so large that the share stays at 1 until arrival.
    info.startMagnToPoint_Inverse = d > 0 ? 1.0f / d : 999.99994f;
    engine::Random& rnd = engine::Random::Global();
    // Draws below 0.6 are raised to it, so 0.3 becomes 0.6 while 0.8 stays; no coin flies slower
    // than 0.6 of the common speed.
    info.randomValue = std::clamp(rnd.Value(), 0.6f, 1.0f);
    info.randomDirection = rnd.Value() > 0.5f ? 1 : -1;
    info.coin = coin;
    info.startScale = tr->localScale();
    info.endScale = tr->localScale() * 0.7f;
    // Physics is switched off for the body because Update sets the position itself from now on.
    if (engine::Rigidbody2D* rb = coin->m_rigidbody.get()) rb->SetSimulated(false);
    pickedCoins.push_back(info);
}

void CoinsSucker::Update() {
    engine::GameObject* target = suckPoint.get();
    if (Coin::pickedCoins.empty() || !target) return;
    const float dt = engine::Time::deltaTime;
    const Vec3 to = target->transform().position();
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(pickedCoins.size()) - 1; i >= 0; --i) {
        CoinInfo& e = pickedCoins[static_cast<size_t>(i)];
        Coin* coin = e.coin.get();
        engine::GameObject* g = e.tr.get();
        if (!coin || !g) continue;  // gone in flight: skipped, not removed
        if (coin->globalSpeed < 1) coin->globalSpeed += 3 * dt;
        engine::Transform& t = g->transform();
        const Vec3 d = to - t.position();
        const float dist = d.Length();
        // The share of the way left drives speed, swerve and scale. A coin that started 4 units
        // away and is now 2 away has f = 0.5: half speed, half swerve and a scale of 0.7 + 0.3 *
        // 0.5 = 0.85 of its starting size.
        const float f = std::min(1.0f, dist * e.startMagnToPoint_Inverse);
        Vec3 p = Vec3::MoveTowards(t.position(), to, f * speed * e.randomValue * dt);
        // The swerve: the direction turned a quarter about the axis into the screen.
        const Vec3 n = d.Normalized();
        const Vec3 side = Vec3{-n.y, n.x, 0} * static_cast<float>(e.randomDirection);
        p = p + side * (f * 3 * dt);
        t.SetPosition(p);
        t.SetLocalScale(e.endScale + (e.startScale - e.endScale) * f);
        // dist was measured before this frame's move, so a coin that comes within 0.1 now is
        // removed on the next update.
        if (dist < 0.1f) {
            if (engine::Component* a = coin->myAnim.get()) a->SetEnabled(true);
            if (!CoinTakeEvent.Empty()) CoinTakeEvent.Invoke();
            pickedCoins.erase(pickedCoins.begin() + i);
        }
    }
}
