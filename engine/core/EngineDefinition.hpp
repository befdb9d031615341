#pragma once
// What an engine is made of, handed to it whole when it is built: the
// component classes designer data may name, the services and start-up steps,
// the systems in frame order and the scene sources. The app assembles one in
// app/main.cpp; the tests assemble theirs in tests/support.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

// Adds the component classes of one folder, each under its designer name.
using ComponentModule = void (*)(ComponentRegistry&);

// Runs once while the engine is built, before any system: provides a service
// (engine.provide<I>(...)) or checks and loads what the first scene needs.
struct ServiceDef {
    std::string name;
    std::function<void(Engine&)> start;
};

// A system; the engine creates them in the listed order and calls them in
// that order at each point of the frame (destroying them in reverse).
struct SystemDef {
    std::string name;
    std::function<std::unique_ptr<EngineSystem>(Engine&)> create;
};

template <class S>
std::unique_ptr<EngineSystem> createSystem(Engine& engine) {
    return std::make_unique<S>(engine);
}

// Turns a scene name into its objects. Sources are asked in order; the JSON
// scenes under data/scenes come last.
struct SceneSource {
    std::string name;
    std::function<bool(Engine&, const std::string& scene)> exists;
    std::function<void(Engine&, const std::string& scene)> load;  // throws LoadError
};

struct EngineDefinition {
    std::vector<ComponentModule> components;
    std::vector<ServiceDef> services;
    std::vector<SystemDef> systems;
    std::vector<SceneSource> sceneSources;
};

}  // namespace eng
