/*
 * Holds the pictures of one castle entry together with the state they show. Scene data supplies
 * the references through Serialize, and the owning panel supplies the state through the setters
 * after it has copied the entry.
 */
#pragma once
// One castle entry of the castle panel: one level of a location with its difficulty, its goal and
// whether it is completed.
#include "core/flow/LevelData.h"
#include "engine/kernel/object.h"
#include "engine/widgets/graphic.h"

class UI_CastleMap : public engine::Component {
public:
    enum class Purpose { Coins = 0, Chest = 1, Crown = 2, Sword = 3, Door = 4 };
    enum class Castle { Decrepit = 0, New = 1 };

    // The cur values, complete and selected are what the setters last received. Serialize leaves
    // them out, and writing one directly changes no picture. UI_CastlePanel reads curPurpose to
    // choose the loot and complete to find the castle to select.
    levels::EComplexity curComplexity = levels::EComplexity::Normal;
    engine::Ref<engine::GameObject> Easy, Medium, Hard;
    engine::Ref<engine::Image> EasyGlow, MediumGlow, HardGlow;
    Purpose curPurpose = Purpose::Coins;
    engine::Ref<engine::GameObject> Coins, Chest, Crown, Sword, Door;
    Castle curCastle = Castle::New;
    engine::Ref<engine::GameObject> CatleDecrepit, CatleNew;
    engine::Ref<engine::Image> castleDecrepitImg, castleNewImg;
    bool complete = false;
    engine::Ref<engine::GameObject> Check, ArrowGray, ArrowGold;
    bool selected = false;

    void SetCurComplexity(levels::EComplexity c);
    void SetCurPurpose(Purpose p);
    void SetCurCastle(Castle c);
    void SetComplete(bool c);
    void SetSelected(bool s);
    void SetPurpose(const WinLooseCondition::Table& winTable);
    void SetGrayColorToCastleImg(bool grey);
    void EnableArrows(bool on);

    void Serialize(engine::Archive& ar) override;
};
