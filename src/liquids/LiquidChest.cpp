/*
 * Logs one line for a melted chest and ignores a null one.
 */
#include "liquids/LiquidChest.h"

#include "engine/kernel/log.h"
#include "mechanics/Chest.h"

namespace LiquidChest {
void Melt(Chest* chest) {
    if (!chest) return;
    engine::Log::Info("Chest melted");
}
}  // namespace LiquidChest
