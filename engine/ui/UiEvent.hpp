#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

struct LoadContext;
struct ComponentType;

// A call declared in data: { "target": "path", "component": "Type", "method": "Name" }
// with an optional fixed "argument". Without one, a method taking the event's
// own value (a slider's float, a toggle's bool) receives it.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::variant<std::monostate, int, float, bool, std::string> argument;
    // Calls the method; `value`/`valueType` are the event's own argument, if any.
    void invoke(const void* value, std::type_index valueType) const;
};
// Reads one call; `eventArg` is the event's argument type (void for none).
void readPersistentCall(const nlohmann::json& j, PersistentCall& call, LoadContext& ctx, std::type_index eventArg);
// Reads one call or a list of them into `calls`.
void readPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& calls, LoadContext& ctx,
                         std::type_index eventArg);

// What a control raises (onClick, onValueChanged): listeners added in code and
// calls declared in data, in that order.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    std::vector<PersistentCall>& persistentCalls() { return calls_; }
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }

    void Invoke(A... args) const {
        auto copy = listeners_;  // a listener may remove itself
        for (auto& l : copy) l.second(args...);
        for (auto& c : calls_) {
            if constexpr (sizeof...(A) == 1) {
                auto tuple = std::make_tuple(args...);
                using T = std::tuple_element_t<0, std::tuple<A...>>;
                c.invoke(&std::get<0>(tuple), typeid(std::remove_cvref_t<T>));
            } else {
                c.invoke(nullptr, typeid(void));
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<PersistentCall> calls_;
    int nextId_ = 0;
};

template <class... A>
void readField(const nlohmann::json& j, UiEvent<A...>& ev, LoadContext& ctx) {
    std::type_index arg = typeid(void);
    if constexpr (sizeof...(A) == 1) arg = typeid(std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>);
    readPersistentCalls(j, ev.persistentCalls(), ctx, arg);
}

}  // namespace eng
