#pragma once
// The palette: one item per placeable template; dragging an item out places a copy of its template,
// which stays only when it is dropped inside the castle.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"

namespace tools::editor {

class BaseSettings;
class MoveRotateEditor;

class DragElement : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    engine::Ref<engine::Image> mainImage;
    engine::TemplateRef mainGO;
    engine::Ref<engine::GameObject> defaultParentTransform, dragParentTransform;
    int siblingIndex = 0;
    std::vector<engine::Ref<engine::Image>> dragPanelImages;
    engine::Ref<MoveRotateEditor> moveRotate;
    engine::Ref<BaseSettings> settings;
    bool isRotate = false;
    engine::Ref<engine::GameObject> tempGO;

    void Serialize(engine::Archive& ar) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void Update() override;
    void ChangeAlphaChild(float by);
    // Closes the settings of every placed object.
    static void TurnOffSettings();
};

class DragPanel : public engine::Component {
public:
    engine::TemplateRef dragTemplate;
    engine::Ref<engine::GameObject> scrollViewContent;
    std::vector<engine::TemplateRef> templates;
    std::vector<std::string> images;  // one sprite per template
    engine::Ref<engine::GameObject> ScrollView;
    std::vector<engine::Ref<DragElement>> dragElements;
    engine::Ref<MoveRotateEditor> moveRotate;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

}  // namespace tools::editor
