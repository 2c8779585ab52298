/*
 * Picks, drags and turns objects each frame from one pointer position. A left press puts the
 * object into both target and targetRotate: target lasts until the left release and drives the
 * drag, while targetRotate stays set so that the right button can still turn the object
 * afterwards. A right-button turn sets isTargetRotate, which holds dragging back until the next
 * left release.
 */
#include "tools/editor/MoveRotateEditor.h"

#include <cmath>

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/renderer.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/DragElement.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(MoveRotateEditor)

Vec3 PointerWorld() {
    const Vec2 w = Renderer::Get().MainCamera().ScreenToWorld(Input::MousePosition());
    return {w.x, w.y, 0};
}

Quat TowardsPointer(Vec3 from, Vec3 to) {
    // atan2 covers all four quadrants, and the factor turns its radians into degrees: from (0, 0)
    // to (-1, 1) gives 135.
    const float deg = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
    return Quat::EulerZ(deg);
}

void MoveRotateEditor::Serialize(Archive& ar) {
    ar("multiplierRotate", multiplierRotate);
    ar("speedRotate", speedRotate);
}

void MoveRotateEditor::Update() {
    const Vec3 pointer = PointerWorld();
    if (Input::GetMouseButtonDown(0)) {
        Collider2D* hit = Physics2D::OverlapPoint({pointer.x, pointer.y});
        // A hit on a child's collider picks the root, so the placed object moves as a whole.
        GameObject* top = hit ? hit->transform().root()->gameObject() : nullptr;
        if (top && top->layer() != kBackdropLayer) {
            GameObject* before = targetRotate.get();
            if (!before) {
                DragElement::TurnOffSettings();
            } else if (before != top) {
                if (auto* s = before->GetComponent<BaseSettings>()) s->OffSettings();
            }
            target = Ref<GameObject>(top);
            targetRotate = Ref<GameObject>(top);
            // Dragging adds the pointer's travel to the object's start, so the object does not
            // jump to the pointer: gripped at (2, 1) while standing at (5, 5), it goes to (6, 7)
            // once the pointer reaches (3, 3).
            mouseStartPos = pointer;
            targetStartPos = top->transform().position();
            if (auto* s = top->GetComponent<BaseSettings>()) s->CallSettings();
            Log::Info("Selected Object " + hit->gameObject()->name());
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        if (GameObject* t = target.get())
            if (auto* s = t->GetComponent<BaseSettings>(); s && !s->IsEnterTrigger) s->ToLastPosition();
        target = {};
        isTargetRotate = false;
    }
    if (Input::GetMouseButton(1)) {
        if (GameObject* t = targetRotate.get()) {
            isTargetRotate = true;
            const Quat want = TowardsPointer(t->transform().position(), pointer);
            // Each frame covers a share of the remaining angle, 5 * 0.02 = 0.1 of it at 50 frames
            // a second, so the turn slows as it nears the pointer.
            t->transform().SetRotation(Quat::Slerp(t->transform().rotation(), want, speedRotate * Time::deltaTime));
        }
    }
    if (GameObject* t = target.get(); t && !isTargetRotate) {
        t->transform().SetPosition({targetStartPos.x + pointer.x - mouseStartPos.x, targetStartPos.y + pointer.y - mouseStartPos.y, 0});
        const float wheel = Input::MouseScrollDelta().y;
        if (wheel != 0)
            t->transform().SetRotation(t->transform().rotation() * Quat::EulerZ(wheel * multiplierRotate * Time::deltaTime));
    }
}

}  // namespace tools::editor
