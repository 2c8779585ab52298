/*
 * Turns the rope settings of a level object into a Chain component added to that same object.
 * CreateRope, run from Start or by its registered name, fills in the chain's fields and hooks its
 * cut callback before it has the chain build itself. A cut comes back through OnCut to onCutEvent.
 */
#include "mechanics/RopeCreator.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Chain.h"
#include "mechanics/HandingObject.h"

LF_REGISTER_COMPONENT(RopeCreator)
LF_REGISTER_METHOD(RopeCreator, CreateRope)
LF_REGISTER_METHOD(RopeCreator, OnCut)

void RopeCreator::Serialize(engine::Archive& ar) {
    ar("ropeStart", ropeStart);
    ar("ropeEnd", ropeEnd);
    ar("ropeTarget", ropeTarget);
    ar("templateChainList", templateChainList);
    ar("scaleFactor", scaleFactor);
    ar("piceSpaceDistance", piceSpaceDistance);
    ar("onCutEvent", onCutEvent);
    ar("createRopeAtStart", createRopeAtStart);
}

void RopeCreator::Start() {
    if (createRopeAtStart) CreateRope();
}

void RopeCreator::CreateRope() {
    if (!ropeStart || !ropeEnd || !ropeTarget) {
        engine::Log::Error("RopeCreator " + name() + ": start, end or target is missing, no rope is built");
        return;
    }
    Chain* c = gameObject()->AddComponent<Chain>();
    chain = c;
    c->A = ropeStart;
    c->B = ropeTarget->gameObject();
    // World-space difference with z dropped: an end at (3, 5) and a target at (2, 1) give the
    // offset (1, 4).
    const engine::Vec3 d = ropeEnd->transform().position() - ropeTarget->transform().position();
    c->offsetB = {d.x, d.y};
    c->templatesList = templateChainList;
    c->handleSize = 0.7f;
    c->autoAspectRatio = false;
    // With the default factors 0.2 and 0.3 the length is about 0.36, so this comes to about 0.25.
    c->scaleFactorXY = scaleFactor.Length() * 0.7f;
    c->scaleFactorX = scaleFactor.x;
    c->scaleFactorY = scaleFactor.y;
    c->cuttable = true;
    c->anchorOffset = piceSpaceDistance;
    engine::Ref<RopeCreator> self(this);
    auto before = c->onCut;
    // The chain's earlier callback is kept and runs first. `self` is looked up at cut time, so
    // OnCut is skipped if this component is gone by then.
    c->onCut = [before, self] {
        before();
        if (RopeCreator* r = self.get()) r->OnCut();
    };
    if (HandingObject* h = ropeTarget->GetComponent<HandingObject>()) h->handlerChain = c;
    c->rebuildRope();
    c->InitChain();
    c->init();
}
