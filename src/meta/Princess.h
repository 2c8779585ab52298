#pragma once
// The princess of a level: a walking creature on the layer "Princess" whom the knight comes to save.
// The level flow finds her through Princess::get, princess-run levels through Princess::all; on every
// game over she stands still, and on a princess-saved win she plays her rescue animation and then
// idles.
//
// The castle princesses (patrols, taps, coin bubbles, moods) are not built on her yet.
#include <vector>

#include "actors/MovableCreature.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/persistent_event.h"
#include "meta/castle/PrincessData.h"

class Princess : public MovableCreature {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // The princess created last, or none.
    static Princess* get() { return get_.get(); }
    // Every princess that has run her first frame and is not destroyed, in that order.
    static inline std::vector<engine::Ref<Princess>> all;

    // --- fields, in declaration order (as far as built) ---
    float moveTime = 0;
    float pauseTime = 0;
    float _pauseTime = 7;
    AnimRef onSaveByHero;
    engine::PersistentEvent<> onPrincessSaved;
    bool allowFlipToPrince = true;
    // Her skin family: which creature a princess-saved win brings to the castle, and whose floor
    // a castle creature lives on.
    PrincessData::EPrincessSkin princessSkin = PrincessData::EPrincessSkin::Olivia;

    void Init();
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent outcome);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Princess> get_;
};
