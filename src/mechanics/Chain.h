#pragma once
// A rope or chain: a row of hinge-jointed links hung between an anchor object A and a hanging object
// B. The player cuts it by swiping across it or holding a finger on it; a laser cuts it too. A cut
// releases B at once, turns every link into a trigger, fades the rope out and destroys its links.
// A rope also snaps by itself when over-stretched, and either end can wind it in or pay it out.
//
// Layout (rebuildRope): links are copies of link templates laid from A to B, as many as the
// distance needs, each hinged to the one before, the first to A and the last to B. The level editor
// lays ropes out this way and stores them with the level; RopeCreator builds one while playing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine
class Chain;
class ChainGlow;
class ChainManager;
class Link;

// How link templates follow each other along a rope.
enum class ChainMode { None = 0, Queue = 1, Random = 2 };

// One link of a rope, first (A end) to last (B end).
struct LinkInfo {
    engine::Ref<engine::GameObject> obj;
    float width = 0;            // unscaled template width
    float widthHalf = 0;
    float widthScaled = 0;      // width times scaleFactorX
    float widthScaledHalf = 0;
    float leftBorder = 0, rightBorder = 0;  // position along the rope
    int templateId = 0, templateIdNext = 0, templateIdPrev = 0;
    engine::Ref<engine::Rigidbody2D> rb2D;
    engine::Ref<engine::HingeJoint2D> hingleJoint_1;  // to the previous link, or to A for the first
    engine::Ref<engine::HingeJoint2D> hingleJoint_2;  // from the last link to B; only the last keeps one
    void Serialize(engine::Archive& ar);
};

// Body settings of a rope's links.
struct RigidBody2DSettings {
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float grav = 1;
    float breakDistance = 3;       // compared with the squared anchor gap
    float breakDistanceSqrt = 9;
    void Serialize(engine::Archive& ar);
};

// The control handle of one rope: its coil speeds and the letting go of either end.
class ChainController {
public:
    explicit ChainController(Chain* c) : chain(c) {}
    engine::Ref<Chain> chain;
    float coilASpeed() const;
    void SetCoilASpeed(float v);
    float coilBSpeed() const;
    void SetCoilBSpeed(float v);
    void snapOffA();
    void snapOffB();
};

class Chain : public InteractableObject {
public:
    enum class CutType { FINGER = 0, LASER = 1 };

    // --- fields, in declaration order ---
    float alphaMultiply = 1.5f;
    engine::Color linkColor = engine::Color::White();
    engine::Ref<engine::GameObject> A;
    engine::Ref<engine::GameObject> B;
    std::function<void()> onCut = [] {};
    engine::Ref<engine::GameObject> _tempA, _tempB;
    float anchorOffset = 0;
    float anchorOffsetDummy = 0;
    float coilASpeed = 0, coilBSpeed = 0;
    bool snapToA = true, snapToB = true;
    ChainMode chainMode = ChainMode::None;
    int templateId = 0;
    int queueOffset = 0;
    engine::Vec2 offsetA, offsetB;
    float scaleFactorXY = 1;
    bool autoAspectRatio = true;
    float scaleFactorX = 1, scaleFactorY = 1;
    std::vector<engine::TemplateRef> templatesList;
    std::vector<engine::TemplateRef> templateListClone;
    std::vector<LinkInfo> links;
    std::vector<engine::Ref<Link>> connectedLinks;
    std::vector<float> _templatesListWidths;
    RigidBody2DSettings rbSettings;
    bool enableBreakCheck = true;
    bool cuttable = true;
    bool dragControll = false;
    float updateBreakTick = 0.5f;
    float lastBreakTickTime = 0;
    float lastRightBorder = 0;
    int currentId = 0;
    engine::Vec3 oldPosA, oldPosB;
    float oldRotZ_A = 0, oldRotZ_B = 0;
    float handleSize = 1;
    bool showPlaySettings = true, showCreateSettings = true;
    bool ropeCutter = false;
    bool chainManage = false;
    engine::Ref<engine::GameObject> cutter;
    engine::Ref<engine::GameObject> chainManagerObj;
    engine::Ref<ChainManager> chainManager;
    engine::Ref<ChainGlow> glow;
    bool cutted = false;
    float linearDrag = 0, angularDrag = 0;
    engine::SequenceHandle deleteChains;
    bool cutDone = false;

    ChainController* chainController() { return chainController_.get(); }
    bool isSnapToA() const { return snapToA; }
    bool isSnapToB() const { return snapToB; }
    int linksCount() const { return static_cast<int>(links.size()); }
    const std::vector<engine::TemplateRef>& getTemplateList() const { return templatesList; }
    void setTemplateList(std::vector<engine::TemplateRef> l) { templatesList = std::move(l); }

    // --- cutting ---
    // Cuts the link carried by `hit` (a non-link object is ignored). Finger cuts of a rope that is
    // not cuttable only play the sound; `force` (the laser) cuts any rope.
    static void CutMe(engine::GameObject* hit, bool force, CutType cutType);
    // True while a cut releases the action lock it took, so a listener of the release can tell a cut
    // from a mechanism's move (a finger held on a parted rope's fading links cuts every frame).
    static bool ReleasingCut() { return releasingCut_; }
    void CutLinks();
    void Highlight() override;
    bool TryToUse() override;
    void snapOffA();
    void snapOffB();

    // --- building ---
    void rebuildRope();
    void InitChain();
    void init();
    void updateChainSettingsRB2D();
    void setSettingsRBDefault();
    void resetA();
    void resetB();
    void checkABObjects();
    bool templateListAndCloneIsDifferent() const;
    std::string nameTemplatesWitoutColliders() const;
    void Reset();
    // The record of a link's destruction (bound to each Link's removeMeFromList).
    void RemoveLink(engine::GameObject* linkObject);

    // --- hooks ---
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // World position of A's anchor point (A's transform applied to offsetA), and B's.
    engine::Vec2 AnchorA() const;
    engine::Vec2 AnchorB() const;

private:
    static inline bool releasingCut_ = false;
    void Creation(bool firstFrame);
    void DampB();
    engine::Sequence DeleteAllChains();
    engine::Sequence SmoothDisapeareLinks();
    void updateBreak();
    void coilACheck();
    void coilBCheck();
    // Layout steps.
    void clearRope();
    void measureTemplates();
    void layOut();
    void recomputeBorders();
    int nextTemplateAtEnd() const;
    LinkInfo createBasicPart(int templateIndex, bool atEnd);
    void addPartToEnd();
    void addPartFromA();
    void addPartFromB();
    void updateHindleJoints2D();
    void updateSnappingToAB();
    engine::Rigidbody2D* BodyOf(engine::GameObject* g, bool addKinematic) const;
    void BindLinkRemoval(Link* l);

    std::unique_ptr<ChainController> chainController_;
};
