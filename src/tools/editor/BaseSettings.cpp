/*
 * Connects an object placed in the editing scene with the panel that edits it. CallSettings
 * records the position, OpenPanel finds the scene's LinkSettingsUI and shows the panel chosen by
 * PanelOf, and pins and emitters then load their value into the slider before listening to it. The
 * activeObject of LinkSettingsUI names the picked object, and slider changes are applied only by
 * that one. OffSettings hides the panel again and, for the kinds with a slider, ends the
 * listening.
 */
#include "tools/editor/BaseSettings.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/EnvironmentDoor.h"
#include "tools/editor/CastleTrigger.h"
#include "tools/editor/SettingsPanels.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(BaseSettings)
LF_REGISTER_COMPONENT(DoorSettings)
LF_REGISTER_COMPONENT(EmittersSettings)
LF_REGISTER_COMPONENT(CoinsSettings)
LF_REGISTER_COMPONENT(ChestSettings)
LF_REGISTER_COMPONENT(CargoSettings)
LF_REGISTER_COMPONENT(DeathballSettings)
LF_REGISTER_COMPONENT(EnemySettings)
LF_REGISTER_COMPONENT(EnemyRatSettings)
LF_REGISTER_COMPONENT(OtherSettings)
LF_REGISTER_COMPONENT(BaseSettingsBackground)
LF_REGISTER_COMPONENT(BaseSettingsCastle)
LF_REGISTER_COMPONENT(BaseGazEditor)
LF_REGISTER_COMPONENT(GreenGazEditor)
LF_REGISTER_COMPONENT(FrozenGazEditor)

void BaseSettings::Serialize(Archive& ar) {
    ar("Settings", Settings);
    ar("slider", slider);
    ar("mainSettings", mainSettings);
    ar("IsEnterTrigger", IsEnterTrigger);
}

void BaseSettings::OnDestroy() { OffSettings(); }

// Every opening appends an entry, and ToLastPosition returns to the newest without removing it.
void BaseSettings::CallSettings() {
    const Vec3 p = transform().position();
    lastPositions.push_back({p.x, p.y});
}

bool BaseSettings::OpenPanel() {
    LinkSettingsUI* links = World::FindObjectOfType<LinkSettingsUI>();
    if (!links) return false;
    mainSettings = Ref<LinkSettingsUI>(links);
    BaseSettingsUI* panel = PanelOf(*links);
    // Stored before the null check, so a kind without a panel ends up with an empty Settings and
    // activeObject stays unchanged.
    Settings = Ref<BaseSettingsUI>(panel);
    if (!panel) return false;
    panel->gameObject()->SetActive(true);
    links->activeObject = Ref<BaseSettings>(this);
    return true;
}

void BaseSettings::HidePanel() {
    if (BaseSettingsUI* panel = Settings.get()) panel->gameObject()->SetActive(false);
}

void BaseSettings::MakeKinematic(GameObject* go) {
    if (!go) return;
    if (auto* body = go->GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Kinematic);
}

// The listener holds a plain pointer to this object, so kinds that use it must call
// StopListeningToSlider before they are destroyed. Opening the settings again while listening adds
// no second listener, which would apply each change twice.
void BaseSettings::ListenToSlider(void (BaseSettings::*handler)(float)) {
    Slider* s = slider.get();
    if (!s || listening_) return;
    sliderToken_ = s->onValueChanged.AddListener([this, handler](float v) { (this->*handler)(v); });
    listening_ = true;
}

void BaseSettings::StopListeningToSlider() {
    if (Slider* s = slider.get(); s && listening_) s->onValueChanged.RemoveListener(sliderToken_);
    // Cleared even when the slider is already gone, so that a later opening can subscribe again.
    listening_ = false;
}

void BaseSettings::TurnOffGO() {
    LinkSettingsUI* links = mainSettings.get();
    // mainSettings is empty until OpenPanel has found the links, so an object whose settings were
    // never opened is not hidden.
    if (links && links->activeObject.get() == this) gameObject()->SetActive(false);
}
void BaseSettings::TurnOnGO() { TurnOffGO(); }  // both hide the picked object, as the panels expect

void BaseSettings::ToLastPosition() {
    if (lastPositions.empty()) return;
    const Vec2 p = lastPositions.back();
    transform().SetPosition({p.x, p.y, 0});
}

// ---------------------------------------------------------------- pins

BaseSettingsUI* DoorSettings::PanelOf(LinkSettingsUI& links) { return links.doorSettingsUI.get(); }

void DoorSettings::CallSettings() {
    BaseSettings::CallSettings();
    if (!OpenPanel()) return;
    door = Ref<EnvironmentDoor>(GetComponent<EnvironmentDoor>());
    slider = Settings ? Settings->slider : Ref<Slider>();
    EnvironmentDoor* d = door.get();
    Slider* s = slider.get();
    if (!d || !s) return;
    // Loading the pin's size must not count as an edit, so the slider's listeners are not told.
    s->SetValueWithoutNotify(d->barSize);
    d->runtimeUpdate = true;
    // The cast to a base member pointer holds because the handler is called on this same
    // DoorSettings object.
    ListenToSlider(static_cast<void (BaseSettings::*)(float)>(&DoorSettings::SliderValueChanged));
}

