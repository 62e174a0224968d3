// The three singleton bases: who wins, who survives scene loads.
#include <gtest/gtest.h>

#include "framework/core/Runner.hpp"
#include "framework/core/Singletons.hpp"
#include "support/FrameworkFixture.hpp"

using namespace Vantoril::Singletons;
using Vantoril::GameCore::Runner;

namespace {

class Humble final : public PersistentHumbleSingleton<Humble> {};
class Local final : public Singleton<Local> {};

class SingletonTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // An empty source builds no objects, so loading this scene just takes away whatever
        // belonged to the scene before it.
        engine->Scenes().Register("Empty", {});
    }
};

TEST_F(SingletonTest, RunnerIsCreatedOnDemandOnceAndSurvivesSceneLoads) {
    // Must come before the first Instance call, which creates the object. IsExist only looks and
    // creates nothing.
    EXPECT_FALSE(Runner::IsExist());
    Runner* runner = Runner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(Runner::IsExist());
    EXPECT_EQ(Runner::Instance(), runner);
    engine->Scenes().LoadScene("Empty");
    EXPECT_EQ(Runner::Instance(), runner);
    // The persistent scene is not replaced by a load, which is why the same pointer is still valid
    // here.
    EXPECT_EQ(runner->gameObject().GetScene(), &engine->Scenes().PersistentScene());
}

TEST_F(SingletonTest, ExistingObjectInTheSceneIsTakenInsteadOfANewOne) {
    // Placed before anyone asks for the instance, so the lookup has something to find and makes no
    // second object.
    auto* placed = Create("placed")->AddComponent<Runner>();
    EXPECT_EQ(Runner::Instance(), placed);
    EXPECT_EQ(engine->FindObjectsOfType<Runner>().size(), 1u);
}

TEST_F(SingletonTest, HumbleSingletonLetsTheNewestWinAndHidesCreatedObjects) {
    Humble* first = Humble::Instance();
    EXPECT_EQ(first->gameObject().hideFlags, Platform::HideInHierarchy | Platform::DontSave);
    // Lets time pass, so that the component made next gets a later initialization time than the
    // first.
    StepFrames(3);
    // A Ref turns false when its object is destroyed, so it can be tested where the raw pointer
    // would dangle.
    Platform::Ref<Humble> firstRef(first);
    auto* newer = Create("newer")->AddComponent<Humble>();
    StepFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_GT(newer->InitializationTime, 0.0f);
    engine->Scenes().LoadScene("Empty");
    EXPECT_TRUE(newer->IsAlive());
}

TEST_F(SingletonTest, PlainSingletonDiesWithItsScene) {
    Local* local = Local::Instance();
    Platform::Ref<Local> ref(local);
    engine->Scenes().LoadScene("Empty");
    EXPECT_FALSE(ref);
    // Asking again after the scene took the old object makes a new one rather than returning the
    // dead pointer.
    EXPECT_NE(Local::Instance(), nullptr);
}

}  // namespace
