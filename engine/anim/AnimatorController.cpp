/*
 * Reads a state machine from JSON and checks it fully, so that an animator can run it by index
 * without further checks. Parsing goes through parameters, states, default state and transitions
 * in that order, because each later part names things from the earlier ones and has those names
 * turned into indices. The first error throws a LoadError with the file and the place inside it,
 * and nothing of the half-built machine is kept. Finished controllers are const and shared through
 * a cache keyed by path, so animators using the same file share one object.
 */
#include "engine/anim/AnimatorController.hpp"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/StateBehaviour.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

namespace {
using Json = nlohmann::json;
using C = AnimatorController;

// Holds what one parse needs. The file name and assets are references, so a Parser must not
// outlive the call that made it. Each reader sets place before it checks an item, since fail()
// reports whatever stands there.
struct Parser {
    const std::string& file;
    Assets& assets;
    std::string place;

    [[noreturn]] void fail(const std::string& what) const { throw LoadError(file, place, what); }

    // Refuses misspelt keys, which would otherwise be ignored: "lenght" fails instead of leaving
    // the length to be worked out. A "comment" key passes, as JSON has no comments of its own.
    void allowOnly(const Json& j, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) && it.key() != "comment")
                fail("unknown key \"" + it.key() + "\"");
    }
    float number(const Json& j, const char* what) {
        if (!j.is_number()) fail(std::string("expected a number for ") + what);
        return j.get<float>();
    }
    // Callers pass a null value for a missing key, so missing, empty and wrongly typed names all
    // end in this one message.
    std::string text(const Json& j, const char* what) {
        if (!j.is_string() || j.get<std::string>().empty()) fail(std::string("expected a name for ") + what);
        return j.get<std::string>();
    }
    Sprite sprite(const Json& j) {
        std::string p = text(j, "a sprite");
        // Checked before loading so that the error names the place in the state machine that asked
        // for the picture.
        if (!assets.exists(p)) fail("there is no picture \"" + p + "\"");
        return Sprite::load(assets, p);
    }

    void parameters(const Json& list, C& c) {
        if (!list.is_array()) fail("expected a list of parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            // Gives errors such as "parameters[2]", counted from 0.
            place = "parameters[" + std::to_string(i) + "]";
            const Json& p = list[i];
            if (!p.is_object()) fail("expected { \"name\", \"type\" }");
            allowOnly(p, {"name", "type", "default"});
            C::Parameter par;
            par.name = text(p.value("name", Json()), "the parameter");
            // A missing type becomes the empty string, which matches none of the names and fails
            // below.
            std::string type = p.contains("type") ? text(p["type"], "the type") : "";
            if (type == "trigger") par.type = C::ParamType::Trigger;
            else if (type == "bool") par.type = C::ParamType::Bool;
            else if (type == "float") par.type = C::ParamType::Float;
            else if (type == "int") par.type = C::ParamType::Int;
            else fail("type must be \"trigger\", \"bool\", \"float\" or \"int\"");
            if (p.contains("default")) {
                const Json& d = p["default"];
                // true is stored as 1 and false as 0, the same form the animator's setters use.
                if (d.is_boolean()) par.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else par.defaultValue = number(d, "the default");
            }
            // Lookups return the first match, so a second parameter of the same name could never
            // be reached.
            if (c.findParameter(par.name) >= 0) fail("parameter \"" + par.name + "\" is declared twice");
            c.parameters.push_back(par);
        }
    }

    // Accepts bare picture paths, timed by their position, and objects with their own time; one
    // list may mix both.
    void frames(const Json& s, C::State& st) {
        const Json& list = s["frames"];
        if (!list.is_array()) fail("frames: expected a list");
        float fps = s.contains("fps") ? number(s["fps"], "fps") : 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& f = list[i];
            C::SpriteFrame fr;
            if (f.is_string()) {
                if (fps <= 0) fail("frames given by picture alone need \"fps\"");
                // At 10 fps the third picture, index 2, starts at 0.2 s. The position counts all
                // the entries before it, objects too.
                fr.time = float(i) / fps;
                fr.sprite = sprite(f);
            } else if (f.is_object()) {
                allowOnly(f, {"time", "sprite"});
                fr.time = f.contains("time") ? number(f["time"], "the frame's time") : 0;
                fr.sprite = sprite(f.value("sprite", Json()));
            } else {
                fail("a frame is a picture path or { \"time\", \"sprite\" }");
            }
            // Animator::sample() depends on this order. Equal times are allowed, and the later
            // frame then shows.
            if (!st.frames.empty() && fr.time < st.frames.back().time) fail("frames must be in time order");
            st.frames.push_back(fr);
        }
    }

    // Turns each entry into one track, or into several when its keys carry lists of values.
    void tracks(const Json& list, C::State& st) {
        if (!list.is_array()) fail("tracks: expected a list");
        // Saved so that nested places read like "states[1].tracks[0]", and put back at the end so
        // that later errors name the state again.
        std::string base = place;
        for (size_t i = 0; i < list.size(); ++i) {
            place = base + ".tracks[" + std::to_string(i) + "]";
            const Json& t = list[i];
            if (!t.is_object()) fail("expected { \"property\", \"keys\" }");
            allowOnly(t, {"target", "property", "keys", "tangents", "wrapMode", "preWrapMode", "postWrapMode"});
            std::string target = t.contains("target") ? t["target"].get<std::string>() : "";
            std::string prop = text(t.value("property", Json()), "the property");
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) fail("a track needs \"keys\"");
            // List values drive a compound property one part at a time.
            const Json& first = t["keys"][0];
            // The first key decides the form: [0, [1, 2, 3]] gives width 3, while [0, 1] gives 0,
            // a single plain value.
            size_t width = first.is_array() && first.size() >= 2 && first[1].is_array() ? first[1].size() : 0;
            std::vector<std::string> names;
            if (width > 0) {
                // The names must match the values one to one, because names[part] is paired with
                // value number part below.
                names = expandAnimatedProperty(prop, width);
                if (names.size() != width) fail("\"" + prop + "\" does not take " + std::to_string(width) + " values");
            } else {
                names = {prop};
            }
            for (size_t part = 0; part < names.size(); ++part) {
                C::Track tr;
                tr.target = target;
                tr.property = names[part];
                tr.binding = findAnimatedProperty(names[part]);
                if (!tr.binding) fail("unknown animated property \"" + names[part] + "\"");
                // A copy, so every part keeps the tangents and wrap modes of the whole track.
                Json curve = t;
                curve.erase("target");
                curve.erase("property");
                if (width > 0) {
                    // Picks one component out of each key: from [[0, [1, 2]], [1, [3, 4]]], part 1
                    // gets [[0, 2], [1, 4]].
                    Json keys = Json::array();
                    for (const Json& k : t["keys"]) {
                        // Every key must have the width of the first, or the index below would run
                        // past its list. List keys have exactly two entries and so no tangents of
                        // their own.
                        if (!k.is_array() || k.size() != 2 || !k[1].is_array() || k[1].size() != width)
                            fail("every key needs [time, [" + std::to_string(width) + " values]]");
                        keys.push_back(Json::array({k[0], k[1][part]}));
                    }
                    curve["keys"] = keys;
                }
                // A discrete property has no sensible values between two keys, so it steps unless
                // the file says otherwise.
                if (tr.binding->discrete && !curve.contains("tangents")) curve["tangents"] = "constant";
                // The curve parser knows neither file nor place; fail() adds both to its reason.
                try {
                    tr.curve = parseAnimationCurve(curve);
                } catch (const std::runtime_error& e) {
                    fail(e.what());
                }
                st.tracks.push_back(std::move(tr));
            }
        }
        place = base;
    }

    // Needs the state's final length, because a "time" in seconds is stored as a share of it: 0.3
    // s in a state of 0.6 s becomes 0.5. If both forms are given, "normalizedTime" wins.
    void events(const Json& list, C::State& st) {
        if (!list.is_array()) fail("events: expected a list");
        std::string base = place;
        for (size_t i = 0; i < list.size(); ++i) {
            place = base + ".events[" + std::to_string(i) + "]";
            const Json& e = list[i];
            if (!e.is_object()) fail("expected { \"normalizedTime\", \"method\" }");
            allowOnly(e, {"normalizedTime", "time", "method", "argument"});
            C::Event ev;
            ev.method = text(e.value("method", Json()), "the method");
            if (e.contains("normalizedTime")) ev.normalizedTime = number(e["normalizedTime"], "normalizedTime");
            else if (e.contains("time")) ev.normalizedTime = st.length > 0 ? number(e["time"], "time") / st.length : 0;
            // Also catches a time in seconds past the end: 0.9 s in a state of 0.6 s gives 1.5.
            if (ev.normalizedTime < 0 || ev.normalizedTime > 1) fail("an event's time must lie within the state");
            if (e.contains("argument")) ev.argument = e["argument"];
            st.events.push_back(ev);
        }
        // Animator::fireEvents() walks the list as stored, so sorting makes events fire in time
        // order within a pass. The stable sort keeps events of the same time in file order.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](auto& a, auto& b) { return a.normalizedTime < b.normalizedTime; });
        place = base;
    }

    // Keeps only the type and settings; each animator builds its own instances from them.
    void behaviours(const Json& list, C::State& st) {
        if (!list.is_array()) fail("behaviours: expected a list");
        for (const Json& b : list) {
            C::Behaviour beh;
            if (b.is_string()) {
                beh.type = b.get<std::string>();
            } else if (b.is_object() && b.contains("type") && b["type"].is_string()) {
                beh.type = b["type"].get<std::string>();
                // The whole object is kept, "type" included. Its other keys are not checked here
                // because they belong to the behaviour type.
                beh.settings = b;
            } else {
                fail("a behaviour is a name or { \"type\": name, ... }");
            }
            // Animator::behaviours() dereferences this same lookup unchecked, so an unknown type
            // must be stopped here.
            if (!findStateBehaviour(beh.type)) fail("unknown state behaviour \"" + beh.type + "\"");
            st.behaviours.push_back(std::move(beh));
        }
    }

    void states(const Json& list, C& c) {  // after the parameters
        if (!list.is_array() || list.empty()) fail("expected a list of states");
        for (size_t i = 0; i < list.size(); ++i) {
            place = "states[" + std::to_string(i) + "]";
            const Json& s = list[i];
            if (!s.is_object()) fail("expected a state object");
            allowOnly(s, {"name", "length", "loop", "speed", "speedParameter", "frames", "fps", "spriteTarget", "tracks", "events", "behaviours"});
            C::State st;
            st.name = text(s.value("name", Json()), "the state");
            // Only states already stored are searched, so the later of two equal names is the one
            // reported.
            if (c.findState(st.name) >= 0) fail("state \"" + st.name + "\" is declared twice");
            st.loop = s.value("loop", false);
            if (s.contains("speed")) st.speed = number(s["speed"], "speed");
            if (s.contains("speedParameter")) {
                std::string n = text(s["speedParameter"], "speedParameter");
                // Stored as an index, so the parameters must all be read by now.
                st.speedParameter = c.findParameter(n);
                if (st.speedParameter < 0 || c.parameters[size_t(st.speedParameter)].type != C::ParamType::Float)
                    fail("speedParameter: no float parameter \"" + n + "\"");
            }
            if (s.contains("spriteTarget")) st.spriteTarget = s["spriteTarget"].get<std::string>();
            if (s.contains("frames")) frames(s, st);
            if (s.contains("tracks")) tracks(s["tracks"], st);
            // The length depends on the frames and tracks above, and the events below depend on
            // the length, so these steps cannot change places.
            if (s.contains("length")) {
                st.length = number(s["length"], "length");
                if (st.length < 0) fail("length must not be negative");
            } else {
                // Long enough for the last key, and for the last frame to show for one frame time.
                float fps = s.contains("fps") ? number(s["fps"], "fps") : 0;
                // Three pictures at 10 fps: the last starts at 0.2 s and shows for 0.1 s, which
                // makes 0.3 s. Without fps the last frame adds nothing.
                for (auto& f : st.frames) st.length = std::max(st.length, f.time + (fps > 0 ? 1 / fps : 0));
                // Relies on tracks() having refused an empty key list, since back() needs a key.
                for (auto& t : st.tracks) st.length = std::max(st.length, t.curve.keys.back().time);
            }
            if (s.contains("events")) events(s["events"], st);
            if (s.contains("behaviours")) behaviours(s["behaviours"], st);
            c.states.push_back(std::move(st));
        }
    }

    // Resolves a state name to its index. Works only after states() has finished, which is also
    // why transitions may point at states in any order.
    int stateRef(const Json& j, const C& c, const char* what) {
        std::string n = text(j, what);
        int i = c.findState(n);
        if (i < 0) fail("no state \"" + n + "\"");
        return i;
    }

    // Stores the transitions from any state ahead of the others, each group in file order. The
    // animator takes the first that fits, so a file with A to B followed by any to C tries any to
    // C first.
    void transitions(const Json& list, C& c) {
        if (!list.is_array()) fail("expected a list of transitions");
        std::vector<C::Transition> any, normal;
        for (size_t i = 0; i < list.size(); ++i) {
            place = "transitions[" + std::to_string(i) + "]";
            const Json& t = list[i];
            if (!t.is_object()) fail("expected a transition object");
            allowOnly(t, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
            C::Transition tr;
            if (!t.contains("from")) fail("a transition needs \"from\" (a state or \"any\")");
            // The word "any" is tested first, so a state of that name cannot be used as a source.
            // It is stored as -1, which matches whatever state is current.
            tr.from = t["from"] == "any" ? -1 : stateRef(t["from"], c, "from");
            tr.to = stateRef(t.value("to", Json()), c, "to");
            // An explicit null means the same as leaving the exit time out.
            if (t.contains("exitTime") && !t["exitTime"].is_null()) {
                tr.hasExitTime = true;
                tr.exitTime = number(t["exitTime"], "exitTime");
            }
            if (t.contains("duration") && number(t["duration"], "duration") != 0)
                fail("only immediate transitions (duration 0) are supported");
            // The animator looks at this only for transitions from any state. One that names the
            // same state as source and target may always restart it.
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) fail("conditions: expected a list");
                for (const Json& cj : t["conditions"]) condition(cj, c, tr);
            }
            // With neither, the transition would hold on every step and its source state would be
            // left at once.
            if (tr.conditions.empty() && !tr.hasExitTime) fail("a transition needs conditions or an exit time");
            (tr.from < 0 ? any : normal).push_back(tr);
        }
        c.transitions = std::move(any);
        c.transitions.insert(c.transitions.end(), normal.begin(), normal.end());
    }

    // Each condition holds a single comparison, so a range such as above 2 and below 5 takes two
    // conditions on the same parameter.
    void condition(const Json& j, const C& c, C::Transition& tr) {
        if (!j.is_object()) fail("a condition is { \"parameter\", ... }");
        allowOnly(j, {"parameter", "equals", "notEquals", "greater", "less"});
        C::Condition cond;
        std::string name = text(j.value("parameter", Json()), "the parameter");
        cond.parameter = c.findParameter(name);
        if (cond.parameter < 0) fail("no parameter \"" + name + "\"");
        auto type = c.parameters[size_t(cond.parameter)].type;
        // Booleans count as 1 and 0, so a bool's "equals" may be written either way.
        auto value = [&](const Json& v) { return v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : number(v, "the condition"); };
        if (type == C::ParamType::Trigger) {
            if (j.size() != 1) fail("a trigger condition takes only the parameter");
            cond.op = C::Condition::Op::If;
        } else if (type == C::ParamType::Bool) {
            // Without "equals" the condition asks for true; "equals": false turns it into IfNot.
            cond.op = !j.contains("equals") || value(j["equals"]) != 0 ? C::Condition::Op::If : C::Condition::Op::IfNot;
        } else if (j.contains("greater")) {
            cond.op = C::Condition::Op::Greater;
            cond.threshold = value(j["greater"]);
        } else if (j.contains("less")) {
            cond.op = C::Condition::Op::Less;
            // Strict like Greater: a value equal to the threshold satisfies neither.
            cond.threshold = value(j["less"]);
        } else if (j.contains("equals") && type == C::ParamType::Int) {
            // Equality is offered for ints only, where the animator rounds both sides; a float
            // that changes in small steps would seldom hit an exact value.
            cond.op = C::Condition::Op::Equals;
            cond.threshold = value(j["equals"]);
        } else if (j.contains("notEquals") && type == C::ParamType::Int) {
            cond.op = C::Condition::Op::NotEquals;
            cond.threshold = value(j["notEquals"]);
        } else {
            fail("a number condition needs \"greater\" or \"less\" (an int also \"equals\" or \"notEquals\")");
        }
        tr.conditions.push_back(cond);
    }
};

