#pragma once
// A rat hole of the rats round. Rats spawned here run to the paired hole; each hole shows one of its
// sprites, drawn at creation (a hole without sprites keeps its own).
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/render/sprite_renderer.h"

class RatsHole : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::SpriteRenderer> m_renderer;
    std::vector<std::string> holes;  // sprites
    engine::Ref<RatsHole> pair;
    engine::Ref<engine::GameObject> ratHideout;  // the point inside the hole
    static inline std::vector<engine::Ref<RatsHole>> all;
    std::vector<std::string> ratsNames{"Grub", "Nibbles", "Soot", "Whisker", "Crumb", "Patch", "Squeak", "Bristle", "Tatters"};

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // One rat of a kind drawn by the round, at this hole's hideout, running to the paired hole.
    void SpawnRat();
    // The hideout's position (the hole's own without one).
    engine::Vec3 HideoutPosition() const;
};
