/*
 * Builds and runs a rope of hinged links between the objects A and B. rebuildRope lays it out from
 * measured templates; links holds sizes and joints in order from A to B, while connectedLinks
 * holds the Link components that cutting and fading walk through. Awake registers the rope and
 * reads B's drag, and Start binds removal callbacks and damps B. Update then pays rope out or
 * winds it in at either end and can release an overstretched joint. A cut runs through CutMe and
 * CutLinks to a coroutine that frees B, fades the links and destroys them.
 */
#include "mechanics/Chain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/audio/SoundController.h"
#include "core/flow/ActionsController.h"
#include "engine/fx/effect_library.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/ChainGlow.h"
#include "mechanics/ChainManager.h"
#include "mechanics/CutMouse.h"
#include "mechanics/Link.h"

using engine::GameObject;
using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

LF_REGISTER_COMPONENT(Chain)
LF_REGISTER_METHOD(Chain, CutLinks)
LF_REGISTER_METHOD(Chain, snapOffA)
LF_REGISTER_METHOD(Chain, snapOffB)
LF_REGISTER_METHOD(Chain, resetA)
LF_REGISTER_METHOD(Chain, resetB)

namespace {
// Ropes and their links live on this layer (by number: a fire pit ignores it).
constexpr int kRopeLayer = 22;
// The two ends of a link in its own space: left faces A, right faces B. They are multiplied by the
// unscaled widthHalf, because the link's transform applies the scale.
const Vec2 kLeft{-1, 0};
const Vec2 kRight{1, 0};

Vec2 WorldOf(GameObject* g, Vec2 local) { return g->transform().TransformPoint({local.x, local.y, 0}).xy(); }
Vec2 LocalOf(GameObject* g, Vec2 world) { return g->transform().InverseTransformPoint({world.x, world.y, 0}).xy(); }
// A hinge holds only while it exists, is enabled and sits on an active object. The snap-off and
// break code skips the rest, so a joint already released is not picked again.
bool Live(const engine::Ref<HingeJoint2D>& h) {
    return h && h->enabled() && h->gameObject()->activeInHierarchy();
}
}  // namespace

// ---------------------------------------------------------------- records
void LinkInfo::Serialize(engine::Archive& ar) {
    ar("obj", obj);
    ar("width", width);
    ar("widthHalf", widthHalf);
    ar("widthScaled", widthScaled);
    ar("widthScaledHalf", widthScaledHalf);
    ar("leftBorder", leftBorder);
    ar("rightBorder", rightBorder);
    ar("templateId", templateId);
    ar("templateIdNext", templateIdNext);
    ar("templateIdPrev", templateIdPrev);
    ar("rb2D", rb2D);
    // hingleJoint_1 ties a link to the one before it, or to A for the first link. hingleJoint_2
    // ties the last link to B; layout and paying out remove it from the links before.
    ar("hingleJoint_1", hingleJoint_1);
    ar("hingleJoint_2", hingleJoint_2);
}

void RigidBody2DSettings::Serialize(engine::Archive& ar) {
    ar("mass", mass);
    ar("linearDrag", linearDrag);
    ar("angularDrag", angularDrag);
    ar("grav", grav);
    ar("breakDistance", breakDistance);
    ar("breakDistanceSqrt", breakDistanceSqrt);
}

// The controller keeps no state of its own. Without a chain, reads give 0 and writes and snap-offs
// do nothing.
float ChainController::coilASpeed() const { return chain ? chain->coilASpeed : 0; }
void ChainController::SetCoilASpeed(float v) { if (chain) chain->coilASpeed = v; }
float ChainController::coilBSpeed() const { return chain ? chain->coilBSpeed : 0; }
void ChainController::SetCoilBSpeed(float v) { if (chain) chain->coilBSpeed = v; }
void ChainController::snapOffA() { if (chain) chain->snapOffA(); }
void ChainController::snapOffB() { if (chain) chain->snapOffB(); }

// ---------------------------------------------------------------- fields and creation
void Chain::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("alphaMultiply", alphaMultiply);
    ar("linkColor", linkColor);
    ar("A", A);
    ar("B", B);
    ar("_tempA", _tempA);
    ar("_tempB", _tempB);
    ar("anchorOffset", anchorOffset);
    ar("anchorOffsetDummy", anchorOffsetDummy);
    ar("coilASpeed", coilASpeed);
    ar("coilBSpeed", coilBSpeed);
    ar("snapToA", snapToA);
    ar("snapToB", snapToB);
    ar("chainMode", chainMode);
    ar("templateId", templateId);
    ar("queueOffset", queueOffset);
    ar("offsetA", offsetA);
    ar("offsetB", offsetB);
    ar("scaleFactorXY", scaleFactorXY);
    ar("autoAspectRatio", autoAspectRatio);
    ar("scaleFactorX", scaleFactorX);
    ar("scaleFactorY", scaleFactorY);
    ar("templatesList", templatesList);
    ar("templateListClone", templateListClone);
    ar("links", links);
    ar("_templatesListWidths", _templatesListWidths);
    ar("rbSettings", rbSettings);
    ar("enableBreakCheck", enableBreakCheck);
    ar("cuttable", cuttable);
    ar("dragControll", dragControll);
    ar("updateBreakTick", updateBreakTick);
    ar("lastRightBorder", lastRightBorder);
    ar("currentId", currentId);
    ar("handleSize", handleSize);
}

void Chain::Awake() {
    InitIntObject();
    Creation(false);
}

