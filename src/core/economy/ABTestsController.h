#pragma once
// The player's A/B test group (A to D) on the core rig, and its part of the saved game ("aTC").
//
// The group is decided once per process, after the remote configuration has answered: when the
// remote configuration names this build's test, its value decides; otherwise a saved group stays in
// force for the same test, and a new or changed test draws the group at random with equal chances.
// Until the decision the saved text is written back as it was read, so a save made before the
// answer never loses the player's group.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/archive.h"

class ABTestsController : public CoreSingleton<ABTestsController> {
public:
    enum class Group { UNDEFINED = 0, A = 1, B = 2, C = 3, D = 4 };

    // The "aTC" text.
    struct PackingStruct {
        int cG = 0;
        std::string lTN;
        template <class V>
        void Fields(V& v) {
            v("cG", cG);
            v("lTN", lTN);
        }
        bool operator==(const PackingStruct&) const = default;
    };

    // --- editor values ---
    std::string aBTestName;  // the test this build runs (empty: none)
    int32_t groupsQuantity = 2;
    Group defaultGroup = Group::A;  // used while the remote configuration names another test

    Group currentGroup = Group::UNDEFINED;
    static inline bool inited = false;
    static inline std::vector<std::function<void()>> afterInitActions;
    bool errorWasRise = false;
    bool needToUseDefault = false;

    // Keeps the saved text and hands the decision to the remote configuration's answer.
    void LoadData(const std::string& data);
    std::string SaveData() const;
    // Draws currentGroup.
    void RollGroup();
    // The group of a draw r in [0, 100]: the first g from 1 with r <= g * (100 / q), never above q;
    // UNDEFINED for q <= 0.
    static Group GroupForDraw(double r, int32_t groupsQuantity);

    Group GetGroup();
    Group GetGroup(Group group);
    Group StringToGroupTranslate(const std::string& groupString) const;
    static std::string GroupToStringTranslate(Group group);
    std::string GetGroupString() const { return GroupToStringTranslate(currentGroup); }
    std::string GetGroupPrefix();
    bool InTests() const;
    const std::string& TestName() const { return aBTestName; }
    // Runs the action at once when the group is decided, otherwise when it is.
    static void AfterInit(std::function<void()> action);

    void Serialize(engine::Archive& ar) override;

private:
    void Decide();

    std::string savedText_;
    PackingStruct saved_;
    bool savedReadable_ = false;
};
