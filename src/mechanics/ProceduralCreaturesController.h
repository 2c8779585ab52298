#pragma once
// The crow field: at level start, probes dropped along the level find free perches on top of the
// level's surfaces, and each kind of ambient creature spawns a few creatures above the view that fly
// to perches of their own. A swipe or the knight's arrival scares the creatures near a point.
// Rats levels have no crows. In a developer run (--dev) the key P probes again.
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/sequence.h"
#include "engine/physics/physics2d.h"
#include "mechanics/GoodPoint.h"

struct ProceduralCreature {
    std::string creatureName = "Crow";
    float creatureDelay = 0;  // kept for the data; nothing reads it
    int maxCreaturesAtStart = 3;
    float chance = 1;
    float creatureSize = 0.2f;  // kept for the data; nothing reads it
    int appearLevelOffsetIndex = 4;
    engine::TemplateRef creatureTemplate;
    std::vector<engine::Ref<engine::GameObject>> crInstance;
    void Serialize(engine::Archive& ar);
};

class ProceduralCreaturesController : public Singleton<ProceduralCreaturesController> {
public:
    // --- fields, in declaration order ---
    std::vector<ProceduralCreature> p_creatures;
    int stepsCount = 40;
    float fieldSize = 14;
    std::vector<GoodPoint> goodPoints;
    float closestPointsThreshold = 0.3f;
    bool disabled = false;
    engine::Vec2 lastGoodPoint;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;

    // Creatures within `v` (2D) of the point take fright.
    void ScareCreaturesInPos(engine::Vec3 position, float v);
    engine::Sequence CalculatePoints();
    engine::Sequence StartUp();
    static engine::Vec3 TopPoint();
    static bool IsInLayerMask(int layer, std::uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

    // Judges one probe's hit and keeps it as a perch when it is one.
    void JudgeHit(engine::Vec2 origin, const engine::RaycastHit2D& hit);
};