void Chain::Start() { Creation(true); }

// Runs twice: from Awake with false, to register the rope and read B's drag, and from Start with
// true, to finish through InitChain. Whatever must happen once is guarded by firstFrame; the rest
// is repeated and has to tolerate that.
void Chain::Creation(bool firstFrame) {
    if (GameObject* b = B.get())
        if (Rigidbody2D* bb = b->GetComponent<Rigidbody2D>()) {
            // Computed from the body afresh, not added to the old setting, so the second pass does
            // not pile up: a B of mass 5 gives 25 both times.
            rbSettings.mass = bb->mass() + 20;
            rbSettings.grav = bb->gravityScale();
        }
    alphaMultiply = 1.5f;
    ropeCutter = engine::World::FindObjectOfType<CutMouse>() != nullptr;
    if (!ropeCutter) {
        GameObject* c = GameObject::Create("Rope Cutter");
        c->AddComponent<CutMouse>();
        cutter = c;
    }
    // The first rope to wake creates the manager and later ones find it. Doing this in the Awake
    // pass only keeps a rope from being added twice.
    if (!firstFrame) {
        chainManager = engine::World::FindObjectOfType<ChainManager>();
        if (!chainManager) {
            GameObject* m = GameObject::Create("RopeManager");
            chainManager = m->AddComponent<ChainManager>();
            chainManagerObj = m;
        }
        chainManager->AddChain(this);
    }
    chainController_ = std::make_unique<ChainController>(this);
    // B's own drag has to be read before DampB overwrites it with 100, since CutLinks restores
    // these two values. That is why the Start pass does not read them again.
    if (!firstFrame && dragControll) {
        if (Rigidbody2D* bb = B ? B->GetComponent<Rigidbody2D>() : nullptr) {
            linearDrag = bb->linearDrag();
            angularDrag = bb->angularDrag();
            char buf[96];
            std::snprintf(buf, sizeof buf, " = %g --- %g", linearDrag, angularDrag);
            engine::Log::Info("Chain " + name() + buf);
            // With several ropes in the world the damping waits for Start, so ropes that wake
            // together on the same B each read its real drag and not another rope's 100.
            if (engine::World::FindObjectsOfType<Chain>().size() <= 1) DampB();
        }
    }
    // Collected again on each pass from the direct children, in child order. All children move to
    // the rope layer, but only those with a Link are listed.
    connectedLinks.clear();
    gameObject()->SetLayer(kRopeLayer);
    for (engine::Transform* t : transform().children()) {
        if (Link* l = t->gameObject()->GetComponent<Link>()) connectedLinks.emplace_back(l);
        t->gameObject()->SetLayer(kRopeLayer);
    }
    if (firstFrame) InitChain();
}

void Chain::InitChain() {
    // The callbacks are not among the serialized fields, so links loaded with the rope get theirs
    // here. Links created later are bound in createBasicPart.
    for (LinkInfo& li : links)
        if (GameObject* o = li.obj.get())
            if (Link* l = o->GetComponent<Link>()) BindLinkRemoval(l);
    glow = GetComponent<ChainGlow>();
    if (dragControll) DampB();
}

void Chain::BindLinkRemoval(Link* l) {
    // The callback holds a reference, not a bare this, so a link that outlives its rope finds
    // nothing and does no harm.
    engine::Ref<Chain> self(this);
    l->removeMeFromList = [self](GameObject* g) {
        if (Chain* c = self.get()) c->RemoveLink(g);
    };
}

// Heavy drag makes B sluggish while it hangs on the rope. It lasts until CutLinks puts the stored
// values back.
void Chain::DampB() {
    if (Rigidbody2D* bb = B ? B->GetComponent<Rigidbody2D>() : nullptr) {
        bb->SetLinearDrag(100);
        bb->SetAngularDrag(100);
    }
}

void Chain::RemoveLink(GameObject* linkObject) {
    // Entries whose object is already gone are dropped along with the requested one.
    // connectedLinks is left alone, so loops over it must skip null references.
    std::erase_if(links, [linkObject](const LinkInfo& li) { return li.obj.get() == linkObject || !li.obj; });
    engine::Log::Info("Must delete all children CHAIN");
}

// A missing end yields the origin, which looks like a real position; callers check A and B before
// relying on the result.
Vec2 Chain::AnchorA() const { return A ? WorldOf(A.get(), offsetA) : Vec2{}; }
Vec2 Chain::AnchorB() const { return B ? WorldOf(B.get(), offsetB) : Vec2{}; }

// ---------------------------------------------------------------- cutting
void Chain::CutMe(GameObject* hit, bool force, CutType cutType) {
    Link* link = hit ? hit->GetComponent<Link>() : nullptr;
    if (!link) return;
    if (SoundController* sc = SoundController::Get()) {
        if (cutType == CutType::LASER) sc->LaserRopeCutPlay();
        else sc->RopeCutPlay();
    }
    // The rope comes from the link that was hit: its parentChain if set, else a Chain above it in
    // the hierarchy. A rope that is not cuttable yields only to force.
    Chain* rope = link->parentChain ? link->parentChain.get() : link->GetComponentInParent<Chain>();
    if (rope && !rope->cuttable && !force) return;
    // Only a lock this cut took is released here: a cut while another mechanism moves leaves that
    // mechanism's lock and its pending release alone.
    ActionsController* actions = ActionsController::Get();
    const bool locked = actions && actions->Lock();
    link->Init(force);
    if (HingeJoint2D* h = link->hingeJoint2D.get()) h->SetEnabled(false);
    // Read again from the link after Init. From here on only parentChain counts, not the hierarchy
    // search above.
    rope = link->parentChain.get();
    if (rope) {
        rope->CutLinks();
        // Only a finger cut counts as the player using the rope, and cutted lets that be reported
        // once. Laser and other cuts release the rope without calling OnObjectUsed.
        if (cutType == CutType::FINGER && !rope->cutted) {
            rope->cutted = true;
            rope->OnObjectUsed();
        }
    }
    if (locked) {
        // The flag is up only during the Unlock call, so code reached from inside it can tell that
        // the release comes from a cut.
        releasingCut_ = true;
        actions->Unlock(0);
        releasingCut_ = false;
    }
}

