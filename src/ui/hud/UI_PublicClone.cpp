/*
 * Spawns copies of one object at intervals, with one random sound per run. No handle is kept, so a
 * second ClonProcess call overlaps the first.
 */
#include "ui/hud/UI_PublicClone.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"

LF_REGISTER_COMPONENT(UI_PublicClone)
LF_REGISTER_METHOD(UI_PublicClone, ClonProcess)

void UI_PublicClone::Serialize(engine::Archive& ar) {
    ar("clone", clone);
    ar("delay", delay);
    ar("count", count);
    ar("randomPlaySound", randomPlaySound);
}

void UI_PublicClone::ClonProcess() {
    StartCoroutine(ClonProcessRoutine());
    if (RandomPlaySound* sound = randomPlaySound.get()) sound->RandomPlay();
}

void UI_PublicClone::Clone() {
    engine::GameObject* original = clone.get();
    if (!original) {
        engine::Log::Error(gameObject()->name() + ": UI_PublicClone has no object to copy (clone)");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(original, original->transform().parent());
    // Activated explicitly, since an inactive original yields an inactive copy.
    if (copy) copy->SetActive(true);
}

engine::Sequence UI_PublicClone::ClonProcessRoutine() {
    for (int i = 0; i < count; ++i) {
        Clone();
        // Real time keeps copies coming at time scale zero; five at 0.1 apart finish spawning
        // after about 0.4 seconds.
        co_await engine::WaitForSecondsRealtime(delay);
    }
}
