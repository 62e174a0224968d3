#include "game/session/RunReport.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lurkwood::Session {

namespace {

// Frame times are floats summed into doubles; a phase that began on the
// frame at 2 s reads 2, not 2.0000001.
double Seconds(double value) {
    return std::round(value * 1e6) / 1e6;
}

std::string_view KindOf(const Vantoril::DataType::ParameterValue& value) {
    switch (value.index()) {
        case 0:
            return "string";
        case 1:
            return "int32";
        case 2:
            return "float";
        default:
            return "double";
    }
}

nlohmann::json Report(const RecordedReport& report) {
    nlohmann::json out = {{"t", Seconds(report.t)}, {"moment", report.moment}};
    if (!report.eventName.empty()) out["event"] = report.eventName;
    if (!report.numberName.empty()) out[report.numberName] = report.number;
    if (!report.params) {
        out["params"] = nullptr;
        return out;
    }
    nlohmann::json params = nlohmann::json::array();
    for (const auto& [key, value] : *report.params) {
        nlohmann::json entry = {{"key", key}, {"type", KindOf(value)}};
        std::visit([&entry](const auto& v) { entry["value"] = v; }, value);
        params.push_back(std::move(entry));
    }
    out["params"] = std::move(params);
    return out;
}

template <class T>
nlohmann::json SecondsOrNull(const std::optional<T>& value) {
    return value ? nlohmann::json(Seconds(*value)) : nlohmann::json(nullptr);
}

}  // namespace

namespace {

// A level's own fields, at the top of the report for the last level played
// and in each entry of "levels".
void PutLevel(nlohmann::json& out, const LevelResult& result) {
    out["level"] = result.level;
    out["template"] = result.levelTemplate;
    out["outcome"] = result.outcome;
    out["outcomeTime"] = SecondsOrNull(result.outcomeTime);
    out["stars"] = result.stars;
    out["remainingTime"] = SecondsOrNull(result.remainingTime);
    auto& states = out["states"] = nlohmann::json::array();
    for (const auto& change : result.states)
        states.push_back({{"state", Views::ToString(change.state)}, {"t", Seconds(change.t)}});
    auto& turns = out["turns"] = nlohmann::json::array();
    for (const auto& turn : result.turns) {
        nlohmann::json entry = {{"pursuer", turn.pursuer}, {"route", ToString(turn.route)}};
        if (!turn.ladder.empty()) entry["ladder"] = turn.ladder;
        if (!turn.placeholder.empty()) entry["placeholder"] = turn.placeholder;
        if (turn.fallback) entry["fallback"] = true;
        turns.push_back(std::move(entry));
    }
    if (result.player)
        out["player"] = {{"position", {result.player->x, result.player->y, result.player->z}}};
    else
        out["player"] = nullptr;
}

}  // namespace

nlohmann::json ReportJson(const RunResult& result) {
    nlohmann::json out;
    PutLevel(out, result);
    out["seed"] = result.seed;
    out["endedBy"] = ToString(result.endedBy);
    out["duration"] = Seconds(result.duration);
    out["frames"] = result.frames;
    // A run of one level reads as it always has.
    if (result.levels.size() > 1) {
        auto& levels = out["levels"] = nlohmann::json::array();
        for (const auto& level : result.levels) PutLevel(levels.emplace_back(), level);
    }
    auto& analytics = out["analytics"] = nlohmann::json::array();
    for (const auto& report : result.analytics) analytics.push_back(Report(report));
    out["stored"] = result.stored;
    return out;
}

void WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
    // Analytics parameters carry authored texts too: a byte that is not UTF-8
    // shows as U+FFFD rather than costing the whole report.
    const std::string text =
        report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const auto fail = [&file](const std::string& what) {
        throw ReportError(file.string() + ": cannot write the report: " + what);
    };
    // A name nobody could prepare, created exclusively: a link or file
    // planted beside the report is never followed or reused.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail(std::strerror(errno));
    // mkostemp makes the file private; a report is output like any other.
    bool written = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0)
            written = false;
        else
            done += static_cast<std::size_t>(put);
    }
    written = written && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        const int reason = written ? errno : error;
        ::unlink(temporary.c_str());
        fail(std::strerror(reason));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        fail(std::strerror(reason));
    }
}

}  // namespace Lurkwood::Session
