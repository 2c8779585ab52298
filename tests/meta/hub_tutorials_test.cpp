// The creatures' castle tutorials: the frog's and Olivia's first frames (slot, focus, tutorial
// coins, first panel, the bubble's collect button held back) and their next steps, and Sofia's slot.
#include "core/rig/CoreSingleton.h"
#include "hub_castle_fixture.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "meta/castle/UISentences.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/CreatureCastleTutors.h"

using namespace engine;
using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

namespace {

class CastleTutorsTest : public hub::CastleTest {
protected:
    static TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
    static UI_Panel* Panel(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        return g->AddComponent<UI_Panel>();
    }
};

TEST_F(CastleTutorsTest, TheFrogTutorialStartsOnItsSlotAndEndsWhenItsHallPanelCloses) {
    OpenCastle(hub::NewGameRecords());
    Tutor()->SetSTATE(TYPE::Frog, STATE::NeedShow);
    GameObject* g = GameObject::Create("FrogTutor");
    auto* tutor = g->AddComponent<UI_FrogCastleTutor>();
    tutor->FrogSayPanel1 = Panel("FrogSayPanel1");
    tutor->FrogSayPanel_2 = Panel("FrogSayPanel_2");
    tutor->FrogSayPanel_3 = Panel("FrogSayPanel_3");
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Frog), STATE::InProgress);
    ASSERT_NE(tutor->frog.get(), nullptr);
    EXPECT_TRUE(tutor->FrogSayPanel1->gameObject()->activeSelf());
    Princess* first = castle->allActivePrincesses.front().get();
    EXPECT_FALSE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
    tutor->EnableCoinButton();
    EXPECT_TRUE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
    EXPECT_GT(RewardManager::CheckCoinReward("Frog0"), 0) << "the tutorial's coins";

    Princess::CompleteRewardEvent.Invoke(tutor->frog.get());
    EXPECT_TRUE(tutor->FrogSayPanel_2->gameObject()->activeSelf());
    UI_Panel::Deactivate.Invoke("FrogHallPanel");
    EXPECT_TRUE(tutor->FrogSayPanel_3->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Frog), STATE::Done);
}

TEST_F(CastleTutorsTest, OliviasTutorialNeedsTwoCreaturesAndSofiasOnlyMovesItsSlot) {
    OpenCastle({{"Frog0", 1, 2}});
    Tutor()->SetSTATE(TYPE::Olivia, STATE::NeedShow);
    Tutor()->SetSTATE(TYPE::Sofi, STATE::NeedShow);
    auto* olivia = GameObject::Create("OliviaTutor")->AddComponent<UI_PrincessCastleTutor>();
    GameObject::Create("SofiaTutor")->AddComponent<UI_Princess2CastleTutor>();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Olivia), STATE::NeedShow);
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Sofi), STATE::NeedShow);
    Object::DestroyImmediate(olivia->gameObject());

    OpenCastle(hub::NewGameRecords());
    Tutor()->SetSTATE(TYPE::Olivia, STATE::NeedShow);
    Tutor()->SetSTATE(TYPE::Sofi, STATE::NeedShow);
    auto* tutor = GameObject::Create("OliviaTutor")->AddComponent<UI_PrincessCastleTutor>();
    tutor->PrincessPanel1 = Panel("PrincessPanel1");
    tutor->PrincessPanel3 = Panel("PrincessPanel3");
    GameObject::Create("SofiaTutor")->AddComponent<UI_Princess2CastleTutor>();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Olivia), STATE::InProgress);
    EXPECT_EQ(tutor->princess.get(), Creature("Princess1[Olivia]"));
    EXPECT_TRUE(tutor->PrincessPanel1->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Sofi), STATE::InProgress);
    UI_Panel::Deactivate.Invoke("OliviaHallPanel");
    EXPECT_TRUE(tutor->PrincessPanel3->gameObject()->activeSelf());
}

}  // namespace
