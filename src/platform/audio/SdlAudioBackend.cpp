/*
 * Plays clips through SDL_mixer. The entry point at the end opens the device and hands over a
 * backend whose destructor closes it again. Start turns a clip into a cached chunk by way of an
 * in-memory WAV, picks a channel, sets its volume and plays. A table indexed by mixer channel
 * records which voice last started there, and Stop, SetMix and IsPlaying search it to turn a voice
 * id back into a channel.
 */
#include "platform/audio/SdlAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace Platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 1024 frames at 44100 Hz make about 23 ms of sound per buffer; a smaller buffer lowers latency
// but leaves less time to refill it.
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = 32;

// WAV numbers are little-endian, so bytes are split by shifting, whatever the host's order: 0x1234
// goes out as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}
// Copies exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The clip as a 16-bit WAV image, so SDL_mixer does the conversion to
// whatever format the device settled on.
std::vector<std::uint8_t> WavImage(const AudioClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header give 36, plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip.Samples()) {
        // Clamping comes first because a sample beyond full scale would not fit 16 bits. Scaling
        // by 32767 keeps both signs symmetric: -1 gives -32767 and 0.5 gives 16384.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutU16(out, static_cast<std::uint16_t>(value));
    }
    return out;
}

int MixVolume(VoiceMix mix) {
    if (mix.muted) return 0;
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(mix.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioBackend final : public IAudioBackend {
public:
    // The table takes the number of channels the mixer reports, so an index into it is also a
    // valid mixer channel.
    SdlAudioBackend() : channels(static_cast<std::size_t>(Mix_AllocateChannels(kMixChannels))) {}

    ~SdlAudioBackend() override {
        // Order matters: channels are halted before their chunks are freed, and chunks are freed
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& [key, cached] : chunks) Mix_FreeChunk(cached.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view Name() const override { return "sdl"; }
    bool Audible() const override { return true; }

    VoiceId Start(const VoiceRequest& request) override {
        if (!request.clip) return 0;
        Mix_Chunk* chunk = ChunkFor(request.clip);
        if (!chunk) return 0;
        const int channel = FreeChannel();
        if (channel < 0) return 0;
        // The volume is set before playing, so the first samples don't sound at the level left by
        // the channel's previous voice.
        Mix_Volume(channel, MixVolume(request.mix));
        if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) return 0;
        ChannelState& state = channels[static_cast<std::size_t>(channel)];
        // Overwriting the entry retires the previous voice's id, so late calls with that id find
        // no channel and do nothing.
        state = {NextVoiceId(), request.loop, ++startOrder};
        return state.voice;
    }

    void Stop(VoiceId voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            channels[static_cast<std::size_t>(channel)].voice = 0;
        }
    }

    void SetMix(VoiceId voice, VoiceMix mix) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(mix));
    }

    bool IsPlaying(VoiceId voice) const override {
        const int channel = ChannelOf(voice);
        // An entry keeps its voice id after the sound ends by itself, so the mixer must also be
        // asked whether the channel is still active.
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

private:
    struct ChannelState {
        VoiceId voice = 0;
        bool loop = false;
        std::uint64_t startOrder = 0;
    };
    struct CachedChunk {
        AudioClipRef clip;  // keeps the key's clip alive as long as its chunk
        Mix_Chunk* chunk = nullptr;
    };

    // Each clip is converted once and looked up by address afterwards. Holding the clip in the
    // entry stops a later clip from reusing that address and getting the wrong sound. Failures
    // aren't cached, so the next Start tries again.
    Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
        if (const auto it = chunks.find(clip.get()); it != chunks.end()) return it->second.chunk;
        const std::vector<std::uint8_t> image = WavImage(*clip);
        SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
        // The 1 makes SDL_mixer close the stream, also on failure. The chunk has its own sample
        // data, so the image may go away on return.
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
        if (chunk) chunks.emplace(clip.get(), CachedChunk{clip, chunk});
        return chunk;
    }

    // A silent channel, else the one of the oldest sound that does not loop.
    int FreeChannel() {
        int oldest = -1;
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const int channel = static_cast<int>(c);
            if (!Mix_Playing(channel)) return channel;
            // With a loop started 1st on channel 0 and single sounds started 5th and 3rd on
            // channels 1 and 2, channel 2 is taken. If all channels loop, the result stays -1 and
            // Start returns 0.
            if (!channels[c].loop &&
                (oldest < 0 ||
                 channels[c].startOrder < channels[static_cast<std::size_t>(oldest)].startOrder))
                oldest = channel;
        }
        if (oldest >= 0) Mix_HaltChannel(oldest);
        return oldest;
    }

    int ChannelOf(VoiceId voice) const {
        // Entries without a voice hold 0, so looking up 0 would otherwise match an unused channel.
        if (voice == 0) return -1;
        for (std::size_t c = 0; c < channels.size(); ++c)
            if (channels[c].voice == voice) return static_cast<int>(c);
        return -1;
    }

    std::vector<ChannelState> channels;
    std::map<const AudioClip*, CachedChunk> chunks;
    std::uint64_t startOrder = 0;
};

}  // namespace

}  // namespace Platform

extern "C" Platform::IAudioBackend* LurkwoodOpenSdlAudio(std::string* error) {
    using namespace Platform;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        *error = Mix_GetError();
        // Undoes the successful init above, since no backend exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return new SdlAudioBackend();
}
