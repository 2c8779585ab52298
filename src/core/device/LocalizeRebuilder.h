#pragma once
// Keeps a layout sized by its texts fitting the language: after every re-localisation it rebuilds
// its own layout at the end of the frame. ForceSetLang switches the language to "zh-CN" when it is
// created; ForceUpdateControll is a marker without behaviour.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/rect_transform.h"

class LocalizeRebuilder : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rt;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SwitchLanguage();

private:
    engine::Sequence Rebuild();
    engine::Event<>::Token token_ = 0;
};

class ForceSetLang : public engine::Component {
public:
    void Awake() override;
};

class ForceUpdateControll : public engine::Component {};
