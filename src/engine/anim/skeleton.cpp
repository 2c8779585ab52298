/*
 * Holds the live pose of a skeleton built from shared setup data. Callers change the local values
 * of bones and slots, then UpdateWorldTransform composes them from parent to child into skeleton
 * space and bends the chains that have IK constraints. World values are therefore stale until that
 * call. Slots look up their attachment by name through the skins each time they are asked. The
 * skeleton keeps pointers into its data, which must outlive it.
 */
#include "engine/anim/skeleton.h"

#include <cmath>

#include "engine/kernel/log.h"
#include "engine/kernel/object.h"

namespace engine {

// ---------------------------------------------------------------- Bone
void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

// The matrix columns are the bone's axes: (a, c) is x and (b, d) is y. A child reads its parent's
// finished matrix, so the parent must be updated first. Under a root turned by 90 degrees, a child
// at (10, 0) lands at (0, 10).
void Bone::UpdateWorldTransform() {
    float r = rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
    if (!parent_) {
        // Skeleton scale enters only at a root and reaches the descendants through their parents,
        // so a negative scale flips the whole tree.
        float sx = skeleton_->scaleX, sy = skeleton_->scaleY;
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx;
        worldY = y * sy;
        return;
    }
    const Bone& p = *parent_;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

float Bone::WorldRotationX() const { return std::atan2(c, a) * kRad2Deg; }
// A length has no sign, so a mirrored axis reads as a positive scale here.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

Vec2 Bone::SkeletonToLocal(Vec2 p) const {
    float det = a * d - b * c;
    // A bone scaled to nothing has no inverse, so this returns early instead of dividing by almost
    // zero.
    if (std::fabs(det) < 1e-12f) return {};
    float px = p.x - worldX, py = p.y - worldY;
    return {(d * px - b * py) / det, (a * py - c * px) / det};
}

Vec2 Bone::ParentSkeletonToLocal(Vec2 p) const {
    if (parent_) return parent_->SkeletonToLocal(p);
    // A root has no parent matrix, so only the skeleton scale is undone. With scaleX at -1, an x
    // of 5 becomes -5. A zero scale gives 0.
    float sx = skeleton_->scaleX, sy = skeleton_->scaleY;
    return {sx != 0 ? p.x / sx : 0, sy != 0 ? p.y / sy : 0};
}

Vec3 Bone::GetWorldPosition(const Transform& owner) const {
    return owner.TransformPoint(Vec3{worldX, worldY, 0});
}

// ---------------------------------------------------------------- Slot
const Attachment* Slot::attachment() const {
    if (attachmentName.empty()) return nullptr;
    // The current skin is tried first, and the default skin supplies whatever it lacks. Since only
    // the name is stored, a skin change takes effect without touching the slots.
    if (const Skin* s = skeleton_->skin())
        if (const Attachment* a = s->Find(data_->index, attachmentName)) return a;
    if (const Skin* s = skeleton_->data().DefaultSkin())
        if (const Attachment* a = s->Find(data_->index, attachmentName)) return a;
    return nullptr;
}

void Slot::SetToSetupPose() {
    color = data_->color;
    attachmentName = data_->attachment;
}

// ---------------------------------------------------------------- Skeleton
Skeleton::Skeleton(const SkeletonData* data) : data_(data) {
    // The list gets its full size before any address is taken. Growing it later could move the
    // bones and leave the parent and slot pointers dangling.
    bones_.resize(data->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        b.data_ = &data->bones[i];
        b.skeleton_ = this;
        b.parent_ = b.data_->parent >= 0 ? &bones_[static_cast<size_t>(b.data_->parent)] : nullptr;
    }
    slots_.resize(data->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.data_ = &data->slots[i];
        s.bone_ = &bones_[static_cast<size_t>(s.data_->bone)];
        s.skeleton_ = this;
    }
    skin_ = data->DefaultSkin();
    // The pose must be set before the first world update, which reads the local values.
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    for (Bone& b : bones_)
        if (b.name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
    for (Slot& s : slots_)
        if (s.name() == name) return &s;
    return nullptr;
}

// An unknown name keeps the current skin. Slot attachment names stay as they are either way.
bool Skeleton::SetSkin(const std::string& name) {
    const Skin* s = data_->FindSkin(name);
    if (!s) {
        Log::Error("Skin not found: " + name + " (keeping " + skinName() + ")");
        return false;
    }
    skin_ = s;
    return true;
}

std::string Skeleton::skinName() const { return skin_ ? skin_->name : std::string("default"); }

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}
void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) s.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& b : bones_) b.UpdateWorldTransform();  // parents come before their children
    if (data_->ik.empty() || !ikEnabled) return;
    // Constraints write into the bones' local rotations, and a later one builds on the result of
    // an earlier one. The rotations persist after the call, so with a mix of 0.5 a second call
    // without a new pose moves the bones closer to the target again.
    for (const IkConstraintData& ik : data_->ik) ApplyIk(ik);
    // Brings the world matrices in line with the rotations that the last constraint wrote.
    for (Bone& b : bones_) b.UpdateWorldTransform();
}

