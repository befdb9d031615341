#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Animator;
struct AnimatorStateInfo;

// Code attached to a state of a state machine: told when the state is
// entered, on each update while it runs, and when it is left. Each animator
// gets its own instances.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

// Behaviours by the name state files use; `settings` is the behaviour's JSON
// object in the file (empty for a bare name).
using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>(const nlohmann::json& settings)>;
void registerStateBehaviour(std::string name, StateBehaviourFactory factory);
const StateBehaviourFactory* findStateBehaviour(std::string_view name);

// Removes the animated object once its state has run its length (counted from
// entering it), or at once when the state is left before that.
class DestroyOnExit : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override;
    void OnStateExit(Animator& a, const AnimatorStateInfo& s) override;
};

}  // namespace eng
