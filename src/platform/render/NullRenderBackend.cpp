/*
 * Counts the frames it is given and draws none, so both ways of getting pixels back throw
 * RenderError.
 */
#include "platform/render/NullRenderBackend.hpp"

#include "platform/render/RenderError.hpp"

namespace Platform {

void NullRenderBackend::Draw(const RenderView&, const RenderList&) {
    // Neither argument is read; the count is the only trace of a frame.
    ++frames;
}

void NullRenderBackend::Screenshot(const std::filesystem::path& path) {
    throw RenderError("cannot write " + path.string() +
                      ": the headless renderer draws no pixels (open a window)");
}

}  // namespace Platform

namespace Platform {

Picture NullRenderBackend::ReadPicture() {
    throw RenderError("the headless renderer draws no pixels (open a window)");
}

}  // namespace Platform
