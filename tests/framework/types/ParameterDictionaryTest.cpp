/*
 * Checks an insertion-ordered dictionary from text keys to values of several kinds, and the
 * helpers that copy it and turn it into text. The dictionary tests build small instances, change
 * them with Set, Add and Remove, and read them back through TryGet or by iteration, since order is
 * part of the contract and counts in equality. The helper tests work on shared pointers, where
 * null is a valid input. Text output goes from single values through ToText to whole dictionaries
 * through ToString, which joins the pairs in their stored order.
 */
#include "framework/types/ParameterDictionary.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/DictionaryExtension.hpp"

namespace {

using Vantoril::DataType::ParameterDictionary;
using Vantoril::DataType::ParameterDictionaryPtr;
using Vantoril::DataType::ParameterValue;
using Vantoril::DataType::ToText;
using Vantoril::Utils::DictionaryExtension;

// Collects the keys by iterating, so comparing the result checks order as well as content.
std::vector<std::string> Keys(const ParameterDictionary& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) keys.push_back(key);
    return keys;
}

// The kind is chosen by the type of the argument: 1.5f stays a float and 2.0 a double, with no
// widening to a common number type. A character literal array is stored as a std::string, the same
// as a string variable.
TEST(ParameterDictionary, LiteralsKeepTheirKind) {
    ParameterDictionary parameters;
    const std::string name = "forest";
    parameters.Set("level", 3);
    parameters.Set("time", 1.5f);
    parameters.Set("score", 2.0);
    parameters.Set("result", "win");
    parameters.Set("name", name);
    EXPECT_TRUE(std::holds_alternative<int32_t>(*parameters.TryGet("level")));
    EXPECT_TRUE(std::holds_alternative<float>(*parameters.TryGet("time")));
    EXPECT_TRUE(std::holds_alternative<double>(*parameters.TryGet("score")));
    EXPECT_EQ(*parameters.TryGet("result"), ParameterValue(std::string("win")));
    EXPECT_EQ(*parameters.TryGet("name"), ParameterValue(name));
}

