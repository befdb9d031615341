#pragma once
// The gaming-services platform (sign-in, achievements, cloud data on phones).
// The game only starts it; nothing it does depends on the outcome.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

struct InitializationOptions {
    std::string environmentName = "production";
};

// Raised when initialisation cannot even be started.
class GamingServicesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GamingServices {
public:
    virtual ~GamingServices() = default;
    // Starts initialisation and returns at once; `completed` is called from the
    // frame loop once it has finished. Throws GamingServicesError when it
    // cannot start.
    virtual void InitializeAsync(const InitializationOptions& options, std::function<void()> completed) = 0;
    virtual bool IsInitialized() const = 0;
    // Called by the engine once per frame: finishes what has become ready.
    virtual void Poll() {}
};

// The desktop stand-in: logs the environment and finishes on the next frame.
class DesktopGamingServices : public GamingServices {
public:
    void InitializeAsync(const InitializationOptions& options, std::function<void()> completed) override;
    bool IsInitialized() const override { return initialized_; }
    void Poll() override;
    const std::string& environment() const { return environment_; }

private:
    std::vector<std::function<void()>> pending_;
    std::string environment_;
    bool initialized_ = false;
};

}  // namespace eng
