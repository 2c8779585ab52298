#pragma once
// The wallet counter of the screens: it shows the shown wallet (blocked coins left out) times 5 and
// animates every change of it in real time, after the coins' flight when coins were added.
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/text.h"

class CoinsUpdater : public engine::Component {
public:
    engine::Ref<engine::Text> textCoinsQuantity;
    float addingSpeed = 1;  // share of the change per second of real time
    engine::Ref<engine::Animator> anim;
    engine::SequenceHandle gentlyAdderRoutine;

    // Handler of the wallet's change notice: shown total and shown change (both already x 5).
    void CoinsChange(int32_t total, int32_t change);
    void ShowCoinsBuyPanel();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Sequence GentlyAdder(int32_t total, int32_t change);
    void Show(int32_t value);
};
