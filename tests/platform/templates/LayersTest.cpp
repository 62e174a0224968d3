/*
 * Checks the mapping between layer names and indices in both directions, the bit masks built from
 * names, and the refusal of conflicting definitions. The table is reached through static calls, so
 * a layer defined in one test is still there for the next. The tests that define layers therefore
 * use names and indices of their own, such as 20 and 21.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/Layers.hpp"

namespace {

using Platform::Layers;

TEST(Layers, BuiltInLayersHaveTheirNames) {
    const std::pair<int, const char*> builtIn[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& [index, name] : builtIn) {
        EXPECT_EQ(Layers::NameToLayer(name), index) << name;
        EXPECT_EQ(Layers::LayerToName(index), name);
    }
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    // Indices run from 0 to 31, one for each bit of a mask, so 32 and -1 are just outside.
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST(Layers, GameLayersJoinTheTableAndMasks) {
    Layers::Define("LayersTestClimb", 20);
    Layers::Define("LayersTestClimb", 20);  // the same again is harmless
    EXPECT_EQ(Layers::NameToLayer("LayersTestClimb"), 20);
    EXPECT_EQ(Layers::LayerToName(20), "LayersTestClimb");
    EXPECT_EQ(Layers::Mask("Default", "Water", "LayersTestClimb"), 1u | 1u << 4 | 1u << 20);
    // An unknown name adds no bit and raises no error.
    EXPECT_EQ(Layers::Mask({"UI", "NoSuchLayer"}), 1u << 5);
    EXPECT_EQ(Layers::Mask(std::string("Ignore Raycast")), 1u << 2);
}

TEST(Layers, ConflictingDefinitionsAreRefused) {
    Layers::Define("LayersTestDive", 21);
    EXPECT_THROW(Layers::Define("LayersTestDive", 22), std::invalid_argument);   // name taken
    EXPECT_THROW(Layers::Define("LayersTestOther", 21), std::invalid_argument);  // index taken
    EXPECT_THROW(Layers::Define("LayersTestOther", 0), std::invalid_argument);   // built in
    EXPECT_THROW(Layers::Define("LayersTestOther", 32), std::invalid_argument);
    EXPECT_THROW(Layers::Define("", 23), std::invalid_argument);
    // A refused definition leaves neither its name nor its index behind.
    EXPECT_EQ(Layers::NameToLayer("LayersTestOther"), -1);
    EXPECT_EQ(Layers::LayerToName(22), "");
}

}  // namespace
