/*
 * Awake decides once, by deactivating the whole game object.
 */
#include "actors/DevOnly.h"

#include "engine/application.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(DevOnly)

void DevOnly::Awake() {
    if (!engine::Application::DevMode()) gameObject()->SetActive(false);
}
