/*
 * Checks each frame until both the point and the hero exist and the height condition holds, then
 * reports the point passed once and stays idle.
 */
#include "tools/editor/PathPointHelper.h"

#include "actors/Hero.h"
#include "actors/KnightPathPoint.h"
#include "engine/kernel/registry.h"

namespace tools::editor {

LF_REGISTER_COMPONENT(PathPointHelper)

void PathPointHelper::Update() {
    if (isTimeToPassed) return;
    KnightPathPoint* p = pathPoint.get();
    Hero* hero = Hero::instance();
    if (!p || !hero) return;
    if (p->transform().position().y - hero->transform().position().y > 1) {
        p->SetPointPassed(&hero->transform());
        isTimeToPassed = true;
    }
}

}  // namespace tools::editor
