#pragma once
// Small developer overlays placed in scenes: a frames-per-second counter, a win/loss overlay, the
// level name and play time, a banner placeholder, a check for sprite renderers without a sprite,
// and the resolution buttons.
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class FPSometr : public engine::Component {
public:
    float updateInterval = 0.5f;
    float lastInterval = 0;
    int frames = 0;
    float fps = 0;
    engine::Ref<engine::Text> FPS;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
};

class GUIDevSimple : public engine::Component {
public:
    engine::Ref<engine::GameObject> WinLooseGO;
    engine::Ref<engine::Text> WinLooseText;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

private:
    void Show(const char* text);
};

class InfoHelper : public engine::Component {
public:
    static const std::string& LevelName() { return levelName; }
    static void SetLevelName(std::string name) { levelName = std::move(name); }
    static float MyTimer() { return myTimer; }
    static void SetMyTimer(float t) { myTimer = t; }
    void Awake() override;
    void Update() override;

private:
    static inline std::string levelName;
    static inline float myTimer = 0;
};

class BannerImitator : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rt;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
};

class SpriteNullCheck : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> spriteObjects;
    std::vector<engine::Ref<engine::GameObject>> nullSpritesRenderer;
    bool validate = false;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    // Lists the objects of image renderers without a sprite (a "Ground" object loses its renderer
    // instead); true when any was listed.
    bool Check();
};

class ButtonChangeSize : public engine::Component {
public:
    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::Text> T;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

private:
    void Refresh();
};

class ButtonChangeDynamicResolution : public engine::Component {
public:
    engine::Ref<engine::Button> buttChangeDR;
    engine::Ref<engine::Text> textOnButt;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class ButtonChangeQuality : public engine::Component {
public:
    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::Text> T;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

// A settings-asset type without members.
class DebugTools : public engine::Asset {};

// A component without members or behaviour.
class SceneManagerEditor : public engine::Component {
public:
    void Awake() override;
};
