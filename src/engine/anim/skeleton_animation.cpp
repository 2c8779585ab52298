/*
 * Builds a skeleton and its animation state from loaded data, steps them each frame and turns the
 * visible slots into draw commands. Initialize creates the pair; UpdateAnimation advances the
 * state and passes on to ApplyPose, which poses the bones and fires the two pose events. DrawPass
 * then walks the slots, and EmitAttachment maps each shape through the virtual SkeletonToWorld, so
 * the canvas form replaces little more than the mapping and the draw space. Initialize and
 * UpdateAnimation both consult dataRef_ before relying on the raw data_ pointer.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object_id.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/widgets/canvas.h"

namespace engine {

// ---------------------------------------------------------------- SkeletonMeshRenderer
Material& SkeletonMeshRenderer::material() {
    // Asking for the material creates the instance even if nothing is then changed, and current()
    // prefers it from that moment, so a later SetSharedMaterial no longer shows.
    if (!instance_) instance_ = shared_->Instantiate(ownerName.empty() ? std::string() : ownerName + " (Instance)");
    return *instance_;
}

// ---------------------------------------------------------------- SkeletonComponent
void SkeletonComponent::Serialize(Archive& ar) {
    ar("skeletonData", skeletonDataAsset);
    ar("initialSkinName", initialSkinName);
    ar("initialFlipX", initialFlipX);
    ar("animationName", startAnimation);
    ar("loop", loop);
    ar("timeScale", timeScale);
    ar("defaultMix", defaultMix);
    ar("color", color);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("separatorSlots", separatorSlotNames);
    ar("visible", renderer_.enabled);
}

void SkeletonComponent::Awake() {
    AnimSystem::Get().Add(this);
    renderer_.ownerName = gameObject()->name();
    if (!skeletonDataAsset.path().empty()) Initialize(false);
}

namespace {
// The skeletons whose missing data was reported, by object and data path.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> reported;
    // The static initialiser registers the handler once, on the first call. After a reset the same
    // missing data can be reported again.
    [[maybe_unused]] static const int reset = RunState::OnReset([] { ReportedMissing().clear(); });
    return reported;
}

// The images of every image attachment of the data, in every skin: loaded with the skeleton, so that
// a skin change or a slot's attachment swap later reads no file on the frame it shows.
void LoadAttachmentImages(const SkeletonData& data) {
    // The path is built exactly as in EmitAttachment, so the later lookup asks for the same file.
    for (const Skin& skin : data.skins)
        for (const auto& slot : skin.attachments)
            for (const Attachment& a : slot)
                if (a.shape == AttachmentShape::Image && !a.image.empty())
                    Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + a.image);
}
}  // namespace

void SkeletonComponent::OnDestroy() { AnimSystem::Get().Remove(this); }

void SkeletonComponent::SetSkeletonData(SkeletonData* data) {
    // Both members are set before Initialize, which discards data_ whenever dataRef_ is empty.
    data_ = data;
    dataRef_ = Ref<SkeletonData>(data);
    Initialize(true);
}

bool SkeletonComponent::Initialize(bool overwrite) {
    // A built skeleton is kept only while its data is still alive; once the reference is empty,
    // even a call without overwrite rebuilds.
    if (IsValid() && !overwrite && dataRef_) return true;
    if (!dataRef_) data_ = nullptr;
    // The asset is consulted only when no live data is held, so data given through SetSkeletonData
    // wins over the asset path, also on a forced rebuild.
    if (!data_ && !skeletonDataAsset.path().empty()) {
        data_ = skeletonDataAsset.get();
        dataRef_ = Ref<SkeletonData>(data_);
    }
    // Bone and Slot pointers taken from the old skeleton end here, which is why separatorSlots_ is
    // emptied along with it.
    skeleton_.reset();
    state_.reset();
    separatorSlots_.clear();
    if (!data_) {
        // Told once per object and data: the frame hooks try again every frame.
        if (ReportedMissing().insert(std::to_string(ObjectIdOf(this)) + "|" + skeletonDataAsset.path()).second) {
            Log::Error("Skeleton data missing on [" + gameObject()->name() + "]: " + skeletonDataAsset.path());
        }
        return false;
    }
    LoadAttachmentImages(*data_);
    skeleton_ = std::make_unique<Skeleton>(data_);
    renderer_.SetSharedMaterial(data_->material);
    state_ = std::make_unique<AnimationState>();
    state_->defaultMix = defaultMix >= 0 ? defaultMix : data_->defaultMix;
    // The default skin needs no call, because slots fall back to it when no current skin supplies
    // their attachment.
    if (!initialSkinName.empty() && initialSkinName != "default") skeleton_->SetSkin(initialSkinName);
    skeleton_->SetFlipX(initialFlipX);
    skeleton_->color = color;
    // The else pairs with the inner if: an unknown name is logged and left out, so separatorSlots_
    // can be shorter than separatorSlotNames and its indices need not match.
    for (const std::string& n : separatorSlotNames)
        if (Slot* s = skeleton_->FindSlot(n)) separatorSlots_.push_back(s);
        else Log::Error("Separator slot not found: " + n + " on [" + gameObject()->name() + "]");
    // Starting the animation and posing at once gives the bones valid transforms before the first
    // frame step. It also means UpdateLocal and UpdateComplete fire during initialisation.
    if (!startAnimation.empty()) state_->SetAnimation(0, startAnimation, loop, data_);
    ApplyPose();
    return true;
}

std::string SkeletonComponent::AnimationName() const {
    TrackEntry* e = state_ ? state_->GetCurrent(0) : nullptr;
    return e && e->animation != Animation::Empty() ? e->animation->name : std::string();
}

void SkeletonComponent::SetAnimationName(const std::string& name) {
    // Stored first, so that an Initialize triggered below already starts this animation; the name
    // comparison then returns early. Naming the animation that is already playing does not restart
    // it.
    startAnimation = name;
    if (!state_ && !Initialize(false)) return;
    if (name == AnimationName()) return;
    if (name.empty()) {
        state_->ClearTrack(0);
        return;
    }
    state_->SetAnimation(0, name, loop, data_);
}

bool SkeletonComponent::SetSkin(const std::string& name) {
    if (!skeleton_) return false;
    if (!skeleton_->SetSkin(name)) return false;
    // Remembered only after success, so a rebuild brings back the last skin that was really
    // applied.
    initialSkinName = name;
    return true;
}

void SkeletonComponent::SetFlipX(bool flip) {
    initialFlipX = flip;
    if (skeleton_) {
        skeleton_->SetFlipX(flip);
        // Recomputed right away, so bone positions read later in the same frame are already
        // mirrored.
        skeleton_->UpdateWorldTransform();
    }
}
bool SkeletonComponent::flipX() const { return skeleton_ ? skeleton_->flipX() : initialFlipX; }

Bone* SkeletonComponent::FindBone(const std::string& name) const { return skeleton_ ? skeleton_->FindBone(name) : nullptr; }
Slot* SkeletonComponent::FindSlot(const std::string& name) const { return skeleton_ ? skeleton_->FindSlot(name) : nullptr; }

Vec3 SkeletonComponent::SkeletonToWorld(Vec2 p) const { return transform().TransformPoint(Vec3{p.x, p.y, 0}); }

Vec3 SkeletonComponent::BoneWorldPosition(const std::string& boneName) const {
    Bone* b = FindBone(boneName);
    return b ? SkeletonToWorld(b->SkeletonPosition()) : transform().position();
}

void SkeletonComponent::UpdateAnimation(float dt) {
    if (!IsValid() && !Initialize(false)) return;
    if (!dataRef_) {  // the data was unloaded under us
        // The next update finds no skeleton and goes through Initialize, which tries the asset
        // again.
        skeleton_.reset();
        state_.reset();
        return;
    }
    state_->Update(dt * timeScale);
    if (!state_) return;  // a notice handler re-initialised or destroyed the skeleton
    ApplyPose();
}

void SkeletonComponent::ApplyPose() {
    if (!skeleton_ || !state_) return;
    skeleton_->color = color;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    // Handlers change local poses, which leaves the world transforms stale, hence the second pass;
    // without handlers it is saved.
    if (!UpdateLocal.Empty()) {
        UpdateLocal.Invoke(this);
        skeleton_->UpdateWorldTransform();
    }
    UpdateComplete.Invoke(this);
}

void SkeletonComponent::Draw() { DrawPass(nullptr); }

void SkeletonComponent::DrawPass(const CanvasPass* pass) {
    if (!skeleton_ || !renderer_.enabled) return;
    pass_ = pass;
    const Material& mat = renderer_.current();
    const Color lift = mat.GetColor("_Black");
    for (const Slot& slot : skeleton_->slots()) {
        const Attachment* a = slot.attachment();
        if (!a) continue;
        Color c = skeleton_->color;
        c = {c.r * slot.color.r * a->color.r, c.g * slot.color.g * a->color.g, c.b * slot.color.b * a->color.b,
             c.a * slot.color.a * a->color.a};
        c = mat.Tint(c);
        // Applied after the material's tint, so the group alpha scales the final result. With
        // skeleton alpha 0.5, pass alpha 0.5 and the other factors 1, the slot draws at 0.25.
        if (pass_) c.a *= pass_->alpha;
        if (c.a <= 0) continue;
        EmitAttachment(slot, *a, c, lift);
    }
    // The pass lives on the stack of DrawOnCanvas, so the pointer must not outlast this call.
    pass_ = nullptr;
}

void SkeletonComponent::EmitAttachment(const Slot& slot, const Attachment& a, Color tint, Color lift) {
    const Bone& bone = slot.bone();
    // Attachment space (offset and rotation inside the bone) -> skeleton space -> world or screen.
    float r = a.rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // Rotates, then offsets, then applies the bone. With rotation 90 and offset {1, 0}, the point
    // {2, 0} becomes {1, 2} in the bone.
    auto toWorld = [&](Vec2 p) {
        Vec2 inBone{a.offset.x + cs * p.x - sn * p.y, a.offset.y + sn * p.x + cs * p.y};
        return SkeletonToWorld(bone.LocalToSkeleton(inBone)).xy();
    };
    DrawCommand cmd;
    cmd.space = ScreenSpace() ? DrawSpace::Screen : DrawSpace::World;
    cmd.color = tint;
    cmd.sortingLayer = sortingLayer;
    cmd.sortingOrder = sortingOrder;
    cmd.z = transform().position().z;
    if (pass_) {
        cmd.sortingLayer = pass_->sortingLayer;
        cmd.sortingOrder = pass_->sortingOrder;
        cmd.z = 0;  // drawn in the canvas's submission order
        cmd.clipped = pass_->clipped;
        cmd.clip = pass_->clip;
    }
    cmd.owner = gameObject()->name() + "/" + slot.name();
    Vec2 h = a.size * 0.5f;
    switch (a.shape) {
        case AttachmentShape::Circle: {
            cmd.kind = DrawKind::Circle;
            cmd.center = toWorld({0, 0});
            // Measured along the attachment's x axis only, so uneven scaling still gives a true
            // circle.
            float radius = (toWorld({h.x, 0}) - cmd.center).Length();
            cmd.size = {radius, radius};
            break;
        }
        case AttachmentShape::Polygon:
            cmd.kind = DrawKind::Polygon;
            for (Vec2 p : a.points) cmd.points.push_back(toWorld(p));
            break;
        case AttachmentShape::Image: {
            // The result is cached on the attachment, which belongs to the skeleton data and so
            // serves every skeleton using it. A failed load is remembered too and not retried.
            if (!a.imageLookedUp) {
                a.loadedImage = a.image.empty() ? nullptr : Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + a.image);
                a.imageLookedUp = true;
            }
            const ImageRef& img = a.loadedImage;
            if (img) {
                Vec2 o = toWorld({0, 0});
                Vec2 u = toWorld({1, 0}) - o, v = toWorld({0, 1}) - o;
                cmd.kind = DrawKind::Image;
                cmd.image = img;
                cmd.lift = lift;
                cmd.center = o;
                cmd.size = {a.size.x * u.Length(), a.size.y * v.Length()};
                cmd.rotationDeg = std::atan2(u.y, u.x) * kRad2Deg;
                // A negative cross product means the axes are mirrored. For a plain x flip, u is
                // {-1, 0} and v is {0, 1}: the cross is -1 and the angle 180, and adding 180 gives
                // a full turn, so the image is flipped but not rotated.
                cmd.flipX = Vec2::Cross(u, v) < 0;
                if (cmd.flipX) cmd.rotationDeg += 180.0f;  // mirrored: x axis points the other way
                break;
            }
            [[fallthrough]];  // missing art draws as its box
        }
        default:
            cmd.kind = DrawKind::Polygon;
            for (Vec2 p : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) cmd.points.push_back(toWorld(p));
            cmd.center = toWorld({0, 0});
            break;
    }
    Renderer::Get().Submit(std::move(cmd));
}

// ---------------------------------------------------------------- CanvasSkeletonAnimation
void CanvasSkeletonAnimation::Serialize(Archive& ar) {
    SkeletonComponent::Serialize(ar);
    ar("pixelsPerUnit", pixelsPerUnit);
}

Vec3 CanvasSkeletonAnimation::SkeletonToWorld(Vec2 p) const {
    Vec3 s = transform().lossyScale();
    Vec3 o = transform().position();
    float rz = transform().eulerAngles().z;
    // Only the owner's z angle counts. Unrotated at {400, 300} with scale 1 and 100 pixels per
    // unit, the point {1, 2} lands at {500, 500}.
    Vec2 q = Vec2::Rotate({p.x * s.x * pixelsPerUnit, p.y * s.y * pixelsPerUnit}, rz);
    return {o.x + q.x, o.y + q.y, o.z};
}

bool CanvasSkeletonAnimation::DrawnByCanvas() const { return gameObject()->GetComponentInParent<Canvas>() != nullptr; }

void CanvasSkeletonAnimation::DrawOnCanvas(int layer, int order, float alpha, bool clipped, Rect clip) {
    // The values follow the field order of CanvasPass; layer and order are both int, so swapping
    // them would still compile.
    CanvasPass pass{layer, order, alpha, clipped, clip};
    DrawPass(&pass);
}

LF_REGISTER_COMPONENT(SkeletonAnimation)
LF_REGISTER_COMPONENT(CanvasSkeletonAnimation)

}  // namespace engine