void Chain::CutLinks() {
    // A rope already fading or inactive is left as it is, so a second hit on another link does not
    // restart the fade or raise onCut again.
    if (deleteChains.state() || !gameObject()->activeInHierarchy()) return;
    // Undoes DampB, so B moves with its own drag once it is released.
    if (dragControll)
        if (Rigidbody2D* bb = B ? B->GetComponent<Rigidbody2D>() : nullptr) {
            bb->SetLinearDrag(linearDrag);
            bb->SetAngularDrag(angularDrag);
        }
    OnSavePositions();
    OnTurnOn();
    if (ChainGlow* g = glow.get()) g->Higlighter(0);
    // The handle is kept because its state is what blocks a repeated cut here and in TryToUse.
    deleteChains = StartCoroutine(DeleteAllChains());
    engine::Log::Info("<color=yellow> Перерезал веревку </color>");
    onCut();
}

engine::Sequence Chain::DeleteAllChains() { co_await SmoothDisapeareLinks(); }

engine::Sequence Chain::SmoothDisapeareLinks() {
    // B is released first, so it can fall while the links are still fading rather than hang until
    // they are destroyed.
    snapOffB();
    for (auto& r : connectedLinks)
        if (Link* l = r.get()) {
            l->Init(false);
            l->Cut();
        }
    // One shared colour fades all links together. Creation sets alphaMultiply to 1.5, so an alpha
    // of 1 takes about 0.67 seconds of engine time to run out. References are checked on every
    // frame because a link may be destroyed meanwhile, and sprites that are already transparent
    // are not made visible again.
    while (linkColor.a > 0) {
        co_await engine::WaitForEndOfFrame();
        linkColor.a -= engine::Time::deltaTime * alphaMultiply;
        for (auto& r : connectedLinks)
            if (Link* l = r.get())
                if (engine::SpriteRenderer* s = l->spriteRenderer.get(); s && s->color.a > 0) s->color = linkColor;
    }
    for (auto& r : connectedLinks)
        if (Link* l = r.get()) Destroy(l->gameObject());
    connectedLinks.clear();
}

void Chain::Highlight() {
    if (ChainGlow* g = glow.get()) g->Higlighter(1);
}

bool Chain::TryToUse() {
    ActionsController* actions = ActionsController::Get();
    if ((actions && actions->IsBusy()) || cutDone) return false;
    // A rope already cut, or too short to have a middle link, has nothing left to cut.
    if (cutted || deleteChains.state()) return false;
    // Live links are counted separately because connectedLinks can hold references to destroyed
    // ones. Needing two live links also guarantees a size of at least two, which keeps the index
    // below from going negative.
    int live = 0;
    for (auto& r : connectedLinks) live += r ? 1 : 0;
    if (live < 2) return false;
    // Picks the link just before the middle: 10 entries give index 4, 2 or 3 entries give index 0.
    // If that very link is gone the use is refused, and no neighbour is tried.
    const int index = static_cast<int>(connectedLinks.size()) / 2 - 1;
    Link* target = connectedLinks[static_cast<size_t>(index)].get();
    if (!target) return false;
    CutMe(target->gameObject(), false, CutType::FINGER);
    OnTurnOff();
    cutDone = true;
    return true;
}

void Chain::snapOffA() {
    Rigidbody2D* ab = A ? A->GetComponent<Rigidbody2D>() : nullptr;
    if (!ab) return;
    // The hinge is recognised by the body it connects to, not by its place in links. At most one
    // is released per call, and it is disabled rather than removed, so its connection data stays.
    for (LinkInfo& li : links)
        if (Live(li.hingleJoint_1) && li.hingleJoint_1->connectedBody.get() == ab) {
            li.hingleJoint_1->SetEnabled(false);
            return;
        }
}

void Chain::snapOffB() {
    Rigidbody2D* bb = B ? B->GetComponent<Rigidbody2D>() : nullptr;
    if (!bb) return;
    // Same search at the other end, through hingleJoint_2, which is the hinge that can reach B.
    for (LinkInfo& li : links)
        if (Live(li.hingleJoint_2) && li.hingleJoint_2->connectedBody.get() == bb) {
            li.hingleJoint_2->SetEnabled(false);
            return;
        }
}

// ---------------------------------------------------------------- frame step
void Chain::Update() {
    coilACheck();
    coilBCheck();
    if (enableBreakCheck) updateBreak();
}

