#pragma once
// Pointer input routed into a game run in process (engine::Application::beforeFrame): presses,
// drags and taps at world points, played out one event per step of a few frames.
#include <deque>

#include "engine/input.h"
#include "engine/kernel/object.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace pointer_route {

class Route {
public:
    // Plays the next event when its delay is over; true while events are left.
    bool Frame() {
        if (queue_.empty()) return false;
        Touch& t = queue_.front();
        if (--t.delay > 0) return true;
        if (t.kind == Touch::Down) engine::Input::InjectPointerDown(t.screen);
        if (t.kind == Touch::Move) engine::Input::InjectPointerMove(t.screen);
        if (t.kind == Touch::Up) engine::Input::InjectPointerUp(t.screen);
        queue_.pop_front();
        return true;
    }
    bool Busy() const { return !queue_.empty(); }
    void Drag(engine::Vec3 from, engine::Vec3 to, int delay = 1) {
        queue_.push_back({Touch::Down, Screen(from), delay});
        for (int i = 1; i <= 5; ++i) queue_.push_back({Touch::Move, Screen(from + (to - from) * (i / 5.0f)), 2});
        queue_.push_back({Touch::Up, Screen(to), 2});
    }
    // A swipe from `from` along the local x axis of `space`, twice the signed `tolerance` a pin or
    // slider needs (a small way when it needs none).
    void SwipeAlong(const engine::Transform& space, engine::Vec3 from, float tolerance) {
        const float along = tolerance != 0 ? tolerance * 2.0f : 0.6f;
        Drag(from, space.TransformPoint(space.InverseTransformPoint(from) + engine::Vec3(along, 0, 0)));
    }
    void Tap(engine::Vec3 at, int delay = 1) {
        queue_.push_back({Touch::Down, Screen(at), delay});
        queue_.push_back({Touch::Up, Screen(at), 3});
    }

private:
    struct Touch {
        enum Kind { Down, Move, Up } kind;
        engine::Vec2 screen;
        int delay;  // frames after the event before it
    };
    static engine::Vec2 Screen(engine::Vec3 world) {
        return engine::Renderer::Get().MainCamera().WorldToScreen(world.xy());
    }
    std::deque<Touch> queue_;
};

}  // namespace pointer_route
