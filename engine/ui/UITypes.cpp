/*
 * Registers the three UI component types, each under its class name as text.
 */
#include "engine/ui/UITypes.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

void RegisterUITypes(ComponentTypes& types) {
    types.Register<UIText>("UIText");
    types.Register<UIImage>("UIImage");
    types.Register<UIButton>("UIButton");
}

}  // namespace engine
