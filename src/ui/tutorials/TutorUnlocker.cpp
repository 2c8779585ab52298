/*
 * On waking in a level, checks the configured tutorial levels against the current one and advances
 * matching slots in the shared TutorController.
 */
#include "ui/tutorials/TutorUnlocker.h"

#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(TutorUnlocker)
LF_REGISTER_COMPONENT(WarpTutorialUnlock)

using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

void TutorUnlocker::Awake() {
    if (Core::AlreadyDestroyed()) return;
    const GlobalConfigs* c = GlobalConfigs::Get();
    if (!c) return;
    Checck(c->LvlKnightTutor(), TYPE::Knight);
    Checck(c->LvlFrogTutor(), TYPE::Frog);
    Checck(c->LvlPrincessTutor(), TYPE::Olivia);
    Checck(c->LvlDoubleRewardTutor(), TYPE::DoubleReward);
    Checck(c->LvlPrincess2Tutor(), TYPE::Sofi);
    Checck(c->LvlHintTutor(), TYPE::Hint);
}

void TutorUnlocker::Checck(int level, TYPE type) {
    TutorController* tutor = CoreSingleton<TutorController>::Get();
    // The configured number is one above the index: index 4 matches level 5.
    if (!tutor || level != LevelsManager::GetCurLevel() + 1) return;
    // Replaying the level leaves a running or finished tutorial as it is.
    if (tutor->GetSTATE(type) == STATE::NotShown) tutor->SetSTATE(type, STATE::NeedShow);
}
