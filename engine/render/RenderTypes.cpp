/*
 * Enters the drawing components in the ComponentTypes table that the caller passes in, each under
 * a name spelled like its class.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Theme.h"

namespace engine {

// The table stays the caller's; nothing is kept here. A new drawing component needs its own line
// below to be registered with the others.
void RegisterRenderTypes(ComponentTypes& types) {
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.Register<Camera>("Camera");
    types.Register<DirectionalLight>("DirectionalLight");
    types.Register<ParticleSystem>("ParticleSystem");
    types.Register<Outline>("Outline");
    types.Register<SeeThrough>("SeeThrough");
    types.Register<Theme>("Theme");
}

}  // namespace engine
