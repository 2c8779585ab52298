#pragma once
// A bar that fills toward a percentage: its filling part is scaled and shifted so that it grows from
// the bar's left end, and each change runs over 1 / changePercentSpeed seconds with the bar's fader
// shown while it runs.
#include "actors/SpritesAppearController.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class BarFiller : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> fillerMask;  // the filling part
    float changePercentSpeed = 1;  // share of the change done per second
    float curPercent = 0;          // shown fill, 1 = full
    engine::Ref<SpritesAppearController> appearController;
    float maxScale = 1;   // horizontal scale of the filling part when full
    float maxOffset = 0;  // horizontal offset of the filling part when empty
    engine::SequenceHandle changePercentRoutine;

    // Starts a change toward `percent` (below 0 counts as 0; no upper bound).
    void NewPercentSet(float percent);
    void PercentUpdate();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    engine::Sequence ChangePercent(float target);
};
