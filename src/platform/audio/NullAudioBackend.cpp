/*
 * Keeps the books of a mixer without making sound. Start appends a record to the playing voices
 * and a copy to a bounded history, while Stop and SetMix touch the playing voices only, so the
 * history keeps each mix as requested.
 */
#include "platform/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <utility>

namespace Platform {

// With zero channels Start would find no voice to evict and refuse each clip, hence at least one.
NullAudioBackend::NullAudioBackend(std::size_t channels)
    : channels(std::max<std::size_t>(channels, 1)) {}

VoiceId NullAudioBackend::Start(const VoiceRequest& request) {
    if (!request.clip) return 0;
    if (voices.size() >= channels) {
        // Voices are appended in start order, so the first non-looping match is the oldest; if all
        // loop, the request is refused and goes uncounted.
        const auto oldest = std::find_if(voices.begin(), voices.end(),
                                         [](const VoiceRecord& v) { return !v.loop; });
        if (oldest == voices.end()) return 0;
        voices.erase(oldest);
    }
    VoiceRecord record{NextVoiceId(), request.clip->Name(), request.loop, request.oneShot,
                       request.mix};
    voices.push_back(record);
    history.push_back(std::move(record));
    if (history.size() > kHistoryLimit) history.pop_front();
    ++startCount;
    return voices.back().id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices, [voice](const VoiceRecord& v) { return v.id == voice; });
}

void NullAudioBackend::SetMix(VoiceId voice, VoiceMix mix) {
    if (VoiceRecord* v = Find(voice)) v->mix = mix;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

void NullAudioBackend::ClearHistory() {
    history.clear();
    startCount = 0;
}

const NullAudioBackend::VoiceRecord* NullAudioBackend::FindVoice(VoiceId voice) const {
    const auto it = std::find_if(voices.begin(), voices.end(),
                                 [voice](const VoiceRecord& v) { return v.id == voice; });
    return it == voices.end() ? nullptr : &*it;
}

NullAudioBackend::VoiceRecord* NullAudioBackend::Find(VoiceId voice) {
    return const_cast<VoiceRecord*>(std::as_const(*this).FindVoice(voice));
}

}  // namespace Platform
