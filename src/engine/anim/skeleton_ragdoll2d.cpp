/*
 * Turns a posed skeleton into hinged physics bodies and then feeds the motion of those bodies back
 * into its bones. Apply walks the bones parent first and fills two parallel lists, bodies_ and
 * objects_, where an entry of objects_ tells whether the part at the same index still exists. It
 * then hooks FollowBodies to the skeleton component's UpdateLocal, which converts each body's
 * world pose to bone-local values. The other methods change live parts and do nothing before Apply
 * has succeeded.
 */
#include "engine/anim/skeleton_ragdoll2d.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/kernel/registry.h"

namespace engine {

void SkeletonRagdoll2D::Serialize(Archive& ar) {
    ar("rootBoneName", rootBoneName);
    ar("stopBoneNames", stopBoneNames);
    ar("thickness", thickness);
    ar("mass", mass);
    ar("gravityScale", gravityScale);
    ar("linearDrag", linearDrag);
    ar("angularDrag", angularDrag);
    ar("colliderLayer", colliderLayer);
    ar("applyOnStart", applyOnStart);
}

void SkeletonRagdoll2D::Start() {
    if (applyOnStart) Apply();
}

// Unhooking comes first, so UpdateLocal no longer holds a call into this object. Both references
// are empty when Apply never succeeded, and nothing is done then.
void SkeletonRagdoll2D::OnDestroy() {
    if (SkeletonComponent* s = skeleton_.get()) s->UpdateLocal.Remove(this, &SkeletonRagdoll2D::FollowBodies);
    if (GameObject* c = container_.get()) Object::Destroy(c);
}

// A second call returns true without making more bodies. Both failure checks come before IK is
// switched off or an object is made, so a failed call can be repeated.
bool SkeletonRagdoll2D::Apply() {
    if (active_) return true;
    auto* s = GetComponent<SkeletonComponent>();
    if (!s || (!s->IsValid() && !s->Initialize(false))) {
        Log::Error("Ragdoll on [" + gameObject()->name() + "] has no valid skeleton");
        return false;
    }
    Skeleton& sk = *s->skeleton();
    Bone* root = rootBoneName.empty() ? sk.rootBone() : sk.FindBone(rootBoneName);
    if (!root) {
        Log::Error("Ragdoll on [" + gameObject()->name() + "]: root bone not found: " + rootBoneName);
        return false;
    }
    // IK goes off before the pose is applied again, so the positions read below come from a pose
    // without it.
    sk.ikEnabled = false;
    s->ApplyPose();

    GameObject* box = GameObject::Create(gameObject()->name() + " Ragdoll");
    container_ = Ref<GameObject>(box);
    const int layer = colliderLayer >= 0 ? colliderLayer : gameObject()->layer();
    box->SetLayer(layer);

    // Bones come parent first, so a bone's parent part exists before it.
    std::vector<int> partOfBone(sk.bones().size(), -1);
    auto isStop = [&](const Bone& b) {
        return std::find(stopBoneNames.begin(), stopBoneNames.end(), b.name()) != stopBoneNames.end();
    };
    for (Bone& b : sk.bones()) {
        bool inside = &b == root;
        // A bone joins when its parent has a part and is not a stop bone. With stop bone
        // "foreArm", the forearm still gets a part, its child "hand" gets none, and neither do the
        // hand's own children, since their parent's entry stays -1.
        if (!inside && b.parent()) {
            int pp = partOfBone[static_cast<size_t>(b.parent()->data().index)];
            inside = pp >= 0 && !isStop(*b.parent());
        }
        if (!inside) continue;

        Vec3 o = s->SkeletonToWorld(b.SkeletonPosition());
        // A second point, one unit along the bone, yields both direction and scale. If x - o is
        // (0, 0.5), the angle is 90 degrees and unitScale 0.5, so a bone of length 0.4 is 0.2
        // world units long.
        Vec3 x = s->SkeletonToWorld(b.LocalToSkeleton({1, 0}));
        Vec2 axis = (x - o).xy();
        float angle = std::atan2(axis.y, axis.x) * kRad2Deg;
        float unitScale = axis.Length();  // world units per bone unit along the bone

        GameObject* go = GameObject::Create(b.name() + " Ragdoll", &box->transform());
        go->SetLayer(layer);
        go->transform().SetPosition({o.x, o.y, transform().position().z});
        go->transform().SetRotation(Quat::EulerZ(angle));

        RagdollBody part;
        part.object = go;
        part.boneName = b.name();
        part.body = go->AddComponent<Rigidbody2D>();
        part.body->SetMass(mass);
        part.body->SetGravityScale(gravityScale);
        part.body->SetLinearDrag(linearDrag);
        part.body->SetAngularDrag(angularDrag);
        float length = b.data().length * unitScale;
        // The body's origin is the bone's origin, so the box is shifted by half its length: length
        // 0.2 gives an offset of 0.1. A bone no longer than the thickness gets a circle of that
        // diameter.
        if (length > thickness) {
            auto* c = go->AddComponent<BoxCollider2D>();
            c->SetSize({length, thickness});
            c->SetOffset({length * 0.5f, 0});
            part.collider = c;
        } else {
            auto* c = go->AddComponent<CircleCollider2D>();
            c->SetRadius(thickness * 0.5f);
            part.collider = c;
        }
        if (b.parent() && partOfBone[static_cast<size_t>(b.parent()->data().index)] >= 0) {
            // This reference points into bodies_ and must not be used after the push_back below,
            // which may move the elements.
            RagdollBody& parent = bodies_[static_cast<size_t>(partOfBone[static_cast<size_t>(b.parent()->data().index)])];
            auto* j = go->AddComponent<HingeJoint2D>();
            j->connectedBody = Ref<Rigidbody2D>(parent.body);
            j->anchor = {0, 0};
            j->autoConfigureConnectedAnchor = true;
            j->enableCollision = false;
            j->Recreate();
            part.joint = j;
        }
        // The index is taken before the push, so it is the one this part is about to get.
        partOfBone[static_cast<size_t>(b.data().index)] = static_cast<int>(bodies_.size());
        bodies_.push_back(part);
        objects_.emplace_back(go);
    }
    // The parts of one ragdoll never push each other apart.
    for (size_t i = 0; i < bodies_.size(); ++i)
        for (size_t k = i + 1; k < bodies_.size(); ++k) Physics2D::IgnoreCollision(bodies_[i].collider, bodies_[k].collider);

    skeleton_ = Ref<SkeletonComponent>(s);
    s->UpdateLocal.Add(this, &SkeletonRagdoll2D::FollowBodies);
    active_ = true;
    return true;
}

RagdollBody* SkeletonRagdoll2D::GetBody(const std::string& boneName) {
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].boneName == boneName && objects_[i]) return &bodies_[i];
    return nullptr;
}

