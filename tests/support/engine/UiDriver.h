// Drives the UI toolkit in tests the way a user would: finds widgets by their object path,
// clicks, types into and drags them through the EventSystem, at the widget's centre on screen.
// Each action resolves the canvases' layout first, and fails (with what was hit instead) when
// the widget is not the top object under its centre; the press still lands there, as a real
// tap would.
//
//   UiDriver ui;
//   EXPECT_TRUE(ui.Click("Canvas/Panel/Ok"));
//   EXPECT_TRUE(ui.Type("Canvas/Name", "Kenji"));
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"

class UiDriver {
public:
    UiDriver();  // makes sure an EventSystem exists

    Engine::UI::EventSystem& events() const;

    // Building blocks for test screens (Engine::UI::Build's): a root canvas, and a UI object
    // placed at a rectangle of its parent (x, y from the parent's bottom-left corner, in pixels).
    static Engine::SceneObject* CreateCanvas(std::string name, int32_t sortingOrder = 0);
    static Engine::SceneObject* CreateBox(std::string name, Engine::SceneObject* parent, Engine::Rect rect);

    // The object at `path`: a root object's name, then child names, joined by '/' (inactive
    // objects included). Null when there is none.
    Engine::SceneObject* Find(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        Engine::SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The path of an object, from its root.
    static std::string PathOf(const Engine::SceneObject* object);
    // The path of the top object under a screen point, or "" when nothing is hit.
    std::string Under(Engine::Vector2 screenPoint) const;
    // The centre of the object's rectangle on screen.
    Engine::Vector2 CenterOf(std::string_view path) const;

    ::testing::AssertionResult Click(std::string_view path);
    ::testing::AssertionResult ClickAt(Engine::Vector2 screenPoint);
    // Clicks the field to focus it, then types the text (each character one edit).
    ::testing::AssertionResult Type(std::string_view path, std::string_view text);
    void PressKey(Engine::UI::EditKey key);
    // Presses at the widget's centre, moves by `delta` in `steps` moves, releases there.
    ::testing::AssertionResult Drag(std::string_view path, Engine::Vector2 delta, int steps = 4);
    // Opens a dropdown and clicks its option `index`.
    ::testing::AssertionResult SelectOption(std::string_view dropdownPath, int index);

private:
    ::testing::AssertionResult CheckTop(std::string_view path, Engine::Vector2& center) const;
};
