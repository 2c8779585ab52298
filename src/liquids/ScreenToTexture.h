#pragma once
// The backdrop capture of a liquid level: renders the background once into a texture that the
// liquids' materials read. The liquid hub adds it and starts the capture with the level's background
// plane; the capture itself comes with the liquids' visuals, until then the sequence ends at once.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class ScreenToTexture : public engine::Component {
public:
    engine::Sequence CreateTexture(engine::GameObject* plane);
};
