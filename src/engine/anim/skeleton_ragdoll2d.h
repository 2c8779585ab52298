#pragma once
// A 2D ragdoll for the skeleton component on the same object. Apply() switches IK off and makes,
// for every bone from `rootBoneName` down (stopping below any of `stopBoneNames`), one dynamic
// body at the bone's current world pose with a collider along the bone (a box `thickness` wide,
// or a circle for bones without length) and a hinge at the bone's origin to its parent bone's
// body. The bodies live under a container object "<name> Ragdoll" at the scene root, so they move
// freely of the skeleton's object. From then on, after each animation update, every bone takes the
// pose of its body (the animation is overridden), and the parts never collide with each other.
// Once applied it stays on; removing the component or its object removes the bodies.
#include <string>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

class Bone;
class SkeletonComponent;
class Rigidbody2D;
class HingeJoint2D;
class Collider2D;

struct RagdollBody {
    GameObject* object = nullptr;
    Rigidbody2D* body = nullptr;
    HingeJoint2D* joint = nullptr;  // null for the root part and after RemoveHinge
    Collider2D* collider = nullptr;
    std::string boneName;
};

class SkeletonRagdoll2D : public Component {
public:
    std::string rootBoneName;  // "" : the skeleton's root bone
    std::vector<std::string> stopBoneNames;
    float thickness = 0.12f;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    int colliderLayer = -1;    // -1: the skeleton object's layer
    bool applyOnStart = false;

    void Serialize(Archive& ar) override;
    void Start() override;
    void OnDestroy() override;

    // Makes the bodies; false (logged) when there is no valid skeleton or no such root bone.
    bool Apply();
    bool isActive() const { return active_; }
    std::vector<RagdollBody>& bodies() { return bodies_; }
    RagdollBody* GetBody(const std::string& boneName);
    GameObject* container() const { return container_.get(); }

    void SetDrag(float linear, float angular);
    void SetLayer(int layer);
    // Removes one part's hinge: it comes loose from its parent part.
    void RemoveHinge(RagdollBody& part);
    // Takes a part's object out of the container, keeping its world pose.
    void Detach(RagdollBody& part);

private:
    void FollowBodies(SkeletonComponent* s);
    bool active_ = false;
    Ref<SkeletonComponent> skeleton_;
    Ref<GameObject> container_;
    std::vector<RagdollBody> bodies_;
    std::vector<Ref<GameObject>> objects_;  // liveness of each part's object
};

}  // namespace engine
