#pragma once
// The tap game of a castle creature. Each counted tap answers with a reaction (a random animation
// on 1, 4 and 7, hearts on 2, 3, 5, 6, 8 and 9, a happy animation and a dropped pick-up on 10); the
// 11th ends the game: a princess sulks, and "TapAction_<id>" holds "true" until a level is won. The
// knight's game restarts with every castle visit.
#include <string>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

class Princess;
class KnightCastleController;
class PublicVibration;

class TapLogicPawn : public engine::Component {
public:
    enum class EPawnType { Princess = 0, Knight = 1 };
    static constexpr int tapCountMax = 11;

    // --- fields, in declaration order ---
    EPawnType pawnType = EPawnType::Princess;
    int tapCount = 0;
    bool tapActionDone = false;
    engine::TemplateRef tapHeart;
    bool ignoreTapParticle = false;
    int id = 0;
    engine::Ref<Princess> princess;
    engine::Ref<KnightCastleController> knight;
    engine::Ref<PublicVibration> publicVibration;

    std::string KeyName() const { return "TapAction_" + std::to_string(id); }
    // A stored key counts as exhausted unless its text says "false"; a missing key does not.
    static bool ReadsExhausted(const std::string& key);

    void Tap(engine::Vec2 tapPos);
    void TapAction();
    void TapActions(engine::Vec2 pos);
    void RandomAnimation();
    void TapAnimation();
    void InstantiateKiss(engine::Vec2 spawnPos);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;

private:
    void Exhaust();
};

// The heart effect of a tap: its particle effect plays 4 s, the heart goes after 5 s.
class TapHeartLogic : public engine::Component {
public:
    engine::TemplateRef heart;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
