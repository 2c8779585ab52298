#pragma once
// The swipe test that pins and sliders share: the pointer in the mechanism's local space, and
// whether its local x has passed the signed tolerance (towards negative x when closed, towards
// positive x when open).
#include "engine/input.h"
#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace swipe {

inline engine::Vec3 LocalPointer(const engine::Transform& space) {
    const engine::Vec2 world = engine::Renderer::Get().MainCamera().ScreenToWorld(engine::Input::MousePosition());
    return space.InverseTransformPoint(engine::Vec3(world, 0));
}

inline bool Passed(bool openState, float diff, float tolerance) { return openState ? diff >= tolerance : diff <= tolerance; }

}  // namespace swipe