void DoorSettings::SliderValueChanged(float value) {
    LinkSettingsUI* links = mainSettings.get();
    // Pins share one panel slider, and opening another pin does not end this one's listening;
    // without this test both would take the new size.
    if (!links || links->activeObject.get() != this) return;
    if (EnvironmentDoor* d = door.get()) {
        d->barSize = value;
        // A pin lays out its bar from its size when it is made: a pin being edited follows at once.
        if (d->runtimeUpdate) d->ApplyLayout(true);
    }
}

void DoorSettings::OffSettings() {
    HidePanel();
    StopListeningToSlider();
}

// Removes the listener with the object it points to, and leaves the panel's visibility alone.
void DoorSettings::OnDestroy() { StopListeningToSlider(); }

// ---------------------------------------------------------------- emitters

BaseSettingsUI* EmittersSettings::PanelOf(LinkSettingsUI& links) { return links.emitterSettingsUI.get(); }

void EmittersSettings::CallSettings() {
    BaseSettings::CallSettings();
    if (!OpenPanel()) return;
    emitter = Ref<EmitFromTemplate>(GetComponent<EmitFromTemplate>());
    slider = Settings ? Settings->slider : Ref<Slider>();
    EmitFromTemplate* e = emitter.get();
    Slider* s = slider.get();
    if (!e || !s) return;
    const int step = static_cast<int>(e->capacity);
    // A capacity outside 1 to 9 is shown as 0, and the next line writes that back: a capacity of
    // 12 becomes 0 on opening. The same call also sets the emitter's scale, even if the slider is
    // never moved.
    s->SetValueWithoutNotify(step >= 1 && step <= 9 ? static_cast<float>(step) : 0.0f);
    ValueToCapacity(static_cast<int>(std::trunc(s->value())));
    ListenToSlider(static_cast<void (BaseSettings::*)(float)>(&EmittersSettings::SliderValueChanged));
}

void EmittersSettings::SliderValueChanged(float value) {
    LinkSettingsUI* links = mainSettings.get();
    if (!links || links->activeObject.get() != this) return;
    ValueToCapacity(static_cast<int>(std::trunc(value)));
}

// Step 0 scales to 0.7, step 3 to 1.0 and step 9 to 1.6. An out-of-range step returns before
// either the capacity or the scale changes. Before CallSettings has filled emitter, the component
// is looked up on the object itself.
void EmittersSettings::ValueToCapacity(int v) {
    if (v < 0 || v > 9) return;
    if (EmitFromTemplate* e = emitter ? emitter.get() : GetComponent<EmitFromTemplate>())
        e->capacity = static_cast<EmitFromTemplate::Capacity>(v);
    const float s = 0.7f + 0.1f * static_cast<float>(v);
    transform().SetLocalScale({s, s, s});
}

void EmittersSettings::OffSettings() {
    HidePanel();
    StopListeningToSlider();
}

void EmittersSettings::OnDestroy() { OffSettings(); }

// ---------------------------------------------------------------- the others

BaseSettingsUI* OtherSettingsBase::PanelOf(LinkSettingsUI& links) { return links.otherSettingsUI.get(); }

void OtherSettingsBase::CallSettings() {
    BaseSettings::CallSettings();
    // Comes before OpenPanel and does not depend on its result, so the bodies are held even when
    // the scene has no panel to show.
    HoldStill();
    OpenPanel();
}

void OtherSettingsBase::OffSettings() { HidePanel(); }

void CoinsSettings::HoldStill() {
    for (Rigidbody2D* body : gameObject()->GetComponentsInChildren<Rigidbody2D>(true))
        body->SetBodyType(RigidbodyType2D::Kinematic);
}
void ChestSettings::HoldStill() { MakeKinematic(gameObject()); }
void DeathballSettings::HoldStill() { MakeKinematic(gameObject()); }
void CargoSettings::HoldStill() {
    // A child without a body is passed over by MakeKinematic, and a body on the cargo object
    // itself is not touched.
    for (Transform* child : transform().children()) MakeKinematic(child->gameObject());
}

// Turns the castle's "Background" child into a sensor. Components already there are reused, so a
// repeated call adds no duplicates, and a castle without that child is left as it is.
void BaseSettingsCastle::AddTriggerColider(Vec2) {
    Transform* area = transform().Find("Background");
    if (!area) return;
    GameObject* go = area->gameObject();
    // The template keeps the area's outline on a switched-off polygon collider of that child.
    auto* poly = go->GetComponent<PolygonCollider2D>();
    if (!poly) poly = go->AddComponent<PolygonCollider2D>();
    poly->SetIsTrigger(true);
    poly->SetEnabled(true);
    go->SetLayer(kBackdropLayer);
    auto* body = go->GetComponent<Rigidbody2D>();
    if (!body) body = go->AddComponent<Rigidbody2D>();
    // A dynamic body without gravity: it senses placed objects of every body type (static doors,
    // objects held kinematic while their settings are open), where a kinematic one senses dynamic
    // bodies only.
    body->SetBodyType(RigidbodyType2D::Dynamic);
    // A dynamic body would otherwise fall and carry the drop area away from the castle.
    body->SetGravityScale(0);
    if (!go->GetComponent<CastleTrigger>()) go->AddComponent<CastleTrigger>();
}

Vec2 BaseGazEditor::GetPosition() const {
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

}  // namespace tools::editor
