/*
 * Hands out voice ids from one process-wide atomic counter starting at 1.
 */
#include "platform/audio/IAudioBackend.hpp"

#include <atomic>

namespace Platform {

VoiceId IAudioBackend::NextVoiceId() {
    static std::atomic<VoiceId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Platform
