#pragma once
// One flask button of the flask controls: the kind it throws (set in the level), the flask record
// bound to it, the button and the bottle's sprite. A throw flies a spinning bottle on a bow from one
// world point to another in about a second, then releases one prepared liquid emitter or gas cloud
// of the kind where it lands. The flight runs on the liquid hub's object, so it goes on whatever
// happens to the HUD.
#include <string>

#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/selectable.h"
#include "mechanics/Flask.h"

struct FlaskThrower {
    // --- fields, in declaration order ---
    Flask::EFlaskType flaskType = Flask::EFlaskType::Lava;
    Flask m_flask;
    engine::Ref<engine::Button> flaskButton;
    std::string bottleImage;  // sprite of the flying bottle

    // Starts the throw on the liquid hub's object; without a hub nothing flies and nothing is released.
    void ThrowFlaskFromTo(engine::Vec3 fromPosition, engine::Vec3 toPosition);
    // Releases the last prepared emitter (lava, water, acid) or gas cloud of the kind at the point.
    static void FlaskToPosition(Flask::EFlaskType type, engine::Vec3 toPosition);
    // The flight; `thrower` is a copy, so the sequence needs nothing of the HUD.
    static engine::Sequence IEThrowRoutine(engine::Vec3 fromPosition, engine::Vec3 toPosition, FlaskThrower thrower);

    // The bottle's place at flight time t: the straight line plus a bow of 2.7 sin(pi t) along the
    // flight direction turned a quarter turn counter-clockwise about the depth axis.
    static engine::Vec3 FlightPoint(engine::Vec3 fromPosition, engine::Vec3 toPosition, float t);

    void Serialize(engine::Archive& ar);
};
