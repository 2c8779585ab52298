/*
 * Links the scene loader to the curtain's animator: the loader's SceneSwitched event runs Hide,
 * and ReadyToSwitch calls back into the loader if there is one.
 */
#include "ui/panels/InterLevelBinder.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(InterLevelBinder)
LF_REGISTER_METHOD(InterLevelBinder, Hide)
LF_REGISTER_METHOD(InterLevelBinder, ReadyToSwitch)

void InterLevelBinder::Serialize(engine::Archive& ar) { ar("anim", anim); }

// The subscription lasts from Awake to OnDestroy, so disabling the component does not end it.
void InterLevelBinder::Awake() { SceneLoader::SceneSwitched.Add(this, &InterLevelBinder::Hide); }
void InterLevelBinder::OnDestroy() { SceneLoader::SceneSwitched.Remove(this, &InterLevelBinder::Hide); }

void InterLevelBinder::Hide() {
    if (engine::Animator* a = anim.get()) a->SetTrigger("Hide");
}

void InterLevelBinder::ReadyToSwitch() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->SwitchLevel();
}
