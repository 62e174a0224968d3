/*
 * Checks a link's form, records it and, on a real display, passes it to SDL. Open asks Problem
 * first, so a refused link is logged and reaches neither the record nor the desktop. The record is
 * one list for the process, touched only under the mutex.
 */
#include "platform/app/LinkOpener.hpp"

#include <SDL.h>

#include <array>
#include <cstring>
#include <mutex>

#include "platform/log/Log.hpp"

namespace Platform {

namespace {

std::mutex recordMutex;
std::vector<std::string>& Record() {
    static std::vector<std::string> links;
    return links;
}

constexpr std::array<std::string_view, 3> kSchemes = {"market", "https", "http"};

// A missing driver name counts as no display, like SDL video that was never started.
bool OnRealDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

std::string LinkOpener::Problem(std::string_view url) {
    if (url.empty()) return "the link is empty";
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; unsigned, they pass.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the link holds a space or a control character";
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return "the link has no scheme";
    const std::string_view scheme = url.substr(0, colon);
    // The match is exact and case-sensitive: "HTTPS:" is refused.
    for (auto allowed : kSchemes)
        if (scheme == allowed)
            return colon + 1 < url.size() ? "" : "the link has nothing after its scheme";
    return "the scheme '" + std::string(scheme) + "' is not one the game opens";
}

bool LinkOpener::Open(std::string_view url) {
    if (std::string problem = Problem(url); !problem.empty()) {
        Log::Error("link not opened: " + problem);
        return false;
    }
    {
        // The lock ends with this block, so it is not held while the desktop opens the link.
        std::lock_guard lock(recordMutex);
        Record().emplace_back(url);
    }
    if (OnRealDisplay()) {
        const std::string link(url);
        if (SDL_OpenURL(link.c_str()) != 0)
            Log::Error(std::string("the desktop did not open the link: ") + SDL_GetError());
    }
    return true;
}

std::vector<std::string> LinkOpener::Opened() {
    std::lock_guard lock(recordMutex);
    return Record();
}

void LinkOpener::ClearRecord() {
    std::lock_guard lock(recordMutex);
    Record().clear();
}

}  // namespace Platform
