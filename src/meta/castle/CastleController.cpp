/*
 * Runs the castle scene: it spawns the creatures from the economy's records, gives them coin
 * bubbles, feeds their countdowns, and handles coin flights, dropped coins and the reward
 * interface. Awake settles the rats event and spawns; Start then prepares the rewards, loads the
 * armour and wires the play frame; Update advances the countdowns and the armour's advertisement
 * window. allActivePrincesses, filled by InitPrincesses or by the scene, joins spawning, bubbles
 * and rewards, while castleCoins tracks the dropped coins until they are picked.
 */
#include "meta/castle/CastleController.h"

#include <algorithm>

#include "core/audio/PlaySound.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "engine/anim/animator.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/prefs.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "mechanics/Coin.h"
#include "meta/Princess.h"
#include "meta/castle/CastleEconomyLinks.h"
#include "meta/castle/CastleMovementManager.h"
#include "meta/castle/DailyTreasureChest.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/PatroledObject.h"
#include "meta/castle/UISentences.h"
#include "ui/hud/UI_FlyCoin_Container.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(CastleController)
LF_REGISTER_METHOD(CastleController, PickUpAllCoins)
LF_REGISTER_METHOD(CastleController, InitPrincesses)
LF_REGISTER_METHOD(CastleController, DisablePrincessRewardPanel)
LF_REGISTER_COMPONENT(KnightTutorialUnlock)
LF_REGISTER_COMPONENT(KnightChestTutorialUnlock)

