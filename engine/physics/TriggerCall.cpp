/*
 * Runs the bindings in list order when a collider enters, provided the component is enabled and
 * the tag filter passes.
 */
#include "engine/physics/TriggerCall.h"

#include "engine/physics/Collider.h"

namespace engine {

void TriggerCall::OnTriggerEnter(Collider& other) {
    if (!Enabled() || (!tag.empty() && !other.CompareTag(tag))) return;
    for (const auto& binding : calls) binding.Invoke();
}

void TriggerCall::Reflect(Fields& f) {
    f.Field("tag", tag);
    f.Field("calls", calls);
}

}  // namespace engine
