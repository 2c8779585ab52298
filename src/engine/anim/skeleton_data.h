#pragma once
// Skeleton data: the shared, read-only description of a skeleton (bones with their setup pose,
// slots, skins of shape or image attachments, animations with bone timelines and keyed events).
// Loaded from content/resources/<path>.json as an asset of type "SkeletonData":
//
//   {"type": "SkeletonData", "defaultMix": 0.1,
//    "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "x": 0, "y": 1.0,
//               "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0.4}],
//    "slots": [{"name": "torso", "bone": "hip", "attachment": "torso", "color": "#FFFFFF"}],
//    "skins": {"default": {"torso": {"shape": "rect", "size": [0.5, 0.8], "offset": [0, 0.4],
//                                    "rotation": 0, "color": "#8090A0"}},
//              "gold":    {"torso": {...}}},
//    "ik": [{"name": "hand_ik", "bones": ["upperArm", "foreArm"], "target": "hand_target", "bendPositive": true}],
//    "animations": {"walk": {"duration": 0.5,
//                            "bones": {"hip": {"rotate": [[0, 0], [0.25, 10], [0.5, 0]],
//                                              "translate": [[0, 0, 0], [0.25, 0, 0.1]],
//                                              "scale": [[0, 1, 1]]}},
//                            "slots": {"sword": {"attachment": [[0, "sword"], [0.3, null]]}},
//                            "events": [{"time": 0.2, "name": "on"}]}},
//    "material": {"name": "RatBoss", "colors": {"_Color": "#FFFFFF"}, "floats": {}, "ints": {"_StencilComp": 0}}}
//
// Attachment shapes: "rect", "circle" (size.x is the diameter), "polygon" ("points" in bone space)
// and "image" ("image": a path under content/). Timeline values are offsets from the setup pose
// (rotation in degrees added, translation added, scale multiplied); keys are interpolated linearly.
// An attachment key of null hides the slot. Times are seconds. "material" (optional) is the shared
// material that skeleton renderers of this data start from.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/material.h"

#include "engine/kernel/asset.h"
#include "engine/math.h"

namespace engine {

struct ImageData;

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

enum class AttachmentShape { Rect = 0, Circle = 1, Polygon = 2, Image = 3 };

struct Attachment {
    std::string name;
    AttachmentShape shape = AttachmentShape::Rect;
    Vec2 size{0.2f, 0.2f};
    Vec2 offset;          // in bone space
    float rotation = 0;   // degrees, in bone space
    Color color;
    std::vector<Vec2> points;  // Polygon, in bone space
    std::string image;         // Image: path under content/
    // The renderer's image for `image`, looked up on the first draw. The renderer keeps every image
    // (and every failed load) it was asked for, so the first answer stays its answer.
    mutable std::shared_ptr<ImageData> loadedImage;
    mutable bool imageLookedUp = false;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    std::string attachment;  // the attachment shown in the setup pose; empty: none
    Color color;
};

struct Skin {
    std::string name;
    // Per slot index, the attachments of this skin by name.
    std::vector<std::vector<Attachment>> attachments;
    const Attachment* Find(int slot, const std::string& name) const;
};

struct IkConstraintData {
    std::string name;
    std::vector<int> bones;  // one or two bones, parent first
    int target = -1;         // bone index
    bool bendPositive = true;
    float mix = 1;
};

struct EventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

template <class V>
struct Key {
    float time = 0;
    V value{};
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key<float>> rotate;
    std::vector<Key<Vec2>> translate;
    std::vector<Key<Vec2>> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<Key<std::string>> attachment;  // empty string hides the slot
    std::vector<Key<Color>> color;
};

class SkeletonData;

// One animation of one skeleton data. Animations are unique objects owned by their skeleton data,
// so code compares them by identity.
class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  // sorted by time
    const SkeletonData* skeletonData = nullptr;  // null for the empty animation

    const std::string& Name() const { return name; }
    float Duration() const { return duration; }
    // The animation with no timelines and no duration that the animation state mixes out to.
    static Animation* Empty();
};

class SkeletonData : public Asset {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<IkConstraintData> ik;
    std::vector<std::unique_ptr<Animation>> animations;
    float defaultMix = 0.1f;
    MaterialRef material;  // null: renderers use a plain material of their own

    void Serialize(Archive& ar) override;
    // Reads the format above; problems are logged and the broken parts skipped.
    bool Parse(const nlohmann::json& j, const std::string& source);
    // Builds skeleton data from text (tests and tools). Null (logged) on broken JSON.
    static std::unique_ptr<SkeletonData> FromJsonText(const std::string& text, const std::string& source = "inline");

    int FindBoneIndex(const std::string& name) const;
    int FindSlotIndex(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    Animation* FindAnimation(const std::string& name) const;
};

}  // namespace engine
