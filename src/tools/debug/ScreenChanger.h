#pragma once
// Scene and resolution switching for testers: R held reloads the scene, a right-click at the left
// or right edge loads the previous or next scene in build order, and ChangeResolution steps through
// the phone sizes. One instance survives scene loads; later copies remove themselves.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/math.h"

class ScreenChanger : public engine::Component {
public:
    static inline engine::Ref<ScreenChanger> instance;
    static inline int current = 0;
    std::vector<engine::Vec2> Sizes;
    int scn = 0;
    float SceneTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ChangeResolution();
};
