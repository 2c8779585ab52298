// World poses are kept between reads: after every kind of change to a transform, an ancestor or the
// chain between them, each read must give, bit for bit, what working it out afresh from the local
// poses gives.
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine_test.h"

using namespace engine;

namespace {

// The world pose worked out from the local poses with the same arithmetic, nothing kept.
Vec3 FreshPoint(const Transform* t, Vec3 local) {
    // Each pass takes the point from t's space into its parent's: scale first, then turn, then
    // shift, and the loop ends after the root. For side at {-1, 1, 0} under other's scale {2, 3,
    // 1}, the scaling gives {-2, 3, 0} before other's rotation and position are applied.
    for (; t; t = t->parent()) local = t->localRotation() * Vec3::Scale(t->localScale(), local) + t->localPosition();
    return local;
}
Vec3 FreshPosition(const Transform* t) {
    // The climb starts at the parent because a transform's own scale and rotation do not move its
    // own origin.
    return t->parent() ? FreshPoint(t->parent(), t->localPosition()) : t->localPosition();
}
Quat FreshRotation(const Transform* t) {
    // The parent's rotation stays on the left. Quaternion products do not commute, and the
    // grouping fixes how the floats round.
    return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vec3 FreshScale(const Transform* t) {
    // Scales multiply axis by axis from the root down and ignore rotations.
    return t->parent() ? Vec3::Scale(FreshScale(t->parent()), t->localScale()) : t->localScale();
}

class WorldPoseTest : public testing_support::EngineTest {};

// The changes build on one another, and each is followed by a full check, so every change meets
// poses that were already read and kept.
TEST_F(WorldPoseTest, EveryReadMatchesAFreshComputationAfterEachChange) {
    // root > mid > leaf, and a second root > side.
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    GameObject* other = GameObject::Create("other");
    GameObject* side = GameObject::Create("side", &other->transform());
    Transform& r = root->transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();
    Transform& o = other->transform();
    Transform& s = side->transform();
    r.SetLocalPosition({1, 2, 0});
    m.SetLocalPosition({0.5f, -1, 0});
    m.SetLocalRotation(Quat::EulerZ(30));
    l.SetLocalPosition({2, 0.25f, 0});
    o.SetLocalScale({2, 3, 1});
    s.SetLocalPosition({-1, 1, 0});

    // Order matters here, as each step starts from the hierarchy the previous ones left. For
    // example, the sibling step calls GetChild(0) on side, which needs leaf still to be there
    // after mid has gone back under root.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"root moves", [&] { r.SetLocalPosition({-3, 4, 0}); }},
        {"root turns", [&] { r.SetLocalRotation(Quat::EulerZ(-75)); }},
        {"root scales", [&] { r.SetLocalScale({1.5f, 0.5f, 1}); }},
        {"mid turns by euler angles", [&] { m.SetLocalEulerAngles({0, 0, 110}); }},
        {"leaf placed in the world", [&] { l.SetPosition({7, -2, 0}); }},
        {"leaf turned in the world", [&] { l.SetRotation(Quat::EulerZ(12)); }},
        {"mid translated and rotated", [&] { m.Translate({1, 1, 0}); m.Rotate({0, 0, 45}, true); }},
        {"leaf moves under side, pose kept", [&] { l.SetParent(&s, true); }},
        {"mid moves under side, local pose kept", [&] { m.SetParent(&s, false); }},
        {"other, now above both, moves", [&] { o.SetLocalPosition({9, 9, 0}); }},
        {"side goes to the root", [&] { s.SetParent(nullptr, true); }},
        {"mid back under root", [&] { m.SetParent(&r, true); }},
        {"other turns while it is a root", [&] { o.SetLocalEulerAngles({0, 0, 200}); }},
        {"sibling order changes", [&] { s.GetChild(0)->SetAsFirstSibling(); }},
        {"side's children detached", [&] { s.DetachChildren(); }},
        {"leaf back under mid", [&] { l.SetParent(&m, false); }},
        {"mid's parent destroyed and replaced", [&] {
             // An earlier step put mid back under root, so it moves to the holder before root is
             // destroyed. m and l are read again in the check that follows.
             GameObject* holder = GameObject::Create("holder", &o);
             holder->transform().SetLocalPosition({0, -5, 0});
             m.SetParent(&holder->transform(), false);
             Object::DestroyImmediate(root);
         }},
    };
    // Root is left out because the last step destroys it. Its changes are still seen through mid
    // and leaf while they hang below it.
    const std::vector<const Transform*> all = {&m, &l, &o, &s};
    auto check = [&](const std::string& when) {
        for (const Transform* t : all) {
            SCOPED_TRACE(when + " / " + t->gameObject()->name());
            // Read twice: the second read comes from what the first kept.
            for (int i = 0; i < 2; ++i) {
                const Vec3 p = t->position(), sc = t->lossyScale();
                const Quat q = t->rotation();
                const Vec3 fp = FreshPosition(t), fs = FreshScale(t);
                const Quat fq = FreshRotation(t);
                // The comparison has no tolerance. That works only while the Fresh functions do
                // the same float operations in the same order as the transform.
                EXPECT_TRUE(p.x == fp.x && p.y == fp.y && p.z == fp.z);
                EXPECT_TRUE(q == fq);
                EXPECT_TRUE(sc.x == fs.x && sc.y == fs.y && sc.z == fs.z);
                const Vec3 e = t->eulerAngles(), fe = fq.EulerAngles();
                EXPECT_TRUE(e.x == fe.x && e.y == fe.y && e.z == fe.z);
            }
        }
    };
    // Checking before the first step also fills the kept poses, so that "root moves" already has
    // something to make stale.
    check("start");
    for (const auto& [name, change] : steps) {
        change();
        check(name);
    }
}

}  // namespace
