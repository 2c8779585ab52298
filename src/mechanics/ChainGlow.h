#pragma once
// The hint glow of a rope or a laser: a tip shown while the hint points at it, hidden as soon as any
// mechanism turns on. GlowRopesManager hands a glow to every rope and laser of a level.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class SpriteRenderer;
}
class Chain;
class InteractableObject;

class ChainGlow : public engine::Component {
public:
    engine::SequenceHandle highlightRoutine;
    engine::Ref<engine::GameObject> tip;
    engine::Ref<engine::SpriteRenderer> handleGlowRenderer, barGlowRenderer;
    float highlightSpeed = 0;
    engine::Ref<Chain> chain;
    bool isChain = true;

    // Stops the running glow and starts a new one towards `endAlpha`.
    void Higlighter(float endAlpha);
    void HighlightOff(InteractableObject*) { Higlighter(0); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence HighlightSequence(float endAlpha);
    engine::Vec3 TipPlace() const;
};

class GlowRopesManager : public engine::Component {
public:
    void Awake() override;
};
