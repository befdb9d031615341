// What animations may drive on user-interface objects: colours and alpha of
// images and labels, fill amounts, a canvas group's alpha and the rectangle's
// placement ("Image.fillAmount", "Text.color.a", "RectTransform.anchoredPosition.x" ...).
#include "engine/anim/AnimatedProperty.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace eng {

namespace {

// Returns a reference, so one helper serves both setter and getter. Indices 0, 1 and 2 pick r, g
// and b; any other falls through to alpha.
float& channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// Makes four float properties out of one colour: the base "Image.color" gives "Image.color.r" to
// "Image.color.a". G needs a `color` member and has to be a type GetComponent can look up.
template <class G>
void colorOf(const std::string& base) {
    // Same order as the indices of channel(), so entry 3, "a", lands on its last branch.
    const char* ch[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
        registerAnimatedProperty(base + "." + ch[i], {[i](GameObject& o, float v) {
                                                          // The component is looked up on each call, not kept,
                                                          // so an object without G is left alone. `i` is
                                                          // captured by value because the loop variable is
                                                          // gone by the time this runs.
                                                          if (auto* g = o.GetComponent<G>()) channel(g->color, i) = v;
                                                      },
                                                      [i](GameObject& o) {
                                                          // A missing component reads as 0, which the caller
                                                          // cannot tell from a channel that is really 0.
                                                          auto* g = o.GetComponent<G>();
                                                          return g ? channel(g->color, i) : 0.0f;
                                                      },
                                                      false});
}

// Passes an on/off state through the float interface: written with a threshold, read back as
// exactly 1 or 0.
template <class G>
void enabledOf(const std::string& name) {
    registerAnimatedProperty(name, {[](GameObject& o, float v) {
                                        // A curve from 0 to 1 switches at its middle: 0.49
                                        // disables, 0.5 enables.
                                        if (auto* g = o.GetComponent<G>()) g->setEnabled(v >= 0.5f);
                                    },
                                    [](GameObject& o) {
                                        auto* g = o.GetComponent<G>();
                                        return g && g->enabled() ? 1.0f : 0.0f;
                                    },
                                    true});
}

// Getter and setter come as member pointers, so this one function covers each Vec2 of the
// rectangle. The base "RectTransform.sizeDelta" gives one property ending in ".x" and one in ".y".
void rectVector(const std::string& base, Vec2 (RectTransform::*get)() const, void (RectTransform::*set)(Vec2)) {
    const char* axes[2] = {"x", "y"};
    for (int i = 0; i < 2; ++i)
        registerAnimatedProperty(base + "." + axes[i], {[=](GameObject& o, float v) {
                                                            auto* rt = o.GetComponent<RectTransform>();
                                                            if (!rt) return;
                                                            // The setter takes a whole vector, so read, change
                                                            // one axis and write back. With (10, 20) in place,
                                                            // driving y to 5 writes (10, 5), and curves for x
                                                            // and y do not disturb each other.
                                                            Vec2 p = (rt->*get)();
                                                            (i == 0 ? p.x : p.y) = v;
                                                            (rt->*set)(p);
                                                        },
                                                        [=](GameObject& o) {
                                                            auto* rt = o.GetComponent<RectTransform>();
                                                            if (!rt) return 0.0f;
                                                            Vec2 p = (rt->*get)();
                                                            return i == 0 ? p.x : p.y;
                                                        },
                                                        false});
}

}  // namespace

// The names are what animation data spells out, so changing a string here cuts off the curves that
// use it.
void addUiAnimatedProperties() {
    colorOf<Image>("Image.color");
    colorOf<Text>("Text.color");
    // Looks the component up as a Graphic, not as one concrete class.
    colorOf<Graphic>("Graphic.color");
    enabledOf<Image>("Image.enabled");
    enabledOf<Text>("Text.enabled");
    registerAnimatedProperty("Image.fillAmount", {[](GameObject& o, float v) {
                                                      // Stored as given, with no clamp at this point.
                                                      if (auto* g = o.GetComponent<Image>()) g->fillAmount = v;
                                                  },
                                                  [](GameObject& o) {
                                                      auto* g = o.GetComponent<Image>();
                                                      return g ? g->fillAmount : 0.0f;
                                                  },
                                                  false});
    registerAnimatedProperty("CanvasGroup.alpha", {[](GameObject& o, float v) {
                                                       if (auto* g = o.GetComponent<CanvasGroup>()) g->alpha = v;
                                                   },
                                                   [](GameObject& o) {
                                                       auto* g = o.GetComponent<CanvasGroup>();
                                                       return g ? g->alpha : 0.0f;
                                                   },
                                                   false});
    rectVector("RectTransform.anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    rectVector("RectTransform.sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    rectVector("RectTransform.anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    rectVector("RectTransform.anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    // A sprite is not a float, so frames arrive through a sink of their own. The result tells the
    // caller whether the object had an Image to take the frame.
    registerSpriteFrameSink("Image", [](GameObject& o, const Sprite& sprite) {
        auto* image = o.GetComponent<Image>();
        if (image) image->sprite = sprite;
        return image != nullptr;
    });
}

}  // namespace eng
