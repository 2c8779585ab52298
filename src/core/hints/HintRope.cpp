#include "core/hints/HintRope.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "mechanics/Chain.h"

LF_REGISTER_COMPONENT(HintRope)

void HintRope::Serialize(engine::Archive& ar) { ar("chain", chain); }

void HintRope::Update() {
    // A debugging aid: live only in a developer run, where a keyboard X cannot reach a player.
    if (engine::Application::DevMode() && engine::Input::GetKeyUp(engine::KeyCode::X)) LoadState();
}

void HintRope::IniRope() {
    Chain* c = chain.get();
    if (!c) return;
    startpos = c->transform().position();
    startrot = c->transform().rotation();
    B = c->B;
    if (engine::GameObject* b = B.get()) {
        Bstartpos = b->transform().position();
        Bstartrot = b->transform().rotation();
    }
    recorded_ = true;
    CopyChain();
}

void HintRope::CopyChain() {
    Chain* c = chain.get();
    if (!c) return;
    engine::GameObject* copy = engine::Instantiate(c->gameObject(), startpos, startrot);
    if (copy) copy->SetActive(false);
    A = copy;
}

void HintRope::LoadState() {
    if (!recorded_) return;
    if (engine::GameObject* a = A.get()) {
        a->SetActive(true);
        // The copy is now the rope in play: the next copy is made of it.
        if (Chain* c = a->GetComponent<Chain>()) chain = c;
    }
    if (engine::GameObject* b = B.get()) b->transform().SetPositionAndRotation(Bstartpos, Bstartrot);
    CopyChain();
}