void Chain::updateBreak() {
    const float now = static_cast<float>(engine::Time::time);
    // Measuring all joints is limited to once per updateBreakTick; with 0.5 the check runs about
    // twice a second, whatever the frame rate.
    if (now - lastBreakTickTime <= updateBreakTick) return;
    lastBreakTickTime = now;
    HingeJoint2D* worst = nullptr;
    // Starting from breakDistance means a joint must exceed it to be chosen. The gaps compared are
    // squared lengths, so a breakDistance of 4 tolerates a gap of 2 units.
    float worstStretch = rbSettings.breakDistance;
    // Starts at 1 because the first link's hinge goes to A; only joints between links can break
    // here.
    for (size_t i = 1; i < links.size(); ++i) {
        LinkInfo& li = links[i];
        if (!li.obj || !Live(li.hingleJoint_1) || !li.hingleJoint_1->connectedBody) continue;
        HingeJoint2D* h = li.hingleJoint_1.get();
        const float stretch = (h->anchorWorld() - h->connectedAnchorWorld()).SqrLength();
        if (stretch > worstStretch) {
            worstStretch = stretch;
            worst = h;
        }
    }
    // Only the worst joint gives way in one check. The others are measured again at the next tick,
    // after the rope has had time to move.
    if (worst) worst->SetEnabled(false);
}

void Chain::coilACheck() {
    if (coilASpeed == 0 || templatesList.empty() || !A || links.empty()) return;
    Rigidbody2D* ab = BodyOf(A.get(), true);
    // The sign sets the direction: negative winds in, positive pays out. A speed of 5 moves the
    // anchor 0.05 units per Update call.
    const float step = coilASpeed * 0.01f;
    LinkInfo& first = links.front();
    HingeJoint2D* h = first.hingleJoint_1.get();
    if (!h || !first.obj) return;
    if (step < 0) {
        // Winding in slides the first link's attachment back to A's own anchor point. Until it is
        // within 0.01 of it nothing else changes; then the link is used up and removed.
        h->connectedAnchor = Vec2::MoveTowards(h->connectedAnchor, offsetA, -step);
        h->Recreate();
        if (Vec2::Distance(h->connectedAnchor, offsetA) > 0.01f) return;
        if (links.size() > 1) {
            LinkInfo& second = links[1];
            // The second link takes over the connection to A, but only if it still hangs on the
            // first; a part that has broken off stays loose. Its anchor is set where its left end
            // is now, so the rope does not jump, and later steps wind it in from there.
            if (HingeJoint2D* h2 = second.hingleJoint_1.get(); h2 && h2->connectedBody.get() == first.rb2D.get()) {
                h2->connectedBody = ab;
                h2->connectedAnchor = LocalOf(A.get(), WorldOf(second.obj.get(), kLeft * second.widthHalf));
                h2->Recreate();
            }
        }
        // Taken before the erase, because first refers to an element of links and is no longer
        // valid afterwards.
        GameObject* gone = first.obj.get();
        links.erase(links.begin());
        std::erase_if(connectedLinks, [gone](const engine::Ref<Link>& l) { return !l || l->gameObject() == gone; });
        Destroy(gone);
        return;
    }
    // The front link is not connected to A, so there is nothing to slide: a new link is put in
    // between, and paying out goes on from it next time.
    if (h->connectedBody.get() != ab) {
        addPartFromA();
        return;
    }
    // The length already paid out: the distance from A's anchor to the near end of the first link.
    const float g = Vec2::Distance(AnchorA(), WorldOf(first.obj.get(), kLeft * first.widthHalf));
    const bool jointedToSecond = links.size() > 1 && links[1].hingleJoint_1 &&
                                 links[1].hingleJoint_1->connectedBody.get() == first.rb2D.get();
    // With a second link attached, the anchor moves along the line from the first link to the
    // second, turned into A's space, so the rope leaves A the way it already runs. A lone link has
    // no such line and is lowered straight down in A's space.
    if (jointedToSecond) {
        Vec2 d = links[1].obj->transform().position().xy() - first.obj->transform().position().xy();
        Vec2 local = A->transform().InverseTransformDirection({d.x, d.y, 0}).xy().Normalized();
        h->connectedAnchor = h->connectedAnchor + local * step;
    } else {
        h->connectedAnchor = offsetA + Vec2{0, -(g + step)};
    }
    h->Recreate();
    // A new link appears once the gap can hold it. With a width of 0.5, an anchorOffset of -0.1
    // and a scale of 1, that is when g + step reaches 0.4. An index outside the measured widths
    // adds nothing.
    const int prev = first.templateIdPrev;
    if (prev >= 0 && prev < static_cast<int>(_templatesListWidths.size()) &&
        g + step >= (_templatesListWidths[static_cast<size_t>(prev)] + anchorOffset) * scaleFactorX)
        addPartFromA();
}