// Rotates one bone toward the target, or bends a parent and child bone so the child's tip reaches
// it (law of cosines, in the parent bone's parent space).
void Skeleton::ApplyIk(const IkConstraintData& ik) {
    const Bone& target = bones_[static_cast<size_t>(ik.target)];
    Vec2 tp = target.SkeletonPosition();
    Bone& p = bones_[static_cast<size_t>(ik.bones[0])];
    // Bring the parent's world transform up to date with IK applied earlier in the list.
    for (Bone& b : bones_) b.UpdateWorldTransform();
    // Puts the target in the space where the bone's own x, y and rotation are expressed.
    Vec2 t = p.ParentSkeletonToLocal(tp);
    float mix = std::clamp(ik.mix, 0.0f, 1.0f);
    auto blend = [mix](float from, float to) { return from + mathf::DeltaAngle(from, to) * mix; };
    if (ik.bones.size() == 1) {
        float want = std::atan2(t.y - p.y, t.x - p.x) * kRad2Deg;
        p.rotation = blend(p.rotation, want);
        return;
    }
    Bone& ch = bones_[static_cast<size_t>(ik.bones[1])];
    // The child's joint need not lie on the parent's x axis. A child at (0, 10) gives 90 degrees,
    // which is taken off the parent's angle and added to the child's.
    float offAngle = std::atan2(ch.y, ch.x) * kRad2Deg;
    float l1 = std::sqrt(ch.x * ch.x + ch.y * ch.y) * std::fabs(p.scaleX);
    float l2 = ch.data().length * std::fabs(ch.scaleX * p.scaleX);
    Vec2 dv{t.x - p.x, t.y - p.y};
    // Keeps the three sides a real triangle. Lengths of 10 and 6 limit the distance to just inside
    // 4 to 16, so a target out of reach leaves the chain almost straight.
    float dist = std::clamp(dv.Length(), std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    // A side of almost no length would make the divisions below meaningless, so only the parent
    // turns, aiming the child's joint at the target.
    if (l1 < 1e-5f || l2 < 1e-5f) {
        p.rotation = blend(p.rotation, std::atan2(dv.y, dv.x) * kRad2Deg - offAngle);
        return;
    }
    float bend = ik.bendPositive ? 1.0f : -1.0f;
    // With both lengths and the distance at 10, both angles are 60 degrees. For a target along x,
    // a positive bend and full mix, the parent turns to 60 and the child to -120, which puts the
    // tip at (10, 0). Clamping the cosines keeps rounding errors from giving acos an invalid
    // input.
    float cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f);
    float cosB = std::clamp((l1 * l1 + l2 * l2 - dist * dist) / (2 * l1 * l2), -1.0f, 1.0f);
    float base = std::atan2(dv.y, dv.x) * kRad2Deg;
    float aDeg = std::acos(cosA) * kRad2Deg, bDeg = std::acos(cosB) * kRad2Deg;
    p.rotation = blend(p.rotation, base + bend * aDeg - offAngle);
    ch.rotation = blend(ch.rotation, offAngle - bend * (180.0f - bDeg));
}

}  // namespace engine
