/*
 * Fills a component registry with the UI's classes, each under the string that data refers to,
 * registers their animated properties on the way, and makes the UI system for an engine.
 */
#include "engine/ui/UiModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addUiComponents(ComponentRegistry& components) {
    // Done here so that one call sets up both; the properties do not go into `components`, which
    // this call is not given.
    addUiAnimatedProperties();
    components.add<Button>("Button");
    components.add<Canvas>("Canvas");
    components.add<CanvasGroup>("CanvasGroup");
    components.add<ContentSizeFitter>("ContentSizeFitter");
    components.add<GridLayoutGroup>("GridLayoutGroup");
    components.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    components.add<Image>("Image");
    components.add<LayoutElement>("LayoutElement");
    components.add<Outline>("Outline");
    components.add<RectMask2D>("RectMask2D");
    components.add<RectTransform>("RectTransform");
    components.add<ScrollRect>("ScrollRect");
    components.add<Slider>("Slider");
    components.add<Text>("Text");
    components.add<Toggle>("Toggle");
    components.add<ToggleGroup>("ToggleGroup");
    components.add<VerticalLayoutGroup>("VerticalLayoutGroup");
}

// The caller owns the system, which keeps a reference to the engine, so the engine has to outlive
// it.
std::unique_ptr<EngineSystem> createUiSystem(Engine& engine) { return std::make_unique<UiSystem>(engine); }

}  // namespace eng