void Chain::coilBCheck() {
    if (coilBSpeed == 0 || templatesList.empty() || !B || links.empty()) return;
    Rigidbody2D* bb = BodyOf(B.get(), true);
    const float step = coilBSpeed * 0.01f;
    LinkInfo& last = links.back();
    HingeJoint2D* h = last.hingleJoint_2.get();
    if (!h || !last.obj) return;
    // Mirrors winding in at A: the last link slides to B's anchor point and is then removed.
    if (step < 0) {
        h->connectedAnchor = Vec2::MoveTowards(h->connectedAnchor, offsetB, -step);
        h->Recreate();
        if (Vec2::Distance(h->connectedAnchor, offsetB) > 0.01f) return;
        if (links.size() > 1 && last.hingleJoint_1 && last.hingleJoint_1->connectedBody.get() == links[links.size() - 2].rb2D.get()) {
            // Unlike at the A end, the link taking over has no hinge to reuse, since only the last
            // link has one to B. A new one is created, anchored where the link's right end is now,
            // so that nothing jumps.
            LinkInfo& prev = links[links.size() - 2];
            auto* h2 = prev.obj->AddComponent<HingeJoint2D>();
            h2->autoConfigureConnectedAnchor = false;
            h2->anchor = kRight * prev.widthHalf;
            h2->connectedBody = bb;
            h2->connectedAnchor = LocalOf(B.get(), WorldOf(prev.obj.get(), kRight * prev.widthHalf));
            prev.hingleJoint_2 = h2;
        }
        GameObject* gone = last.obj.get();
        links.pop_back();
        std::erase_if(connectedLinks, [gone](const engine::Ref<Link>& l) { return !l || l->gameObject() == gone; });
        Destroy(gone);
        return;
    }
    // The last link is not connected to B, so a new one is added between them before any sliding.
    if (h->connectedBody.get() != bb) {
        addPartFromB();
        return;
    }
    const float g = Vec2::Distance(AnchorB(), WorldOf(last.obj.get(), kRight * last.widthHalf));
    const bool jointedToPrevious = links.size() > 1 && last.hingleJoint_1 &&
                                   last.hingleJoint_1->connectedBody.get() == links[links.size() - 2].rb2D.get();
    if (jointedToPrevious) {
        // As at the A end: the anchor moves along the rope, from the last link toward the one before.
        Vec2 d = links[links.size() - 2].obj->transform().position().xy() - last.obj->transform().position().xy();
        Vec2 local = B->transform().InverseTransformDirection({d.x, d.y, 0}).xy().Normalized();
        h->connectedAnchor = h->connectedAnchor + local * step;
    } else {
        // The opposite sign to the A end: the attachment moves up in B's space, which leaves B
        // hanging below a lone link.
        h->connectedAnchor = offsetB + Vec2{0, g + step};
    }
    h->Recreate();
    // The same width test as at A, here with the template that follows the last link.
    const int next = last.templateIdNext;
    if (next >= 0 && next < static_cast<int>(_templatesListWidths.size()) &&
        g + step >= (_templatesListWidths[static_cast<size_t>(next)] + anchorOffset) * scaleFactorX)
        addPartFromB();
}

// ---------------------------------------------------------------- layout
void Chain::rebuildRope() {
    // The order matters: clearing drops templates that do not exist, measuring drops those without
    // size, and only then is the copy taken, so the copy matches the list actually used. Both
    // checks come after clearing, so a failed rebuild leaves no links.
    clearRope();
    measureTemplates();
    templateListClone = templatesList;
    if (templatesList.empty()) {
        engine::Log::Error("Chain " + name() + ": no link templates, the rope is not laid out");
        return;
    }
    if (!A || !B) {
        engine::Log::Error("Chain " + name() + ": A or B is missing, the rope is not laid out");
        return;
    }
    layOut();
}

void Chain::clearRope() {
    for (LinkInfo& li : links)
        if (GameObject* o = li.obj.get()) {
            // Detached first, so the link is no longer among the rope's children even if its
            // destruction takes effect later.
            o->transform().SetParent(nullptr);
            Destroy(o);
        }
    links.clear();
    connectedLinks.clear();
    std::erase_if(templatesList, [](const engine::TemplateRef& t) { return t.empty() || !engine::Resources::Exists(t.path); });
    templateListClone.clear();
    lastRightBorder = 0;
}

// Keeps _templatesListWidths parallel to templatesList: entry i of one belongs to entry i of the
// other, and a template without any size is left out of both. Changing the list without measuring
// again breaks that pairing.
void Chain::measureTemplates() {
    _templatesListWidths.clear();
    std::vector<engine::TemplateRef> kept;
    for (const engine::TemplateRef& t : templatesList) {
        const engine::Bounds b = engine::TemplateRendererBounds(t);
        if (b.Size().x <= 0 && b.Size().y <= 0) continue;
        kept.push_back(t);
        _templatesListWidths.push_back(b.Size().x);
    }
    templatesList = std::move(kept);
}

// Borders are distances along the rope from A, and a negative anchorOffset makes neighbours
// overlap. With width 1, scale 1 and offset -0.2 the first link spans 0 to 1 and the second 0.8 to
// 1.8. lastRightBorder is then 1.6, the place where a third would start.
void Chain::recomputeBorders() {
    float at = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        LinkInfo& li = links[i];
        li.widthScaled = li.width * scaleFactorX;
        li.widthScaledHalf = li.widthScaled * 0.5f;
        li.leftBorder = at;
        li.rightBorder = at + li.widthScaled;
        at = li.rightBorder + anchorOffset * scaleFactorX;
    }
    lastRightBorder = links.empty() ? 0 : at;
}

