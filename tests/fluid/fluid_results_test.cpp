// The solver's results are pinned bit for bit: replays and saved states of the levels depend on every
// particle taking the same float operations in the same order, so a change that makes stepping cheaper
// must leave these hashes of whole runs (positions, velocities, user data, boundary contacts and
// pushes, touching pairs, every step) as they are. Each scene takes a different path through the
// step: one liquid with the same user data everywhere; two liquids of different mass and data against
// rotated and moving shapes; strays far off that cap the grid and crowd its border cells; and user data
// of -0, which diffusion turns into +0. (The strays' hash changed once on purpose, when the capped grid
// stopped keeping the shape of the particles' whole box: no level caps it.) Every scene runs on one thread and on several: the loops split
// over workers must give each particle its updates in the one-thread order, so the hashes are the
// same for every thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/fluid/particle_fluid.h"

using engine::FluidMaterialParams;
using engine::FluidShape;
using engine::ParticleFluid;
using engine::Vec2;
using engine::Vec4;

namespace {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
};

void AddState(Hash& hash, const ParticleFluid& f) {
    for (int i = 0; i < f.Count(); ++i) {
        hash.Add(f.Position(i));
        hash.Add(f.Velocity(i));
        hash.Add(f.UserData(i));
    }
    for (const auto& c : f.Contacts()) {
        hash.Add(c.particle);
        hash.Add(c.shape);
        hash.Add(c.separation);
        hash.Add(c.point);
        hash.Add(c.normal);
    }
    for (const auto& p : f.Pushes()) {
        hash.Add(p.force);
        hash.Add(p.torque);
    }
    f.ForEachPair([&](int a, int b, float d, Vec2 n) {
        hash.Add(a);
        hash.Add(b);
        hash.Add(d);
        hash.Add(n);
    });
}

// An open box of floor and two walls, inner width w.
void AddBox(ParticleFluid& f, float w, float h) {
    f.shapes.push_back(FluidShape::Box({w * 0.5f, -0.25f}, {w * 0.5f + 0.5f, 0.25f}));
    f.shapes.push_back(FluidShape::Box({-0.25f, h * 0.5f}, {0.25f, h * 0.5f}));
    f.shapes.push_back(FluidShape::Box({w + 0.25f, h * 0.5f}, {0.25f, h * 0.5f}));
}

void Block(ParticleFluid& f, int n, int cols, Vec2 at, int material, int everyOther = 0) {
    int first = f.Add(n);
    for (int i = 0; i < n; ++i) {
        int m = everyOther > 0 && i % everyOther == 1 ? 1 : material;
        f.Spawn(first + i, {at.x + static_cast<float>(i % cols) * 0.075f, at.y + static_cast<float>(i / cols) * 0.075f},
                {}, m);
    }
}

std::uint64_t Run(ParticleFluid& f, int steps) {
    Hash hash;
    for (int s = 0; s < steps; ++s) {
        f.Step(1.0f / 60.0f);
        AddState(hash, f);
    }
    return hash.h;
}

// One liquid whose particles all start with `userData`, in an open box of width and height `box`.
void OneLiquid(ParticleFluid& f, Vec4 userData, float box) {
    FluidMaterialParams water;
    water.userData = userData;
    f.AddMaterial(water);
    AddBox(f, box, box);
}

std::uint64_t UniformDam(int threads) {
    ParticleFluid f;
    f.settings.threads = threads;
    OneLiquid(f, {1, 1, 1, 1}, 4.0f);
    Block(f, 600, 25, {0.05f, 0.55f}, 0);
    return Run(f, 120);
}

std::uint64_t TwoLiquidsAndMovingShapes(int threads) {
    ParticleFluid f;
    f.settings.threads = threads;
    FluidMaterialParams water, oil;
    water.userData = {1, 0, 0.25f, 1};
    oil.density = 0.8f;
    oil.viscosity = 0.1f;
    oil.diffusion = 2.0f;
    oil.userData = {2, 1, 0.5f, 0};
    f.AddMaterial(water);
    f.AddMaterial(oil);
    AddBox(f, 4.0f, 4.0f);
    f.shapes.push_back(FluidShape::Box({2.6f, 0.6f}, {0.3f, 0.15f}, 30.0f));
    FluidShape wheel = FluidShape::Circle({3.3f, 0.5f}, 0.3f);
    wheel.pushBody = true;
    wheel.angularVelocity = 2.0f;
    f.shapes.push_back(wheel);
    FluidShape rod = FluidShape::Segment({1.0f, 0.3f}, {1.8f, 0.5f}, 0.05f);
    rod.linearVelocity = {0.2f, 0};
    rod.pushBody = true;
    f.shapes.push_back(rod);
    Block(f, 400, 20, {0.05f, 0.8f}, 0, 3);
    return Run(f, 120);
}

