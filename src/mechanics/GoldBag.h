#pragma once
// The gold bag of a rats level, as the result screen sees it: a level that holds one pays its reward
// as a bonus of the round.
//
// Only its presence for now; filling the bag and handing its coins over come with the rats mini-game.
#include "engine/kernel/object.h"

class GoldBag : public engine::Component {};
