// Reading a stored value as another type: what converts, to what, and what
// is refused instead of being quietly replaced by a default.
#include "framework/data/ValueConverter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConversionError.hpp"
#include "framework/data/PersistentData.hpp"

namespace {

using Vantoril::DataStorage::ConversionError;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::PersistentDataPtr;
using Vantoril::DataStorage::Value;
using Vantoril::DataStorage::ValueConverter;
using Vantoril::QuestSystem::QuestData;

// Converted through its number, not its names: the text "1" gives PlayerPhase, while the text
// "EnemyPhase" is refused with an error that speaks of int32.
enum class Phase : std::int32_t { Loading = 0, PlayerPhase = 1, EnemyPhase = 2 };

// The argument becomes a Value on the way in, so its exact type decides what kind is stored. That
// is why the tests spell out std::int32_t{...} and std::string(...).
template <class T>
T To(const Value& value) {
    return ValueConverter::To<T>(value);
}

TEST(ValueConverter, NumbersBoolsAndTextConvert) {
    // Above the int32 maximum of 2147483647, so a path that narrows to 32 bits on the way would
    // change it.
    const std::int64_t big = 5'000'000'000;
    // Every line: the conversion and the value it must give.
    EXPECT_EQ(To<float>(std::int32_t{7}), 7.0f);
    EXPECT_EQ(To<double>(std::int64_t{big}), 5e9);
    EXPECT_EQ(To<std::int64_t>(std::int32_t{-3}), -3);
    EXPECT_EQ(To<std::int32_t>(std::int64_t{-3}), -3);
    // Widening keeps the float's exact value, which is not the double 0.1, hence the cast on the
    // expected side.
    EXPECT_EQ(To<double>(0.1f), static_cast<double>(0.1f));
    EXPECT_EQ(To<std::int32_t>(2.5f), 2) << "ties go to even";
    // Also a tie, but here the even neighbour is above. Cutting off the fraction would give 3, and
    // rounding halves up would have given 3 for the 2.5 before.
    EXPECT_EQ(To<std::int32_t>(3.5f), 4);
    // Rounds to the nearest number; cutting off the fraction would give -2.
    EXPECT_EQ(To<std::int32_t>(-2.6f), -3);
    EXPECT_EQ(To<std::uint8_t>(std::int32_t{255}), 255);

    EXPECT_FALSE(To<bool>(std::int32_t{0}));
    EXPECT_TRUE(To<bool>(std::int32_t{2}));
    EXPECT_TRUE(To<bool>(std::int64_t{-1}));
    EXPECT_FALSE(To<bool>(0.0f));
    // Compared with zero directly: rounded to an integer first, 0.25 would become 0 and read as
    // false.
    EXPECT_TRUE(To<bool>(0.25f));
    EXPECT_EQ(To<std::int32_t>(true), 1);
    EXPECT_EQ(To<float>(false), 0.0f);

    EXPECT_EQ(To<std::int32_t>(std::string("42")), 42);
    // Spaces around a number are ignored, but other characters after it are not: "12x" is refused
    // below.
    EXPECT_EQ(To<std::int32_t>(std::string(" -42 ")), -42);
    EXPECT_EQ(To<std::int32_t>(std::string("+42")), 42);
    EXPECT_EQ(To<std::int64_t>(std::string("5000000000")), big);
    EXPECT_EQ(To<float>(std::string("0.1")), 0.1f);
    EXPECT_EQ(To<double>(std::string("1e3")), 1000.0);
    // The same spelling that a bool gets when it is read as text, so it survives the way there and
    // back.
    EXPECT_TRUE(To<bool>(std::string("True")));
    EXPECT_FALSE(To<bool>(std::string(" false")));

    EXPECT_EQ(To<std::string>(std::int32_t{-5}), "-5");
    EXPECT_EQ(To<std::string>(big), "5000000000");
    // Written with just the digits needed to read the same float back, not as 0.100000001.
    EXPECT_EQ(To<std::string>(0.1f), "0.1");
    EXPECT_EQ(To<std::string>(true), "True");

    EXPECT_EQ(To<Phase>(std::int32_t{2}), Phase::EnemyPhase);
    EXPECT_EQ(To<Phase>(std::string("1")), Phase::PlayerPhase);
}

TEST(ValueConverter, NullIsEmptyForTextNodesAndRecordsOnly) {
    const Value null;
    EXPECT_EQ(To<std::string>(null), "");
    EXPECT_EQ(To<PersistentDataPtr>(null), nullptr);
    EXPECT_EQ(To<QuestData>(null), QuestData{});
    // A number or a bool has no empty form, so null raises an error here instead of passing for 0
    // or false.
    EXPECT_THROW(To<std::int32_t>(null), ConversionError);
    EXPECT_THROW(To<float>(null), ConversionError);
    EXPECT_THROW(To<bool>(null), ConversionError);
}

TEST(ValueConverter, ImpossibleConversionsAreRaisedNamingBothSides) {
    const auto node = std::make_shared<PersistentData>();
    struct Case {
        const char* name;
        // Holds the conversion back until the loop runs it inside the try block, under the name of
        // its own case.
        std::function<void()> read;
        const char* message;
    };
    // Several cases sit just past a limit: 2147483648 is one more than int32 holds, and 1e19 is
    // above the int64 maximum of about 9.22e18. Text is not rounded the way a float is, so "12.5"
    // is refused as an int. Messages quote the value for text; for other kinds they name just the
    // type.
    const std::vector<Case> cases = {
        {"letters as int", [] { To<std::int32_t>(std::string("abc")); },
         "Cannot convert string \"abc\" to int32"},
        {"decimal text as int", [] { To<std::int32_t>(std::string("12.5")); },
         "Cannot convert string \"12.5\" to int32"},
        {"trailing letters", [] { To<std::int64_t>(std::string("12x")); },
         "Cannot convert string \"12x\" to int64"},
        {"empty text as float", [] { To<float>(std::string()); },
         "Cannot convert string \"\" to float"},
        {"yes as bool", [] { To<bool>(std::string("yes")); },
         "Cannot convert string \"yes\" to bool"},
        {"int64 beyond int32", [] { To<std::int32_t>(std::int64_t{3'000'000'000}); },
         "Cannot convert int64 to int32"},
        {"text beyond int32", [] { To<std::int32_t>(std::string("2147483648")); },
         "Cannot convert string \"2147483648\" to int32"},
        {"negative as unsigned", [] { To<std::uint32_t>(std::int32_t{-1}); },
         "Cannot convert int32 to uint32"},
        {"float beyond int64", [] { To<std::int64_t>(1e19f); }, "Cannot convert float to int64"},
        {"nan as int", [] { To<std::int32_t>(std::numeric_limits<float>::quiet_NaN()); },
         "Cannot convert float to int32"},
        {"node as int", [&] { To<std::int32_t>(node); }, "Cannot convert node to int32"},
        {"node as text", [&] { To<std::string>(node); }, "Cannot convert node to string"},
        {"number as node", [] { To<PersistentDataPtr>(std::int32_t{1}); },
         "Cannot convert int32 to node"},
        {"record as bool", [] { To<bool>(QuestData{}); }, "Cannot convert quest record to bool"},
        {"text as record", [] { To<QuestData>(std::string("q")); },
         "Cannot convert string \"q\" to quest record"},
        {"text as enum", [] { To<Phase>(std::string("EnemyPhase")); },
         "Cannot convert string \"EnemyPhase\" to int32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ValueConverter, GetFallsBackOnlyForAnAbsentKey) {
    PersistentData data;
    data.Set("text", std::string("abc"));
    EXPECT_EQ(data.Get("missing", 9), 9);
    EXPECT_THROW(data.Get("text", 9), ConversionError);
    std::int32_t out = 5;
    EXPECT_FALSE(data.TryGet("missing", out));
    // An absent key resets the target to 0, so the 5 set beforehand is lost: a default cannot be
    // passed in through out.
    EXPECT_EQ(out, 0);
    // The returned false stands for an absent key. A value that is present but cannot convert
    // raises an error, so callers have to expect both.
    EXPECT_THROW(data.TryGet("text", out), ConversionError);
}

}  // namespace
