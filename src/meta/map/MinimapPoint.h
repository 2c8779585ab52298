#pragma once
// A clickable point of the world map: a castle or dungeon holding a pack of levels, the main
// castle, a resource item to pick up, or an unknown place. A click decides from where the knight
// stands what the map offers: a path preview with its time and cost, the point's panel and the
// bottom button.
#include <cstdint>
#include <vector>

#include "core/flow/LevelData.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/widgets/event_system.h"

class MinimapPoint : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class EPointType { Castle = 0, Dungeon = 1, Unknown = 2, MainCastle = 3, ResourceItem = 4 };
    enum class EPointState { NotInitialized = 0, Invisible = 1, Destructed = 2, Visible = 3 };

    engine::Ref<engine::GameObject> pathPoint;
    float moveSpeedMultiply = 1;  // not read
    int32_t pointID = -1;
    static inline engine::Ref<MinimapPoint> curSelectedPoint;
    std::vector<engine::AssetRef<LevelData>> pointLevelsPack;
    std::vector<int32_t> levelsBuildIndex;
    EPointType pointType = EPointType::Castle;
    EPointState state = EPointState::NotInitialized;  // not read
    static std::vector<engine::Ref<MinimapPoint>>& all();

    // Where the knight stands at this point: the path point's position, else the point's own.
    engine::Vec3 PathPosition() const;
    engine::Vec2 Position() const;  // in x and z
    LevelData* lastUncomplitedLevelData() const;
    bool IsCompleted() const;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointClicked();
    void WalkToPoint();
    void RunToPoint();
    void CloseCurrentUI();
    static MinimapPoint* GetByID(int32_t id);
    void SetPointState(EPointState s);
    void OnPointReached() {}
    void OnPointEnter() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
};

const char* ToString(MinimapPoint::EPointType t);
