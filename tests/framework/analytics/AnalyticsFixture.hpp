#pragma once
// The analytics facade over fake services, in a data directory of its own.
#include <memory>
#include <string>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/FakeAnalyticsServices.hpp"
#include "framework/types/ParameterDictionary.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "support/FrameworkFixture.hpp"

namespace Testing {

class AnalyticsTest : public FrameworkTest {
protected:
    void SetUp() override {
        Platform::DataDirectory::SetOverride(scratch.Path() / "data");
        FrameworkTest::SetUp();
        fakes.Install();
    }
    void TearDown() override {
        // The providers go before the engine whose queue their completions use.
        Vantoril::AnalyticsSystem::Analytics::Reset();
        FrameworkTest::TearDown();
        Platform::DataDirectory::ClearOverride();
    }

public:
    // The level ad parameters of a level given by its number.
    static Vantoril::DataType::ParameterDictionaryPtr LevelParamsFor(const std::string& number) {
        auto d = std::make_shared<Vantoril::DataType::ParameterDictionary>();
        d->Add("location", number);
        d->Add("level_id", "forest_0" + number);
        return d;
    }
    static Vantoril::DataType::ParameterDictionaryPtr LevelParams() { return LevelParamsFor("4"); }

protected:
    ScratchDirectory scratch;
    FakeAnalytics fakes;
};

}  // namespace Testing
