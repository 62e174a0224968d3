// The authored records, each input put in place of one real file at a time
// over a copy of the shipped ones, then read the way the game reads them: the
// catalogue with its chapters and level records, the skin list with its
// skins, and the reward tracks, calendar and quest list. Nothing but a
// RecordError may come out.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/levels/CatalogueLoader.hpp"
#include "framework/levels/RecordError.hpp"
#include "framework/levels/RecordFiles.hpp"
#include "framework/rewards/RewardRecords.hpp"
#include "framework/skins/SkinListLoader.hpp"
#include "platform/log/Log.hpp"
#include "targets/FuzzTargets.hpp"
#include "targets/Scratch.hpp"

namespace {

using LurkwoodFuzz::Scratch;
using Vantoril::Records::RecordError;
using Vantoril::Records::RecordFiles;

// A file an input stands in for, what it was before, and what reads it.
struct Slot {
    std::string name;
    std::string original;
    void (*load)(const RecordFiles&);
};

constexpr const char* kSoundTrack =
    R"({"rewards": [{"reward": {"reward": "rewards/Gold", "value": 50}}]})";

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

void LoadCatalogue(const RecordFiles& files) {
    Try([&] { Vantoril::LevelSystem::CatalogueLoader::Load(files); });
}

void LoadSkins(const RecordFiles& files) {
    Try([&] { Vantoril::SkinSystem::SkinListLoader::Load(files); });
}

void LoadRewards(const RecordFiles& files) {
    Vantoril::Rewards::RewardRecords rewards(files);
    Try([&] { rewards.LoadLevelRewards("rewards/Fuzz"); });
    Try([&] { rewards.LoadDailyRewards("rewards/Fuzz"); });
    Try([&] { rewards.LoadQuests("rewards/Fuzz"); });
}

bool SetUp() {
    Platform::Log::SetConsoleEnabled(false);
    Scratch::CopyAssets({"catalogue.json", "chapters", "levels/records", "skins"});
    Scratch::Write("rewards/Gold.json", R"({"type": "GoldReward", "icon": "icons/gold"})");
    const std::pair<const char*, void (*)(const RecordFiles&)> slots[] = {
        {"catalogue", LoadCatalogue},
        {"chapters/Chapter_1", LoadCatalogue},
        {"levels/records/Level_1_01", LoadCatalogue},
        {"levels/records/Tutorial_1_1", LoadCatalogue},
        {"skins/SkinList", LoadSkins},
        {"skins/Normal", LoadSkins},
        {"rewards/Gold", LoadRewards},
    };
    for (const auto& [name, load] : slots) Slots().push_back({name, Contents(name), load});
    return true;
}

}  // namespace

namespace LurkwoodFuzz {

void Records(Input input) {
    static const bool ready = SetUp();
    (void)ready;
    const RecordFiles files(Scratch::Root());
    // As a reward track, calendar or quest list of its own.
    Scratch::Write("rewards/Fuzz.json", input);
    LoadRewards(files);
    // In place of a shipped record, with a sound track naming it.
    Scratch::Write("rewards/Fuzz.json", kSoundTrack);
    for (const auto& slot : Slots()) {
        Scratch::Write(slot.name + ".json", input);
        slot.load(files);
        Scratch::Write(slot.name + ".json", slot.original);
    }
}

}  // namespace LurkwoodFuzz
