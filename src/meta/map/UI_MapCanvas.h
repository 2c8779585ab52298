#pragma once
// The world map's screen: the energy bar with its refill timer, the walk's time left and run cost,
// the bottom button (run, enter, select a location, back to the map) and the point panels.
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "ui/panels/UI_Panel.h"

class UI_CastlePanel;

class UI_MapCanvas : public Singleton<UI_MapCanvas> {
public:
    enum class EButtonType { Run = 0, Enter = 1, Select = 2, Map = 3 };

    engine::Ref<engine::Image> energyFillImage, energyFillImageWhite;
    float whiteFillSpeed = 0.5f;
    std::vector<engine::Ref<engine::Text>> energyTextCount, energyRunPrice, walkTimeRemain;
    engine::Ref<engine::Text> energyTimerText;
    engine::Ref<UI_CastlePanel> castlePanel;
    engine::Ref<UI_Panel> mainCastlePanel, byEnergyPanel, energyTimer;
    engine::Ref<engine::GameObject> runButton, enterButton, selectLocationButton, mapButton;
    std::vector<engine::Ref<UI_Panel>> panels;

    void RefreshBottomButtons();
    void EditBottomButtons(EButtonType type);
    void SetWalkTimeRemaing(const std::string& text);
    void SetRunEnergyCost(int cost);
    void SetEnergy(int balance);
    void GoBackToMap();
    void OpenEnergyPanel();
    // The refill timer's text: two-digit minutes and seconds, rounded to the nearest second.
    static std::string FormatTimer(float seconds);

    // Bottom buttons bound in the scene.
    void RunSelectedPoint();
    void EnterCurrentLocation();
    void OpenVillage();
    void OpenLevels();

    int32_t villageBuildIndex = -1;
    engine::Ref<UI_Panel> levelsPanel;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DrawEnergy(int balance, bool trail);
    engine::Sequence TrailRoutine();
    engine::SequenceHandle trail_;
    engine::Event<int32_t>::Token added_ = 0, spent_ = 0;
    bool firstFrame_ = true;
};

const char* ToString(UI_MapCanvas::EButtonType t);
