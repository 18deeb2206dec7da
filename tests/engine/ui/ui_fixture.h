/*
 * Gives each test a world of its own, a screen of 1080 by 1920 and one canvas object, and builds
 * further nodes below that canvas. Screen size and input are static state that outlives a fixture,
 * so they are set on the way in and put back on the way out.
 */
#pragma once
// A world with one screen-space canvas and helpers to hang UI nodes under it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine::ui_test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }
    ~UiFixture() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Input::Reset();
    }

    /// A node with a rectangle: anchors and pivot at `anchor`/`pivot`, given size and anchored position.
    GameObject* Node(const std::string& name, GameObject* parent, Vec2 size, Vec2 position = Vec2(0.0f),
                     Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
        GameObject* go = world.CreateObject(name);
        // A null parent hangs the node on the canvas object.
        go->transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors meet in one point, so sizeDelta is the node's whole size.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return go;
    }
    Image* ImageNode(const std::string& name, GameObject* parent, Vec2 size, Vec2 position = Vec2(0.0f)) {
        return Node(name, parent, size, position)->AddComponent<Image>();
    }

    Engine engine;
    // Bound to engine, which must therefore stay declared above it.
    World& world = engine.world();
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui_test
