#pragma once
// The advertisement chest: once the hall's "AD CHEST" is owned, every full-screen advertisement
// watched to its end counts toward it (AdController keeps the count in the saved game). Each count
// pops up a small chest filling toward the target; at the target the chest in the castle opens, and
// its panel pays the contents (coins, hints, lives, skips) and empties the count.
// Also the castle HUD's badges for creature coins, the daily chest and upgrades.
#include <string>

#include "core/rig/Singleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "ui/panels/UI_Panel.h"

class PopUp_AdChest;
class ProgressBar;
class RandomPlaySound;
class ResourceTile;
class UI_Panel_AdChest;
namespace engine {
class AnimationReference;
class Button;
class GameObject;
class Image;
class RectTransform;
class SkeletonAnimation;
class CanvasSkeletonAnimation;
class Text;
class TrackEntry;
}  // namespace engine

class AdChestManager : public Singleton<AdChestManager> {
public:
    engine::Ref<PopUp_AdChest> popupPanel;
    engine::Ref<UI_Panel_AdChest> adChestPanel;

    static inline engine::Event<> OpenChest;    // the count just reached the target
    static inline engine::Event<> CloseChest;   // the chest was collected
    static inline engine::Event<> NewAdsQuant;  // an advertisement was counted

    // The advertisements counted so far (0 without the advertisement service).
    static int Count();
    // The settings' target N; a value below 1 is logged once and read as 1.
    static int AdsQuantToCollect();
    static bool IsReadyToGet() { return Count() >= AdsQuantToCollect(); }
    // count / N; above 1 once more than N are counted.
    static float CurFillVal() { return static_cast<float>(Count()) / static_cast<float>(AdsQuantToCollect()); }

    void AdWatched();
    // Pays every entry of the settings' contents and empties the count, in one saved step.
    static void Collect();
    void OpenPanel();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

// The popup that shows the chest filling after each counted advertisement.
class PopUp_AdChest : public engine::Component {
public:
    engine::Ref<UI_Panel> popupPanel;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::CanvasSkeletonAnimation> skeleton;
    engine::AssetRef<engine::AnimationReference> openAnim;
    engine::Ref<RandomPlaySound> OpenSounds;
    bool opened = false;

    void AdWatched();
    // The running fill sequence (for tests and the restart rule).
    const engine::SequenceHandle& FillRoutine() const { return fill_; }

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence Fill(bool continueFill);
    void OpenOnPopup();
    engine::SequenceHandle fill_;
    bool subscribed_ = false;
};

// The chest's reward panel: a tile per entry of the contents and the collect button.
class UI_Panel_AdChest : public UI_Panel {
public:
    engine::Ref<engine::RectTransform> resourcesParent;
    engine::Ref<ResourceTile> tileExample;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<RandomPlaySound> OpenSounds;
    engine::Ref<engine::RectTransform> startPos;
    engine::Ref<engine::CanvasSkeletonAnimation> skeleton;
    engine::AssetRef<engine::AnimationReference> openAnim;

    void Open() { Show(); }
    void Collect();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;

private:
    engine::Sequence HideLater();
};

// The chest in the castle: closed with a progress bar while it fills, open and idle once full; a tap
// on the full chest opens the reward panel.
class AdTreasureChest : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string close = "close";
    std::string open = "open";
    std::string idle = "idle";
    engine::Ref<RandomPlaySound> openSounds;
    engine::Ref<RandomPlaySound> closeSounds;
    engine::TemplateRef progressBarTemplate;  // a WorldToCanvasUpdater with a ProgressBar
    engine::Ref<ProgressBar> progressBar;
    bool opened = false;

    void FillProgressBar(float fillVal, bool immediately);
    void PlayOpen();
    void PlayClose();
    void PlayIdle();
    void NewAdsQuant();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnMouseUpAsButton() override;

private:
    void OnTrackComplete(engine::TrackEntry* entry);
    bool subscribed_ = false;
};

// The castle HUD's badges: creature coins waiting, the daily chest full, upgrades.
class CastleNotificationsCantainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> GoldNotofocation;
    engine::Ref<engine::GameObject> ChestNotofocation;
    engine::Ref<engine::GameObject> UpgradeNotofocation;

    void OnPrincessRewardCharged();
    void OnDailyRewardCharged();
    void OnDailyRewardReset();
    void CoinsAdded(int whole, int added);

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
