/*
 * Turns skeleton JSON into the tables that skeletons are built from, and finds their entries by
 * name. Serialize and FromJsonText both end in Parse, which reads bones first, then slots, then
 * the sections that refer to them, because names are resolved to indices against what has been
 * accepted so far. A bad entry is generally logged and dropped while the rest still loads; Parse
 * itself fails only when the top level is not an object or no usable bone remains. The order of
 * the sections must therefore stay as it is.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/json_record.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// A present field of the wrong type is one error naming the file, the object and the field, and
// keeps the default. `what` is "Skeleton data <file>: <object>".
void WrongType(const std::string& what, const char* key, const Json& found) { detail::FieldError(what, {}, key, found); }
template <class T>
T Number(const Json& j, const char* key, T def, const std::string& what) {
    // Missing and null both mean the default, without a message. On a value that is not an object,
    // find returns end, so a list entry of the wrong kind reads as all defaults and is later
    // turned away for its missing name or target.
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    T v = def;
    if (!detail::NumberFrom(*it, v)) WrongType(what, key, *it);
    return v;
}
float Num(const Json& j, const char* key, float def, const std::string& what) { return Number(j, key, def, what); }
bool Bool(const Json& j, const char* key, bool def, const std::string& what) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (it->is_boolean()) return it->get<bool>();
    WrongType(what, key, *it);
    return def;
}
std::string Str(const Json& j, const char* key, const std::string& what) {
    // An empty result stands for missing, null and wrong type alike, and callers treat it as "not
    // given".
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    WrongType(what, key, *it);
    return std::string();
}
bool ReadVec2(const Json& j, Vec2& v) { return detail::ReadFloats(j, &v.x, 2); }
// A timeline key's number at `i`.
bool KeyNumber(const Json& k, size_t i, float& v) { return k.size() > i && detail::NumberFrom(k[i], v); }

// Keys are arrays [time, values...]; bad keys are logged and skipped.
template <class V, class F>
std::vector<Key<V>> ReadKeys(const Json& keys, const std::string& where, F readValue) {
    std::vector<Key<V>> out;
    if (!keys.is_array()) {
        Log::Error("Skeleton data " + where + ": timeline is not a list");
        return out;
    }
    for (const Json& k : keys) {
        Key<V> key;
        // The order matters: the entry must be known to be an array before it is indexed. The time
        // sits at index 0, and readValue takes its values from index 1 on.
        if (!k.is_array() || !KeyNumber(k, 0, key.time) || !readValue(k, key.value)) {
            // The replace handler keeps dump from throwing on invalid UTF-8, and the cut at 200
            // bytes keeps a huge key from flooding the log.
            Log::Error("Skeleton data " + where + ": bad key " + k.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 200));
            continue;
        }
        out.push_back(std::move(key));
    }
    // Parse relies on this order when it takes back().time as the latest key. Being stable, the
    // sort leaves keys with equal times in file order.
    std::stable_sort(out.begin(), out.end(), [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
    return out;
}

// Returns false when the attachment must be dropped: not an object, an unknown shape or too few
// polygon points. Other bad fields are logged and the attachment is kept.
bool ReadAttachment(const Json& j, const std::string& name, const std::string& where, Attachment& a) {
    if (!j.is_object()) {
        Log::Error("Skeleton data " + where + ": attachment " + name + " is not an object");
        return false;
    }
    a.name = name;
    const std::string what = "Skeleton data " + where + ": attachment " + name;
    std::string shape = Str(j, "shape", what);
    if (shape.empty() || shape == "rect") a.shape = AttachmentShape::Rect;
    else if (shape == "circle") a.shape = AttachmentShape::Circle;
    else if (shape == "polygon") a.shape = AttachmentShape::Polygon;
    else if (shape == "image") a.shape = AttachmentShape::Image;
    else {
        Log::Error("Skeleton data " + where + ": unknown attachment shape " + shape);
        return false;
    }
    if (auto it = j.find("size"); it != j.end() && !ReadVec2(*it, a.size)) WrongType(what, "size", *it);
    if (auto it = j.find("offset"); it != j.end() && !ReadVec2(*it, a.offset)) WrongType(what, "offset", *it);
    a.rotation = Num(j, "rotation", 0, what);
    if (auto it = j.find("color"); it != j.end() && !detail::ReadColor(*it, a.color))
        Log::Error("Skeleton data " + where + ": bad colour of " + name);
    if (auto it = j.find("points"); it != j.end() && it->is_array()) {
        for (const Json& p : *it) {
            Vec2 v;
            if (ReadVec2(p, v)) a.points.push_back(v);
            else WrongType(what, "points", p);
        }
    } else if (it != j.end()) {
        WrongType(what, "points", *it);
    }
    a.image = Str(j, "image", what);
    // Counted after bad points were dropped, so a polygon listing four points of which two are
    // malformed is rejected here.
    if (a.shape == AttachmentShape::Polygon && a.points.size() < 3) {
        Log::Error("Skeleton data " + where + ": polygon " + name + " needs three points");
        return false;
    }
    return true;
}

}  // namespace

Animation* Animation::Empty() {
    // One shared object for the whole run. AnimationName recognises it by address, so a copy would
    // be taken for a real animation.
    static Animation empty = [] {
        Animation a;
        a.name = "<empty>";
        return a;
    }();
    return &empty;
}

// A slot index out of range gives null, just like an unknown name. The pointer leads into the
// skin's own list, so it lasts only until the data is parsed again.
const Attachment* Skin::Find(int slot, const std::string& name) const {
    if (slot < 0 || slot >= static_cast<int>(attachments.size())) return nullptr;
    for (const Attachment& a : attachments[static_cast<size_t>(slot)])
        if (a.name == name) return &a;
    return nullptr;
}

void SkeletonData::Serialize(Archive& ar) {
    // Only reading is handled; when writing, nothing is stored. The path, or else the name, serves
    // as the label in error messages.
    if (ar.reading()) Parse(ar.data(), path().empty() ? name() : path());
}

bool SkeletonData::Parse(const Json& j, const std::string& source) {
    // Emptied first, so that parsing again never mixes old and new entries. Pointers to earlier
    // skins or animations become invalid here, and after a failed parse the tables stay empty.
    bones.clear();
    slots.clear();
    skins.clear();
    ik.clear();
    animations.clear();
    material.reset();
    if (!j.is_object()) {
        Log::Error("Skeleton data " + source + " is not an object");
        return false;
    }
    const std::string top = "Skeleton data " + source;
    defaultMix = Num(j, "defaultMix", 0.1f, top);

    // Bones: a parent must come before its children.
    if (auto it = j.find("bones"); it != j.end() && it->is_array()) {
        for (const Json& b : *it) {
            BoneData d;
            // The number in the label counts the bones accepted so far, which falls behind the
            // position in the file once one has been skipped.
            d.name = Str(b, "name", top + ": bone " + std::to_string(bones.size()));
            const std::string what = top + ": bone " + d.name;
            // The first bone with a given name keeps it; later ones are dropped.
            if (d.name.empty() || FindBoneIndex(d.name) >= 0) {
                Log::Error("Skeleton data " + source + ": bone without a unique name skipped");
                continue;
            }
            std::string parent = Str(b, "parent", what);
            if (!parent.empty()) {
                // Only bones already accepted are searched, so a parent's index is always lower
                // than its child's and cycles cannot arise. Skipping a bone also drops its
                // descendants, since their parent is then unknown.
                d.parent = FindBoneIndex(parent);
                if (d.parent < 0) {
                    Log::Error("Skeleton data " + source + ": bone " + d.name + " names unknown parent " + parent);
                    continue;
                }
            }
            // Assigned after the checks, so index and position in the vector agree, as the code
            // that subscripts with FindBoneIndex results requires. If the second of three bones is
            // skipped, the third gets index 1.
            d.index = static_cast<int>(bones.size());
            d.x = Num(b, "x", 0, what);
            d.y = Num(b, "y", 0, what);
            d.rotation = Num(b, "rotation", 0, what);
            d.scaleX = Num(b, "scaleX", 1, what);
            d.scaleY = Num(b, "scaleY", 1, what);
            d.length = Num(b, "length", 0, what);
            bones.push_back(std::move(d));
        }
    }
    if (bones.empty()) {
        Log::Error("Skeleton data " + source + " has no bones");
        return false;
    }

    if (auto it = j.find("slots"); it != j.end() && it->is_array()) {
        for (const Json& s : *it) {
            SlotData d;
            d.name = Str(s, "name", top + ": slot " + std::to_string(slots.size()));
            const std::string what = top + ": slot " + d.name;
            // A missing bone name arrives here as an empty string, which matches nothing because
            // nameless bones are never stored, so the slot is refused.
            d.bone = FindBoneIndex(Str(s, "bone", what));
            if (d.name.empty() || d.bone < 0 || FindSlotIndex(d.name) >= 0) {
                Log::Error("Skeleton data " + source + ": slot " + d.name + " skipped (no unique name or unknown bone)");
                continue;
            }
            d.index = static_cast<int>(slots.size());
            d.attachment = Str(s, "attachment", what);
            if (auto c = s.find("color"); c != s.end() && !detail::ReadColor(*c, d.color)) WrongType(what, "color", *c);
            slots.push_back(std::move(d));
        }
    }

    if (auto it = j.find("skins"); it != j.end() && it->is_object()) {
        // The library iterates object members in key order, so skins are stored sorted by name,
        // not as the file lists them.
        for (auto sk = it->begin(); sk != it->end(); ++sk) {
            Skin skin;
            skin.name = sk.key();
            // One list per slot, so that Skin::Find can index by slot; the slot table must be
            // complete by now.
            skin.attachments.resize(slots.size());
            if (!sk.value().is_object()) continue;
            for (auto sl = sk.value().begin(); sl != sk.value().end(); ++sl) {
                int slot = FindSlotIndex(sl.key());
                if (slot < 0) {
                    Log::Error("Skeleton data " + source + ": skin " + skin.name + " names unknown slot " + sl.key());
                    continue;
                }
                // Either one attachment named after the slot's setup attachment, or a map of them.
                const Json& v = sl.value();
                // The key "shape" tells the two forms apart. A single rectangle must therefore
                // spell out its shape here, although ReadAttachment would default to it, and a map
                // cannot hold an attachment called "shape".
                if (v.is_object() && v.contains("shape")) {
                    Attachment a;
                    std::string an = slots[static_cast<size_t>(slot)].attachment;
                    // Named after the setup attachment so that the setup pose finds it. A slot
                    // "head" with setup attachment "face" yields "face"; without one, "head".
                    if (ReadAttachment(v, an.empty() ? sl.key() : an, source, a))
                        skin.attachments[static_cast<size_t>(slot)].push_back(std::move(a));
                } else if (v.is_object()) {
                    for (auto at = v.begin(); at != v.end(); ++at) {
                        Attachment a;
                        if (ReadAttachment(at.value(), at.key(), source, a))
                            skin.attachments[static_cast<size_t>(slot)].push_back(std::move(a));
                    }
                }
            }
            skins.push_back(std::move(skin));
        }
    }

    if (auto it = j.find("ik"); it != j.end() && it->is_array()) {
        for (const Json& c : *it) {
            IkConstraintData d;
            d.name = Str(c, "name", top + ": IK constraint " + std::to_string(ik.size()));
            const std::string what = top + ": IK constraint " + d.name;
            d.target = FindBoneIndex(Str(c, "target", what));
            d.bendPositive = Bool(c, "bendPositive", true, what);
            d.mix = Num(c, "mix", 1, what);
            // Unknown names go in as -1 instead of being left out, so the check below rejects the
            // constraint rather than accepting a shortened chain.
            if (auto b = c.find("bones"); b != c.end() && b->is_array())
                for (const Json& n : *b)
                    if (n.is_string()) d.bones.push_back(FindBoneIndex(n.get<std::string>()));
            bool ok = d.target >= 0 && (d.bones.size() == 1 || d.bones.size() == 2) &&
                      std::none_of(d.bones.begin(), d.bones.end(), [](int b) { return b < 0; });
            // With two bones the second must be a direct child of the first; a grandchild is
            // refused. Testing ok first ensures that the subscript is not -1.
            if (ok && d.bones.size() == 2) ok = bones[static_cast<size_t>(d.bones[1])].parent == d.bones[0];
            if (!ok) {
                Log::Error("Skeleton data " + source + ": IK constraint " + d.name + " skipped (needs a target and one bone or a parent and child)");
                continue;
            }
            ik.push_back(std::move(d));
        }
    }

    if (auto it = j.find("material"); it != j.end() && it->is_object()) {
        const std::string what = top + ": material";
        auto m = std::make_shared<Material>(Str(*it, "name", what));
        if (m->name.empty()) m->name = "SkeletonMaterial";
        // Runs set on each member of one group. A false result logs that value and the remaining
        // ones are still applied; an absent group is simply skipped.
        auto each = [&](const char* key, auto set) {
            auto t = it->find(key);
            if (t == it->end()) return;
            if (!t->is_object()) return WrongType(what, key, *t);
            for (auto p = t->begin(); p != t->end(); ++p)
                if (!set(p.key(), p.value())) WrongType(what, key, p.value());
        };
        each("colors", [&](const std::string& k, const Json& v) {
            Color c;
            if (!detail::ReadColor(v, c)) return false;
            m->SetColor(k, c);
            return true;
        });
        each("floats", [&](const std::string& k, const Json& v) {
            float f = 0;
            if (!detail::NumberFrom(v, f)) return false;
            m->SetFloat(k, f);
            return true;
        });
        each("ints", [&](const std::string& k, const Json& v) {
            // Stricter than the floats: 2 is accepted, but 2.0 is parsed as a floating-point
            // number and refused.
            if (!v.is_number_integer()) return false;
            m->SetInt(k, v.get<int>());
            return true;
        });
        // Without a material block this stays null, which SetSharedMaterial ignores, so the
        // renderer keeps the one it has.
        material = std::move(m);
    }

    if (auto it = j.find("animations"); it != j.end() && it->is_object()) {
        for (auto an = it->begin(); an != it->end(); ++an) {
            const Json& a = an.value();
            std::string where = source + " animation " + an.key();
            if (!a.is_object()) {
                Log::Error("Skeleton data " + where + " is not an object");
                continue;
            }
            auto anim = std::make_unique<Animation>();
            anim->name = an.key();
            // A plain back pointer, so this object must stay at its address for as long as its
            // animations are used.
            anim->skeletonData = this;
            // Serves as the duration when the file gives none. With the last bone key at 0.8 and
            // an event at 1.2 it ends up as 1.2.
            float lastKey = 0;
            if (auto bt = a.find("bones"); bt != a.end() && bt->is_object()) {
                for (auto b = bt->begin(); b != bt->end(); ++b) {
                    BoneTimeline tl;
                    tl.bone = FindBoneIndex(b.key());
                    if (tl.bone < 0 || !b.value().is_object()) {
                        Log::Error("Skeleton data " + where + ": unknown bone " + b.key());
                        continue;
                    }
                    const Json& t = b.value();
                    if (auto r = t.find("rotate"); r != t.end())
                        tl.rotate = ReadKeys<float>(*r, where, [](const Json& k, float& v) { return KeyNumber(k, 1, v); });
                    // Both components are required; a key with only one is reported as bad and
                    // dropped.
                    auto vec = [](const Json& k, Vec2& v) { return KeyNumber(k, 1, v.x) && KeyNumber(k, 2, v.y); };
                    if (auto r = t.find("translate"); r != t.end()) tl.translate = ReadKeys<Vec2>(*r, where, vec);
                    if (auto r = t.find("scale"); r != t.end()) tl.scale = ReadKeys<Vec2>(*r, where, vec);
                    // Two loops, because rotation keys hold a float and the others a Vec2, so
                    // their lists have different types. The keys are sorted, so the last is the
                    // latest.
                    for (auto* keys : {&tl.rotate})
                        if (!keys->empty()) lastKey = std::max(lastKey, keys->back().time);
                    for (auto* keys : {&tl.translate, &tl.scale})
                        if (!keys->empty()) lastKey = std::max(lastKey, keys->back().time);
                    anim->bones.push_back(std::move(tl));
                }
            }
            if (auto st = a.find("slots"); st != a.end() && st->is_object()) {
                for (auto s = st->begin(); s != st->end(); ++s) {
                    SlotTimeline tl;
                    tl.slot = FindSlotIndex(s.key());
                    if (tl.slot < 0 || !s.value().is_object()) {
                        Log::Error("Skeleton data " + where + ": unknown slot " + s.key());
                        continue;
                    }
                    const Json& t = s.value();
                    if (auto r = t.find("attachment"); r != t.end())
                        tl.attachment = ReadKeys<std::string>(*r, where, [](const Json& k, std::string& v) {
                            if (k.size() < 2) return false;
                            // Null is a valid value meaning "show nothing", stored as an empty
                            // name; any other non-string drops the key.
                            if (k[1].is_null()) { v.clear(); return true; }
                            if (!k[1].is_string()) return false;
                            v = k[1].get<std::string>();
                            return true;
                        });
                    if (auto r = t.find("color"); r != t.end())
                        tl.color = ReadKeys<Color>(*r, where, [](const Json& k, Color& v) {
                            return k.size() >= 2 && detail::ReadColor(k[1], v);
                        });
                    anim->slots.push_back(std::move(tl));
                }
            }
            if (auto ev = a.find("events"); ev != a.end() && ev->is_array()) {
                for (const Json& e : *ev) {
                    EventKey k;
                    const std::string what = "Skeleton data " + where + ": event";
                    k.name = Str(e, "name", what);
                    auto time = e.find("time");
                    // Name and time are both required, while the payload fields fall back to 0 or
                    // an empty string.
                    if (k.name.empty() || time == e.end() || !detail::NumberFrom(*time, k.time)) {
                        Log::Error("Skeleton data " + where + ": event without name or time skipped");
                        continue;
                    }
                    const std::string named = what + " " + k.name;
                    k.intValue = Number(e, "int", 0, named);
                    k.floatValue = Num(e, "float", 0, named);
                    k.stringValue = Str(e, "string", named);
                    lastKey = std::max(lastKey, k.time);
                    anim->events.push_back(std::move(k));
                }
                // Events with the same time keep the order in which the file lists them.
                std::stable_sort(anim->events.begin(), anim->events.end(),
                                 [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
            }
            // An explicit duration wins even if it is shorter than the last key, and a negative
            // one becomes 0.
            anim->duration = Num(a, "duration", lastKey, "Skeleton data " + where);
            if (anim->duration < 0) anim->duration = 0;
            // Held by unique_ptr, so Animation pointers stay valid while the vector grows.
            animations.push_back(std::move(anim));
        }
    }
    return true;
}

// Returns null both for text that is not JSON and for data that Parse refuses, each having been
// logged. Otherwise the caller owns the result.
std::unique_ptr<SkeletonData> SkeletonData::FromJsonText(const std::string& text, const std::string& source) {
    Json j;
    std::string error;
    if (engine::json::ParseText(text, j, &error) != engine::json::ParseStatus::Ok) {
        Log::Error("Skeleton data " + source + " is not valid JSON: " + error);
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    data->SetName(source);
    if (!data->Parse(j, source)) return nullptr;
    return data;
}

// Returns -1 for an unknown name. During Parse it sees only the bones accepted so far, which is
// what enforces parents before children.
int SkeletonData::FindBoneIndex(const std::string& n) const {
    for (const BoneData& b : bones)
        if (b.name == n) return b.index;
    return -1;
}
int SkeletonData::FindSlotIndex(const std::string& n) const {
    for (const SlotData& s : slots)
        if (s.name == n) return s.index;
    return -1;
}
// The result points into the vector, so it must not be kept across another Parse.
const Skin* SkeletonData::FindSkin(const std::string& n) const {
    for (const Skin& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}
Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (const auto& a : animations)
        if (a->name == n) return a.get();
    return nullptr;
}

LF_REGISTER_ASSET(SkeletonData)

}  // namespace engine
