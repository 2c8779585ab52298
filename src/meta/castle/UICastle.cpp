#include "meta/castle/UICastle.h"

#include "engine/kernel/log.h"

void UICastle::OpenCloseUI() { engine::Log::Warning("UICastle::OpenCloseUI is not built yet"); }
