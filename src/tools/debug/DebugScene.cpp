#include "tools/debug/DebugScene.h"

#include "actors/Hero.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "tools/debug/DebugGate.h"

LF_REGISTER_COMPONENT(DebugScene)

void DebugScene::Awake() {
    if (!debug_tools::Allowed(*this)) return;
    engine::Log::Info("Set hero debug input allowed");
    if (Hero* hero = Hero::instance()) {
        hero->manualMovement = true;
        hero->motionSpeed = 10;
    }
}
