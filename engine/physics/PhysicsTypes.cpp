/*
 * Enters each concrete physics component in the component registry it is handed, pairing the C++
 * type with a text name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerCall.h"

namespace engine {

void RegisterPhysicsTypes(ComponentTypes& types) {
    // The names are plain strings, so renaming a class leaves the name it is registered under as
    // it was.
    types.Register<Rigidbody>("Rigidbody");
    types.Register<BoxCollider>("BoxCollider");
    types.Register<SphereCollider>("SphereCollider");
    types.Register<CapsuleCollider>("CapsuleCollider");
    types.Register<MeshCollider>("MeshCollider");
    types.Register<CharacterCapsule>("CharacterCapsule");
    types.Register<TriggerCall>("TriggerCall");
}

}  // namespace engine
