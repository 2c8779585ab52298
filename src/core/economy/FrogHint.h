#pragma once
// Markers a template can carry: FrogHint logs when asked to hint; HintFrogUnlock records that the
// hint frog has been unlocked (the preference "HintFrogUnlock").
#include "engine/kernel/object.h"

class FrogHint : public engine::Component {
public:
    void HighlightNextHint();
};

class HintFrogUnlock : public engine::Component {
public:
    static constexpr const char* kKey = "HintFrogUnlock";
    void Awake() override;
};
