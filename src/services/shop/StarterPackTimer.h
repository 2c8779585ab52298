#pragma once
// The starter-pack and no-ads offers' timer. Until the offers come, showing either panel only
// logs that it is not built yet.
#include "engine/kernel/object.h"

class StarterPackTimer : public engine::Component {
public:
    void ShowStarterPackPanel();
    void ShowNoAdsPanel();
};
