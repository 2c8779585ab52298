/*
 * Turns a dragged knob, or the keyboard axes while it rests, into a direction stored by name in
 * `joyDir`. A press or drag goes through DragTo and Publish at the event; Update runs the glide
 * home and the keyboard, then stores the direction again. Start has to record `startPos` first,
 * because DragTo measures from it. Directions and sticks live in separate maps, so a name can
 * still be read after its stick is gone.
 */
#include "actors/UI_MoveJoystick.h"

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"

LF_REGISTER_COMPONENT(UI_MoveJoystick)

using engine::Vec2;
using engine::Vec3;

std::map<std::string, Vec2> UI_MoveJoystick::joyDir;
std::map<std::string, UI_MoveJoystick*> UI_MoveJoystick::all;

void UI_MoveJoystick::Serialize(engine::Archive& ar) {
    ar("joyDistance", joyDistance);
    ar("m_rect", m_rect);
    ar("joyName", joyName);
}

void UI_MoveJoystick::Awake() { all.emplace(joyName, this); }  // a name already in use keeps its stick

// Finding the name is not enough: a second stick with the same name is not the one in `all`, and
// its removal must not take the first one's entry away.
bool UI_MoveJoystick::Registered() const {
    auto it = all.find(joyName);
    return it != all.end() && it->second == this;
}

engine::Transform& UI_MoveJoystick::Knob() {
    engine::RectTransform* r = m_rect.get();
    return r ? r->transform() : transform();
}

void UI_MoveJoystick::Start() {
    if (!m_rect) m_rect = GetComponent<engine::RectTransform>();
    startPos = Knob().localPosition();
}

Vec2 UI_MoveJoystick::GetDirrection(const std::string& name) {
    auto it = joyDir.find(name);
    return it == joyDir.end() ? Vec2{} : it->second;
}

bool UI_MoveJoystick::IsDown(const std::string& name) {
    auto it = all.find(name);
    if (it == all.end()) return false;
    // Frame numbers are compared, as many frames share one time while the game clock stands still.
    return it->second->lastDownFrame_ == engine::Time::frameCount;
}

void UI_MoveJoystick::MarkDown(int frame) {
    lastDownTime = static_cast<float>(engine::Time::time);
    lastDownFrame_ = frame;
}

void UI_MoveJoystick::DragTo(Vec2 screen) {
    engine::Transform& t = Knob();
    Vec3 local{screen.x, screen.y, 0};
    // `startPos` is a local position, so the pointer must be brought into the same space before
    // the two are subtracted.
    if (engine::Transform* parent = t.parent()) local = parent->InverseTransformPoint(local);
    local.z = 0;
    Vec3 offset = local - startPos;
    offset.z = 0;
    // With joyDistance 150 an offset of (75, 0) gives the direction (0.5, 0), while (300, 0) is
    // cut to (150, 0) and gives (1, 0). joyDistance must not be 0, as it divides below.
    if (offset.Length() > joyDistance) local = startPos + offset.Normalized() * joyDistance;
    t.SetLocalPosition(local);
    joyDirrection = Vec2{local.x - startPos.x, local.y - startPos.y} / joyDistance;
    Publish();
}

// A finger's direction is published at once, whatever the order of the frame's steps.
void UI_MoveJoystick::Publish() {
    if (Registered()) joyDir[joyName] = joyDirrection;
}

void UI_MoveJoystick::OnPointerDown(engine::PointerEventData& data) {
    // The pointer routing delivers a press after the frame's updates: its readers see it in the
    // next frame, as a press of that frame.
    MarkDown(engine::Time::frameCount + 1);
    joystickState = EJoystickState::Drag;
    DragTo(data.position);
}

void UI_MoveJoystick::OnDrag(engine::PointerEventData& data) { DragTo(data.position); }

void UI_MoveJoystick::OnPointerUp(engine::PointerEventData&) {
    joystickState = EJoystickState::Return;
    joyDirrection = Vec2{};
    Publish();
}

void UI_MoveJoystick::Update() {
    const float dt = engine::Time::deltaTime;
    engine::Transform& t = Knob();
    // The keyboard is not read during the glide, so the direction stays zero until the state is
    // Normal.
    if (joystickState == EJoystickState::Return) {
        Vec3 p = t.localPosition();
        if (Vec3::Distance(p, startPos) > 2) {
            // At joyDistance 150 and a frame of 0.02 s the Lerp covers 0.6 of the way and
            // MoveTowards adds up to 0.14 units. The clamp keeps a long frame from overshooting.
            p = Vec3::Lerp(p, startPos, engine::mathf::Clamp01(dt * joyDistance / 5));
            p = Vec3::MoveTowards(p, startPos, dt * 7);
            t.SetLocalPosition(p);
        } else {
            joystickState = EJoystickState::Normal;
        }
    } else if (joystickState == EJoystickState::Normal) {
        joyDirrection = Vec2{engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
        if (engine::Input::GetButtonDown("Horizontal")) MarkDown(engine::Time::frameCount);
    }
    joyDir[joyName] = joyDirrection;
}

void UI_MoveJoystick::OnDisable() {
    joyDirrection = Vec2{};
    // Update does nothing to end a Drag, so without this a stick disabled under a finger could
    // still be in it when enabled again.
    if (joystickState == EJoystickState::Drag) joystickState = EJoystickState::Return;
    // Only the stick that answers for the name speaks for it.
    if (Registered() || all.find(joyName) == all.end()) joyDir[joyName] = Vec2{};
}

void UI_MoveJoystick::OnDestroy() {
    // Asked before the erase, after which Registered() would be false.
    const bool own = Registered();
    if (own) all.erase(joyName);
    if (own || all.find(joyName) == all.end()) joyDir[joyName] = Vec2{};
}
