#pragma once
// A set of sprites that fade in and out together (the frame of a bar while it changes). Appear and
// Disappear each do nothing when already in that state; a fade-out waits `disappearDelay` first.
// The fade starts from the alpha of the first present sprite and keeps every sprite's colour.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/render/sprite_renderer.h"

class SpritesAppearController : public engine::Component {
public:
    // --- fields, in declaration order ---
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;  // empty slots allowed
    float maxAlpha = 1;
    float appearSpeed = 1;     // share of the fade done per second
    float disappearSpeed = 1;
    float disappearDelay = 0;  // seconds before a fade-out starts
    bool state = false;        // shown
    engine::SequenceHandle appearRoutine;

    void Appear();
    void Disappear();

    void Serialize(engine::Archive& ar) override;

private:
    void StartFade(bool in);
    engine::Sequence Fade(bool in);
};
