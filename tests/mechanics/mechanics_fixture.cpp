/*
 * Gives each mechanics test fresh input, a default camera and the renderer's frame hooked to the
 * world, and clears the hooks and the input afterwards. The pointer helpers turn world units into
 * a screen point, inject it into a new input frame and step once, so that frame sees it. EventLog
 * listens to the static events while it lives and keeps each raise as a line.
 */
#include "mechanics_fixture.h"

#include <algorithm>

#include "engine/kernel/world.h"

namespace mechanics_test {

void MechanicsTest::SetUp() {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Renderer::Get().MainCamera() = engine::Camera2D{};
    engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
    engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
}

void MechanicsTest::TearDown() {
    engine::World::drawBegin = nullptr;
    engine::World::drawEnd = nullptr;
    engine::Input::Reset();
    EngineTest::TearDown();
}

engine::Vec2 MechanicsTest::Screen(engine::Vec2 world) { return engine::Renderer::Get().MainCamera().WorldToScreen(world); }

void MechanicsTest::PressAt(engine::Vec2 world) {
    engine::Input::BeginFrame();
    engine::Input::InjectPointerDown(Screen(world));
    Step();
}
void MechanicsTest::DragTo(engine::Vec2 world) {
    engine::Input::BeginFrame();
    engine::Input::InjectPointerMove(Screen(world));
    Step();
}
void MechanicsTest::ReleaseAt(engine::Vec2 world) {
    engine::Input::BeginFrame();
    engine::Input::InjectPointerUp(Screen(world));
    Step();
}
void MechanicsTest::Run(float seconds, float dt) {
    // The 1e-6 keeps rounding in the summed frame times from adding one frame too many.
    const double until = engine::Time::time + seconds - 1e-6;
    while (engine::Time::time < until) {
        engine::Input::BeginFrame();
        Step(dt);
    }
}

EventLog::EventLog() {
    auto add = [this](engine::Event<InteractableObject*>& e, std::string what) {
        tokens_.push_back(e.Add([this, what](InteractableObject* o) { lines.push_back(what + " " + (o ? o->name() : "")); }));
    };
    add(InteractableObject::ImTurnOn, "ImTurnOn");
    add(InteractableObject::ImTurnOff, "ImTurnOff");
    add(InteractableObject::CantDoRight, "CantDoRight");
    add(InteractableObject::ObjectUsed, "ObjectUsed");
    saveToken_ = InteractableObject::ImSavePosEmitters.Add([this] { lines.push_back("ImSavePosEmitters"); });
}
EventLog::~EventLog() {
    // The tokens lie in the order in which the constructor added them, so these indexes must
    // change with it.
    InteractableObject::ImTurnOn.Remove(tokens_[0]);
    InteractableObject::ImTurnOff.Remove(tokens_[1]);
    InteractableObject::CantDoRight.Remove(tokens_[2]);
    InteractableObject::ObjectUsed.Remove(tokens_[3]);
    InteractableObject::ImSavePosEmitters.Remove(saveToken_);
}
int EventLog::Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

}  // namespace mechanics_test
