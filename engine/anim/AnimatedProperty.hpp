#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.hpp"

namespace eng {

class GameObject;

// A number an animation track may drive on its target object. Modules add
// their own (the UI registers "Image.fillAmount", "Image.color.a" ...); the
// runtime brings the transform's, the sprite renderer's and "active".
struct AnimatedProperty {
    // Sets the value; does nothing when the target lacks what it drives.
    std::function<void(GameObject& target, float value)> set;
    // Reads the current value (for tracks that start from it); may be empty.
    std::function<float(GameObject& target)> get;
    // Stepped: the value jumps from key to key (flags, indices).
    bool discrete = false;
};

void registerAnimatedProperty(std::string name, AnimatedProperty property);
const AnimatedProperty* findAnimatedProperty(std::string_view name);
std::vector<std::string> animatedPropertyNames();

// Compound names a track may use with list values: "localPosition" drives
// "localPosition.x", ".y", ".z" from [x, y, z]. Returns the component names,
// or nothing when `name` is not compound.
std::vector<std::string> expandAnimatedProperty(std::string_view name, size_t valueCount);

// Where a state's sprite frames go: the object's SpriteRenderer, or what a
// module adds (the UI's Image). A sink returns whether it took the picture.
using SpriteFrameSink = std::function<bool(GameObject& target, const Sprite& sprite)>;
void registerSpriteFrameSink(std::string name, SpriteFrameSink sink);
void applySpriteFrame(GameObject& target, const Sprite& sprite);

}  // namespace eng
