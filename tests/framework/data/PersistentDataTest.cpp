// The data tree: how objects store into and load from their nodes, and what
// clearing keeps.
#include "framework/data/PersistentData.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StorageFixture.hpp"
#include "framework/data/ConversionError.hpp"
#include "framework/data/RootData.hpp"

namespace {

using Vantoril::Data::RootData;
using Vantoril::DataStorage::ConversionError;
using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::PersistentDataPtr;

// Writes the values it is told to, and remembers what it last read.
struct Saver : Vantoril::GameCore::ILifecycleObject {
    std::string key = "saver";
    std::map<std::string, int> values;
    std::map<std::string, int> loaded;
    // Borrowed, and null by default, so a Saver used just for storing records no calls. Several
    // Savers can share one vector, which then shows the order of calls across them.
    std::vector<std::string>* trace = nullptr;

    std::string Key() const override { return key; }
    std::int32_t Priority() const override { return 0; }
    // Removes nothing from data: a key left by an earlier store stays there unless the caller
    // supplies an empty node.
    void StoreData(PersistentData& data) override {
        for (const auto& [k, v] : values) data.Set(k, v);
    }
    // Adds to loaded without clearing it first, so entries from before the load survive. Each
    // value is read as an int, and one that cannot convert, such as a nested node, raises a
    // ConversionError.
    void LoadData(PersistentData& data) override {
        for (const auto& [k, v] : data) loaded[k] = data.Get(k, 0);
    }
    void Initialize() override { Note("init"); }
    void Activate(bool restore) override { Note(restore ? "activate restored" : "activate"); }
    void Deactivate() override { Note("deactivate"); }
    void Note(const std::string& what) {
        if (trace) trace->push_back(key + " " + what);
    }
};

TEST(PersistentData, StoreUnderTheKeyKeepsValuesNotWrittenAgain) {
    PersistentData data;
    Saver saver;
    saver.values = {{"a", 1}, {"b", 2}};
    // With false the values go into a node named by saver.Key(). The second store leaves out "b"
    // and writes into the same node, so "a" turns from 1 to 3 while "b" stays 2.
    data.Store(saver, false);
    saver.values = {{"a", 3}};
    data.Store(saver, false);
    const auto node = data.Get<PersistentDataPtr>("saver", nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("a", 0), 3);
    EXPECT_EQ(node->Get("b", 0), 2);
}

TEST(PersistentData, StoreWithAnExplicitKeyReplacesTheNode) {
    PersistentData data;
    Saver saver;
    saver.values = {{"a", 1}, {"b", 2}};
    data.Store("group", saver);
    saver.values = {{"a", 3}};
    // Unlike a store under the object's own key, this one starts from an empty node: of {a: 1, b:
    // 2} nothing remains, and the count is 1 with a = 3.
    data.Store("group", saver);
    const auto node = data.Get<PersistentDataPtr>("group", nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Count(), 1u);
    EXPECT_EQ(node->Get("a", 0), 3);
}

TEST(PersistentData, RootStoreAndLoadUseTheDictionaryItself) {
    PersistentData data;
    Saver saver;
    saver.values = {{"top", 5}};
    data.Store(saver, true);
    EXPECT_EQ(data.Get("top", 0), 5);
    EXPECT_FALSE(data.ContainsKey("saver"));
    Saver reader;
    data.Load(reader, true);
    // The whole map is compared, so an extra entry would fail as well as a missing one.
    EXPECT_EQ(reader.loaded, (std::map<std::string, int>{{"top", 5}}));
}

TEST(PersistentData, LoadOfAnAbsentNodeLeavesTheTargetAlone) {
    PersistentData data;
    // A load that fell back to the top level when its node is absent would pick up "other" and
    // show it in reader.loaded.
    data.Set("other", 1);
    Saver reader;
    reader.loaded = {{"kept", 1}};
    data.Load(reader, false);
    data.Load("missing", reader);
    EXPECT_EQ(reader.loaded, (std::map<std::string, int>{{"kept", 1}}));

    Saver writer;
    writer.values = {{"x", 4}};
    data.Store(writer, false);
    // The explicit key finds the node that the store above filed under writer.Key(): both forms
    // name nodes in the same way. The entry "x" joins "kept", since Saver does not clear what it
    // loaded before.
    data.Load("saver", reader);
    EXPECT_EQ(reader.loaded.at("x"), 4);
}

TEST(PersistentData, GetOrCreateStoresWhatItCreates) {
    PersistentData data;
    const auto node = data.GetOrCreate<PersistentDataPtr>("group");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(data.ContainsKey("group"));
    // The pointer shares the stored node, so a value set through it is in the tree at once,
    // without storing the node again.
    node->Set("inside", 1);
    EXPECT_EQ(data.GetOrCreate<PersistentDataPtr>("group")->Get("inside", 0), 1)
        << "the same node, not a copy";
    EXPECT_EQ(data.GetOrCreate<std::int32_t>("count"), 0);
    EXPECT_TRUE(data.ContainsKey("count"));

    // A key can be present and still hold null, which reads as a null node pointer. Finding the
    // key is therefore not enough for GetOrCreate, whose callers use the result without a check.
    data.Set("null", std::monostate{});
    EXPECT_NE(data.GetOrCreate<PersistentDataPtr>("null"), nullptr) << "never a null node";

    data.Set("plain", 3);
    // A present value of another type is reported, not replaced by a fresh node.
    EXPECT_THROW(data.GetOrCreate<PersistentDataPtr>("plain"), ConversionError);
    Saver saver;
    saver.key = "plain";
    // Storing under the key "plain" needs a node there and meets the same conflict with the stored
    // 3.
    EXPECT_THROW(data.Store(saver, false), ConversionError);
}

TEST(PersistentData, ClearMaintainChildrenRemovesEveryLeafAndKeepsEveryNode) {
    PersistentData data;
    data.Set("top", 1);
    data.Set("text", std::string("t"));
    auto outer = data.GetOrCreate<PersistentDataPtr>("outer");
    auto inner = outer->GetOrCreate<PersistentDataPtr>("inner");
    inner->Set("number", 7);
    outer->Set("flag", true);
    inner->Set("back", outer);  // a cycle must not hang the clear

    // Before the clear the tree is top, text, outer{flag, inner{number, back to outer}}.
    // Afterwards data holds outer, outer holds inner, and the numbers, text and flag are gone.
    data.ClearMaintainChildren();

    EXPECT_EQ(data.Count(), 1u);
    // Pointers are compared, not contents: the nodes must be the same objects, so that code
    // holding one still works on the live tree.
    ASSERT_EQ(data.Get<PersistentDataPtr>("outer", nullptr), outer);
    EXPECT_EQ(outer->Count(), 1u);
    EXPECT_EQ(outer->Get<PersistentDataPtr>("inner", nullptr), inner);
    EXPECT_FALSE(inner->ContainsKey("number"));
    inner->Clear();  // breaks the cycle
}

TEST(RootData, DrivesItsChildrenInOrderAndStoresEachUnderItsKey) {
    std::vector<std::string> trace;
    Saver first, second;
    first.key = "first";
    second.key = "second";
    first.trace = second.trace = &trace;
    first.values = {{"v", 1}};
    second.values = {{"v", 2}};

    {
        // The root works on the Savers through their addresses, so they are declared outside this
        // block and outlive it.
        RootData root({&first, &second});
        EXPECT_EQ(root.Key(), "root_data");
        EXPECT_EQ(root.Priority(), 0);
        root.Initialize();
        EXPECT_EQ(RootData::Instance(), &root);
        root.Activate(true);
        root.Deactivate();
        // Each phase runs through all children before the next phase starts. Deactivation keeps
        // the constructor's order too; it is not reversed.
        EXPECT_EQ(trace, (std::vector<std::string>{
                             "first init", "second init", "first activate restored",
                             "second activate restored", "first deactivate", "second deactivate"}));

        PersistentData data;
        // Stored as a root, so the children's nodes land directly in data. Both children use the
        // key "v" and stay apart because each has its own node.
        data.Store(root, true);
        EXPECT_EQ(data.Get<PersistentDataPtr>("first", nullptr)->Get("v", 0), 1);
        EXPECT_EQ(data.Get<PersistentDataPtr>("second", nullptr)->Get("v", 0), 2);
        data.Load(root, true);
        EXPECT_EQ(second.loaded.at("v"), 2);
    }
    EXPECT_EQ(RootData::Instance(), nullptr) << "no dangling root";
}

class TreeInStorage : public Testing::StorageTest {};

TEST_F(TreeInStorage, ARootsChildrenSitAtTheTopLevelOfTheFile) {
    Saver child;
    child.key = "progress";
    child.values = {{"steps", 12}};
    RootData root({&child});
    root.Initialize();
    {
        // The block ends this storage before the next one opens the same name, so what is read
        // below has been through the file.
        DataStorage storage("data.dat");
        storage.Store(root, true);
        storage.Save();
    }
    DataStorage storage("data.dat");
    ASSERT_TRUE(storage.ContainsKey("progress"));
    Saver reader;
    reader.key = "progress";
    // A second root with a fresh child, so a loaded 12 can come from the storage alone and not
    // from the object that was saved.
    RootData readerRoot({&reader});
    readerRoot.Initialize();
    storage.Load(readerRoot, true);
    EXPECT_EQ(reader.loaded.at("steps"), 12);
}

}  // namespace
