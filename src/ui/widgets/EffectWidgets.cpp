/*
 * Runs small visual effects and one-step actions for objects on a screen or in a level. The moving
 * effects take their references and start values in Awake or Start, then write an image, sprite or
 * transform from a per-frame callback, computing each result from its inputs rather than adding to
 * the last one. ProgressBar has no such callback: SetVal starts a coroutine that carries the fill.
 * An empty reference makes a step do nothing.
 */
#include "ui/widgets/EffectWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/device/LocalizationsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "services/shop/PurchaseManager.h"

// The five classes that also register a method have no engine callback that acts, so nothing
// happens on their objects until that method is called.
LF_REGISTER_COMPONENT(ProgressBar)
LF_REGISTER_COMPONENT(ScaleGlow)
LF_REGISTER_COMPONENT(RandomGlow)
LF_REGISTER_COMPONENT(Parallax)
LF_REGISTER_COMPONENT(SpriteVariants)
LF_REGISTER_COMPONENT(UI_SetFrontOfCamera)
LF_REGISTER_COMPONENT(UI_LoaderCanvas)
LF_REGISTER_COMPONENT(SelfDestroy)
LF_REGISTER_COMPONENT(SelfDisableWhenParentDisable)
LF_REGISTER_COMPONENT(SelfDisable)
LF_REGISTER_METHOD(SelfDisable, Disable)
LF_REGISTER_COMPONENT(PublicSelfDestroy)
LF_REGISTER_COMPONENT(PublicSetActive)
LF_REGISTER_METHOD(PublicSetActive, SetActiveObject)
LF_REGISTER_COMPONENT(DestroyObject)
LF_REGISTER_METHOD(DestroyObject, Destroy)
LF_REGISTER_COMPONENT(ButtonClicker)
LF_REGISTER_METHOD(ButtonClicker, DisableStarterPack)
LF_REGISTER_COMPONENT(UI_ButtonLightOffOnEnable)
LF_REGISTER_COMPONENT(SwitchLanguage)
LF_REGISTER_METHOD(SwitchLanguage, NextLanguage)
LF_REGISTER_COMPONENT(HelpInfo)

// ---------------------------------------------------------------- fill bar
void ProgressBar::Serialize(engine::Archive& ar) {
    ar("filler", filler);
    ar("fillSpeed", fillSpeed);
    ar("curVal", curVal);
}

void ProgressBar::UpdateFiller(float value) {
    if (filler) filler->fillAmount = value;
}

void ProgressBar::SetVal(float value, bool immediately) {
    // Two running fills would both write the bar, so the old one ends first; curVal keeps the
    // point it reached and the next fill goes on from there.
    fill_.Stop();
    if (immediately) {
        UpdateFiller(value);
        curVal = value;
        return;
    }
    fill_ = StartCoroutine(Fill(value));
}

// A run takes 1 / fillSpeed seconds whatever the distance: from 0.2 to 0.8 at fillSpeed 2, a
// quarter second gives t 0.5 and curVal 0.5. Unscaled time keeps it independent of the game's time
// scale. The loop has no exit and holds the end value until the coroutine is stopped.
engine::Sequence ProgressBar::Fill(float value) {
    const float start = curVal;
    float t = 0;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        t = std::min(t + engine::Time::unscaledDeltaTime * fillSpeed, 1.0f);
        // This cap ends a timed fill at 1 even for a larger value; the immediate path of SetVal
        // has no cap.
        curVal = std::min(start + (value - start) * t, 1.0f);
        UpdateFiller(curVal);
    }
}

// ---------------------------------------------------------------- glow on a fill bar
void ScaleGlow::Serialize(engine::Archive& ar) {
    ar("ScaleImage", ScaleImage);
    ar("animator", animator);
    ar("Oversize", Oversize);
}

void ScaleGlow::SetActive(bool on) {
    active_ = on;
    if (engine::Animator* a = animator.get()) a->SetBool("Glow", on);
    if (on) transform().SetAsLastSibling();
}

void ScaleGlow::Start() { selfImage = engine::Ref<engine::Image>(GetComponent<engine::Image>()); }

