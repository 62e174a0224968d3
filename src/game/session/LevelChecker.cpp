#include "game/session/LevelChecker.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "framework/levels/CatalogueLoader.hpp"
#include "game/session/InputScript.hpp"
#include "game/session/LevelRun.hpp"

namespace Lurkwood::Session {

namespace {

struct CatalogueLevel {
    std::string id;
    bool tutorial = false;
    float time = 0;
};

std::vector<CatalogueLevel> CatalogueLevels(const std::filesystem::path& assetRoot) {
    std::vector<CatalogueLevel> out;
    try {
        const auto catalogue =
            Vantoril::LevelSystem::CatalogueLoader::Load(Vantoril::Records::RecordFiles(assetRoot));
        for (const auto* chapter : catalogue->ChapterData()) {
            for (const auto* level : chapter->TutLevels())
                out.push_back({level->Id(), true, level->Time()});
            for (const auto* level : chapter->LevelData())
                out.push_back({level->Id(), false, level->Time()});
        }
    } catch (const std::exception& e) {
        throw SessionError(e.what());
    }
    return out;
}

// A nudge of the stick starts the countdown; Done follows at once, before
// the player could have reached anything.
InputScript IdleScript() {
    return InputScript({{0.0, Platform::Vector2{0.3f, 0.0f}, {}, {}},
                        {0.2, Platform::Vector2{0.0f, 0.0f}, {}, {}},
                        {1.0, std::nullopt, "done", {}}});
}

// An idle tutorial never ends; a few seconds show that it was not won.
constexpr double kIdleTutorialSeconds = 5;
// Beyond the countdown, the pursuers' turns: a ladder fetched from the far
// corner and climbed takes well under this.
constexpr double kPursuerPhaseSeconds = 60;

// The solution is played again from later starts. Input meets the 0.02 s
// physics steps on the other beat of the 60 Hz frames a quarter second in
// (12.5 steps), so one move lasts a step more or less; and in a second
// anything not at rest in the level has moved. A win that needs its moves
// on one exact step is luck that no player has.
struct LateStart {
    const char* play;
    double seconds;
};
constexpr LateStart kLateStarts[] = {{"late-0.25s", 0.25}, {"late-1s", 1.0}};

enum class Want { Lost, NoWin, ThreeStarWin };

std::string_view ToString(Want want) {
    switch (want) {
        case Want::Lost:
            return "lost";
        case Want::NoWin:
            return "no win";
        case Want::ThreeStarWin:
            return "win 3";
    }
    return "";
}

std::string Judge(Want want, const RunResult& r, bool tutorial) {
    switch (want) {
        case Want::Lost:
            if (r.outcome != "lost") return "expected a loss, got " + r.outcome;
            if (r.turns.empty()) return "lost without a pursuer's turn";
            return {};
        case Want::NoWin:
            if (r.outcome == "win") return "won without reaching its goals";
            return {};
        case Want::ThreeStarWin:
            if (r.outcome != "win") return "expected a win, got " + r.outcome;
            if (r.stars != 3) return "won with " + std::to_string(r.stars) + " star(s), not 3";
            if (!tutorial && r.turns.empty()) return "won without a pursuer's turn";
            return {};
    }
    return {};
}

}  // namespace

LevelChecker::LevelChecker(LevelCheckOptions options) : options(std::move(options)) {
    if (this->options.solutionsDir.empty())
        this->options.solutionsDir = this->options.assetRoot / "solutions";
}

std::filesystem::path LevelChecker::SolutionFile(const std::filesystem::path& dir,
                                                 const std::string& levelId) {
    return dir / (levelId + ".json");
}

std::vector<std::filesystem::path> LevelChecker::TrapFiles(const std::filesystem::path& dir,
                                                           const std::string& levelId) {
    const std::string prefix = levelId + ".trap-";
    std::map<int, std::filesystem::path> byNumber;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || it->path().extension() != ".json") continue;
        const std::string number =
            name.substr(prefix.size(), name.size() - prefix.size() - std::string(".json").size());
        int n = 0;
        const auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (err == std::errc() && end == number.data() + number.size()) byNumber[n] = it->path();
    }
    std::vector<std::filesystem::path> out;
    for (auto& [n, path] : byNumber) out.push_back(std::move(path));
    return out;
}

