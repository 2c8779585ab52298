#pragma once
// Prepares the hidden liquids of a flask level: for each flask record, maxFlaskCount flask-marked
// liquid placeholders parked off screen (the liquid hub turns them into switched-off emitters), or
// as many gas clouds with their effects stopped. The clouds wait in gazDict until a throw releases
// them; the table holds weak handles and forgets clouds that are gone (with an earlier level).
#include <utility>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/kernel/object.h"
#include "mechanics/Flask.h"

class InitFlaskEmmitter : public engine::Component {
public:
    using GasEntry = std::pair<engine::Ref<engine::GameObject>, std::vector<engine::Ref<engine::ParticleSystem>>>;
    // Prepared gas clouds in order of preparation; releases take the last one.
    static inline std::vector<GasEntry> gazDict;

    // Where each liquid kind waits until it is thrown.
    static engine::Vec3 ParkingPoint(Flask::EFlaskType type);

    void Init(const std::vector<Flask>& flasks);
    // Drops the clouds that no longer exist.
    static void DropGoneClouds();
};
