#pragma once
// Shared pieces of the mechanics tests: a clean engine with the renderer's frame hooked to the
// world (so end-of-frame waits and pointer routing run as in the game), pointer helpers in world
// units, and a recorder of the mechanisms' static events.
#include <string>
#include <vector>

#include "engine_test.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "mechanics/InteractableObject.h"

namespace mechanics_test {

class MechanicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The pointer, in world units through the main camera (5 units half height, centred on 0).
    static engine::Vec2 Screen(engine::Vec2 world);
    void PressAt(engine::Vec2 world);
    void DragTo(engine::Vec2 world);
    void ReleaseAt(engine::Vec2 world);
    // Frames until `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);
};

// Every raise of the contract's events, as "<event> <object name>".
class EventLog {
public:
    EventLog();
    ~EventLog();
    std::vector<std::string> lines;
    int Count(const std::string& line) const;

private:
    std::vector<std::uint64_t> tokens_;
    std::uint64_t saveToken_ = 0;
};

}  // namespace mechanics_test