void Chain::layOut() {
    const Vec2 posA = AnchorA();
    const Vec2 posB = AnchorB();
    const float distance = Vec2::Distance(posA, posB);
    // Coinciding ends have no direction, so the rope is taken to run to the right and the division
    // by zero is avoided.
    const Vec2 dir = distance > 0 ? (posB - posA) / distance : Vec2{1, 0};
    for (LinkInfo& li : links)
        if (li.obj) li.obj->transform().SetLocalScale({scaleFactorX, scaleFactorY, 1});
    recomputeBorders();
    // Links are added until the next start reaches B, then overhanging ones are taken off. With
    // the widths above and a distance of 2, three links are made, the third ends at 2.6 and is
    // removed, and the rope ends at 1.8.
    while (lastRightBorder < distance) {
        const float before = lastRightBorder;
        addPartToEnd();
        recomputeBorders();
        // This also ends the loop when a link could not be created, since the border then stays
        // where it was.
        if (lastRightBorder <= before) break;  // links of no length would never reach B
    }
    // At least one link is kept, even if it is longer than the distance.
    while (links.size() >= 2 && links.back().rightBorder > distance) {
        if (GameObject* o = links.back().obj.get()) {
            o->transform().SetParent(nullptr);
            Destroy(o);
        }
        links.pop_back();
        recomputeBorders();
    }
    // The angle turns each link's own right side toward B, which the hinge anchors on the left and
    // right ends depend on.
    const float angle = std::atan2(dir.y, dir.x) * engine::kRad2Deg;
    Vec2 centre;
    for (size_t i = 0; i < links.size(); ++i) {
        LinkInfo& li = links[i];
        // Centres are spaced by the two half widths plus the gap: 0.5 - 0.2 + 0.5 gives 0.8. The
        // first link's left end lies exactly on A's anchor.
        if (i == 0) centre = posA + dir * li.widthScaledHalf;
        else centre = centre + dir * (links[i - 1].widthScaledHalf + anchorOffset * scaleFactorX + li.widthScaledHalf);
        if (GameObject* o = li.obj.get()) {
            const float z = transform().position().z;
            o->transform().SetPosition({centre.x, centre.y, z});
            o->transform().SetRotation(engine::Quat::EulerZ(angle));
        }
    }
    connectedLinks.clear();
    for (LinkInfo& li : links)
        if (li.obj)
            if (Link* l = li.obj->GetComponent<Link>()) connectedLinks.emplace_back(l);
    // The joints between links come first, because that step creates the last link's hinge that
    // the snapping step then connects to B.
    updateHindleJoints2D();
    updateSnappingToAB();
}

int Chain::nextTemplateAtEnd() const {
    const int n = static_cast<int>(templatesList.size());
    switch (chainMode) {
        // The doubled modulo keeps a negative queueOffset in range: with 1 link, an offset of -3
        // and 3 templates, -2 becomes 1. The template list must not be empty here.
        case ChainMode::Queue: return ((static_cast<int>(links.size()) + queueOffset) % n + n) % n;
        case ChainMode::Random:
            if (links.empty()) return engine::Random::Global().Range(0, n - 1);
            // The follower was already drawn when the last link was made, so the link added now
            // agrees with what that one announced.
            return links.back().templateIdNext;
        case ChainMode::None:
        default: return templateId;
    }
}

// Creates one link with sizes, body and two unconnected hinges, but does not place it or add it to
// links. The caller must connect or remove both hinges. If the template cannot be created the
// result has no obj, and callers test for that.
LinkInfo Chain::createBasicPart(int index, bool atEnd) {
    LinkInfo li;
    const int n = static_cast<int>(templatesList.size());
    index = std::clamp(index, 0, n - 1);
    GameObject* o = engine::Instantiate(templatesList[static_cast<size_t>(index)], transform().position(),
                                        engine::Quat::Identity(), &transform());
    if (!o) return li;
    o->transform().SetLocalScale({scaleFactorX, scaleFactorY, 1});
    o->SetLayer(kRopeLayer);
    li.obj = o;
    li.templateId = index;
    li.width = _templatesListWidths[static_cast<size_t>(index)];
    li.widthHalf = li.width * 0.5f;
    li.widthScaled = li.width * scaleFactorX;
    li.widthScaledHalf = li.widthScaled * 0.5f;
    switch (chainMode) {
        case ChainMode::Queue:
            // The neighbours wrap around the list: with 3 templates, index 2 is followed by 0 and
            // preceded by 1.
            li.templateIdNext = (index + 1) % n;
            li.templateIdPrev = (index - 1 + n) % n;
            break;
        case ChainMode::Random: {
            engine::Random& r = engine::Random::Global();
            li.templateIdNext = r.Range(0, n - 1);
            li.templateIdPrev = r.Range(0, n - 1);
            // The side that touches an existing link takes that link's template.
            if (atEnd && !links.empty()) li.templateIdPrev = links.back().templateId;
            if (!atEnd && !links.empty()) li.templateIdNext = links.front().templateId;
            break;
        }
        case ChainMode::None:
        default: li.templateIdNext = li.templateIdPrev = index; break;
    }
    Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
    if (!rb) rb = o->AddComponent<Rigidbody2D>();
    li.rb2D = rb;
    auto* h1 = o->AddComponent<HingeJoint2D>();
    h1->autoConfigureConnectedAnchor = false;
    auto* h2 = o->AddComponent<HingeJoint2D>();
    h2->autoConfigureConnectedAnchor = false;
    li.hingleJoint_1 = h1;
    li.hingleJoint_2 = h2;
    Link* l = o->GetComponent<Link>();
    if (!l) l = o->AddComponent<Link>();
    // The Link gets the hinge on its A side, so that is the joint CutMe disables when this link is
    // hit.
    l->hingeJoint2D = h1;
    l->parentChain = this;
    BindLinkRemoval(l);
    return li;
}

void Chain::addPartToEnd() {
    LinkInfo li = createBasicPart(nextTemplateAtEnd(), true);
    if (li.obj) links.push_back(li);
}

