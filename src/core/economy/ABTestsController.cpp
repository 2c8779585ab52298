/*
 * Assigns the player to one group of a named test and keeps the choice between sessions. LoadData
 * parses the saved record and postpones Decide until the remote configuration is ready. Decide
 * prefers a remote group, then the saved one, then a random draw, and finally runs the actions
 * queued by AfterInit. SaveData turns the result back into text. The inited flag and the queue are
 * static, so all instances share them.
 */
#include "core/economy/ABTestsController.h"

#include "core/rig/SaveLoad.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "services/config/RemoteConfigController.h"

LF_REGISTER_COMPONENT(ABTestsController)

namespace {
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    // Without this reset a second run in the same process would skip Decide and keep actions from
    // the first.
    ABTestsController::inited = false;
    ABTestsController::afterInitActions.clear();
});
}  // namespace

void ABTestsController::Serialize(engine::Archive& ar) {
    ar("aBTestName", aBTestName);
    ar("groupsQuantity", groupsQuantity);
    ar("defaultGroup", defaultGroup);
}

// ---------------------------------------------------------------- decision
void ABTestsController::LoadData(const std::string& data) {
    savedText_ = data;
    saved_ = PackingStruct{};
    savedReadable_ = !data.empty() && engine::json::Read(data, saved_);
    // A failed read may have filled some fields already, so the record is set back to its
    // defaults.
    if (!data.empty() && !savedReadable_) saved_ = PackingStruct{};
    engine::Ref<ABTestsController> self(this);
    // The configuration may arrive after this component is gone; the Ref then yields null and no
    // decision is made.
    RemoteConfigController::UseWhenLoad([self] {
        if (ABTestsController* c = self.get()) c->Decide();
    });
}

void ABTestsController::Decide() {
    if (inited) return;  // once per process
    const std::optional<std::string> remoteName = RemoteConfigController::ABTestName();
    const std::optional<std::string> remoteValue = RemoteConfigController::ABTestVal();
    // A remote group counts only when the remote test carries this component's name; a group of
    // another test means nothing here.
    const bool remoteRunsOurTest = remoteName && *remoteName == aBTestName;

    if (remoteRunsOurTest && remoteValue && !remoteValue->empty()) {
        currentGroup = StringToGroupTranslate(*remoteValue);
    } else if (!savedText_.empty()) {
        const PackingStruct& saved = saved_;
        if (!savedReadable_) {
            engine::Log::Error("ABTestsController: the saved group \"aTC\" is not readable; a group is drawn");
            RollGroup();
        } else if (saved.lTN != aBTestName) {
            // The saved group belongs to a differently named test, so a new one is drawn.
            RollGroup();
        } else if (saved.cG < static_cast<int>(Group::UNDEFINED) || saved.cG > static_cast<int>(Group::D)) {
            engine::Log::Error("ABTestsController: the saved group " + std::to_string(saved.cG) +
                               " is not a group; a group is drawn");
            RollGroup();
        } else {
            currentGroup = static_cast<Group>(saved.cG);
        }
    } else {
        RollGroup();
    }
    // UNDEFINED passes the range check above. It can have been saved while groupsQuantity was 0,
    // and is replaced by a draw once there are groups.
    if (currentGroup == Group::UNDEFINED && groupsQuantity > 0) RollGroup();
    // GetGroup() then answers with defaultGroup, while currentGroup is still decided and saved for
    // a session in which the remote side names this test.
    if (!remoteRunsOurTest) needToUseDefault = true;

    // Set before the actions run, so an AfterInit call made inside one of them executes at once.
    // The queue is moved out first, so the loop does not walk a list that could change.
    inited = true;
    auto actions = std::move(afterInitActions);
    afterInitActions.clear();
    for (auto& action : actions)
        if (action) action();
}

ABTestsController::Group ABTestsController::GroupForDraw(double r, int32_t q) {
    if (q <= 0) return Group::UNDEFINED;
    // With 4 groups each is 25 wide: a draw of 60 passes 25 and 50 but not 75, giving 3. A draw
    // exactly on a border stays in the lower group, and the g < q limit keeps 100 in the last one.
    const double width = 100.0 / q;
    int32_t g = 1;
    while (g < q && r > g * width) ++g;
    return static_cast<Group>(g);
}

void ABTestsController::RollGroup() {
    const double r = engine::Random::Global().Range(0.0f, 100.0f);
    currentGroup = GroupForDraw(r, groupsQuantity);
}

void ABTestsController::AfterInit(std::function<void()> action) {
    if (!action) return;
    if (inited) action();
    else afterInitActions.push_back(std::move(action));
}

// ---------------------------------------------------------------- queries
ABTestsController::Group ABTestsController::GetGroup() { return GetGroup(needToUseDefault ? defaultGroup : currentGroup); }

ABTestsController::Group ABTestsController::GetGroup(Group group) {
    // UNDEFINED is a valid answer when the test has no groups. Otherwise it is logged once per
    // instance and replaced by A.
    if (group != Group::UNDEFINED || groupsQuantity <= 0) return group;
    if (!errorWasRise) {
        engine::Log::Error("Group is undefined");
        errorWasRise = true;
    }
    return Group::A;
}

ABTestsController::Group ABTestsController::StringToGroupTranslate(const std::string& groupString) const {
    Group group = Group::A;
    if (groupString == "A") group = Group::A;
    else if (groupString == "B") group = Group::B;
    else if (groupString == "C") group = Group::C;
    else if (groupString == "D") group = Group::D;
    else
        engine::Log::Error("Group \"" + groupString + "\" is out of range of handled groups, set A as group");
    // The letter's code minus 64 is its position: "C" is 67, so 3, and with groupsQuantity 2 it
    // falls back to A. The length check keeps longer strings out, which were already set to A
    // above.
    if (groupString.size() == 1 && static_cast<int>(static_cast<unsigned char>(groupString[0])) - 64 > groupsQuantity) {
        engine::Log::Error("Symbol " + groupString + " has not include in " + std::to_string(groupsQuantity) +
                           " range, set A as group");
        group = Group::A;
    }
    return group;
}

std::string ABTestsController::GroupToStringTranslate(Group group) {
    switch (group) {
        case Group::A: return "A";
        case Group::B: return "B";
        case Group::C: return "C";
        case Group::D: return "D";
        default: return "UNDEF";
    }
}

std::string ABTestsController::GetGroupPrefix() {
    if (!SaveLoad::IsStartWithCurrentVersion()) return "";
    if (groupsQuantity <= 0) return "_N";
    // Uses currentGroup even when GetGroup() would answer with the default; group B gives "_B".
    return "_" + GroupToStringTranslate(GetGroup(currentGroup));
}

bool ABTestsController::InTests() const {
    return !aBTestName.empty() && groupsQuantity > 0 && SaveLoad::IsStartWithCurrentVersion();
}

// ---------------------------------------------------------------- saved part
std::string ABTestsController::SaveData() const {
    // Before the decision the loaded text goes back unchanged, so an early save does not lose the
    // player's group.
    if (!inited) return savedText_;
    const PackingStruct now{static_cast<int>(currentGroup), aBTestName};
    // An unchanged record returns the original text instead of a newly written one, so the saved
    // text stays identical.
    if (savedReadable_ && saved_ == now) return savedText_;
    return engine::json::Write(now);
}
