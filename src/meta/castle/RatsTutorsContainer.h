#pragma once
// The rats dungeon offer on a standard level's result screen: after the reward of levels 4, 14,
// 24, ... while a rats level is left, it opens the door's unlock panel (free the first time the
// rats tutorial has not been shown, else for coins or a rewarded advertisement); an unlock enters
// the next rats level at once and leaves the castle door unlocked.
#include <functional>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class UI_Panel;
namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class RatsTutorsContainer : public engine::Component {
public:
    engine::Ref<UI_Panel> sofiDungeonUnlockDoorPanel;
    engine::Ref<UI_Panel> tutorSofiDungeonUnlockDoorPanel;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::RectTransform> rtToRebuild;
    std::vector<engine::Ref<engine::GameObject>> adObjects;
    std::function<void()> onRewardAction;

    void TutorUnlockDungeonDoor();
    void UnlockDungeonDoor(bool ad);
    void EnterRatsDungeon();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void RewardTaken();
    engine::Sequence RebuildRoutine();
    bool subscribed_ = false;
};
