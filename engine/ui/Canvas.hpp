#pragma once
#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

class FieldSet;
class RectTransform;

// A surface of user interface drawn over the world in screen space. Its
// children are laid out in the reference resolution and scaled to the
// screen; canvases with a higher sortingOrder draw over lower ones and get
// the pointer first.
class Canvas : public Component {
public:
    // How the reference resolution is fitted to the screen.
    //  Expand: the whole reference area stays visible (the smaller ratio wins).
    //  Shrink: the reference area covers the screen (the larger ratio wins).
    //  MatchWidthOrHeight: between width (0) and height (1) by matchWidthOrHeight.
    //  ConstantPixelSize: scaleFactor as given.
    enum class ScreenMatchMode { Expand, Shrink, MatchWidthOrHeight, ConstantPixelSize };

    int sortingOrder = 0;
    // A canvas inside another one draws with its parent unless this is set.
    bool overrideSorting = false;
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize only

    // Output pixels per reference unit for the current screen.
    float scale() const;
    // The canvas' size in reference units (the screen divided by the scale).
    Vec2 size() const;
    Vec2 screenSize() const;
    bool isRootCanvas() const;
    // Draws and receives the pointer on its own (root, or nested with overrideSorting).
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
    // The sorting order that applies to this canvas' content.
    int effectiveSortingOrder() const;
    // Puts the canvas' Transform at the screen's centre, scaled to it.
    void placeOnScreen();

    static void Fields(FieldSet& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
std::span<const char* const> enumNames(Canvas::ScreenMatchMode);

// Fades, locks and unlocks a whole branch of user interface (dialogs).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Products along the chain of groups above `o` (inclusive).
    static float alphaOf(const GameObject& o);
    static bool interactableOf(const GameObject& o);
    static bool blocksRaycastsOf(const GameObject& o);

    static void Fields(FieldSet& f);
};

// Clips the drawing of its children to its rectangle and keeps the pointer
// from reaching what lies outside it (scroll views).
class RectMask2D : public Component {
public:
    static void Fields(FieldSet& f);
};

}  // namespace eng
