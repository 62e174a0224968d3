// Draws one moment of a level into a PNG: the level is played headless from
// an input script (or none) in an off-screen window, and the frame at the
// given level time is written. Without a display, run it with
// SDL_VIDEODRIVER=offscreen.
//
//   level_picture --level 1-01 --out shot.png --at 2 --size 1280x720 --skin mirel
//
// --solved draws the moment the level's stored solution ends the player's
// part (the hint picture of the level), and fails when that play is no win.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "game/GameComponents.hpp"
#include "game/render/LevelPicture.hpp"
#include "game/session/InputScript.hpp"
#include "game/session/LevelChecker.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/RenderError.hpp"
#include "platform/render/RenderQuality.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/render/Window.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Draws one moment of a level into a PNG"};
    std::string level = "1-01", out = "level.png", size = "1280x720", skin, input, quality = "auto";
    std::string renderScale = "auto";
    std::filesystem::path assets = LURKWOOD_ASSET_DIR;
    double at = 1.0;
    bool dev = false, solved = false, noInterface = false;
    app.add_option("--level", level, "a level id or template name");
    app.add_option("--out", out, "the PNG to write");
    app.add_option("--at", at, "level time of the picture, in seconds");
    app.add_option("--size", size, "picture size in pixels, WIDTHxHEIGHT");
    app.add_option("--skin", skin, "show this skin's models");
    app.add_option("--input", input, "an input script to play up to that moment");
    app.add_option("--assets", assets, "the asset folder");
    app.add_option("--quality", quality,
                   "auto, low or high: what a frame may cost (auto: low on a software renderer)")
        ->check(CLI::IsMember({"auto", "low", "high"}));
    app.add_option("--render-scale", renderScale,
                   "the share of each side the scene is drawn at, 0.5 to 1, the interface "
                   "at the full size; auto (the default) is 1, as a picture is the same "
                   "everywhere")
        ->check(CLI::Validator([](std::string& text) { return Platform::RenderScaleProblem(text); },
                               "auto|0.5..1"));
    app.add_flag("--dev", dev, "the development view: navigation mesh and debug lines");
    app.add_flag("--no-interface", noInterface,
                 "draw the scene without the level's controls and screens over it");
    app.add_flag("--solved", solved,
                 "draw the end of the player's part instead of --at; --input defaults to "
                 "the level's solution");
    CLI11_PARSE(app, argc, argv);

    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::cerr << "level_picture: --size must read WIDTHxHEIGHT, got '" << size << "'\n";
        return 2;
    }
    try {
        Lurkwood::RegisterGameComponents();
        Lurkwood::Session::RunOptions options;
        options.assetRoot = assets;
        options.levelId = level;
        options.realAnalytics = false;
        // A save file of its own, so pictures never touch a player's and
        // several can be drawn at once.
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lurkwood-level-picture-" + std::to_string(::getpid()));
        std::filesystem::remove_all(options.dataDir);
        struct RemoveAfter {
            std::filesystem::path dir;
            ~RemoveAfter() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        } removeAfter{options.dataDir};
        if (solved && input.empty())
            input =
                Lurkwood::Session::LevelChecker::SolutionFile(assets / "solutions", level).string();
        if (!input.empty()) {
            std::ifstream file(input);
            if (!file) throw std::runtime_error("cannot read " + input);
            options.script =
                Lurkwood::Session::InputScript::Parse(nlohmann::json::parse(file), input);
        }
        Platform::Window window(Platform::WindowOptions::Offscreen("level_picture", width, height));
        Platform::Renderer renderer(
            Platform::Renderer::ForWindow(window, *Platform::ParseRenderQuality(quality)));
        const Platform::RenderScale scale = *Platform::ParseRenderScale(renderScale);
        renderer.SetRenderScale(scale.automatic ? Platform::RenderScale::Fixed(1) : scale);
        renderer.SetDevelopmentView(dev);
        Lurkwood::Render::LevelPicture picture(renderer);
        picture.skin = skin;
        picture.showInterface = !noInterface;
        const auto write = [&](Platform::Engine&) { renderer.Screenshot(out); };
        if (!solved) {
            picture.Shoot(options, at, write);
            return 0;
        }
        bool written = false;
        const auto run = picture.ShootAtPhase(options, Lurkwood::Views::GameState::EnemyPhase,
                                              [&](Platform::Engine& engine) {
                                                  write(engine);
                                                  written = true;
                                              });
        // A picture of a play that loses would teach the wrong move.
        if (!written) throw std::runtime_error(input + " never ends the player's part");
        if (run.outcome != "win") {
            std::filesystem::remove(out);
            throw std::runtime_error(input + " does not win " + level + " (" + run.outcome +
                                     "); no picture written");
        }
    } catch (const std::exception& e) {
        std::cerr << "level_picture: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
