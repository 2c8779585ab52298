#pragma once
// The castle's backdrop in its two looks, the castle and the dungeon (SettingsController::dungeonOn).
// Each component applies the look when it is enabled (the music checker on its first frame) and
// again whenever the setting changes while it is enabled.
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class SpriteRenderer;
}

// Swaps the back and front pictures, moves the front to its look's height, shows the dungeon decoration.
class CastleBackgroundContainer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> back;
    std::string castleBack, dungeonBack;
    engine::Ref<engine::SpriteRenderer> front;
    std::string castleFront, dungeonFront;
    float castleFrontY = 0, dungeonFrontY = 0;
    engine::Ref<engine::GameObject> dungeon;

    void DungeonModeUpdate();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};

// Fades the clouds to the look's colour: each frame removes 5 x frame time of what is left.
class CastleCloudsContainer : public engine::Component {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> clouds;
    engine::Color castleColor, dungeonColor;
    engine::SequenceHandle fade;

    void DungeonModeUpdate();
    engine::Sequence SetCloudColor(engine::Color target);
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    // The engine's colour comparison: equal when the squared differences sum below 1e-10.
    static bool SameColor(engine::Color a, engine::Color b);
};

// Shows the leaves in the dungeon look.
class CastleLeafsContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> leafs;

    void DungeonModeUpdate();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};

// Makes sure the music service exists and plays the castle's or the dungeon's music.
class CastleBackgroundMusicChecker : public engine::Component {
public:
    engine::TemplateRef backgroundMusicManager;

    void DungeonModeUpdate();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
