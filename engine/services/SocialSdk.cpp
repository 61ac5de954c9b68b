/*
 * Sets the flag first, then calls onComplete directly, skipping an empty callback.
 */
#include "engine/services/SocialSdk.h"

namespace engine {

void SocialSdk::Initialize(const std::function<void()>& onComplete) {
    initialized_ = true;
    if (onComplete) onComplete();
}

}  // namespace engine
