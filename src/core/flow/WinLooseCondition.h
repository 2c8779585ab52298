#pragma once
// The win and lose rules of a level scene. Conditions reported on EventsController::OnCondition are
// counted against the level's win table first and its lose table second: a met win entry (or a skip)
// starts the win sequence, which waits the level's win delay and then declares the win; a met lose
// entry declares the loss at once and spends a life. The first decision stands.
//
// A skip's win is final from the moment it is reported: no later report can turn it into a loss. A
// game over declared by anything else (the darkness, the duel, developer buttons) closes the tables
// too, so one level never ends twice.
#include <cstdint>
#include <string>
#include <vector>

#include "core/rig/Core.h"
#include "core/rig/Singleton.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"

class LevelData;

class WinLooseCondition : public Singleton<WinLooseCondition> {
public:
    enum class Condition {
        PLAYER_DIE = 0,
        GOLD_MELTED = 1,
        PLAYER_GET_GOLD = 2,
        ALL_LATCHES_LEFT = 3,
        ENEMY_DIES = 4,
        PRINCESS_SAVED = 5,
        PRINCESS_DIED = 6,
        POINT_REACHED = 7,
        PLAYER_STUCK = 8,
        BY_SKIP = 9,
    };
    enum class LevelGoal { GET_GOLD = 0, KILL_GOBLIN = 1, SAVE_PRINCESS = 2 };

    // One rule: `quantity` reports of `condition` complete it.
    struct ConditionStruct {
        Condition condition = Condition::PLAYER_DIE;
        int32_t quantity = 0;
        int32_t curQuantity = 0;
        std::string overrideString;  // goal text shown instead of the default one
        void Serialize(engine::Archive& ar) {
            ar("condition", condition);
            ar("quantity", quantity);
            ar("curQuantity", curQuantity);
            ar("overrideString", overrideString);
        }
    };
    using Table = std::vector<ConditionStruct>;

    // --- static members ---
    static WinLooseCondition* instance() { return instance_.get(); }
    // Raised when a win sequence starts.
    static inline engine::Event<> PrepareToGameOver;

    // --- fields, in declaration order ---
    float multitplyRoyaltyCoef = 2;
    bool endState = false;
    Condition curCondition = Condition::PLAYER_DIE;
    int32_t curLevelRoyalty = 0;
    // The tables in force: the level data's own arrays once taken, else the scene's own ones below.
    Table* winConditions = &ownWin_;
    Table* looseConditions = &ownLoose_;
    float winDelay = 0;
    LevelGoal levelGoal = LevelGoal::GET_GOLD;
    int32_t levelPart = 1;
    int32_t levelNumber = 1;
    engine::SequenceHandle winRoutine;

    // --- operations ---
    void CheckCondition(Condition c);
    // Takes the level data's tables (counters as they are).
    void SetLevelData(LevelData* data);
    void WinBySkip();
    void DebugSkipMore(int32_t quantity);
    void SetWinDelay(float delay) { winDelay = delay; }
    bool EndState() const { return endState; }
    // The level's result is known: declared, or a win met and waiting out its delay.
    bool ResultDecided() const { return endState || winRoutine.state() != nullptr; }
    const Table& GetWinConditions() const { return *winConditions; }
    const Table& GetLooseConditions() const { return *looseConditions; }
    int32_t GetLevelRoyalty() const { return curLevelRoyalty; }
    float GetMultiplyRoyaltyCoef() const { return multitplyRoyaltyCoef; }
    std::string GetLevelName() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Counts c against a table: the first entry of c gets one more; true when that entry is met.
    static bool Count(Table& table, Condition c);
    engine::Sequence WinSequence(Condition c);
    void OnGameOver(Condition c, Core::EGameEvent gameEvent);

    Table ownWin_;
    Table ownLoose_;
    bool declaring_ = false;  // our own game over is being raised
    bool subscribed_ = false;
    static inline engine::Ref<WinLooseCondition> instance_;
};
