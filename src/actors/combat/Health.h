#pragma once
// The duel's own health: the kinds of damage a duel hit carries and the outcomes of its resolution.
// The resolution itself (blocks, dodges, god mode, ragdoll deaths) builds on this record.
#include <cstdint>

#include "engine/kernel/object.h"

namespace KnightCombat {

class Health : public engine::Component {
public:
    // Bit flags; the duel has no acid.
    enum class DamageType : std::uint32_t { HOT = 1, COLD = 2, MECHANIC = 4, OMNI = 0xFFFFFFFFu };
    enum class EDamageResult { Blocked = 0, Dodge = 1, Alowwed = 2, Dead = 3 };
};

}  // namespace KnightCombat
