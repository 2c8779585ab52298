#pragma once
// The shop panel's opener, as far as the developer console reaches it.
class ShopHandler {
public:
    // Opens the shop panel (not built yet: logs so).
    static void OpenShop();
};
