// The framework services belong to one object: what the static facades
// reach while it lives, taken down in reverse order of their making, and
// nothing left behind for the next test or the next run.
#include "framework/core/GameServices.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/ads/Ads.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/StartUpFakes.hpp"
#include "framework/data/GameData.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Vantoril::GameCore::GameServices;
using Vantoril::GameCore::GameServicesOptions;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventType;

// An empty type that serves only as a key in the locator, so finding it registered can be due to
// nothing but this test.
struct Marker {};

class GameServicesTest : public Testing::EngineTest {
protected:
    // Builds new fakes on each call, because the options own them through unique_ptr and give them
    // up to the services. All three fakes write to the same journal, which makes their order
    // comparable.
    GameServicesOptions Options() {
        GameServicesOptions options;
        options.dataDir = scratch.Path();
        options.analytics.push_back(std::make_unique<Testing::HeldAnalytics>(journal));
        options.remoteConfig = std::make_unique<Testing::HeldRemoteConfig>(journal);
        options.mediation = std::make_unique<Testing::HeldMediation>(journal);
        return options;
    }
    Testing::ScratchDirectory scratch;
    // Shared with the fakes, so the entries they write while being destroyed can still be read
    // once the services are gone.
    Testing::Journal journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(GameServicesTest, AdvertisingGoesFirstThenRemoteSettingsThenAnalytics) {
    {
        // The inner block ends the life of the services before the journal is compared; inside it
        // the journal must still be empty, so making them starts nothing.
        GameServices services(Options());
        EXPECT_TRUE(journal->empty());
    }
    EXPECT_THAT(*journal,
                ::testing::ElementsAre("ads.Destroyed", "remote.Destroyed", "analytics.Destroyed"));
}

TEST_F(GameServicesTest, TheFacadesReachTheLivingServicesAndNothingOutlivesThem) {
    Marker marker;
    int heard = 0;
    // The lambda holds heard by reference, so the counter is declared outside the block in which
    // the services live.
    const Vantoril::Observer::EventListener listener(
        &heard, "heard", [&heard](EventType, const std::any&) { ++heard; });
    {
        GameServices services(Options());
        EXPECT_EQ(GameServices::Current(), &services);
        ServiceLocator::Register<Marker>(&marker);
        EventDispatcher::AddListener(EventType::StarChanged, listener);
        Vantoril::DataStorage::GameData::SetStar(3);
        // SetStar announces the change on the bus, which proves that the facade and the listener
        // meet in the same living services.
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(Platform::DataDirectory::Path(), scratch.Path());
        EXPECT_NE(dynamic_cast<Testing::HeldMediation*>(&Vantoril::AdsSystem::Ads::Mediation()),
                  nullptr);
    }
    EXPECT_EQ(GameServices::Current(), nullptr);
    EXPECT_FALSE(ServiceLocator::IsRegistered<Marker>());
    // A subscription that had survived would raise the count to 2 here.
    EventDispatcher::Dispatch(EventType::StarChanged, std::int32_t{4});
    EXPECT_EQ(heard, 1) << "the bus went with its services";
    EXPECT_NE(Platform::DataDirectory::Resolve(), scratch.Path()) << "the override went too";
    {
        // The next run reads the file afresh: the unsaved star is gone.
        GameServices next(Options());
        // Both runs use the same scratch directory, so a star of 3 would come back here if it had
        // been saved or kept in memory.
        EXPECT_EQ(Vantoril::DataStorage::GameData::Star(), 0);
    }
}

}  // namespace
