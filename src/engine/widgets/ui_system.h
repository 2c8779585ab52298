#pragma once
// The widget system, driven by the frame loop:
//  - Frame (after Update hooks and sequences): a layout pass over every canvas, then pointer
//    routing (see event_system.h), which ray casts only for a press, drag or release;
//  - Render: a layout pass (LateUpdate changes are in), then every canvas is drawn, in sorting
//    order, each in hierarchy order (depth first, children in sibling order), so a later sibling
//    draws over an earlier one. Screen canvases submit DrawSpace::Screen commands with their
//    sortingLayer/sortingOrder (the renderer keeps submission order within equal keys); world
//    canvases submit World commands. Masks become the commands' clip rectangles.
#include <functional>
#include <vector>

#include "engine/widgets/event_system.h"
#include "engine/kernel/world.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

class UISystem : public System {
public:
    static UISystem& Get();  // registers the system with the world on first use

    void Frame() override;
    void Render() override;
    void Reset() override;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Layout of every canvas, or of one root canvas (twice: widths, then what depends on them).
    void UpdateLayout();
    void UpdateLayout(Canvas* root);
    // Every ray-cast target graphic under a screen point, topmost first.
    std::vector<Graphic*> RaycastGraphics(Vec2 screen);
    // Routes the pointer for this frame (Frame calls it).
    void ProcessPointer();
    // Draws every canvas (Render calls it).
    void Draw();

    const PointerEventData& pointer() const { return pointer_; }
    // Whether a ray-cast target widget is under the pointer of the last routing. Without a press,
    // drag or release it is ray cast when first asked for, not every frame.
    bool pointerOverUi();

private:
    std::vector<Canvas*> SortedRoots() const;
    RaycastResult RaycastAt(Vec2 screen);
    void Press(const RaycastResult& hit);
    void Release(const RaycastResult& hit);
    void Drag(const RaycastResult& hit);
    // The collider pointer notices (Component::OnMouseDown and the rest).
    void ColliderPointer(bool down, bool up, const RaycastResult& hit);

    std::vector<Canvas*> canvases_;
    PointerEventData pointer_;
    bool pressed_ = false;
    Ref<GameObject> mousePressed_;  // the collider's object that took the press
    bool pointerOverUi_ = false;
    bool pointerOverUiKnown_ = true;
    Vec2 lastPosition_;
    bool haveLast_ = false;
};

}  // namespace engine
