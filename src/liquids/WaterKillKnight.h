#pragma once
// The knight's drowning collider. The liquid hub learns of it through OnInitColl, which it joins on
// its first frame and leaves when switched off. Drowning itself comes with the liquids' contact
// damage; for now the collider only announces itself.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class WaterKillKnight : public engine::Component {
public:
    static inline engine::Event<> OnInitColl;
};

// A fire source of a level (gas clouds, oil fire and dragon fire come with their own Part); the hub
// only lists the ones present.
class FireCollider : public engine::Component {};
