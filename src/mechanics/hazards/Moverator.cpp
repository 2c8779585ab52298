/*
 * Eases its transform back and forth between two offsets from its position at Awake, and in Start
 * sets the body type of the links of a chain found among its children.
 */
#include "mechanics/hazards/Moverator.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Chain.h"
#include "mechanics/Link.h"

LF_REGISTER_COMPONENT(Moverator)

void Moverator::Serialize(engine::Archive& ar) {
    ar("Speed", Speed);
    ar("startPosition", startPosition);
    ar("endPosition", endPosition);
    ar("forward", forward);
    ar("chainChild", chainChild);
    ar("chainBodyType", chainBodyType);
}

void Moverator::Awake() { StartPos = transform().position(); }

void Moverator::Start() {
    // A chain already assigned in the data keeps the body types of its links.
    if (chainChild) return;
    chainChild = GetComponentInChildren<Chain>();
    Chain* chain = chainChild.get();
    if (!chain) return;
    const auto type = chainBodyType == EChainBodyType::Kinematic ? engine::RigidbodyType2D::Kinematic
                                                                 : engine::RigidbodyType2D::Dynamic;
    for (const auto& l : chain->connectedLinks)
        if (Link* link = l.get())
            if (engine::Rigidbody2D* rb = link->body.get()) rb->SetBodyType(type);
}

void Moverator::FixedUpdate() {
    engine::Transform& tr = transform();
    const engine::Vec3 a = StartPos + startPosition, b = StartPos + endPosition;
    // `forward` true means heading for a, the startPosition end. Coming within 0.1 of an end turns
    // the movement round.
    if (engine::Vec3::Distance(tr.position(), a) < 0.1f) forward = false;
    if (engine::Vec3::Distance(tr.position(), b) < 0.1f) forward = true;
    // Each step covers a share of the remaining gap, 2% at Speed 1 and 0.02 s, so the motion slows
    // near an end and needs the 0.1 tolerance to turn.
    const float t = engine::mathf::Clamp01(Speed * engine::Time::deltaTime);
    tr.SetPosition(engine::Vec3::Lerp(tr.position(), forward ? a : b, t));
}
