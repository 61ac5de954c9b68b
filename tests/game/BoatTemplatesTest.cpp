// The boats of other sizes (boat-N.json, N pieces a colour) are copies of boat.json with the
// pieces spaced anew along the deck; everything else must stay boat.json's, or a change made
// there (a hull lowered against z-fighting, say) misses the levels that use the other sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A boat with each colour group's pieces taken out, so two sizes can be compared.
nlohmann::json WithoutPieces(nlohmann::json boat, size_t& pieces) {
    for (auto& child : boat["children"]) {
        if (child["name"] != "Model") continue;
        for (auto& group : child["children"]) {
            auto& parts = group["children"];
            pieces = parts.size() - 1;  // the last part is the finishing piece
            parts.erase(parts.begin(), parts.end() - 1);
        }
    }
    return boat;
}

TEST(BoatTemplates, EveryBoatSizeIsTheBoatWithOtherPieces) {
    const fs::path templates = fs::path(BRICKTIDE_ASSET_DIR) / "templates";
    size_t basePieces = 0;
    const nlohmann::json base = WithoutPieces(Read(templates / "boat.json"), basePieces);
    int sizes = 0;
    for (const auto& entry : fs::directory_iterator(templates)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("boat-", 0) != 0) continue;
        ++sizes;
        size_t pieces = 0;
        EXPECT_EQ(WithoutPieces(Read(entry.path()), pieces), base) << name << " has drifted from boat.json";
        EXPECT_EQ(std::to_string(pieces), name.substr(5, name.size() - 10)) << name << " names its piece count";
    }
    EXPECT_GT(sizes, 0);
}

}  // namespace
