// The authored records, each input put in place of one real file at a time
// over a copy of the shipped ones, then read the way the game reads them: the
// catalogue with its chapters and level records, the skin list with its
// skins, and the reward tracks, calendar and quest list. Nothing but a
// RecordError may come out.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/RecordError.hpp"
#include "framework/levels/RecordFiles.hpp"
#include "framework/rewards/RewardRecords.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "platform/log/Log.hpp"
#include "support/Scratch.hpp"

namespace {

using LurkwoodFuzz::Scratch;
using Vantoril::Records::RecordError;
using Vantoril::Records::RecordFiles;

// The files an input stands in for, and what each was before.
struct Slot {
    std::string name;
    std::string original;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::string Contents(const std::string& name) {
    std::ifstream in(Scratch::Root() / (name + ".json"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Load>
void Try(Load load) {
    try {
        load();
    } catch (const RecordError&) {
    }
}

void LoadEverything(const RecordFiles& files) {
    Try([&] { Vantoril::LevelSystem::CatalogueLoader::Load(files); });
    Try([&] { Vantoril::SkinSystem::SkinListLoader::Load(files); });
    Vantoril::Rewards::RewardRecords rewards(files);
    Try([&] { rewards.LoadLevelRewards("rewards/Fuzz"); });
    Try([&] { rewards.LoadDailyRewards("rewards/Fuzz"); });
    Try([&] { rewards.LoadQuests("rewards/Fuzz"); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetConsoleEnabled(false);
    Scratch::CopyAssets({"catalogue.json", "chapters", "levels/records", "skins"});
    Scratch::Write("rewards/Gold.json", R"({"type": "GoldReward", "icon": "icons/gold"})");
    for (const char* name :
         {"catalogue", "chapters/Chapter_1", "levels/records/Level_1_01",
          "levels/records/Tutorial_1_1", "skins/SkinList", "skins/Normal", "rewards/Gold"})
        Slots().push_back({name, Contents(name)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RecordFiles files(Scratch::Root());
    // As a reward record of its own: the tracks read it, nothing else does.
    Scratch::Write("rewards/Fuzz.json", data, size);
    for (const auto& slot : Slots()) {
        Scratch::Write(slot.name + ".json", data, size);
        LoadEverything(files);
        Scratch::Write(slot.name + ".json", slot.original);
    }
    return 0;
}
