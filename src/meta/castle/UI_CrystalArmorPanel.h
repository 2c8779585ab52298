#pragma once
// The knight's crystal armour forge. Each forging step, paid with coins (the hammer) or with a
// rewarded advertisement (the scroll, two a day), adds 50 to the part being forged and 10 % to the
// whole armour; at 100 % the knight gets his life bonus and the skin "3" and sits on his chair.
// The parts and their stored record live on CastleController; the panel draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Animator;
class Button;
class Image;
class LocalizationParams;
class RectTransform;
class Text;
}  // namespace engine
class ScaleGlow;
class UI_HallPanel2;
class UI_Panel;

class UI_CrystalArmorPanel : public engine::Component {
public:
    enum class ItemState { Locked = 0, Unlocked = 1, Available = 2 };
    // The state's stored name, and back; false for a name that is none of the three.
    static const char* StateName(ItemState s);
    static bool ParseState(const std::string& name, ItemState& out);

    // One armour part, set in the scene.
    struct ArmorItem {
        std::string armorName;
        engine::Ref<engine::Animator> animator1, animator2;
        ItemState state = ItemState::Locked;
        std::int32_t progress = 0;
        bool locked = false;

        ItemState State() const { return state; }
        void SetState(ItemState s);  // also the pictures' "Locked"
        std::int32_t Progress() const { return progress; }
        void SetProgress(std::int32_t p);  // also the first picture's "Progress"
        void Serialize(engine::Archive& ar);
    };

    // --- fields, in declaration order ---
    engine::Ref<engine::Image> adFiller;
    engine::Ref<ScaleGlow> scaleGlow;
    engine::Ref<engine::Text> percentText;
    float changeSpeed = 1;
    engine::Ref<engine::GameObject> magicRing;
    engine::Ref<engine::Text> priceText;
    engine::SequenceHandle fillChanger;
    bool adPlacementEventSended = false;
    std::vector<engine::Ref<engine::GameObject>> aDObjects;
    engine::Ref<UI_HallPanel2> knightPanel;
    // The index in CastleController::diamondArmor of the part being forged, -1 for none.
    int currentArmorPart = -1;
    engine::Ref<engine::LocalizationParams> upgradeRemainLocalize, adRemainLocalize;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Button> viewADButton;
    std::int32_t hammerUseCost = 600;
    float globalProgress = 0;
    engine::Ref<UI_Panel> uiPanel;
    std::vector<engine::Ref<engine::RectTransform>> rtsToRebuild;

    std::int32_t HammerUseCost() const { return hammerUseCost; }
    // The part being forged, or null.
    ArmorItem* CurrentArmorPart() const;

    void UseHammer();
    void UseScrollAD();
    void RefreshPanel(bool enabledPanel);
    void UpdateADButtonText();
    void UpdateShopBought();
    void UpdatePercentText();
    void SetProgress(float target);
    engine::Sequence FillChanger(float target);
    static std::string UpdateTimer(float seconds);
    void SetArmorPartState(ArmorItem& item, ItemState state, bool panelEnabled);
    engine::Sequence RebuildRoutine();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // One forging step on the current part; false when there is none.
    bool Advance();
    void CheckCompletion();
};