// The map owns a share of each controller and entries are never removed, so a controller once
// loaded stays alive and its file is not read again.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}
}  // namespace

// A linear search; -1 means no such state, and callers test for it before using the result as an
// index.
int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Builds the controller in place and returns it as const; nothing may change afterwards, since the
// indices inside depend on the order of its lists.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const Json& j, const std::string& file, Assets& assets) {
    Parser p{file, assets, ""};
    if (!j.is_object()) p.fail("a state machine must be a JSON object");
    p.allowOnly(j, {"parameters", "defaultState", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->path = file;
    if (j.contains("parameters")) p.parameters(j["parameters"], *c);
    // Set before the check, or a missing list would be reported at the last parameter read.
    p.place = "states";
    if (!j.contains("states")) p.fail("a state machine needs \"states\"");
    p.states(j["states"], *c);
    p.place = "defaultState";
    if (j.contains("defaultState")) c->defaultState = p.stateRef(j["defaultState"], *c, "defaultState");
    if (j.contains("transitions")) p.transitions(j["transitions"], *c);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(Assets& assets, const std::string& relativePath) {
    // Normalising the text of the path lets "anim/../anim/door.json" and "anim/door.json" share an
    // entry, and the root keeps equal names under different asset folders apart.
    std::string key = (assets.root() / relativePath).lexically_normal().string();
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    // A failed parse throws before the emplace, so nothing is cached and the next load tries
    // again.
    auto ctrl = parse(assets.json(relativePath), relativePath, assets);
    c.emplace(key, ctrl);
    return ctrl;
}

// Null clears the reference. Rereading an unchanged path yields the cached pointer, so an animator
// bound to it does not start over, while a different controller makes it rebind at its next step.
void readField(const Json& j, AnimatorControllerRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the path of a state machine like \"anim/door.json\"");
    if (!ctx.assets) ctx.fail("state machines cannot be loaded here");
    std::string path = j.get<std::string>();
    // Checked here so that a wrong path is reported where it was written, not as an error of the
    // state machine.
    if (!ctx.assets->exists(path)) ctx.fail("there is no state machine \"" + path + "\"");
    v.controller = AnimatorController::load(*ctx.assets, path);  // its own errors name its file
}

}  // namespace eng
