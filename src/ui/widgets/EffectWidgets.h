/*
 * Declares components whose settings are public fields handled by Serialize, while handles, cached
 * references and computed values are filled at run time and left out of it. The effects start from
 * engine callbacks, except the fill bar, which waits for SetVal. The action components either act
 * in one callback or wait for a call to their public method.
 */
#pragma once
// Effect widgets and one-line components of the screens: a fill bar that runs to its value on real
// time, a glow that follows a fill bar, a random glow, parallax, a random sprite, and components that
// destroy, hide or show objects or pass one call on.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "ui/panels/UI_ButtonHighlighter.h"

class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> filler;
    float fillSpeed = 1;  // fill fraction per second of real time
    // The fill last reached and the start of the next timed fill; loading it does not touch the
    // filler.
    float curVal = 0;

    void SetVal(float value, bool immediately);
    void UpdateFiller(float value);
    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence Fill(float value);
    // Handle of the running fill, kept so that SetVal can stop it before starting another.
    engine::SequenceHandle fill_;
};

class ScaleGlow : public engine::Component {
public:
    engine::Ref<engine::Image> ScaleImage;
    // Found on the same object in Start; while its alpha is 0, Update leaves the glow's size and
    // place alone.
    engine::Ref<engine::Image> selfImage;
    engine::Ref<engine::Animator> animator;
    // x is extra width that scales with the fill; y is a fixed margin added to both width and
    // height.
    engine::Vec2 Oversize{0, 0};
    // The size Update last gave to the glow's rectangle.
    engine::Vec2 sizeDelta{0, 0};
    engine::Vec3 position{0, 0, 0};

    // Reports the last SetActive call; the alpha of the glow image is not consulted.
    bool Active() const { return active_; }
    void SetActive(bool on);
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;

private:
    bool active_ = false;
};

class RandomGlow : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> SR;
    // Phase in radians added to the time, drawn anew in Awake.
    float rnd = 0;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
};

class Parallax : public engine::Component {
public:
    // The main camera's object, taken once in Start; a camera that becomes the main one later is
    // not picked up.
    engine::Ref<engine::GameObject> targetObj;
    float parallaxEffect = 0;
    // Sprite width times the object's own x scale; stays 0 without a sprite renderer.
    float length = 0;
    float startpos = 0;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void FixedUpdate() override;
};

class SpriteVariants : public engine::Component {
public:
    struct SpriteVariant {
        std::string sprite;
        void Serialize(engine::Archive& ar) { ar("sprite", sprite); }
    };
    std::vector<SpriteVariant> randomSprites;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class UI_SetFrontOfCamera : public engine::Component {
public:
    void Start() override;
};

class UI_LoaderCanvas : public engine::Component {
public:
    void Awake() override;
};

class SelfDestroy : public engine::Component {
public:
    // Handed to Destroy in Start, so the wait counts from there.
    float delay = 1;
    void Serialize(engine::Archive& ar) override { ar("delay", delay); }
    void Start() override;
};

class SelfDisableWhenParentDisable : public engine::Component {
public:
    void OnDisable() override;
};

class SelfDisable : public engine::Component {
public:
    void Disable();
};

class PublicSelfDestroy : public engine::Component {
public:
    // Runs as the component goes, so that removing it alone takes the whole object along.
    void OnDestroy() override;
};

class PublicSetActive : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectToActive;
    void SetActiveObject();
    void Serialize(engine::Archive& ar) override { ar("objectToActive", objectToActive); }
};

class DestroyObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectToDestroy;
    void Destroy(float delay);
    void Serialize(engine::Archive& ar) override { ar("objectToDestroy", objectToDestroy); }
};

class ButtonClicker : public engine::Component {
public:
    void DisableStarterPack();
};

class UI_ButtonLightOffOnEnable : public engine::Component {
public:
    UI_ButtonHighlighter::ButtonType buttonType = UI_ButtonHighlighter::ButtonType::RESTART;
    void Serialize(engine::Archive& ar) override { ar("buttonType", buttonType); }
    void OnEnable() override;
};

class SwitchLanguage : public engine::Component {
public:
    void NextLanguage();
};

// A design note on a screen object; no behaviour.
class HelpInfo : public engine::Component {
public:
    std::string info;
    void Serialize(engine::Archive& ar) override { ar("info", info); }
};
