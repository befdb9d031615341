/*
 * Reads the calls that data declares for an event and carries them out when it is raised. Reading
 * checks the component type, method and argument against the registry, but the target is still
 * only a path, so a fixup is queued to fill it in later. invoke() then finds the component and
 * method by name on each call, and passes the fixed argument or the event's own value. A
 * PersistentCall must therefore stay at its address until its fixup has run.
 */
#include "engine/ui/UiEvent.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

// The checks build on each other and count on ctx.fail not returning: `type` and `m` are
// dereferenced right after their null tests. ctx.place is extended while a part is read, so that
// errors name it, and then set back to `base`.
void readPersistentCall(const nlohmann::json& j, PersistentCall& call, LoadContext& ctx, std::type_index eventArg) {
    if (!j.is_object()) ctx.fail("expected { \"target\": path, \"component\": type, \"method\": name }");
    std::string base = ctx.place;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument" &&
            it.key() != "comment")
            ctx.fail("unknown key \"" + it.key() + "\" in a call");
    if (!j.contains("component") || !j["component"].is_string()) ctx.fail("a call needs a \"component\"");
    if (!j.contains("method") || !j["method"].is_string()) ctx.fail("a call needs a \"method\"");
    call.component = j["component"].get<std::string>();
    call.method = j["method"].get<std::string>();
    if (!ctx.scene) ctx.fail("calls are not allowed here");
    const ComponentType* type = ctx.scene->engine().components().find(call.component);
    if (!type) ctx.fail("unknown component \"" + call.component + "\"");
    const MethodInfo* m = type->findMethod(call.method);
    if (!m) ctx.fail("component " + call.component + " has no method \"" + call.method + "\"");
    if (j.contains("argument")) {
        ctx.place = base + ".argument";
        const auto& a = j["argument"];
        // The method's parameter type picks the variant alternative, not the form of the JSON
        // value, because invoke() hands the method a bare pointer to whatever is stored.
        if (m->argType == typeid(int)) {
            int v = 0;
            readField(a, v, ctx);
            call.argument = v;
        } else if (m->argType == typeid(float)) {
            float v = 0;
            readField(a, v, ctx);
            call.argument = v;
        } else if (m->argType == typeid(bool)) {
            bool v = false;
            readField(a, v, ctx);
            call.argument = v;
        } else if (m->argType == typeid(std::string)) {
            std::string v;
            readField(a, v, ctx);
            call.argument = v;
        } else {
            ctx.fail("method " + call.method + " takes no argument that data can give");
        }
        // Without a fixed argument, the method must take nothing or exactly the event's type; a
        // float event cannot feed an int method.
        ctx.place = base;
    } else if (m->argType != typeid(void) && m->argType != eventArg) {
        ctx.fail("method " + call.method + " needs an \"argument\"");
    }
    ctx.place = base + ".target";
    std::string path = j.contains("target") ? (j["target"].is_string() ? j["target"].get<std::string>() : "") : "";
    if (j.contains("target") && !j["target"].is_string()) ctx.fail("expected an object path");
    if (!ctx.fixups) ctx.fail("references are not allowed here");
    const ComponentType* wanted = type;
    // The lambda keeps a reference to `call`, so the vector holding it must not grow or move
    // before the fixups run. It returns false when the target lacks the wanted component.
    ctx.fixups->push_back({path, ctx.where(), ctx.root,
                           [&call, wanted](GameObject& target) {
                               call.target = &target;
                               for (auto& c : target.components())
                                   if (c->type() == wanted) return true;
                               return false;
                           },
                           call.component});
    ctx.place = base;
}

void PersistentCall::invoke(const void* value, std::type_index valueType) const {
    GameObject* t = target.get();
    if (!t) return;
    Component* comp = nullptr;
    for (auto& c : t->components())
        if (c->type() && c->type()->name == component && !c->isDestroying()) {
            comp = c.get();
            break;
        }
    if (!comp) {
        log::error("ui: \"" + t->name + "\" has no " + component + " to call " + method + " on");
        return;
    }
    const MethodInfo* m = comp->type()->findMethod(method);
    if (!m) return;
    if (m->argType == typeid(void)) {
        m->call(*comp, nullptr);
        return;
    }
    // A fixed argument wins over the event's value, even when the types of both would suit the
    // method.
    if (!std::holds_alternative<std::monostate>(argument)) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<V, std::monostate>) m->call(*comp, &v);
            },
            argument);
        return;
    }
    // The value travels as an untyped pointer, so it is passed on only when the types match
    // exactly; otherwise no call is made.
    if (m->argType == valueType) m->call(*comp, value);
}

void readPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& calls, LoadContext& ctx,
                         std::type_index eventArg) {
    // Reading replaces earlier calls instead of adding to them, and an empty list leaves none.
    calls.clear();
    if (j.is_object()) {
        calls.resize(1);
        readPersistentCall(j, calls[0], ctx, eventArg);
        return;
    }
    if (!j.is_array()) ctx.fail("expected a list of calls");
    calls.resize(j.size());  // sized once: references to the targets are filled in later
    for (size_t i = 0; i < j.size(); ++i) readPersistentCall(j[i], calls[i], ctx, eventArg);
}

}  // namespace eng