TEST(ParameterDictionary, SetReplacesInPlaceAndAppendsNewKeys) {
    ParameterDictionary parameters;
    parameters.Set("a", 1);
    parameters.Set("b", 2);
    parameters.Set("c", 3);
    // The new value may be of another kind. The key keeps its second place, while "d" goes to the
    // end.
    parameters.Set("b", "two");
    parameters.Set("d", 4);
    EXPECT_EQ(Keys(parameters), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(parameters.Count(), 4u);
    EXPECT_EQ(*parameters.TryGet("b"), ParameterValue("two"));
}

TEST(ParameterDictionary, AddRefusesAnExistingKey) {
    ParameterDictionary parameters{{"level", 3}};
    try {
        parameters.Add("level", 4);
        FAIL() << "Add of an existing key did not throw";
    } catch (const std::invalid_argument& error) {
        // The message has to name the offending key, so that a failure can be traced to it.
        EXPECT_NE(std::string(error.what()).find("level"), std::string::npos) << error.what();
    }
    // A refused Add leaves the old value and the count untouched.
    EXPECT_EQ(*parameters.TryGet("level"), ParameterValue(3));
    EXPECT_EQ(parameters.Count(), 1u);
    // The list constructor follows Add rather than Set, so a repeated key throws instead of the
    // last one winning. The extra parentheses keep the macro from splitting its argument at the
    // commas inside the braces.
    EXPECT_THROW((ParameterDictionary{{"x", 1}, {"x", 2}}), std::invalid_argument);
}

TEST(ParameterDictionary, RemoveKeepsTheOrderOfTheRest) {
    ParameterDictionary parameters{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_TRUE(parameters.Remove("b"));
    EXPECT_FALSE(parameters.Remove("b"));
    EXPECT_FALSE(parameters.Contains("b"));
    // A missing key is reported as a null pointer, not by an exception.
    EXPECT_EQ(parameters.TryGet("b"), nullptr);
    // A removed key has lost its old place: setting it again appends it, giving a, c, b.
    parameters.Set("b", 5);
    EXPECT_EQ(Keys(parameters), (std::vector<std::string>{"a", "c", "b"}));
    // Removing the first pair shifts the others, and the following calls must still find them by
    // key.
    EXPECT_TRUE(parameters.Remove("a"));
    EXPECT_TRUE(parameters.Remove("c"));
    EXPECT_TRUE(parameters.Remove("b"));
    EXPECT_TRUE(parameters.Empty());
}

TEST(ParameterDictionary, EqualityNeedsSamePairsKindsAndOrder) {
    const ParameterDictionary base{{"a", 1}, {"b", 1.5f}};
    struct Case {
        const char* what;
        ParameterDictionary other;
        bool equal;
    };
    // Each case but the first differs from base in one respect. 1.5 and 1.5f are numerically
    // equal, yet the differing kind makes the dictionaries unequal.
    const std::vector<Case> cases{
        {"same", {{"a", 1}, {"b", 1.5f}}, true},
        {"other order", {{"b", 1.5f}, {"a", 1}}, false},
        {"double instead of float", {{"a", 1}, {"b", 1.5}}, false},
        {"other value", {{"a", 2}, {"b", 1.5f}}, false},
        {"one pair more", {{"a", 1}, {"b", 1.5f}, {"c", ""}}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(base == c.other, c.equal) << c.what;
}

TEST(ParameterDictionary, ToTextWritesShortestForms) {
    // A float has to be printed as a float: widened to double first, 0.1f would show as
    // 0.10000000149011612. Whole numbers lose their point, so 3, 3.0 and 3.0f all read "3" and the
    // text does not reveal the kind.
    const std::vector<std::pair<ParameterValue, std::string>> cases{
        {"win", "win"}, {std::string(), ""}, {3, "3"},         {-7, "-7"},
        {1.5f, "1.5"},  {0.1f, "0.1"},       {1.5, "1.5"},     {0.1, "0.1"},
        {3.0, "3"},     {3.0f, "3"},         {-0.25, "-0.25"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(ToText(value), expected);
}

TEST(DictionaryExtension, CloneIsIndependent) {
    EXPECT_EQ(DictionaryExtension::Clone(nullptr), nullptr);

    const auto original =
        std::make_shared<ParameterDictionary>(ParameterDictionary{{"level", 3}, {"result", "win"}});
    const ParameterDictionaryPtr clone = DictionaryExtension::Clone(original);
    // Stops the test here on null, since the lines below dereference the clone.
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), original.get());
    EXPECT_EQ(*clone, *original);

    // Replaces, adds and removes a pair, so that shared storage would show up in the original
    // whichever operation touched it.
    clone->Set("level", 4);
    clone->Set("extra", 1);
    clone->Remove("result");
    EXPECT_EQ(*original, (ParameterDictionary{{"level", 3}, {"result", "win"}}));
}

TEST(DictionaryExtension, ToStringListsPairsInOrder) {
    struct Case {
        const char* what;
        ParameterDictionaryPtr dictionary;
        std::string expected;
    };
    // Null and empty dictionaries both give an empty text, whereas a pair with empty key and value
    // still prints its brackets and comma. The separator stands between pairs, not after the last.
    const std::vector<Case> cases{
        {"null", nullptr, ""},
        {"empty", std::make_shared<ParameterDictionary>(), ""},
        {"one", std::make_shared<ParameterDictionary>(ParameterDictionary{{"level", 3}}),
         "[level, 3]"},
        {"two",
         std::make_shared<ParameterDictionary>(
             ParameterDictionary{{"level", 3}, {"result", "win"}}),
         "[level, 3], [result, win]"},
        {"mixed kinds",
         std::make_shared<ParameterDictionary>(
             ParameterDictionary{{"time", 1.5f}, {"rate", 0.1}, {"name", "x"}, {"delta", -2}}),
         "[time, 1.5], [rate, 0.1], [name, x], [delta, -2]"},
        {"empty key and value",
         std::make_shared<ParameterDictionary>(ParameterDictionary{{"", ""}}), "[, ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DictionaryExtension::ToString(c.dictionary), c.expected) << c.what;
}

}  // namespace
