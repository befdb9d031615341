#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

class Assets;
struct LoadContext;

// An animation state machine as designers write it (data/anim/*.json):
//
// { "parameters": [ { "name": "openDoor", "type": "trigger" },
//                   { "name": "isGrounded", "type": "bool", "default": true },
//                   { "name": "speed", "type": "float" }, { "name": "hits", "type": "int" } ],
//   "defaultState": "Closed",                       (else the first state)
//   "states": [ { "name": "Opening", "length": 0.5, "loop": false, "speed": 1, "speedParameter": "speed",
//                 "frames": [ { "time": 0, "sprite": "art/door/open1.svg" }, ... ]
//                    or "frames": ["a.svg", "b.svg"] with "fps": 12,
//                 "spriteTarget": "Child/Path",      (frames go to that object's SpriteRenderer)
//                 "tracks": [ { "target": "Child/Path", "property": "localPosition.y",
//                               "keys": [[0, 0], [0.5, 1]], "tangents": "smooth" },
//                             { "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]] } ],
//                 "events": [ { "normalizedTime": 1, "method": "OnOpenDoorAnimationEnd", "argument": 2 } ],
//                 "behaviours": ["DestroyOnExit"] } ],
//   "transitions": [ { "from": "Closed" | "any", "to": "Opening",
//                      "conditions": [ { "parameter": "openDoor" },
//                                      { "parameter": "isGrounded", "equals": false },
//                                      { "parameter": "speed", "greater": 0.1 }, { "parameter": "speed", "less": 1 },
//                                      { "parameter": "hits", "equals": 3 }, { "parameter": "hits", "notEquals": 0 } ],
//                      "exitTime": 1, "canTransitionToSelf": false } ] }
//
// Times of frames and keys are seconds into the state; event times and exit
// times are normalised (0 the state's start, 1 its length). Transitions are
// immediate (a "duration" other than 0 is not supported).
struct AnimatorController {
    enum class ParamType { Trigger, Bool, Float, Int };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Trigger;
        float defaultValue = 0;
    };
    struct Condition {
        enum class Op { If, IfNot, Greater, Less, Equals, NotEquals };
        int parameter = 0;
        Op op = Op::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = false;
    };
    struct SpriteFrame {
        float time = 0;
        Sprite sprite;
    };
    struct Track {
        std::string target;  // path below the animated object; empty: the object itself
        std::string property;
        const AnimatedProperty* binding = nullptr;
        AnimationCurve curve;
    };
    struct Event {
        float normalizedTime = 0;
        std::string method;
        nlohmann::json argument;  // null: none
    };
    struct Behaviour {
        std::string type;
        nlohmann::json settings;
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        float speed = 1;
        int speedParameter = -1;  // a float parameter multiplying the speed (a run cycle that follows the pace)
        std::string spriteTarget;
        std::vector<SpriteFrame> frames;
        std::vector<Track> tracks;
        std::vector<Event> events;  // by time
        std::vector<Behaviour> behaviours;
    };

    std::string path;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // the any-state ones first, each group in file order
    int defaultState = 0;

    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

    // Throws LoadError naming the file and the place.
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& j, const std::string& file, Assets& assets);
    // Loaded once per file.
    static std::shared_ptr<const AnimatorController> load(Assets& assets, const std::string& relativePath);
};

// The component field: the path of a state machine file.
struct AnimatorControllerRef {
    std::shared_ptr<const AnimatorController> controller;
    explicit operator bool() const { return bool(controller); }
};
void readField(const nlohmann::json& j, AnimatorControllerRef& v, LoadContext& ctx);

}  // namespace eng
