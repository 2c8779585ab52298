/*
 * Builds the palette and carries a template copy through a drag. DragPanel::Start creates the
 * items and hands them their template, sprite and shared image list. A drag then runs on the item:
 * its begin creates the copy and fades the panel, Update turns the copy while isRotate is set, and
 * its end restores the panel and keeps or destroys the copy by the IsEnterTrigger flag that
 * CastleTrigger writes.
 */
#include "tools/editor/DragElement.h"

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/MoveRotateEditor.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(DragElement)
LF_REGISTER_COMPONENT(DragPanel)

void DragElement::Serialize(Archive& ar) {
    ar("mainImage", mainImage);
    ar("mainGO", mainGO);
    ar("siblingIndex", siblingIndex);
}

void DragElement::TurnOffSettings() {
    for (BaseSettings* s : World::FindObjectsOfType<BaseSettings>()) s->OffSettings();
}

void DragElement::ChangeAlphaChild(float by) {
    for (auto& r : dragPanelImages)
        if (Image* img = r.get()) {
            Color c = img->color;
            // The amount is subtracted: 0.5 takes an alpha of 1 to 0.5 and -0.5 brings it back to
            // 1, so both calls must use the same amount.
            c.a -= by;
            img->color = c;
        }
}

void DragElement::OnBeginDrag(PointerEventData&) {
    if (mainGO.empty()) return;
    GameObject* go = Instantiate(mainGO, PointerWorld(), Quat::Identity());
    tempGO = Ref<GameObject>(go);
    ChangeAlphaChild(0.5f);
    isRotate = true;
    if (!go) return;
    go->SetLayer(0);
    // Close before opening: the new copy already exists here, so the reverse order could close its
    // own settings as well.
    TurnOffSettings();
    settings = Ref<BaseSettings>(go->GetComponent<BaseSettings>());
    if (BaseSettings* s = settings.get()) s->CallSettings();
}

void DragElement::OnDrag(PointerEventData&) {
    if (Input::GetMouseButton(1)) return;
    if (GameObject* go = tempGO.get()) go->transform().SetPosition(PointerWorld());
}

void DragElement::Update() {
    if (!isRotate) return;
    GameObject* go = tempGO.get();
    if (!go) return;
    const float wheel = Input::MouseScrollDelta().y;
    const float perUnit = moveRotate ? moveRotate->multiplierRotate : 30000.0f;
    if (wheel != 0) go->transform().SetRotation(go->transform().rotation() * Quat::EulerZ(wheel * perUnit * Time::deltaTime));
    if (Input::GetMouseButton(1)) {
        const Quat want = TowardsPointer(go->transform().position(), PointerWorld());
        // Covers a share of the remaining turn: at a frame time of 0.02 s that is 0.1, so the copy
        // eases round rather than snapping.
        go->transform().SetRotation(Quat::Slerp(go->transform().rotation(), want, Time::deltaTime * 5));
    }
}

void DragElement::OnEndDrag(PointerEventData&) {
    ChangeAlphaChild(-0.5f);
    isRotate = false;
    GameObject* go = tempGO.get();
    if (!go) return;
    BaseSettings* s = settings.get();
    // A copy without BaseSettings cannot be marked as inside, so it is destroyed wherever it is
    // dropped.
    if (!s || !s->IsEnterTrigger) Object::Destroy(go);  // dropped outside the castle
}

void DragPanel::Serialize(Archive& ar) {
    ar("dragTemplate", dragTemplate);
    ar("scrollViewContent", scrollViewContent);
    ar("templates", templates);
    ar("images", images);
    ar("ScrollView", ScrollView);
}

void DragPanel::Start() {
    moveRotate = Ref<MoveRotateEditor>(World::FindObjectOfType<MoveRotateEditor>(true));
    GameObject* content = scrollViewContent.get();
    for (size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].empty() || !content) continue;
        GameObject* item = Instantiate(dragTemplate, &content->transform());
        DragElement* e = item ? item->GetComponentInChildren<DragElement>(true) : nullptr;
        if (!e) continue;
        e->mainGO = templates[i];
        e->defaultParentTransform = Ref<GameObject>(content);
        e->dragParentTransform = Ref<GameObject>(gameObject());
        if (i > 0) e->siblingIndex = static_cast<int>(i);
        e->moveRotate = moveRotate;
        if (Image* img = e->mainImage.get(); img && i < images.size()) img->sprite = images[i];
        dragElements.push_back(Ref<DragElement>(e));
    }
    // Collected after the loop, so that images of new items under ScrollView are in the list too.
    std::vector<Ref<Image>> all;
    if (GameObject* view = ScrollView.get())
        for (Image* img : view->GetComponentsInChildren<Image>(true)) all.push_back(Ref<Image>(img));
    for (auto& r : dragElements)
        if (DragElement* e = r.get()) e->dragPanelImages = all;
}

}  // namespace tools::editor
