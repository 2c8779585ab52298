#pragma once
// The daily reward panel: the chest's coins, or twice as many after a rewarded advertisement.
// Collecting pays once, restarts the daily period, closes the chest and hides the panel 2 s later;
// while hiding, and while the chest is not full, it pays nothing.
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/widgets/rect_transform.h"
#include "engine/kernel/sequence.h"
#include "ui/panels/UI_Panel.h"

class RandomPlaySound;
namespace engine {
class GameObject;
class RectTransform;
class SkeletonGraphic;
class Text;
}  // namespace engine

class UI_Panel_DailyReward : public UI_Panel {
public:
    engine::Ref<engine::Text> chargedRewardText;
    engine::Ref<engine::Text> adChargedRewardText;
    engine::Ref<engine::Text> baseReward;
    engine::Ref<engine::Text> tutorReward;
    std::string open = "open";
    engine::Ref<RandomPlaySound> OpenSounds;
    engine::Ref<engine::GameObject> tutorialTable;
    engine::Ref<engine::GameObject> table;
    engine::Ref<engine::RectTransform> startPoint;  // where the buttons' coin flights start

    static inline engine::Event<> OnCollectReward;

    void GetReward(engine::RectTransform* start);
    void GetRewardAD(engine::RectTransform* start);
    void GetRewardTutor(engine::RectTransform* start);
    void CollectReward(engine::RectTransform* start, int coins, const std::string& detail);
    // The buttons' actions, from the panel's own start point.
    void Collect() { GetReward(startPoint.get()); }
    void CollectAD() { GetRewardAD(startPoint.get()); }
    void CollectTutor() { GetRewardTutor(startPoint.get()); }

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanCollect() const;
    engine::Sequence HideLater();
    bool collecting_ = false;
};
