#pragma once
// Skeleton components: a world form (SkeletonAnimation, drawn in world space through the owner's
// transform) and a canvas form (CanvasSkeletonAnimation, drawn in screen space, the owner's position
// read as logical pixels). Both own a Skeleton posed by an AnimationState.
//
// When it runs: the animation system advances every active and enabled skeleton once per frame in
// its System::Frame(), that is after all Update hooks and the sequences resumed after them, and
// before LateUpdate (see world.h). The step is Time::deltaTime (the scaled frame step) times the
// component's timeScale. So an Update hook reads the animation time reached in the previous
// frame, LateUpdate and bone followers see this frame's pose, and bone transforms that follow bones
// (root motion) are up to date before the next frame's physics steps read them.
// Order inside one update: state update (completion and event notices fire here) -> pose the
// skeleton -> world transforms -> UpdateLocal (bone overrides) -> world transforms and IK again ->
// UpdateComplete (bone transforms that follow bones).
// A disabled component (or an inactive object) is not updated: its pose freezes and it still draws
// while its object is active.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/material.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {

struct DrawCommand;

// The skeleton's renderer: visibility and material (colour properties).
class SkeletonMeshRenderer {
public:
    bool enabled = true;  // false: the skeleton is not drawn (it still animates)
    // The renderer's own material instance, made on first use from the shared one.
    Material& material();
    void SetMaterial(MaterialRef m) { instance_ = std::move(m); }
    // The material the renderer starts from (the skeleton data's, when it has one).
    void SetSharedMaterial(MaterialRef m) {
        if (m) shared_ = std::move(m);
    }
    const Material& sharedMaterial() const { return *shared_; }
    bool HasInstance() const { return instance_ != nullptr; }
    const Material& current() const { return instance_ ? *instance_ : *shared_; }
    std::string ownerName;

private:
    MaterialRef shared_ = std::make_shared<Material>("SkeletonMaterial");
    MaterialRef instance_;
};

class SkeletonComponent : public Component {
public:
    // --- serialised fields ---
    AssetRef<SkeletonData> skeletonDataAsset;  // "skeletonData": "Skeletons/Knight"
    std::string initialSkinName = "default";
    bool initialFlipX = false;
    std::string startAnimation;  // "animationName": the animation started on track 0 at initialisation
    bool loop = false;           // loop setting for animations started through the animation name
    float timeScale = 1;
    float defaultMix = -1;       // the state's default mix; below 0: the skeleton data's
    Color color;                 // the skeleton's colour
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::vector<std::string> separatorSlotNames;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // Builds the skeleton and animation state from the data (again when `overwrite`). Returns
    // whether the component is valid afterwards (data missing: logged, stays invalid).
    bool Initialize(bool overwrite = false);
    bool IsValid() const { return skeleton_ != nullptr; }
    // Uses this data directly (tests, tools); re-initialises.
    void SetSkeletonData(SkeletonData* data);
    SkeletonData* skeletonData() const { return data_; }

    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }
    SkeletonMeshRenderer& meshRenderer() { return renderer_; }
    const std::vector<Slot*>& separatorSlots() const { return separatorSlots_; }

    // The animation name: reading gives the track-0 animation's name ("" when none); writing a
    // different name starts that animation on track 0 with `loop` (an empty name clears track 0).
    std::string AnimationName() const;
    void SetAnimationName(const std::string& name);

    // Skin by name; an unknown name is logged and the previous skin kept.
    bool SetSkin(const std::string& name);
    void SetFlipX(bool flip);
    bool flipX() const;
    Bone* FindBone(const std::string& name) const;
    Slot* FindSlot(const std::string& name) const;
    // The engine world position of a skeleton-space point (the form's space: world or screen).
    virtual Vec3 SkeletonToWorld(Vec2 skeletonPoint) const;
    Vec3 BoneWorldPosition(const std::string& boneName) const;

    // Advances by dt (before timeScale) and poses; the animation system calls it once per frame.
    void UpdateAnimation(float dt);
    // Poses the skeleton from the state without advancing time.
    void ApplyPose();
    void Draw();

    engine::Event<SkeletonComponent*> UpdateLocal;     // bone overrides: write bones' local pose
    engine::Event<SkeletonComponent*> UpdateComplete;  // the pose of this frame is final

    // Drawn by the canvas it sits under, in the canvas's order (see CanvasSkeletonAnimation).
    virtual bool DrawnByCanvas() const { return false; }

protected:
    // How a canvas draws the skeleton: its sorting, its groups' alpha and its masks' clip.
    struct CanvasPass {
        int sortingLayer = 0, sortingOrder = 0;
        float alpha = 1;
        bool clipped = false;
        Rect clip{};
    };
    void DrawPass(const CanvasPass* pass);
    virtual bool ScreenSpace() const { return false; }
    // `tint` is the colour drawn (the material applied); `lift` the material's "_Black", which an
    // image attachment hands to the renderer to lift its pixels with.
    void EmitAttachment(const Slot& slot, const Attachment& a, Color tint, Color lift);

    SkeletonData* data_ = nullptr;
    Ref<SkeletonData> dataRef_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    SkeletonMeshRenderer renderer_;
    std::vector<Slot*> separatorSlots_;
    const CanvasPass* pass_ = nullptr;  // set while a canvas draws the skeleton
};

// The world skeleton component.
class SkeletonAnimation : public SkeletonComponent {};

// The canvas (screen) skeleton component: its owner's position is in logical screen pixels and one
// skeleton unit is `pixelsPerUnit` pixels. Under a canvas it is drawn by the canvas, between the
// widgets before and after it in the hierarchy, with the canvas's sorting, its groups' alpha and
// its masks; elsewhere the animation system draws it with its own sorting.
class CanvasSkeletonAnimation : public SkeletonComponent {
public:
    float pixelsPerUnit = 100;
    void Serialize(Archive& ar) override;
    Vec3 SkeletonToWorld(Vec2 skeletonPoint) const override;
    bool DrawnByCanvas() const override;
    void DrawOnCanvas(int sortingLayer, int sortingOrder, float alpha, bool clipped, Rect clip);

protected:
    bool ScreenSpace() const override { return true; }
};

}  // namespace engine
