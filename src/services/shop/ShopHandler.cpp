#include "services/shop/ShopHandler.h"

#include "engine/kernel/log.h"

void ShopHandler::OpenShop() { engine::Log::Warning("ShopHandler::OpenShop is not built yet"); }
