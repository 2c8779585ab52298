#pragma once
// The point-to-point run shared by the path saw and the point platform: after a 1 s wait, the
// owner moves towards point `numberPointPathNow` of its path at `speed` units per second in the
// plane, waits `delayOnPointPath` at each point and asks its own NextPoint rule for the next one.
// The run ends when the index leaves the path.
#include <string>
#include <vector>

#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/kernel/time.h"

template <class Owner>
engine::Sequence InPathMove(Owner* owner, const std::vector<engine::Ref<engine::GameObject>>* path) {
    co_await engine::WaitForSeconds(1.0f);
    engine::Transform& tr = owner->transform();
    while (owner->numberPointPathNow >= 0 && owner->numberPointPathNow < static_cast<int>(path->size())) {
        engine::GameObject* point = (*path)[static_cast<size_t>(owner->numberPointPathNow)].get();
        if (!point) {
            engine::Log::Error(std::string(owner->TypeName()) + " " + owner->name() + ": path point " +
                               std::to_string(owner->numberPointPathNow) + " is missing; the run ends");
            co_return;
        }
        const engine::Vec2 target = point->transform().position().xy();
        const engine::Vec2 at = tr.position().xy();
        if (engine::Vec2::Distance(at, target) >= 0.02f) {
            tr.SetPosition(engine::Vec3(engine::Vec2::MoveTowards(at, target, owner->speed * engine::Time::deltaTime), 0));
            co_await engine::NextFrame();
        } else {
            co_await engine::WaitForSeconds(owner->delayOnPointPath);
            owner->NextPoint(static_cast<int>(path->size()));
        }
    }
}

// The common part of the next-point rule: back towards 0 and then forward again, or forward to the
// last point. True when the owner is at the last point going forward (its end rule decides).
template <class Owner>
bool StepPathIndex(Owner* owner, int count) {
    if (owner->isReverse) {
        if (owner->numberPointPathNow <= 0) {
            owner->numberPointPathNow += 1;
            owner->isReverse = false;
        } else {
            owner->numberPointPathNow -= 1;
        }
        return false;
    }
    if (owner->numberPointPathNow < count - 1) {
        owner->numberPointPathNow += 1;
        return false;
    }
    return true;
}
