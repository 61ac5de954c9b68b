#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace {

// A floor so vast (or so broken) that its grid of cells cannot be counted in an int: the build
// gives up with a warning instead of handing Recast a negative size.
TEST(NavMeshBuild, AFloorTooLargeForTheGridIsRefusedWithAWarning) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float extent : {1e9f, 1e20f, 1e38f, inf}) {
        SCOPED_TRACE(extent);
        const std::vector<glm::vec3> floor = {{-extent, 0, -extent}, {extent, 0, -extent}, {extent, 0, extent}, {-extent, 0, extent}};
        const std::vector<int> triangles = {0, 2, 1, 0, 3, 2};
        engine::LogCapture log;
        EXPECT_EQ(engine::BuildDetourMesh({}, floor, triangles), nullptr);
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
}

}  // namespace
