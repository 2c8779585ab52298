/*
 * HighlightNextHint only writes a log line, while HintFrogUnlock sets its preference to 1 on
 * waking and saves at once.
 */
#include "core/economy/FrogHint.h"

#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(FrogHint)
LF_REGISTER_METHOD(FrogHint, HighlightNextHint)
LF_REGISTER_COMPONENT(HintFrogUnlock)

void FrogHint::HighlightNextHint() { engine::Log::Info("Frog try to hint"); }

void HintFrogUnlock::Awake() {
    engine::Prefs::SetInt(kKey, 1);
    engine::Prefs::Save();
}
