/*
 * Stores a purchase as an integer preference. Only the exact value 1 reads as bought, so a missing
 * key and a locked decoration look the same; locking writes 0 and keeps the key.
 */
#include "meta/castle/Decoration.h"

#include "engine/kernel/log.h"
#include "engine/prefs.h"

std::string Decoration::Key(const std::string& name) { return "Decoration_" + name + "_0"; }

bool Decoration::IsDecorationPurchased(const std::string& name, int) { return engine::Prefs::GetInt(Key(name), 0) == 1; }

void Decoration::SetDecorationPurchased(const std::string& name) {
    engine::Log::Info("Decoration purchase: " + name);
    engine::Prefs::SetInt(Key(name), 1);
}

void Decoration::SetDecorationLocked(const std::string& name) {
    engine::Log::Info("Decoration purchase: " + name);
    engine::Prefs::SetInt(Key(name), 0);
}
