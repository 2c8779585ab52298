/*
 * Prepares the duel scene and drives it in place of a player, by moving fighters, pressing the
 * on-screen controls and stepping frames. SetUp comes first because it resets static state that
 * outlives a test (stick directions, time step, random seed) and the lookups need the loaded
 * scene. A fight is started by moving an enemy close and stepping until its AI reaches combat. The
 * stick and buttons are driven through their pointer handlers, keys through the engine's input.
 */
#include "duel_arena.h"

#include "actors/UI_MoveButton.h"
#include "actors/UI_MoveJoystick.h"
#include "engine/kernel/log.h"
#include "engine/widgets/event_system.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/widgets/rect_transform.h"

namespace duel {

void DuelArenaTest::SetUp() {
    EngineTest::SetUp();
    UI_MoveJoystick::joyDir.clear();
    engine::Time::fixedDeltaTime = kDt;
    engine::Random::InitState(engine::Random::kDefaultSeed);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    const int index = engine::SceneManager::GetSceneByName("DuelArena").buildIndex;
    // A negative index means the scene is not in the build list.
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(index));
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Enemy(), nullptr);
    ASSERT_NE(Switch(), nullptr);
    Frames(10);
}

KnightCombat::CombatCharacter_Controller* DuelArenaTest::Player() { return KnightCombat::CombatCharacter_Controller::get(); }

KnightCombat::CombatCharacter_AI* DuelArenaTest::Enemy(const std::string& name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    return g ? g->GetComponent<KnightCombat::CombatCharacter_AI>() : nullptr;
}

// The body, where there is one, gets the same position as the transform and loses its speed, so it
// does not carry the fighter on.
void DuelArenaTest::PlaceAt(KnightCombat::CombatCharacter* c, float x) {
    engine::Vec3 p = c->transform().position();
    p.x = x;
    c->transform().SetPosition(p);
    if (engine::Rigidbody2D* b = c->m_rigidbody.get()) {
        b->SetPosition(p.xy());
        b->SetVelocity({});
    }
}

void DuelArenaTest::StartFight(const std::string& enemy) {
    KnightCombat::CombatCharacter_AI* e = Enemy(enemy);
    PlaceAt(e, X(Player()->gameObject()) + 2.5f);
    // Waits at most 200 frames, 4 s. A failed assertion leaves this helper but not its caller,
    // which goes on without a fight.
    ASSERT_TRUE(StepUntil([&] { return e->aiState == KnightCombat::CombatCharacter_AI::EAIState::Combat; }, 200, kDt));
    Frames(3);
}

void DuelArenaTest::StartQuietFight() {
    StartFight();
    Enemy()->ai_disabled = true;
    Frames(30);
}

namespace {
engine::PointerEventData At(engine::Vec2 screen) {
    engine::PointerEventData d;
    d.position = screen;
    return d;
}
}  // namespace

void DuelArenaTest::StickDown(engine::Vec2 dir) {
    UI_MoveJoystick* s = UI_MoveJoystick::all.at("move");
    // The knob's rest position and travel are in its parent's (the drawn base's) units.
    engine::Transform& knob = s->m_rect ? s->m_rect->transform() : s->transform();
    // A unit direction gives the full travel: (1, 0) lands joyDistance to the right of the rest
    // position.
    engine::Vec3 local = s->startPos + engine::Vec3{dir.x, dir.y, 0} * s->joyDistance;
    engine::Vec3 screen = knob.parent() ? knob.parent()->TransformPoint(local) : local;
    engine::PointerEventData d = At(screen.xy());
    s->OnPointerDown(d);
}

void DuelArenaTest::StickUp() {
    engine::PointerEventData d = At({});
    UI_MoveJoystick::all.at("move")->OnPointerUp(d);
}

void DuelArenaTest::ButtonDown(const std::string& name) {
    engine::PointerEventData d = At({});
    // Every button with this key is pressed; an unknown name presses none.
    for (UI_MoveButton* b : UI_MoveButton::all)
        if (b->inputKey == name) b->OnPointerDown(d);
}

void DuelArenaTest::ButtonUp(const std::string& name) {
    engine::PointerEventData d = At({});
    for (UI_MoveButton* b : UI_MoveButton::all)
        if (b->inputKey == name) b->OnPointerUp(d);
}

void DuelArenaTest::Key(engine::KeyCode key) {
    // A new input frame before each injection keeps press and release in separate frames; the last
    // one clears the release.
    engine::Input::BeginFrame();
    engine::Input::InjectKeyDown(key);
    Frame();
    engine::Input::BeginFrame();
    engine::Input::InjectKeyUp(key);
    Frame();
    engine::Input::BeginFrame();
}

int DuelArenaTest::Count(const std::string& fragment) {
    int n = 0;
    for (const auto& e : engine::Log::Captured()) n += e.message.find(fragment) != std::string::npos;
    return n;
}

}  // namespace duel
