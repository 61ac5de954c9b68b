#pragma once
#include <functional>

namespace engine {

// The social SDK's local layer: initialisation and app activations, kept in memory for the run.
class SocialSdk {
public:
    bool IsInitialized() const { return initialized_; }

    // There is no remote service to wait for, so initialisation completes at once: onComplete
    // runs before Initialize returns, with IsInitialized() already true. Called again, it
    // completes again at once.
    void Initialize(const std::function<void()>& onComplete);

    void ActivateApp() { ++activations_; }
    int Activations() const { return activations_; }

private:
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine
