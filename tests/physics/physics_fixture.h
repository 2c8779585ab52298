#pragma once
// Shared pieces of the physics tests: a fixture that steps one physics step per frame, object
// builders and a component that records the contact callbacks it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"

namespace physics_test {

using namespace engine;

// Records every contact callback with the physics step it came in.
class ContactLog : public Component {
public:
    struct Entry {
        std::string kind;      // "enter", "stay", "exit", "trigger-enter", "trigger-stay", "trigger-exit"
        Ref<Collider2D> other;
        bool otherLive = false;  // the other collider could be read during the callback
        Collision2D collision;
        double at = 0;
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    void Clear() { entries.clear(); }
    const Entry* Last(const std::string& kind) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c.collider, &c); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c.collider, &c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c.collider, &c); }
    void OnTriggerEnter2D(Collider2D* o) override { Add("trigger-enter", o, nullptr); }
    void OnTriggerStay2D(Collider2D* o) override { Add("trigger-stay", o, nullptr); }
    void OnTriggerExit2D(Collider2D* o) override { Add("trigger-exit", o, nullptr); }

private:
    void Add(const char* kind, Collider2D* other, const Collision2D* c) {
        Entry e;
        e.kind = kind;
        e.other = other;
        e.otherLive = other && other->gameObject() != nullptr;
        if (c) e.collision = *c;
        e.at = Time::fixedTime;
        entries.push_back(std::move(e));
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    static constexpr float kStep = 0.02f;
    // One frame of exactly one physics step.
    void PhysicsStep(int n = 1) {
        for (int i = 0; i < n; ++i) Step(kStep);
    }

    static GameObject* Make(const std::string& name, Vec2 pos, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition({pos.x, pos.y, 0});
        g->SetLayer(layer);
        return g;
    }
    // A static box with no body (its own static body).
    static BoxCollider2D* StaticBox(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
        auto* b = Make(name, pos, layer)->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    static Rigidbody2D* DynamicBox(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
        GameObject* g = Make(name, pos, layer);
        auto* rb = g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return rb;
    }
};

}  // namespace physics_test