void ScaleGlow::Update() {
    engine::Image* self = selfImage.get();
    engine::Image* bar = ScaleImage.get();
    if (!self || !bar || !(self->color.a > 0)) return;
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    auto* ownRect = GetComponent<engine::RectTransform>();
    if (!barRect || !ownRect) return;
    const float w = barRect->size().x, h = barRect->size().y, f = bar->fillAmount;
    // For a bar 200 by 20 at fill 0.5 with Oversize (10, 6), the width is 100 + 5 + 6 = 111 and
    // the height 20 + 6 = 26.
    sizeDelta = {w * f + f * Oversize.x + Oversize.y, h + Oversize.y};
    ownRect->sizeDelta = sizeDelta;
    const engine::Vec3 p = bar->transform().position();
    position = {p.x - 0.25f * w * (1 - f), p.y, 0};
    transform().SetPosition(position);
}

// ---------------------------------------------------------------- random glow, parallax, sprites
void RandomGlow::Serialize(engine::Archive& ar) { ar("SR", SR); }

void RandomGlow::Awake() {
    if (!SR) SR = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    // A random phase, so that several objects with this component do not pulse in step.
    rnd = engine::Random::Global().Range(0.0f, 5.3f);
}

void RandomGlow::Update() {
    if (engine::SpriteRenderer* sr = SR.get()) sr->color.a = std::sin(static_cast<float>(engine::Time::time) + rnd) + 1;
}

void Parallax::Serialize(engine::Archive& ar) { ar("parallaxEffect", parallaxEffect); }

void Parallax::Start() {
    startpos = transform().position().x;
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) length = sr->size.x * transform().localScale().x;
    if (engine::Camera* cam = engine::Camera::main()) targetObj = engine::Ref<engine::GameObject>(cam->gameObject());
}

void Parallax::FixedUpdate() {
    engine::GameObject* cam = targetObj.get();
    if (!cam) return;
    engine::Vec3 p = transform().position();
    // startpos is the place held when the camera is at x 0: with startpos 2 and parallaxEffect
    // 0.5, a camera at 10 puts the object at 7.
    p.x = cam->transform().position().x * parallaxEffect + startpos;
    transform().SetPosition(p);
}

void SpriteVariants::Serialize(engine::Archive& ar) {
    ar("randomSprites", randomSprites);
    ar("m_spriteRenderer", m_spriteRenderer);
}

void SpriteVariants::Awake() {
    if (!m_spriteRenderer) m_spriteRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    // An empty list has to leave here, since the upper bound below would become -1.
    if (randomSprites.empty() || !m_spriteRenderer) return;
    const int i = engine::Random::Global().Range(0, static_cast<int>(randomSprites.size()) - 1);
    m_spriteRenderer->sprite = randomSprites[static_cast<size_t>(i)].sprite;
}

// ---------------------------------------------------------------- one-liners
void UI_SetFrontOfCamera::Start() {
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vec3 p = cam->transform().position();
        // Ten units along world z; the camera's rotation is not read.
        p.z += 10;
        transform().SetPosition(p);
    }
}

void UI_LoaderCanvas::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void SelfDestroy::Start() { engine::Object::Destroy(gameObject(), delay); }

// Clears the object's own active flag, so that it stays hidden when a parent that was switched off
// comes back.
void SelfDisableWhenParentDisable::OnDisable() { gameObject()->SetActive(false); }

void SelfDisable::Disable() { gameObject()->SetActive(false); }

void PublicSelfDestroy::OnDestroy() { engine::Object::Destroy(gameObject()); }

void PublicSetActive::SetActiveObject() {
    if (objectToActive) objectToActive->SetActive(true);
}

void DestroyObject::Destroy(float delay) {
    // The full name is needed: inside this class a plain Destroy means this method.
    if (engine::GameObject* o = objectToDestroy.get()) engine::Object::Destroy(o, delay);
}

void ButtonClicker::DisableStarterPack() {
    if (PurchaseManager* p = CoreSingleton<PurchaseManager>::Get()) p->DisableStarterPack();
}

void UI_ButtonLightOffOnEnable::OnEnable() { UI_ButtonHighlighter::LightOff(buttonType); }

void SwitchLanguage::NextLanguage() {
    if (LocalizationsController* l = CoreSingleton<LocalizationsController>::Get()) l->SwitchLanguageToNext(true);
}
