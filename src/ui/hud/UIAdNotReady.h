#pragma once
// The contents of the panel shown while a rewarded advertisement is not ready: a status line
// ("loadingAd", then "loadingAdError"), a loading and an error animation, a close button and a
// button that gives one coin instead. The level HUD runs the panel's timing.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/localization/localize.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

class UI_Panel;

class UIAdNotReady : public engine::Component {
public:
    static inline engine::Event<> OnCloseUIAdPanelNotReady;

    engine::Ref<engine::Button> getCoinBtn;
    engine::Ref<UI_Panel> uiPanel;
    engine::Ref<engine::Text> adStatusText;
    engine::Ref<engine::Localize> adStatusLocalize;
    engine::Ref<engine::GameObject> circlesAnimationObject;
    engine::Ref<engine::GameObject> errorAnimationObject;
    float panelLoadingTime = 2;
    float panelErrorTime = 2;

    void RefreshPanel();
    void FailedLoadAD();
    void ClosePanel();
    void GetCoin();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};
