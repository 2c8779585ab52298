// Where game objects and components live: blocks freed while their neighbours stay, memory used
// again by later objects, and component types too large or too strictly aligned for the shared
// blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Fills itself with a pattern drawn from its tag; Intact() tells whether any byte changed since.
class Stamp : public Component {
public:
    void Fill(std::uint32_t tag) {
        tag_ = tag;
        for (std::size_t i = 0; i < kWords; ++i) words_[i] = tag * 2654435761u + static_cast<std::uint32_t>(i);
    }
    bool Intact() const {
        for (std::size_t i = 0; i < kWords; ++i)
            if (words_[i] != tag_ * 2654435761u + static_cast<std::uint32_t>(i)) return false;
        return true;
    }

private:
    static constexpr std::size_t kWords = 12;
    std::uint32_t tag_ = 0;
    std::uint32_t words_[kWords] = {};
};

class Large : public Component {
public:
    unsigned char bytes[64 * 1024] = {};
};

class alignas(64) Aligned : public Component {
public:
    float lanes[16] = {};
};

class ObjectMemoryTest : public testing_support::EngineTest {};

struct Made {
    Ref<GameObject> object;
    Stamp* stamp;  // null for an object without components: its name tells its tag
    std::uint32_t tag;

    bool Intact() const {
        return stamp ? object->GetComponent<Stamp>() == stamp && stamp->Intact()
                     : object->name() == std::to_string(tag);
    }
};

// Every third object has no component, so some blocks stand alone among freed ones.
std::vector<Made> MakeStamped(int count, std::uint32_t firstTag, Transform* parent) {
    std::vector<Made> made;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t tag = firstTag + static_cast<std::uint32_t>(i);
        auto* g = GameObject::Create(std::to_string(tag), parent);
        Stamp* s = nullptr;
        if (i % 3 != 0) {
            s = g->AddComponent<Stamp>();
            s->Fill(tag);
        }
        made.push_back({g, s, tag});
    }
    return made;
}

// Survivors scattered among thousands of freed neighbours keep every byte, while new objects take
// the freed memory; then everything goes and the world holds nothing.
TEST_F(ObjectMemoryTest, SurvivorsKeepTheirDataWhileFreedNeighboursAreReused) {
    auto* parent = GameObject::Create("parent");
    std::vector<Made> first = MakeStamped(4000, 1, &parent->transform());
    std::vector<Made> survivors;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (i % 97 == 0) survivors.push_back(first[i]);
        else Object::Destroy(first[i].object.get());
    }
    World::Frame(1.0f / 60.0f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (i % 97 != 0) {
            EXPECT_FALSE(first[i].object) << i;
        }
    }

    std::vector<Made> second = MakeStamped(6000, 100000, &parent->transform());
    World::Frame(1.0f / 60.0f);
    for (const Made& m : survivors) {
        ASSERT_TRUE(m.object);
        EXPECT_TRUE(m.Intact()) << m.tag;
    }
    for (const Made& m : second) ASSERT_TRUE(m.Intact()) << m.tag;
    EXPECT_EQ(parent->transform().childCount(), static_cast<int>(survivors.size() + second.size()));

    Object::Destroy(parent);
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(World::ObjectCount(), 0u);
    for (const Made& m : survivors) EXPECT_FALSE(m.object);
}

// Component types beyond the shared blocks' size or alignment still work and are freed.
TEST_F(ObjectMemoryTest, LargeAndOverAlignedComponents) {
    std::vector<Ref<Component>> parts;
    for (int i = 0; i < 40; ++i) {
        auto* g = GameObject::Create("holder");
        auto* big = g->AddComponent<Large>();
        big->bytes[sizeof(big->bytes) - 1] = static_cast<unsigned char>(i);
        auto* lanes = g->AddComponent<Aligned>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lanes) % 64, 0u);
        lanes->lanes[15] = static_cast<float>(i);
        parts.emplace_back(big);
        parts.emplace_back(lanes);
    }
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const auto n = static_cast<int>(i / 2);
        EXPECT_EQ(static_cast<Large*>(parts[i].get())->bytes[sizeof(Large::bytes) - 1], n);
        EXPECT_EQ(static_cast<Aligned*>(parts[i + 1].get())->lanes[15], static_cast<float>(n));
        Object::Destroy(parts[i]->gameObject());
    }
    World::Frame(1.0f / 60.0f);
    for (const auto& p : parts) EXPECT_FALSE(p);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

}  // namespace