std::vector<LevelCheckRow> LevelChecker::Check() const {
    std::vector<CatalogueLevel> levels = CatalogueLevels(options.assetRoot);
    if (!options.levelIds.empty()) {
        std::vector<CatalogueLevel> asked;
        for (const auto& id : options.levelIds) {
            const auto it = std::find_if(levels.begin(), levels.end(),
                                         [&](const CatalogueLevel& l) { return l.id == id; });
            if (it == levels.end())
                throw UnknownLevelError("unknown level '" + id +
                                        "' (lurkwood --list-levels prints every level id)");
            asked.push_back(*it);
        }
        levels = std::move(asked);
    }

    std::vector<LevelCheckRow> rows;
    for (const auto& level : levels) {
        struct Play {
            std::string name;
            Want want;
            std::filesystem::path file;       // empty: the idle script
            std::optional<double> late = {};  // the solution, started this much later
        };
        std::vector<Play> plays{
            {"idle", level.tutorial ? Want::NoWin : Want::Lost, {}},
            {"solution", Want::ThreeStarWin, SolutionFile(options.solutionsDir, level.id)}};
        for (const auto& late : kLateStarts)
            plays.push_back({late.play, Want::ThreeStarWin, plays[1].file, late.seconds});
        // "1-02.trap-2.json" plays as "trap-2".
        for (auto& trap : TrapFiles(options.solutionsDir, level.id))
            plays.push_back({trap.stem().string().substr(level.id.size() + 1), Want::Lost, trap});

        bool solutionLoads = false;
        for (const auto& play : plays) {
            // A solution that cannot be read fails its own row; its late
            // starts would only say so again.
            if (play.late && !solutionLoads) continue;
            LevelCheckRow row;
            row.level = level.id;
            row.play = play.name;
            row.expected = ToString(play.want);
            RunOptions run;
            run.assetRoot = options.assetRoot;
            run.dataDir = options.workDir / (level.id + "." + row.play);
            run.levelId = level.id;
            run.realAnalytics = false;
            run.maxSeconds = play.want == Want::NoWin && play.file.empty()
                                 ? kIdleTutorialSeconds
                                 : level.time + kPursuerPhaseSeconds + play.late.value_or(0);
            try {
                if (!play.file.empty() && !std::filesystem::exists(play.file))
                    throw InputScriptError(play.file.string() + ": no such script");
                run.script = play.file.empty() ? IdleScript() : InputScript::Load(play.file);
                if (play.name == "solution") solutionLoads = true;
                if (play.late) run.script = run.script.Delayed(*play.late);
                const RunResult r = RunLevel(run);
                row.outcome = r.outcome;
                row.stars = r.stars;
                row.remainingTime = r.remainingTime;
                row.turns = r.turns;
                row.failure = Judge(play.want, r, level.tutorial);
            } catch (const std::exception& e) {
                row.failure = e.what();
            }
            const bool unplayable = row.outcome.empty();
            rows.push_back(std::move(row));
            // A level that cannot be set up fails the same way for every play.
            if (unplayable && play.file.empty()) break;
        }
    }
    return rows;
}

std::string DescribeTurns(const std::vector<Turn>& turns) {
    std::string out;
    for (const auto& turn : turns) {
        if (!out.empty()) out += ", ";
        out += turn.pursuer + " " + std::string(ToString(turn.route));
        if (!turn.ladder.empty()) {
            out += " (" + turn.ladder;
            if (!turn.placeholder.empty()) out += " at " + turn.placeholder;
            if (turn.fallback) out += ", fallback";
            out += ")";
        }
    }
    return out.empty() ? "-" : out;
}

}  // namespace Lurkwood::Session
