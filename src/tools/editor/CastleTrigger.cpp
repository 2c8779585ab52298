/*
 * Flags a placed object while its collider is in the castle's trigger; DragElement::OnEndDrag
 * reads that flag to decide whether a dropped copy stays.
 */
#include "tools/editor/CastleTrigger.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/physics/collider2d.h"
#include "tools/editor/BaseSettings.h"

namespace tools::editor {

LF_REGISTER_COMPONENT(CastleTrigger)

namespace {
BaseSettings* SettingsOf(engine::Collider2D* other) {
    if (!other || !other->gameObject()) return nullptr;
    // Settings are looked up on the root, so a collider on a nested child still marks the whole
    // object.
    return other->transform().root()->gameObject()->GetComponent<BaseSettings>();
}
}  // namespace

void CastleTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::Log::Info("Trigger!!!!");
    if (BaseSettings* s = SettingsOf(other)) s->IsEnterTrigger = true;
}

void CastleTrigger::OnTriggerExit2D(engine::Collider2D* other) {
    engine::Log::Info("Triger Exit!!!");
    if (BaseSettings* s = SettingsOf(other); s && s->IsEnterTrigger) s->IsEnterTrigger = false;
}

}  // namespace tools::editor
