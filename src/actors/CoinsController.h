#pragma once
// The level's gold run, as the screens see it: the notice raised as each collected level coin
// reaches the knight.
//
// Only the notice for now; the run over the level's coins comes with the level gold collection.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class CoinsController : public engine::Component {
public:
    static inline engine::Event<> CoinTakeEvent;
};
