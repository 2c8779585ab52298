#pragma once
// The flask-throwing controls of flask levels: one bottle button per flask kind, an aiming marker
// and the throw. A press of a bottle button starts aiming: the slicing surface takes the pointer
// (and only then, so that outside aiming presses reach the pins), the marker follows the drag and
// the release throws the bottle from 1.5 units above the knight to the release point.
//
// At creation the controls copy the configured flask records, bind them to their buttons and
// prepare the level's hidden liquids. The liquid hub asks for that preparation before its own
// set-up (PrepareLoaded), whatever the order of the two in the scene.
#include <vector>

#include "engine/kernel/persistent_event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"
#include "mechanics/FlaskThrower.h"
#include "mechanics/InitFlaskEmmitter.h"

class UIFlasksController : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> flasksPanel;
    engine::Ref<engine::GameObject> throwPointer;  // the aiming marker
    std::vector<FlaskThrower> throwers;
    engine::Ref<InitFlaskEmmitter> emitterInit;  // added to the controls' object when missing
    // Index in `throwers` of the flask being aimed; -1 when idle.
    int currentFlaskThrower = -1;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The creation steps, once.
    void Prepare();
    // Runs the creation steps of every flask controls of the loaded scene that has not run them.
    static void PrepareLoaded();

    void BeginAiming(int thrower);
    void EndAiming();
    void OnDrag(const engine::PointerEventData& data);
    void OnPointerUp(const engine::PointerEventData& data);

    bool isAiming() const { return currentFlaskThrower >= 0; }

private:
    // The slicing surface's widget takes the pointer only while aiming.
    void SurfaceTakesPointer(bool on);
    bool prepared_ = false;
    bool excluded_ = false;
    std::vector<std::pair<int, engine::PersistentEvent<>::Token>> buttonTokens_;
};