namespace {
// Types and skins are numbered differently: 1 is the frog as a type but Sofia as a skin. Passing
// one where the other is expected names the wrong creature.
const char* RecordTypeName(int type) {
    switch (type) {
        case 0: return "Olivia";
        case 1: return "Frog";
        case 2: return "Sofia";
    }
    return "Unknown";
}
const char* SkinName(int skin) {
    switch (skin) {
        case 0: return "Olivia";
        case 1: return "Sofia";
        case 2: return "Frog";
    }
    return "Unknown";
}
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

// The quoted keys, not the member names, tie the fields to the stored scene. allActivePrincesses
// is among them so that a scene can place its own creatures; castleCoins and spawning_ live at run
// time only.
void CastleController::Serialize(engine::Archive& ar) {
    ar("allActivePrincesses", allActivePrincesses);
    ar("allFloorPatrolPoints", allFloorPatrolPoints);
    ar("allFloorSpawnPositions", allFloorSpawnPositions);
    ar("princessesParent", princessesParent);
    ar("sentencesTemplate", sentencesTemplate);
    ar("coinsFlyTargetPos", coinsFlyTargetPos);
    ar("clone", clone);
    ar("startCoinsSound", startCoinsSound);
    ar("endCoinsSound", endCoinsSound);
    ar("knight", knight);
    ar("delay", delay);
    ar("count", count);
    ar("dynamicCanvas", dynamicCanvas);
    ar("wholeUI", wholeUI);
    ar("playSound", playSound);
    ar("princessButton", princessButton);
    ar("princess2Button", princess2Button);
    ar("frogButton", frogButton);
    ar("princess2_OnRatsEventButton", princess2_OnRatsEventButton);
    ar("sofiDungeonUnlockDoorPanel", sofiDungeonUnlockDoorPanel);
    ar("tutorSofiDungeonUnlockDoorPanel", tutorSofiDungeonUnlockDoorPanel);
    ar("oliviaBlockObject", oliviaBlockObject);
    ar("sofiaBlockObject", sofiaBlockObject);
    ar("coinVar", coinVar);
    ar("hintVar", hintVar);
    ar("upgradePanelButtons", upgradePanelButtons);
    ar("dailyTreasure", dailyTreasure);
    ar("playFrame", playFrame);
    ar("crystalArmorPanel", crystalArmorPanel);
    ar("diamondArmor", diamondArmor);
}

// ---------------------------------------------------------------- lifecycle
void CastleController::Awake() {
    if (Core::AlreadyDestroyed()) return;
    // The rats event runs exactly while a rats level is left to play.
    isSofiaEventActive(LevelsManager::NextLevelIsAvail(LevelData::LevelType::RATS));
    // A scene that places its creatures itself (a fixture without halls to spawn into) keeps them.
    placedByScene_ = !allActivePrincesses.empty() && allFloorSpawnPositions.empty();
    // The flag must be set before this call, because InitPrincesses fills the list it is computed
    // from. CreateUiSentenceHolder reads it later to leave out the bubbles.
    if (!placedByScene_) InitPrincesses();
    dailyChestButtonInteractable = true;
    // The armour flag reads "DiamondArmorBought" until set; the shop's pack grants it outright.
    if (engine::Prefs::GetInt("DiamondArmorShop", 0) == 1) SetDiamondArmorBought(true);
}

void CastleController::OnEnable() { UISentences::StartAddCoinsEvent.Add(this, &CastleController::CoinsArrive); }
void CastleController::OnDisable() { UISentences::StartAddCoinsEvent.Remove(this, &CastleController::CoinsArrive); }

void CastleController::Start() {
    castle_economy::InitRewards();
    DiamondArmorLoadData();
    // The door shows the flags this opening wrote, whichever castle controller woke first.
    RefreshSofiaRatsEvent();
    if (UI_GameCanvas* canvas = UI_GameCanvas::Get())
        if (engine::GameObject* start = canvas->StartPanel.get()) start->SetActive(false);
    if (CastleMovementManager* router = CastleMovementManager::Get()) router->InitFloorEntities();
    if (engine::GameObject* frame = playFrame.get()) {
        engine::Button* press = frame->GetComponentInChildren<engine::Button>(true);
        // The listener holds a Ref and not this, so a press after the controller is gone finds
        // null and does nothing.
        engine::Ref<CastleController> self(this);
        if (press) press->onClick.AddListener([self] {
            if (CastleController* c = self.get()) c->PickUpAllCoins();
        });
        else engine::Log::Error(gameObject()->name() + ": the play frame has no button; dropped coins stay when playing");
    }
}

void CastleController::Update() {
    DebugKeys();
    FeedCountdowns();
    DiamondArmorADChargeTimer();
}

// Shows on each bubble the time left until its creature's coins. The reward record is found by
// princessName, and creatures without a bubble or a record are passed over.
void CastleController::FeedCountdowns() {
    for (const auto& ref : allActivePrincesses) {
        Princess* p = ref.get();
        UISentences* bubble = p ? p->uiSentencesHolder.get() : nullptr;
        if (!bubble) continue;
        for (const PrincessRewardData& r : RewardManager::rewardDatas) {
            if (!r.princessData || r.princessData->princessName != p->princessName) continue;
            const int own = r.princessData->minutesToTakeCoin;
            // A creature's own minutes count when they are at least 1, otherwise the common value
            // does. With 3 minutes the period is 180 s; at coinsTimer 45 the text gets 135 s left
            // and the progress is 0.25.
            const float period = (own >= 1 ? static_cast<float>(own) : RewardManager::minutesToAddCoin) * 60.0f;
            // A period of 0 would make the progress a division by zero, so the bubble is left as
            // it is.
            if (period <= 0) break;
            bubble->SetTimeText(RewardManager::UpdateTimer(std::max(0.0f, period - r.coinsTimer)));
            bubble->SetProgressValue(std::clamp(r.coinsTimer / period, 0.0f, 1.0f));
            break;
        }
    }
}

// Brings each creature in line with the coins waiting for it: above 0 it goes to GiveReward,
// otherwise back to walking. The bubble is told the number in both cases, so a 0 reaches it as
// well.
void CastleController::RefreshRewardStates() {
    for (const auto& ref : allActivePrincesses) {
        Princess* p = ref.get();
        if (!p) continue;
        const int coins = RewardManager::CheckCoinReward(p->princessName);
        if (UISentences* bubble = p->uiSentencesHolder.get()) bubble->UpdateCoinsReward(coins);
        if (coins > 0) {
            p->princessState = Princess::EPrincessState::GiveReward;
            p->ChangeRewardState(true);
        } else {
            p->ChangeState(Princess::EPrincessState::Walk);
            p->ChangeRewardState(false);
        }
    }
}

void CastleController::CoinsArrive() {
    engine::Log::Info("ЗВУК ВЛЕТАНИЯ МОНЕТ");
    if (PlaySound* s = playSound.get()) s->PlaySoundNimber(0);
}

// ---------------------------------------------------------------- creatures
int CastleController::SlotOfSkin(int skin) {
    // The slot picks both the spawn point and the patrol route, so the two scene lists must keep
    // the order frog, Olivia, Sofia. A skin without a slot gives -1, which InitPrincesses rejects.
    switch (skin) {
        case 2: return 0;  // the frog
        case 0: return 1;  // Olivia
        case 1: return 2;  // Sofia
    }
    return -1;
}

// Rebuilds the whole cast and can run again: the old creatures and bubbles are destroyed, the
// buttons hidden, and then each economy record is checked and spawned. A record that fails a check
// is logged and skipped, and the others still spawn.
void CastleController::InitPrincesses() {
    // A respawned creature gets a new bubble: the old one goes with its creature.
    for (const auto& p : allActivePrincesses) {
        Princess* live = p.get();
        if (!live) continue;
        // The bubble goes first because it is reached through its creature. It hangs under the
        // canvas, so destroying the creature alone would leave it behind.
        if (UISentences* bubble = live->uiSentencesHolder.get()) engine::Object::DestroyImmediate(bubble->gameObject());
        engine::Object::DestroyImmediate(live->gameObject());
    }
    allActivePrincesses.clear();
    SetActive(princessButton, false);
    SetActive(princess2Button, false);
    SetActive(princess2_OnRatsEventButton, false);
    SetActive(frogButton, false);

    // While this is set, InitPrincessesUIHolder creates bubbles but does not refresh rewards, so
    // no reward state changes while the cast is incomplete.
    spawning_ = true;
    for (const castle_economy::CreatureRecord& record : castle_economy::Records()) {
        const std::string label = record.princessName + "[" + RecordTypeName(record.princessType) + "]";
        // The template follows from the type and the place from the skin: a frog record has type 1
        // and skin 2, hence slot 0.
        const engine::TemplateRef tmpl = castle_economy::TemplateFor(record.princessType);
        const int slot = SlotOfSkin(record.princessSkin);
        if (tmpl.empty() || record.princessType < 0 || record.princessType > 2) {
            engine::Log::Error("Castle: the record " + label + " has no creature template; it is not spawned");
            continue;
        }
        const bool slotOk = slot >= 0 && static_cast<size_t>(slot) < allFloorSpawnPositions.size() &&
                            static_cast<size_t>(slot) < allFloorPatrolPoints.size() && allFloorSpawnPositions[static_cast<size_t>(slot)] &&
                            allFloorPatrolPoints[static_cast<size_t>(slot)];
        if (!slotOk) {
            engine::Log::Error("Castle: no spawn point or patrol route for " + label + " (slot " + std::to_string(slot) + "); it is not spawned");
            continue;
        }
        if (record.princessType == 0) SetActive(oliviaBlockObject, false);
        if (record.princessType == 2) {
            SetActive(princess2Button, true);
            SetActive(sofiaBlockObject, false);
        }
        engine::GameObject* spawn = allFloorSpawnPositions[static_cast<size_t>(slot)].get();
        engine::Transform* parent = princessesParent ? &princessesParent->transform() : nullptr;
        engine::GameObject* g = engine::Instantiate(tmpl, spawn->transform().position(), engine::Quat::Identity(), parent);
        Princess* p = g ? g->GetComponent<Princess>() : nullptr;
        if (!p) {
            engine::Log::Error("Castle: the template of " + label + " carries no Princess; it is not spawned");
            if (g) engine::Object::DestroyImmediate(g);
            continue;
        }
        // The name links the creature to its reward record: FeedCountdowns and RefreshRewardStates
        // look it up by princessName.
        p->princessName = record.princessName;
        g->SetName(label);
        p->SetPatrolPoints(allFloorPatrolPoints[static_cast<size_t>(slot)]->patrolPoints);
        p->princessSkin = static_cast<Princess::EPrincessSkin>(record.princessSkin);
        allActivePrincesses.emplace_back(p);
        engine::Log::Info("<color=magenta> Spawn Princess Skin " + record.princessName + " --- " + SkinName(record.princessSkin) + "</color>");
        InitPrincessesUIHolder();
    }
    spawning_ = false;
    // These two buttons depend on tutorial progress, while princess2Button was shown in the loop
    // because a record of type 2 exists.
    SetActive(princessButton, engine::Prefs::GetInt("PrincessTutorState") > 0);
    SetActive(frogButton, engine::Prefs::GetInt("FrogTutorState") > 0);
    castle_economy::ActivateUpgradesButtons();
}

void CastleController::InitPrincessesUIHolder() {
    for (const auto& ref : allActivePrincesses)
        if (Princess* p = ref.get(); p && !p->uiSentencesHolder) CreateUiSentenceHolder(p);
    // Called by the income service at the castle's start and whenever a creature earns coins here.
    if (!spawning_) RefreshRewardStates();
}

// The creature's uiSentencesHolder is set last, so after a failure it is still empty and the next
// InitPrincessesUIHolder tries again.
void CastleController::CreateUiSentenceHolder(Princess* p) {
    if (placedByScene_) return;  // no halls, no bubbles
    engine::Canvas* canvas = dynamicCanvas.get();
    if (!canvas || sentencesTemplate.empty()) {
        engine::Log::Error("Castle: no bubble template or canvas; " + p->gameObject()->name() + " has no coin bubble");
        return;
    }
    engine::GameObject* g = engine::Instantiate(sentencesTemplate, engine::Vec3{}, engine::Quat::Identity(), &canvas->transform(), false);
    UISentences* bubble = g ? g->GetComponent<UISentences>() : nullptr;
    if (!bubble) {
        engine::Log::Error("Castle: the bubble template carries no UISentences");
        if (g) engine::Object::DestroyImmediate(g);
        return;
    }
    bubble->adPanelSide = p->princessType == Princess::EPrincessType::Frog ? UISentences::RewardPanelSide::Top : UISentences::RewardPanelSide::Left;
    g->transform().SetAsFirstSibling();
    bubble->DisableAllPanels();
    bubble->targetCanvas = canvas->rectTransform();
    bubble->SetTarget(p);
    g->SetActive(true);
    p->uiSentencesHolder = bubble;
}

// Adds a separate bubble that runs AddCoinsAction for target and is stored in no member, so the
// creature's own bubble stays in place.
void CastleController::CreateUIHolderPanel(engine::GameObject* target) {
    engine::Canvas* canvas = dynamicCanvas.get();
    if (!canvas || !target) return;
    engine::GameObject* g = engine::Instantiate(sentencesTemplate, &canvas->transform());
    UISentences* bubble = g ? g->GetComponent<UISentences>() : nullptr;
    if (!bubble) return;
    bubble->targetCanvas = canvas->rectTransform();
    Princess* p = target->GetComponent<Princess>();
    UISentences* hers = p ? p->uiSentencesHolder.get() : nullptr;
    // The new bubble copies the position of the creature's own one. When either holder is missing,
    // or the target is no creature, it gets a y correction of 180 instead.
    if (hers && hers->holder && bubble->holder) bubble->holder->anchoredPosition = hers->holder->anchoredPosition;
    else bubble->sofiaPositionCorrection.y = 180;
    bubble->SetTarget(target, false);
    bubble->AddCoinsAction(true);
    bubble->DestroyMePLS(6);
}

// ---------------------------------------------------------------- coin flights
void CastleController::Clone(engine::RectTransform* start) {
    engine::Canvas* canvas = dynamicCanvas.get();
    engine::GameObject* g = engine::Instantiate(clone, engine::Vec3{}, engine::Quat::Identity(), canvas ? &canvas->transform() : nullptr, false);
    UI_FlyCoin_Container* fly = g ? g->GetComponent<UI_FlyCoin_Container>() : nullptr;
    if (!fly) {
        engine::Log::Error("Castle: no flying coin template (clone); the coin is not shown");
        if (g) engine::Object::DestroyImmediate(g);
        return;
    }
    fly->SetStartPos(start);
    fly->SetTargetPos(coinsFlyTargetPos.get());
    g->SetActive(true);
    fly->FlyToTarget();
}

void CastleController::ClonProcess(engine::RectTransform* start, engine::GameObject* toDelete) {
    StartCoroutine(ClonProcessRoutine(start, toDelete));
}

// The arguments are held as Refs because either object can be destroyed during the waits. With
// count 5 and delay 0.1, coins start at 0 to 0.4 s, toDelete goes at about 0.5 s and the closing
// sound follows at about 1.0 s. A count of 0 still deletes and plays both sounds.
engine::Sequence CastleController::ClonProcessRoutine(engine::Ref<engine::RectTransform> start, engine::Ref<engine::GameObject> toDelete) {
    if (RandomPlaySound* s = startCoinsSound.get()) s->RandomPlay();
    for (int i = 0; i < count; ++i) {
        Clone(start.get());
        co_await engine::WaitForSeconds(delay);
    }
    if (engine::GameObject* g = toDelete.get()) engine::Object::Destroy(g);
    co_await engine::WaitForSeconds(0.5f);
    if (RandomPlaySound* s = endCoinsSound.get()) s->RandomPlay();
}

// ---------------------------------------------------------------- dropped coins and hints
Coin* CastleController::Drop(engine::GameObject* original, engine::Transform* target, bool hint) {
    // The target lends only its position; the copy gets no parent. Callers must check for null,
    // which stands for a missing template, a missing target or a copy without a Coin.
    if (!original || !target) {
        engine::Log::Error(std::string("Castle: no ") + (hint ? "hint" : "coin") + " template to drop");
        return nullptr;
    }
    engine::GameObject* g = engine::Instantiate(original, target->position(), engine::Quat::Identity());
    Coin* c = g ? g->GetComponent<Coin>() : nullptr;
    if (!c) return nullptr;
    g->SetActive(true);
    c->isHint = hint;
    c->castleMode = true;
    c->coinCount = 1;
    return c;
}

namespace {
// Enlarges the coin to 1.3 times its scale and tosses it upward in a random direction. Without a
// rigidbody it is enlarged but gets no velocity.
void Throw(Coin* c) {
    engine::Transform& t = c->transform();
    t.SetLocalScale(t.localScale() * 1.3f);
    engine::Rigidbody2D* rb = c->m_rigidbody.get();
    if (!rb) rb = c->GetComponent<engine::Rigidbody2D>();
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    engine::Vec2 d = engine::Random::Global().InsideUnitCircle();
    // Steep downward directions are turned slightly up: (0.6, -0.8) becomes (0.6, 0.2), which
    // gives a velocity of about (1.90, 3.13). Since the random part has length 2 against 2.5
    // upward, the vertical speed stays at 0.5 or more.
    if (d.y < -0.2f) d.y = 0.2f;
    rb->SetVelocity(engine::Vec2{0, 1} * 2.5f + d.Normalized() * 2);
}
}  // namespace

void CastleController::SpawnCoin(engine::Transform* target) {
    const float v = engine::Random::Global().Value();
    Coin* c = Drop(coinVar.get(), target, false);
    if (!c) return;
    // About one drop in ten becomes a gem; isGem is set before InitGem runs.
    if (v <= 0.1f) {
        c->isGem = true;
        c->InitGem();
    }
    Throw(c);
    castleCoins.emplace_back(c);
}

void CastleController::SpawnHint(engine::Transform* target) {
    Coin* c = Drop(hintVar.get(), target, true);
    if (!c) return;
    Throw(c);
    castleCoins.emplace_back(c);
}

void CastleController::ForgetCoin(Coin* coin) {
    // Entries whose coin no longer exists are swept out too, so the list does not fill with empty
    // references.
    std::erase_if(castleCoins, [coin](const engine::Ref<Coin>& c) { return !c || c.get() == coin; });
}

void CastleController::PickUpAllCoins() {
    // Each pick takes its coin off the list: walk a copy.
    const std::vector<engine::Ref<Coin>> coins = castleCoins;
    for (const auto& c : coins)
        if (Coin* live = c.get()) live->PickCoin();
    castleCoins.clear();
}

// ---------------------------------------------------------------- the reward interface
void CastleController::DisablePrincessRewardPanel(bool hide) {
    for (const auto& ref : allActivePrincesses)
        if (Princess* p = ref.get()) p->EnableUIHolder(hide);
    // The chest's arrow rule reads the flag: it is set first.
    dailyChestButtonInteractable = !hide;
    castle_economy::ShowRewardButtons(!hide);
    if (engine::Animator* a = upgradePanelButtons.get()) a->SetTrigger(hide ? "Hide" : "Show");
}

void CastleController::SetAllUIActive(bool on) { SetActive(wholeUI, on); }

// ---------------------------------------------------------------- developer keys
void CastleController::DebugKeys() {
    // On a desktop every player has a keyboard: the keys are a developer's.
    if (!engine::Application::DevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) castle_economy::MoveCatchUpBack();
    // Passing false saves the parts without opening a new advertisement window.
    if (engine::Input::GetKeyDown(engine::KeyCode::B)) DiamondArmorSaveData(false);
}

// ---------------------------------------------------------------- tutorials
void KnightTutorialUnlock::Awake() {
    // Only state 0 moves to 1, so a later tutorial state is not set back when this wakes again.
    if (engine::Prefs::GetInt("KnightTutorState") != 0) return;
    engine::Prefs::SetInt("KnightTutorState", 1);
    engine::Prefs::Save();
}

