// The registry keys by the type named at registration and reports misuse.
#include <gtest/gtest.h>

#include "framework/core/ServiceLocator.hpp"
#include "support/FrameworkFixture.hpp"

using Platform::LogLevel;
using Vantoril::GameCore::ServiceLocator;

namespace Lurkwood::Views {
// The namespace is part of the test: the expected messages spell the full type name, with dots in
// place of the double colons.
struct ILevel {
    virtual ~ILevel() = default;
};
struct MainLevel : ILevel {};
}  // namespace Lurkwood::Views

namespace {

using Lurkwood::Views::ILevel;
using Lurkwood::Views::MainLevel;

class ServiceLocatorTest : public Testing::FrameworkTest {};

TEST_F(ServiceLocatorTest, FetchesByTheRegisteredTypeNotTheDynamicOne) {
    MainLevel level;
    ServiceLocator::Register<ILevel>(&level);
    EXPECT_EQ(ServiceLocator::Get<ILevel>(), &level);
    // Drops anything logged so far, so that the exact comparison below sees only the report of the
    // failed fetch.
    log.Clear();
    // The registered object is a MainLevel, but it was filed under ILevel. Lookup goes by the
    // exact type named in the call and does not search for related types.
    EXPECT_EQ(ServiceLocator::Get<MainLevel>(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Lurkwood.Views.MainLevel not registered"}));
}

TEST_F(ServiceLocatorTest, TryGetFetchesOptionalServicesWithoutAWord) {
    // Asks before anything is registered. Get would log an error here, while TryGet gives the same
    // null silently.
    EXPECT_EQ(ServiceLocator::TryGet<ILevel>(), nullptr);
    MainLevel level;
    ServiceLocator::Register<ILevel>(&level);
    EXPECT_EQ(ServiceLocator::TryGet<ILevel>(), &level);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, SecondRegistrationIsRefusedAndTheFirstStays) {
    MainLevel first, second;
    ServiceLocator::Register<ILevel>(&first);
    // Two distinct objects are used so that the address returned below tells which registration
    // was kept.
    ServiceLocator::Register<ILevel>(&second);
    EXPECT_EQ(ServiceLocator::Get<ILevel>(), &first);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Attempted to register service of type Lurkwood.Views.ILevel which "
                             "is already registered"));
}

TEST_F(ServiceLocatorTest, NullRegistrationCountsAsRegistered) {
    ServiceLocator::Register<ILevel>(nullptr);
    log.Clear();
    // The null result is the stored value, not a miss: a miss would have logged "not registered".
    // A caller of Get must therefore still check for null.
    EXPECT_EQ(ServiceLocator::Get<ILevel>(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, UnregisterRemovesAndReportsAnAbsentType) {
    MainLevel level;
    ServiceLocator::Register<ILevel>(&level);
    ServiceLocator::Unregister<ILevel>();
    EXPECT_FALSE(ServiceLocator::IsRegistered<ILevel>());
    // The first removal succeeded, so this repeat is the misuse that gets reported. It leaves the
    // type free for the registration that follows.
    ServiceLocator::Unregister<ILevel>();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Attempted to unregister service of type Lurkwood.Views.ILevel which "
                             "is not registered"));
    ServiceLocator::Register<ILevel>(&level);  // free again after unregistering
    EXPECT_EQ(ServiceLocator::Get<ILevel>(), &level);
}

}  // namespace
