#pragma once
// The level builder: turns a level record back into objects. In the play-test it builds a playable
// level and starts it; LoadLevelEditor rebuilds a record in the editing scene, each object with its
// settings open, on request only.
//
// Every list is read in step with its partners: a missing partner entry ends that step (logged), a
// link naming no point is logged and skipped, a missing template is logged once and its entries are
// skipped.
#include <filesystem>
#include <set>
#include <string>

#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "tools/editor/EditorLevelData.h"

class EnvironmentDoor1;

namespace tools::editor {

class EditorHelper;
class LinkSettingsUI;
class NewUITop;

class LoadLevel : public engine::Component {
public:
    bool isEditor = false;
    engine::TemplateRef mixingTemplate;
    engine::TemplateRef simplyDoor, returnableDoor;
    engine::TemplateRef lavaEmitter, waterEmitter, acidEmitter, oilEmitter;
    engine::TemplateRef greenGaz, frozenGaz;
    engine::TemplateRef coins, chest;
    engine::TemplateRef backgroundSummer, backgroundWinter;
    engine::Ref<engine::GameObject> parentForeground;
    engine::TemplateRef knigtDoor;
    engine::TemplateRef knightPathPoint;
    engine::TemplateRef deathball, cargo, enemy, enemyRat;
    EditorLevelData levelData;
    engine::Ref<EditorHelper> helper;

    // A level file to build in a shell scene (--level-file): a builder without a carrier places its
    // objects at creation, leaving backdrop, castle, entrance, mixing object and rope cutter to the
    // shell.
    static inline std::string levelFile;

    void Serialize(engine::Archive& ar) override;
    void Awake() override { Create(); }
    void OnDestroy() override;

    virtual void Create();
    // The fallback record "MyLevel1.json" of the level folder; false without one.
    bool LoadData();
    void CopyData(const EditorLevelData& d) { levelData = d; }

    void CreateBackground();
    bool CreateForeground();
    void CreateDoors();
    void CreatePathPoint();
    void CreateKnight();
    void CreateGold();
    void CreateEmmiters();
    void CreateDeathball();
    void CreateCargo();
    void CreateEnemy();
    void CreateEnemyRat();
    void CreateWayLine();
    void IsGameStart();

    bool gameStarted() const { return gameStarted_; }

protected:
    // A copy of a template at (p, 0); null (the template's absence logged once) without one.
    engine::GameObject* Place(const engine::TemplateRef& t, const char* what, engine::Vec2 p,
                              engine::Quat q = engine::Quat::Identity(), engine::Transform* parent = nullptr,
                              bool active = true);
    // A pin of either kind with its bar size (and, not returnable, `runtimeUpdate`) set before it is
    // made, since a pin lays out its bar from its size at creation.
    engine::GameObject* PlacePin(bool returnable, engine::Vec2 p, engine::Quat q, float size);
    void OpenSettings(engine::GameObject* go);
    void OnEditorObject(engine::GameObject* go, bool backdrop);

private:
    void OnGameStartEvent();
    // Coins and chests, liquids and gas, deathballs, cargo, enemies and rat enemies.
    void CreateMovingParts();
    void RunEntrance();
    std::set<std::string> missingLogged_;
    engine::Ref<EnvironmentDoor1> door_;
    bool gameStarted_ = false, gameStartFired_ = false, entranceRun_ = false;
    bool listensStart_ = false, listensSpawn_ = false;
};

class LoadLevelEditor : public LoadLevel {
public:
    engine::Ref<LinkSettingsUI> links;
    engine::Ref<NewUITop> newUiTop;

    void Serialize(engine::Archive& ar) override;
    void Create() override {}
    void LoadLevelInEditor(const EditorLevelData& level);
};

}  // namespace tools::editor
