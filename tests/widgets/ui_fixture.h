#pragma once
// Shared set-up for widget tests: a clean engine, the renderer's frame hooked to the world, and
// helpers to build widgets and to press the pointer.
#include <string>

#include "engine_test.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    }
    void TearDown() override {
        engine::World::drawBegin = nullptr;
        engine::World::drawEnd = nullptr;
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    // A screen canvas: 1080 x 1920 canvas units on the 540 x 960 logical screen (scale 0.5).
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        return engine::Canvas::Create(name, order);
    }
    // An object with a RectTransform of `size` at `pos` from the parent's centre.
    engine::RectTransform* Widget(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                                  engine::Vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    template <class T>
    T* Add(engine::RectTransform* rt) {
        return rt->gameObject()->AddComponent<T>();
    }

    // One frame with the pointer going down at p, one with it coming up there.
    void Press(engine::Vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerDown(p);
        Step();
    }
    void MoveTo(engine::Vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerMove(p);
        Step();
    }
    void Release(engine::Vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerUp(p);
        Step();
    }
    void Click(engine::Vec2 p) {
        Press(p);
        Release(p);
        engine::Input::BeginFrame();
        Step();
    }
};

}  // namespace ui_test
