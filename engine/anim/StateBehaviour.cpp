/*
 * Holds the table that maps behaviour names to factories, which others extend and search, and
 * implements the built-in behaviour that removes the animated object.
 */
#include "engine/anim/StateBehaviour.hpp"

#include <map>

#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.hpp"

namespace eng {

namespace {
// The runtime's own behaviours are in the table from its first use.
std::map<std::string, StateBehaviourFactory, std::less<>>& factories() {
    static std::map<std::string, StateBehaviourFactory, std::less<>> f{
        {"DestroyOnExit", [](const nlohmann::json&) { return std::make_unique<DestroyOnExit>(); }},
    };
    return f;
}
}  // namespace

// Registering a name again replaces its earlier factory, the built-in one included.
void registerStateBehaviour(std::string name, StateBehaviourFactory factory) { factories()[std::move(name)] = std::move(factory); }

const StateBehaviourFactory* findStateBehaviour(std::string_view name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : &it->second;
}

void DestroyOnExit::OnStateEnter(Animator& a, const AnimatorStateInfo& s) {
    // Length 0.5 at speed -2 gives 0.25 seconds. The floor keeps speed 0 from dividing by zero.
    a.scene().Destroy(&a.gameObject(), s.length / std::max(1e-6f, std::fabs(s.speed)));
}

void DestroyOnExit::OnStateExit(Animator& a, const AnimatorStateInfo&) { a.scene().Destroy(&a.gameObject()); }

}  // namespace eng
