#include "mechanics/Coin.h"

#include <algorithm>

#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT(Coin)
LF_REGISTER_COMPONENT(CoinBurst)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    Coin::allCoins.clear();
    Coin::pickedCoins.clear();
    Coin::CoinPickedEvent.Clear();
    Coin::CoinTaken.Clear();
});
}  // namespace

void Coin::Serialize(engine::Archive& ar) {
    ar("m_rigidbody", m_rigidbody);
    ar("myAnim", myAnim);
    ar("pickUpSound", pickUpSound);
    ar("lavaParticles", lavaParticles);
}

void Coin::Start() {
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody2D>();
    if (engine::Component* a = myAnim.get()) a->SetEnabled(false);
    allCoins.emplace_back(this);
}

void Coin::OnDestroy() {
    auto gone = [this](const engine::Ref<Coin>& c) { return !c || c.get() == this; };
    std::erase_if(allCoins, gone);
    std::erase_if(pickedCoins, gone);
}

void Coin::Take() {
    if (taken_) return;
    taken_ = true;
    if (RandomPlaySound* s = pickUpSound.get(); s && s->gameObject()->activeInHierarchy()) s->RandomPlay();
    pickedCoins.emplace_back(this);
    CoinPickedEvent.Invoke(&transform(), this);
}

void Coin::SetOff() {
    if (engine::Rigidbody2D* rb = m_rigidbody.get()) rb->SetSimulated(false);
    if (engine::Component* a = myAnim.get()) a->SetEnabled(true);
    else BlowUp();
}

void Coin::BlowUp() {
    if (blown_) return;
    blown_ = true;
    if (!CoinTaken.Empty()) CoinTaken.Invoke();
    Destroy(gameObject(), 5.0f);
}

void Coin::DestroyCoin() {
    if (engine::GameObject* fx = lavaParticles.get()) fx->SetActive(true);
    StartCoroutine(Shrink());
}

engine::Sequence Coin::Shrink() {
    while (transform().localScale().Length() > 0.0001f) {
        transform().SetLocalScale(transform().localScale() * 0.9f);
        co_await engine::NextFrame();
    }
}

void CoinBurst::Serialize(engine::Archive& ar) { ar("duration", duration); }

void CoinBurst::OnEnable() {
    t_ = 0;
    startScale_ = transform().localScale();
}

void CoinBurst::Update() {
    if (t_ >= duration) return;
    t_ += engine::Time::deltaTime;
    const float k = std::min(1.0f, t_ / duration);
    transform().SetLocalScale(startScale_ * (1.0f - 0.8f * k));
    transform().SetPosition(transform().position() + engine::Vec3{0, 1.5f * engine::Time::deltaTime, 0});
    if (k >= 1)
        if (Coin* c = GetComponent<Coin>()) c->BlowUp();
}