// Changes the existing bodies only; the linearDrag and angularDrag fields keep their values.
void SkeletonRagdoll2D::SetDrag(float linear, float angular) {
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (objects_[i]) {
            bodies_[i].body->SetLinearDrag(linear);
            bodies_[i].body->SetAngularDrag(angular);
        }
}

// Parts are set one by one, so a part detached from the container gets the layer too.
void SkeletonRagdoll2D::SetLayer(int layer) {
    if (GameObject* c = container_.get()) c->SetLayer(layer);
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (objects_[i]) bodies_[i].object->SetLayer(layer);
}

// Clearing the pointer makes a second call return at once. The part stays in bodies_, so its bone
// goes on following the loose body.
void SkeletonRagdoll2D::RemoveHinge(RagdollBody& part) {
    if (!part.joint) return;
    part.joint->SetEnabled(false);  // the Box2D joint goes now
    Object::Destroy(part.joint);
    part.joint = nullptr;
}

void SkeletonRagdoll2D::Detach(RagdollBody& part) {
    if (part.object) part.object->transform().SetParent(nullptr, true);
}

void SkeletonRagdoll2D::FollowBodies(SkeletonComponent* s) {
    Skeleton* sk = s->skeleton();
    if (!sk) return;
    const Transform& owner = s->transform();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        // A bone whose part is gone is skipped and keeps the pose it already has.
        if (!objects_[i]) continue;
        Bone* b = sk->FindBone(bodies_[i].boneName);
        if (!b) continue;
        const Transform& t = bodies_[i].object->transform();
        Vec3 wp = t.position();
        // Two points are converted instead of an angle, so the owner's and parent bone's
        // transforms are taken into account. With lp (1, 2) and lx (1, 3) the rotation is atan2(1,
        // 0), 90 degrees. Bone scale is not written.
        Vec3 wx = wp + t.right();
        Vec2 p = owner.InverseTransformPoint(wp).xy();
        Vec2 px = owner.InverseTransformPoint(wx).xy();
        Vec2 lp = b->ParentSkeletonToLocal(p);
        Vec2 lx = b->ParentSkeletonToLocal(px);
        b->x = lp.x;
        b->y = lp.y;
        b->rotation = std::atan2(lx.y - lp.y, lx.x - lp.x) * kRad2Deg;
        b->UpdateWorldTransform();  // children read it next
    }
}

LF_REGISTER_COMPONENT(SkeletonRagdoll2D)

}  // namespace engine
