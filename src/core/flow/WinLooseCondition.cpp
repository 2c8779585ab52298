/*
 * Decides how a level ends by counting reported conditions. Reports reach CheckCondition through
 * EventsController::OnCondition, which either starts WinSequence or declares a loss, and the
 * result goes out on EventsController::OnGameOver. This object listens to that event as well, so
 * declaring_ marks its own announcements and endState closes the tables once a result stands. The
 * tables are pointers that may refer to the level data's arrays, so counting changes that data
 * directly.
 */
#include "core/flow/WinLooseCondition.h"

#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/flow/LevelData.h"
#include "core/flow/LevelsManager.h"
#include "core/economy/LifeController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(WinLooseCondition)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] { WinLooseCondition::PrepareToGameOver.Clear(); });
}  // namespace

void WinLooseCondition::Serialize(engine::Archive& ar) {
    ar("multitplyRoyaltyCoef", multitplyRoyaltyCoef);
    ar("winConditions", ownWin_);
    ar("looseConditions", ownLoose_);
    ar("winDelay", winDelay);
    ar("levelGoal", levelGoal);
}

void WinLooseCondition::Awake() {
    // A duplicate that is already being destroyed must not take over instance_ or reset the
    // counters.
    if (Core::AlreadyDestroyed()) return;
    instance_ = this;
    curLevelRoyalty = LevelsManager::GetReward();
    if (Table* win = LevelsManager::GetWinConditions()) {
        // The counters live in the level's own table and would otherwise keep the counts of an
        // earlier attempt. With no table from LevelsManager, the scene's own one stays in force.
        for (ConditionStruct& entry : *win) entry.curQuantity = 0;
        winConditions = win;
    }
    if (Table* loose = LevelsManager::GetLooseConditions()) {
        for (ConditionStruct& entry : *loose) entry.curQuantity = 0;
        looseConditions = loose;
    }
}

void WinLooseCondition::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    EventsController::OnCondition.Add(this, &WinLooseCondition::CheckCondition);
    EventsController::OnGameOver.Add(this, &WinLooseCondition::OnGameOver);
}

void WinLooseCondition::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventsController::OnCondition.Remove(this, &WinLooseCondition::CheckCondition);
    EventsController::OnGameOver.Remove(this, &WinLooseCondition::OnGameOver);
}

void WinLooseCondition::OnDestroy() {
    // Cleared only while it still points here, so a newer instance is not lost.
    if (instance_.get() == this) instance_.reset();
}

void WinLooseCondition::SetLevelData(LevelData* data) {
    if (!data) return;
    winConditions = &data->GetWinConditions();
    looseConditions = &data->GetLooseConditions();
}

bool WinLooseCondition::Count(Table& table, Condition c) {
    for (ConditionStruct& entry : table) {
        if (entry.condition != c) continue;
        ++entry.curQuantity;
        // With quantity 3 the third report returns true, and so does each later one. A quantity of
        // 0 is met by the first report.
        return entry.curQuantity >= entry.quantity;
    }
    return false;
}

void WinLooseCondition::CheckCondition(Condition c) {
    if (endState) return;
    // Counted before the lose table is looked at, so a condition that completes entries in both
    // tables gives a win.
    const bool winMet = Count(*winConditions, c);
    if (c == Condition::BY_SKIP || winMet) {
        if (winRoutine.state()) return;  // one win sequence per level
        engine::Log::Info("Win");
        if (c == Condition::BY_SKIP) {
            // A paid skip decides the level now: no report during its win delay can turn it into a
            // loss that spends a life on top of the skip.
            endState = true;
            curCondition = c;
        }
        winRoutine = StartCoroutine(WinSequence(c));
        return;
    }
    // A win met is the level's result: a loss reported during the win delay changes nothing.
    if (winRoutine.state()) return;
    if (Count(*looseConditions, c)) {
        // Listeners of the game over still see the game undecided.
        declaring_ = true;
        EventsController::OnGameOver.Invoke(c, Core::EGameEvent::Loose);
        declaring_ = false;
        if (LifeController* life = CoreSingleton<LifeController>::Get()) life->SpendLife();
        endState = true;
        curCondition = c;
    }
}

engine::Sequence WinLooseCondition::WinSequence(Condition c) {
    PrepareToGameOver.Invoke();
    co_await engine::WaitForSeconds(winDelay);
    const bool bySkip = c == Condition::BY_SKIP;
    // Another game over may have closed the level during the delay, and an ordinary win then gives
    // way. A skip set endState itself, so it must carry on.
    if (endState && !bySkip) co_return;
    endState = true;
    declaring_ = true;
    EventsController::OnGameOver.Invoke(c, Core::EGameEvent::Win);
    declaring_ = false;
    curCondition = c;
}

void WinLooseCondition::OnGameOver(Condition c, Core::EGameEvent gameEvent) {
    // The declaring_ test is needed because a loss is announced while endState is still false.
    if (declaring_ || endState) return;
    if (gameEvent != Core::EGameEvent::Win && gameEvent != Core::EGameEvent::Loose) return;
    // Declared elsewhere (the darkness, the duel, developer buttons): the level is decided.
    endState = true;
    curCondition = c;
}

void WinLooseCondition::WinBySkip() {
    curCondition = Condition::BY_SKIP;
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->goldenTangleUsed = true;
    // The skip takes the same event path as other reports, so CheckCondition handles it only while
    // this component is subscribed.
    EventsController::OnCondition.Invoke(Condition::BY_SKIP);
}

void WinLooseCondition::DebugSkipMore(int32_t quantity) {
    // WinBySkip finishes the current level itself, so a quantity of 3 passes 2 on to
    // LevelsManager.
    LevelsManager::DebugSkipMore(quantity - 1);
    WinBySkip();
}

std::string WinLooseCondition::GetLevelName() const {
    return "LEVEL " + std::to_string(levelPart) + "." + std::to_string(levelNumber);
}
