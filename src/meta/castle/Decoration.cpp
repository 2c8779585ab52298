#include "meta/castle/Decoration.h"

#include "engine/prefs.h"

bool Decoration::IsDecorationPurchased(const std::string& name, int) {
    return engine::Prefs::GetInt("Decoration_" + name + "_0", 0) == 1;
}