void Chain::addPartFromA() {
    const int n = static_cast<int>(templatesList.size());
    int index = templateId;
    // The queue position depends on the number of links at this moment, so it has to be worked out
    // before the new one is inserted.
    if (chainMode == ChainMode::Queue) index = ((static_cast<int>(links.size()) + queueOffset) % n + n) % n;
    else if (chainMode == ChainMode::Random) index = links.empty() ? 0 : links.front().templateIdPrev;
    currentId = index;
    Rigidbody2D* ab = BodyOf(A.get(), true);
    LinkInfo li = createBasicPart(index, false);
    if (!li.obj) return;
    const Vec2 anchor = AnchorA();
    Vec2 d{1, 0};
    // Noted before the hinges are rewired below. Only a front link still attached to A gives a
    // direction; otherwise the new link points right.
    const bool oldJointed = !links.empty() && links.front().hingleJoint_1 &&
                            links.front().hingleJoint_1->connectedBody.get() == ab && links.front().obj;
    if (oldJointed) d = (links.front().obj->transform().position().xy() - anchor).Normalized();
    if (d.SqrLength() == 0) d = {1, 0};
    const Vec2 c = anchor + d * li.widthScaledHalf;
    li.obj->transform().SetPosition({c.x, c.y, transform().position().z});
    li.obj->transform().SetRotation(engine::Quat::EulerZ(std::atan2(d.y, d.x) * engine::kRad2Deg));
    if (!links.empty() && links.front().hingleJoint_1) {
        // The old front link's hinge is reused to hang it on the new link. Each anchor takes half
        // of anchorOffset: with width 1 and offset -0.2 they lie at 0.4 and -0.4, which gives the
        // same 0.8 spacing as layOut.
        HingeJoint2D* old = links.front().hingleJoint_1.get();
        old->connectedBody = li.rb2D;
        old->connectedAnchor = kRight * (li.widthHalf + anchorOffset * 0.5f);
        old->anchor = kLeft * (links.front().widthHalf + anchorOffset * 0.5f);
        old->Recreate();
    }
    // The new link's right side is already held by its neighbour's hinge, so its own second hinge
    // is not needed.
    if (li.hingleJoint_2) li.hingleJoint_2->Remove();
    li.hingleJoint_2 = nullptr;
    li.hingleJoint_1->connectedBody = ab;
    li.hingleJoint_1->connectedAnchor = offsetA;
    li.hingleJoint_1->anchor = kLeft * li.widthHalf;
    // Inserted at the front of both lists to keep them in order from A to B. References into links
    // taken before this are no longer valid.
    links.insert(links.begin(), li);
    if (Link* l = li.obj->GetComponent<Link>()) connectedLinks.insert(connectedLinks.begin(), engine::Ref<Link>(l));
}

void Chain::addPartFromB() {
    const int n = static_cast<int>(templatesList.size());
    int index = templateId;
    if (chainMode == ChainMode::Queue) index = ((static_cast<int>(links.size()) + queueOffset) % n + n) % n;
    else if (chainMode == ChainMode::Random) index = links.empty() ? 0 : links.back().templateIdNext;
    currentId = index;
    Rigidbody2D* bb = BodyOf(B.get(), true);
    LinkInfo li = createBasicPart(index, true);
    if (!li.obj) return;
    const Vec2 anchor = AnchorB();
    Vec2 d{-1, 0};
    // Points from B back along the rope, so the new link lies between B and the old last link.
    if (!links.empty() && links.back().obj) d = (links.back().obj->transform().position().xy() - anchor).Normalized();
    if (d.SqrLength() == 0) d = {-1, 0};
    const Vec2 c = anchor + d * li.widthScaledHalf;
    li.obj->transform().SetPosition({c.x, c.y, transform().position().z});
    // d runs from B toward A, while a link's right side must face B, so it is negated: d of (-1,
    // 0) gives an angle of 0.
    li.obj->transform().SetRotation(engine::Quat::EulerZ(std::atan2(-d.y, -d.x) * engine::kRad2Deg));
    if (!links.empty()) {
        LinkInfo& old = links.back();
        // The old last link gives up its hinge to B, and the new link's first hinge ties the two
        // together, so B hangs on the newest link only.
        if (old.hingleJoint_2) old.hingleJoint_2->Remove();
        old.hingleJoint_2 = nullptr;
        li.hingleJoint_1->connectedBody = old.rb2D;
        li.hingleJoint_1->connectedAnchor = kRight * (old.widthHalf + anchorOffset * 0.5f);
        li.hingleJoint_1->anchor = kLeft * (li.widthHalf + anchorOffset * 0.5f);
    }
    li.hingleJoint_2->connectedBody = bb;
    li.hingleJoint_2->connectedAnchor = offsetB;
    li.hingleJoint_2->anchor = kRight * li.widthHalf;
    li.hingleJoint_2->SetEnabled(snapToB);  // a rope not snapped to B stays loose as it pays out
    links.push_back(li);
    if (Link* l = li.obj->GetComponent<Link>()) connectedLinks.emplace_back(l);
}

