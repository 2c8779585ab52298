#pragma once
// The knight, recorded at the start of every step of play: his position, and the path points he
// passes during the step. From the latest record he can be stilled, walked back to where the step
// began and the points of the step made to forget him.
#include <vector>

#include "core/hints/IStepIndex.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"
#include "engine/physics/rigidbody2d.h"

class Hero;
class KnightPathPoint;

class HintHero : public engine::Component, public IStepIndex {
public:
    // --- fields, in declaration order ---
    std::vector<std::vector<engine::Vec3>> heroPos;
    engine::Ref<Hero> hero;
    std::vector<std::vector<engine::Ref<KnightPathPoint>>> pathPointPrev;

    void AddStepIndex() override;
    void PrevPasedToNonPassed();
    void HeroStuffTurn(bool colliderEnabled, engine::RigidbodyType2D type, engine::Vec3 gravity);
    // Moves the knight towards the latest record's position, a frame-time fraction of the way each
    // frame; once within 0.001 he is put exactly there.
    engine::Sequence LoadPosHero();
    void SavePosHero(Hero* knight, std::vector<std::vector<engine::Vec3>>& positions);
    void AddPathPointPassedToList(KnightPathPoint* point);
    void AddOrderIndexToPathPointList();

    void Awake() override;
    void OnDestroy() override;
};
