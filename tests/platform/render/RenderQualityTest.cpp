/*
 * Feeds a table of asked qualities and GL renderer strings through ChooseRenderTier and compares
 * the tier that comes back with the expected one. A row gives the request, the string and the
 * quality to expect; the test body then also checks the settings that go with that quality. The
 * renderer string decides only in the Automatic rows, while a request for High or Low holds
 * whatever the string says. A separate test sends quality names through the parser and back.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderQuality.hpp"

namespace RenderTests {
namespace {

using Platform::RenderQuality;

struct TierCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    RenderQuality asked;
    const char* glRenderer;
    RenderQuality chosen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TierCase.
void PrintTo(const TierCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderTierChoiceTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(RenderTierChoiceTest, SoftwareRenderersGetTheLowTierUnlessAskedOtherwise) {
    const TierCase& c = GetParam();
    const Platform::RenderTier tier = Platform::ChooseRenderTier(c.asked, c.glRenderer);
    EXPECT_EQ(tier.quality, c.chosen);
    // What makes the low tier cheap on a CPU, and what a GPU keeps.
    if (c.chosen == RenderQuality::Low) {
        EXPECT_EQ(tier.maxSamples, 1);
        EXPECT_FALSE(tier.depthPrepass);
        EXPECT_EQ(tier.meshDetail, Platform::MeshDetail::Coarse);
    } else {
        // depthPrepass is not compared here, so a High tier may have it on or off.
        EXPECT_GT(tier.maxSamples, 1);
        EXPECT_EQ(tier.meshDetail, Platform::MeshDetail::Fine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, RenderTierChoiceTest,
    ::testing::Values(
        TierCase{"Llvmpipe", RenderQuality::Automatic, "llvmpipe (LLVM 15.0.6, 256 bits)",
                 RenderQuality::Low},
        TierCase{"Softpipe", RenderQuality::Automatic, "softpipe", RenderQuality::Low},
        TierCase{"Swrast", RenderQuality::Automatic, "Mesa swrast", RenderQuality::Low},
        TierCase{"AnyCase", RenderQuality::Automatic, "LLVMPIPE", RenderQuality::Low},
        // A GPU driver built on LLVM is no software renderer.
        TierCase{"RadeonOnLlvm", RenderQuality::Automatic,
                 "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                 RenderQuality::High},
        TierCase{"IntelGpu", RenderQuality::Automatic, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                 RenderQuality::High},
        TierCase{"NoName", RenderQuality::Automatic, "", RenderQuality::High},
        TierCase{"HighAskedOnSoftware", RenderQuality::High, "llvmpipe (LLVM 15.0.6, 256 bits)",
                 RenderQuality::High},
        TierCase{"LowAskedOnGpu", RenderQuality::Low, "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                 RenderQuality::Low}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderQualityTest, NamesReadBackAndAnythingElseIsNone) {
    for (RenderQuality q : {RenderQuality::Automatic, RenderQuality::Low, RenderQuality::High})
        EXPECT_EQ(Platform::ParseRenderQuality(Platform::RenderQualityName(q)), q);
    // Matching is exact: a capital, a trailing space or a mere beginning of a word gives no value.
    for (const char* bad : {"", "Low", "medium", "low ", "hi"})
        EXPECT_FALSE(Platform::ParseRenderQuality(bad).has_value()) << "'" << bad << "'";
}

}  // namespace
}  // namespace RenderTests