void Chain::updateHindleJoints2D() {
    for (size_t i = 0; i < links.size(); ++i) {
        LinkInfo& li = links[i];
        // Only the last link keeps a hinge to B.
        if (i + 1 < links.size() && li.hingleJoint_2) {
            li.hingleJoint_2->Remove();
            li.hingleJoint_2 = nullptr;
        }
        // The first link's hinge belongs to A and is left to updateSnappingToAB.
        if (i == 0 || !li.hingleJoint_1) continue;
        HingeJoint2D* h = li.hingleJoint_1.get();
        const LinkInfo& prev = links[i - 1];
        h->connectedBody = prev.rb2D;
        h->autoConfigureConnectedAnchor = false;
        h->connectedAnchor = kRight * (prev.widthHalf + anchorOffset * 0.5f);
        h->anchor = kLeft * (li.widthHalf + anchorOffset * 0.5f);
        h->Recreate();
    }
    if (!links.empty()) {
        LinkInfo& last = links.back();
        // Replaced by a fresh hinge with no connection yet. updateSnappingToAB must follow to
        // connect it to B or disable it.
        if (last.hingleJoint_2) last.hingleJoint_2->Remove();
        auto* h2 = last.obj->AddComponent<HingeJoint2D>();
        h2->autoConfigureConnectedAnchor = false;
        last.hingleJoint_2 = h2;
    }
}

// An end that is not snapped, or whose object is missing, gets its hinge disabled so that the rope
// hangs free there. A rope of one link carries both end hinges on that link.
void Chain::updateSnappingToAB() {
    if (links.empty()) return;
    LinkInfo& first = links.front();
    if (HingeJoint2D* h = first.hingleJoint_1.get()) {
        if (snapToA && A) {
            h->SetEnabled(true);
            h->connectedBody = BodyOf(A.get(), true);
            h->connectedAnchor = offsetA;
            h->anchor = kLeft * first.widthHalf;
            h->Recreate();
        } else {
            h->SetEnabled(false);
        }
    }
    LinkInfo& last = links.back();
    if (HingeJoint2D* h = last.hingleJoint_2.get()) {
        if (snapToB && B) {
            h->SetEnabled(true);
            h->connectedBody = BodyOf(B.get(), true);
            h->connectedAnchor = offsetB;
            h->anchor = kRight * last.widthHalf;
            h->Recreate();
        } else {
            h->SetEnabled(false);
        }
    }
}

Rigidbody2D* Chain::BodyOf(GameObject* g, bool addKinematic) const {
    if (!g) return nullptr;
    Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
    // A hinge needs a body to hold on to. An end without one gets a kinematic body, which gravity
    // and the rope's pull do not move.
    if (!rb && addKinematic) {
        rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    return rb;
}

// ---------------------------------------------------------------- building helpers
void Chain::init() {
    auto makeTemp = [this](const char* tempName, engine::Ref<GameObject>& slot) {
        GameObject* t = GameObject::Create(tempName, &transform());
        t->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        slot = t;
    };
    if (!_tempA) makeTemp("tempA", _tempA);
    if (!_tempB) makeTemp("tempB", _tempB);
    templatesList = {};
    chainMode = ChainMode::None;
    rbSettings = RigidBody2DSettings{};
}

// Copies rbSettings to the bodies of the links present now. createBasicPart leaves a new body as
// its template has it, so links added later need another call.
void Chain::updateChainSettingsRB2D() {
    for (LinkInfo& li : links)
        if (Rigidbody2D* rb = li.rb2D.get()) {
            rb->SetMass(rbSettings.mass);
            rb->SetLinearDrag(rbSettings.linearDrag);
            rb->SetAngularDrag(rbSettings.angularDrag);
            rb->SetGravityScale(rbSettings.grav);
        }
}

void Chain::setSettingsRBDefault() {
    rbSettings = RigidBody2DSettings{};
    updateChainSettingsRB2D();
    updateBreakTick = 0.5f;
}

void Chain::resetA() { A = _tempA; }
void Chain::resetB() { B = _tempB; }

// Makes sure both ends exist. A lost end is replaced by its placeholder, put where the end stood
// at the previous call, so the rope keeps its shape; the position is therefore recorded last.
void Chain::checkABObjects() {
    auto ensure = [this](const char* tempName, engine::Ref<GameObject>& temp, engine::Ref<GameObject>& end, Vec3& oldPos) {
        if (!temp) {
            GameObject* t = GameObject::Create(tempName, &transform());
            t->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
            temp = t;
        }
        if (!end) {
            end = temp;
            temp->transform().SetPosition(oldPos);
        }
        oldPos = end->transform().position();
    };
    ensure("tempA", _tempA, A, oldPosA);
    ensure("tempB", _tempB, B, oldPosB);
}

// True once the template list has been edited since the last rebuild, which stores the filtered
// copy.
bool Chain::templateListAndCloneIsDifferent() const { return templatesList != templateListClone; }

std::string Chain::nameTemplatesWitoutColliders() const {
    std::string out;
    for (const engine::TemplateRef& t : templatesList) {
        // A template can only be searched through a copy, so one is created for each and destroyed
        // again. Names are joined as a newline, a dash and the name; an empty result means that no
        // created copy lacked a collider.
        GameObject* copy = engine::Instantiate(t, Vec3{}, engine::Quat::Identity(), nullptr, false);
        if (!copy) continue;
        if (copy->GetComponentsInChildren<engine::Collider2D>(true).empty()) out += "\n-" + copy->name();
        Destroy(copy);
    }
    return out;
}

void Chain::Reset() {
    // Collected first and destroyed afterwards, because destroying at once would change the child
    // list during the walk. The placeholders survive and become both ends again; an end whose
    // placeholder is not found keeps its object.
    std::vector<GameObject*> others;
    for (engine::Transform* t : transform().children()) {
        GameObject* g = t->gameObject();
        if (g->name() == "tempA") A = _tempA = g;
        else if (g->name() == "tempB") B = _tempB = g;
        else others.push_back(g);
    }
    for (GameObject* g : others) DestroyImmediate(g);
    links.clear();
    connectedLinks.clear();
}
