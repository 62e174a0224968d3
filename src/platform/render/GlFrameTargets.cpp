#include "platform/render/GlFrameTargets.hpp"

#include <string>

#include "platform/render/RenderError.hpp"

namespace Platform {

namespace {

// A linearly filtered sRGB colour texture on a new framebuffer.
void MakeColorTarget(GLuint& fbo, GLuint& color, int w, int h) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

void AttachDepth(GLuint& depth, int w, int h) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

void CheckComplete(const char* what) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError(std::string(what) + " is incomplete");
}

}  // namespace

GlFrameTargets::~GlFrameTargets() {
    Free();
}

bool GlFrameTargets::Fit(int w, int h, int sw, int sh, int s) {
    if (w == width && h == height && sw == sceneWidth && sh == sceneHeight && s == samples)
        return false;
    Free();
    width = w;
    height = h;
    sceneWidth = sw;
    sceneHeight = sh;
    samples = s;
    const bool scaled = sw != w || sh != h;
    if (samples > 1) {
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, sw, sh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sw, sh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        CheckComplete("the multisampled scene target");
    }
    if (scaled) {
        MakeColorTarget(sceneFbo, sceneColor, sw, sh);
        if (samples == 1) AttachDepth(sceneDepth, sw, sh);
        CheckComplete("the scaled scene target");
    }
    MakeColorTarget(pictureFbo, pictureColor, w, h);
    if (samples == 1 && !scaled) AttachDepth(pictureDepth, w, h);
    CheckComplete("the picture target");
    return true;
}

GLuint GlFrameTargets::SceneTarget() const {
    if (msFbo) return msFbo;
    return SceneResolved();
}

void GlFrameTargets::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SceneResolved());
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlFrameTargets::Free() {
    glDeleteFramebuffers(1, &msFbo);
    glDeleteRenderbuffers(1, &msColor);
    glDeleteRenderbuffers(1, &msDepth);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteFramebuffers(1, &pictureFbo);
    glDeleteTextures(1, &pictureColor);
    glDeleteRenderbuffers(1, &pictureDepth);
    msFbo = msColor = msDepth = 0;
    sceneFbo = sceneColor = sceneDepth = 0;
    pictureFbo = pictureColor = pictureDepth = 0;
    width = height = sceneWidth = sceneHeight = samples = 0;
}

}  // namespace Platform
