#pragma once
// The skin holder of a creature that can be dressed (the knight, the castle princesses, the frog):
// it puts a skin of the skeleton on the creature's world skeleton and remembers the choice per
// creature in the preferences store under keyName + "_" + uniqID + "_currentSkin".
//
// Holders that share a key (the princesses) set `uniqName` and are numbered from 1: each takes the
// lowest number that no live numbered holder has, so two live holders never share a stored skin.
// The static operations serve the castle, the skin selector and the shop; they work over every live
// holder (`all`) and the settings asset's skin list.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/SkinData.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"

class EquipementController : public engine::Component {
public:
    // --- fields, in declaration order ---
    // The skeleton whose skin is set; without it only the preferences are written.
    engine::Ref<engine::SkeletonAnimation> anim;
    // Numbered holders alive.
    static inline std::int32_t uniqNameID = 0;
    std::int32_t uniqID = 0;
    bool uniqName = false;
    std::string keyName = "Knight";
    // Every holder alive, in order of creation.
    static inline std::vector<EquipementController*> all;
    // Set at the end of creation: skin changes after that show the change effect.
    bool canInstanceEffect = false;

    static constexpr const char* kChangeSkinEffect = "Templates/ChangeSkinEffect";

    // This holder's skin key.
    std::string prefsSaveKey() const { return GetSavePrefsByKey(keyName, uniqID); }
    // key + "_" + id + "_currentSkin".
    static std::string GetSavePrefsByKey(const std::string& key, int id);

    // Stores the skin and puts it on (a princess's coin multiplier follows it).
    void SetSkinByName(const std::string& skinName);
    // The stored skin, else the skeleton's initial skin.
    std::string GetSkinName() const;

    // Dresses the live holder of the key numbered id, else only stores the skin under the key and id.
    static void SetSkin(const std::string& ownerKeyName, const std::string& skinName, int id);
    static void Skin_Unlock(const std::string& ownerKeyName, const std::string& skinName);
    static bool Skin_IsUnlocked(const std::string& ownerKeyName, const std::string& skinName);
    static std::string GetSkynByName(const std::string& ownerKeyName, int id);
    static const SkinData* GetSkinDataBy(const std::string& ownerKeyName, int id);
    static const SkinData* GetDefaultSkinData(const std::string& ownerKeyName);
    static EquipementController* GetByCreatureName(const std::string& keyName);
    static EquipementController* GetByID(int creatureID);
    // The settings asset's record of this skin of this creature (exact match, first wins); none.
    static SkinData* FindSkinData(const std::string& ownerKeyName, const std::string& skinName);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