std::uint64_t StraysCapTheGrid(int threads) {
    ParticleFluid f;
    f.settings.threads = threads;
    OneLiquid(f, {1, 1, 1, 1}, 3.0f);
    Block(f, 300, 20, {0.05f, 0.1f}, 0);
    // A thin line of strays rising far above: the grid is capped and they share its top cells.
    int first = f.Add(200);
    for (int i = 0; i < 200; ++i)
        f.Spawn(first + i, {1.0f + 0.002f * static_cast<float>(i % 7), 40.0f + 1.5f * static_cast<float>(i)}, {0, 30.0f},
                0);
    return Run(f, 60);
}

std::uint64_t NegativeZeroUserData(int threads) {
    ParticleFluid f;
    f.settings.threads = threads;
    OneLiquid(f, {-0.0f, 1, 1, 1}, 2.0f);
    Block(f, 60, 10, {0.05f, 0.1f}, 0);
    return Run(f, 30);
}

// Particles on a lattice 0.9 diameters apart, without gravity, stand still: each touches its four
// nearest neighbours and no more, so the touching pairs of a step are those of the starting places.
// Around them, strays far off cap the grid's cell count and are clamped into its border cells; the
// pairs reported must still be every pair closer than one diameter, among the strays too.
TEST(FluidResultsTest, EveryTouchingPairIsFoundWhenStraysCapTheGrid) {
    struct Layout {
        const char* name;
        std::vector<Vec2> strays;
    };
    std::vector<Vec2> plume, around, scattered;
    // Pairs of strays rising over the liquid, in rows of the grid that are empty but for them.
    for (int i = 0; i < 300; ++i) {
        const Vec2 p{2.5f * static_cast<float>(i % 5), 1.2f + 1.5f * static_cast<float>(i)};
        plume.push_back(p);
        plume.push_back({p.x + 0.07f, p.y});
    }
    for (int i = 0; i < 60; ++i) {
        const float t = static_cast<float>(i);
        around.push_back({-400.0f + 13.0f * t, -250.0f});
        around.push_back({600.0f, -250.0f + 9.0f * t});
        around.push_back({600.0f + 0.09f * static_cast<float>(i % 2), 300.0f + 0.09f * static_cast<float>(i / 2)});
    }
    std::uint32_t h = 12345;
    for (int i = 0; i < 400; ++i) {
        auto next = [&] {
            h = h * 1664525u + 1013904223u;
            return static_cast<float>(h >> 8) / 16777216.0f;
        };
        const Vec2 p{-500.0f + 1000.0f * next(), -500.0f + 1000.0f * next()};
        scattered.push_back(p);
        if (i % 4 == 0) scattered.push_back({p.x + 0.08f, p.y + 0.03f});  // a touching pair far off
    }
    const Layout layouts[] = {{"a tall plume above", plume}, {"strays on every side", around}, {"scattered far", scattered}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ParticleFluid f;
        f.settings.gravity = {0, 0};
        f.settings.substeps = 1;
        f.AddMaterial({});
        const float spacing = 0.9f * 2.0f * f.settings.radius;
        std::vector<Vec2> at;
        for (int i = 0; i < 1200; ++i)
            at.push_back({static_cast<float>(i % 120) * spacing, static_cast<float>(i / 120) * spacing});
        at.insert(at.end(), layout.strays.begin(), layout.strays.end());
        const int first = f.Add(static_cast<int>(at.size()));
        for (size_t i = 0; i < at.size(); ++i) f.Spawn(first + static_cast<int>(i), at[i], {}, 0);
        f.Step(1.0f / 60.0f);

        std::vector<std::pair<int, int>> found, expected;
        f.ForEachPair([&](int a, int b, float, Vec2) { found.push_back({std::min(a, b), std::max(a, b)}); });
        const float d2 = 4.0f * f.settings.radius * f.settings.radius;
        for (int a = 0; a < f.Count(); ++a)
            for (int b = a + 1; b < f.Count(); ++b)
                if ((f.Position(a) - f.Position(b)).SqrLength() < d2) expected.push_back({a, b});
        for (size_t i = 0; i < at.size(); ++i) ASSERT_EQ(f.Position(static_cast<int>(i)), at[i]) << "particle " << i;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_GT(expected.size(), 2000u);
        EXPECT_EQ(found, expected);
    }
}

TEST(FluidResultsTest, WholeRunsKeepTheirHashes) {
    struct Case {
        const char* name;
        std::uint64_t (*run)(int threads);
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"uniform dam", UniformDam, 4751274456098851400ull},
        {"two liquids and moving shapes", TwoLiquidsAndMovingShapes, 5830179118283690806ull},
        {"strays cap the grid", StraysCapTheGrid, 18281484094724295497ull},
        {"user data of -0", NegativeZeroUserData, 17700368571056971359ull},
    };
    // Four workers split the rows evenly, three leave bands of uneven size.
    for (const Case& c : cases)
        for (int threads : {1, 4, 3}) EXPECT_EQ(c.run(threads), c.hash) << c.name << ", " << threads << " threads";
}

}  // namespace
