#pragma once
// The object tags that game code compares, by the value's name.
#include <string>

class TagController {
public:
    enum class Tag { Mechanism = 0, TakebleObject = 1, StuckCollider = 2, Fire = 3, CastlePick = 4 };
    static const char* Name(Tag t) {
        switch (t) {
            case Tag::Mechanism: return "Mechanism";
            case Tag::TakebleObject: return "TakebleObject";
            case Tag::StuckCollider: return "StuckCollider";
            case Tag::Fire: return "Fire";
            case Tag::CastlePick: return "CastlePick";
        }
        return "";
    }
};
