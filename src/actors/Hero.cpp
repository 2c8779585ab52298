#include "actors/Hero.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(Hero)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] { Hero::PlayerTakeCoin.Clear(); });
}  // namespace

void Hero::Serialize(engine::Archive& ar) { ar("grounded", grounded); }

void Hero::Awake() { instance_ = this; }

void Hero::StopCharacter(float seconds) { stillUntil_ = engine::Time::time + seconds; }

bool Hero::IsHeldStill() const { return engine::Time::time < stillUntil_; }
