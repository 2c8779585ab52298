/*
 * Turns the facts about one level into the look of a castle entry by switching child objects on
 * and off. The setters for difficulty, goal, castle, completion and selection store their value
 * and then show the matching picture, so fields and screen agree as long as changes go through
 * them. UI_CastlePanel fills a fresh copy of a template entry this way, then reads the stored goal
 * back to pick a loot icon. References that are not set are skipped, so an entry may lack some of
 * the pictures.
 */
#include "meta/map/UI_CastleMap.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/text.h"

LF_REGISTER_COMPONENT(UI_CastleMap)

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void Glow(const engine::Ref<engine::Image>& img, bool on) {
    if (engine::Image* i = img.get()) {
        i->SetEnabled(on);
        i->color.a = 1;
    }
}
}  // namespace

void UI_CastleMap::Serialize(engine::Archive& ar) {
    ar("Easy", Easy);
    ar("Medium", Medium);
    ar("Hard", Hard);
    ar("EasyGlow", EasyGlow);
    ar("MediumGlow", MediumGlow);
    ar("HardGlow", HardGlow);
    ar("Coins", Coins);
    ar("Chest", Chest);
    ar("Crown", Crown);
    ar("Sword", Sword);
    ar("Door", Door);
    ar("CatleDecrepit", CatleDecrepit);
    ar("CatleNew", CatleNew);
    ar("castleDecrepitImg", castleDecrepitImg);
    ar("castleNewImg", castleNewImg);
    ar("Check", Check);
    ar("ArrowGray", ArrowGray);
    ar("ArrowGold", ArrowGold);
}

// The enum's number picks the picture: 1 shows Medium and its glow, and a value outside 0 to 2
// hides all three. This switches the glow's game object, while SetSelected switches the image
// component, so a glow is seen only when both are on.
void UI_CastleMap::SetCurComplexity(levels::EComplexity c) {
    curComplexity = c;
    const int v = static_cast<int>(c);
    Show(Easy, v == 0);
    Show(Medium, v == 1);
    Show(Hard, v == 2);
    if (engine::Image* g = EasyGlow.get()) g->gameObject()->SetActive(v == 0);
    if (engine::Image* g = MediumGlow.get()) g->gameObject()->SetActive(v == 1);
    if (engine::Image* g = HardGlow.get()) g->gameObject()->SetActive(v == 2);
}

void UI_CastleMap::SetCurPurpose(Purpose p) {
    curPurpose = p;
    Show(Coins, p == Purpose::Coins);
    Show(Chest, p == Purpose::Chest);
    Show(Crown, p == Purpose::Crown);
    Show(Sword, p == Purpose::Sword);
    Show(Door, p == Purpose::Door);
}

void UI_CastleMap::SetCurCastle(Castle c) {
    curCastle = c;
    Show(CatleDecrepit, c == Castle::Decrepit);
    Show(CatleNew, c == Castle::New);
}

void UI_CastleMap::SetComplete(bool c) {
    complete = c;
    Show(Check, c);
    Show(ArrowGold, c);
    Show(ArrowGray, !c);
}

void UI_CastleMap::SetSelected(bool s) {
    selected = s;
    Glow(EasyGlow, s);
    Glow(MediumGlow, s);
    Glow(HardGlow, s);
}

// Only the first win condition decides the goal. An empty table, or a condition without a case
// here, leaves curPurpose and the icons as they were.
void UI_CastleMap::SetPurpose(const WinLooseCondition::Table& table) {
    if (table.empty()) return;
    switch (table.front().condition) {
        case WinLooseCondition::Condition::PLAYER_GET_GOLD: SetCurPurpose(Purpose::Coins); break;
        case WinLooseCondition::Condition::ENEMY_DIES: SetCurPurpose(Purpose::Sword); break;
        case WinLooseCondition::Condition::PRINCESS_SAVED: SetCurPurpose(Purpose::Crown); break;
        default: break;
    }
}

// Colours are overwritten, not blended: false gives plain white, whatever tint the picture had
// before.
void UI_CastleMap::SetGrayColorToCastleImg(bool grey) {
    const engine::Color c = grey ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    if (engine::Image* i = castleNewImg.get()) i->color = c;
    if (engine::Image* i = castleDecrepitImg.get()) i->color = c;
    if (engine::GameObject* e = Easy.get()) {
        if (auto* img = e->GetComponent<engine::Image>()) img->color = c;
        if (auto* t = e->GetComponentInChildren<engine::Text>()) t->color = c;
    }
}

// Acts on both arrows whatever the completion is, so it must follow SetComplete, which would
// switch one of them on again.
void UI_CastleMap::EnableArrows(bool on) {
    Show(ArrowGold, on);
    Show(ArrowGray, on);
}
