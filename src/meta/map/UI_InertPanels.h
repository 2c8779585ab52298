#pragma once
// Two screen parts that only hold references for the designers: the map and castle buttons'
// blocker look, and the start panel's castle entries. Neither does anything at run time.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "meta/map/UI_CastleMap.h"

class UI_MapAndCastleButtonBlocker : public engine::Component {
public:
    engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::GameObject> MapButton, MapGlow;
    engine::Ref<engine::Text> MapText;
    engine::Ref<engine::GameObject> CastleButton;
    engine::Ref<engine::Image> CastleBack, CastleImage, CastleArrow;
    engine::Ref<engine::Text> CastleText;
    void Serialize(engine::Archive& ar) override;
};

class UI_StartPanel : public engine::Component {
public:
    std::vector<engine::Ref<UI_CastleMap>> castles;
    void Serialize(engine::Archive& ar) override;
};
