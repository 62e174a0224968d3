#pragma once
// The process's audio output: which backend every AudioSource plays through.
// Until a device is opened that is the silent backend, so headless runs and
// tests never need a sound device.
#include <memory>
#include <string>

#include "platform/audio/IAudioBackend.hpp"
#include "platform/audio/NullAudioBackend.hpp"

namespace Platform {

class Audio {
public:
    static IAudioBackend& Backend();

    // Opens the sound device, once. Without one the game carries on silent
    // through the null backend, after a single warning naming SDL's reason.
    // Later calls give the first answer without trying again.
    static bool OpenDevice();
    // Whether sound can be heard: the current backend is a device.
    static bool DeviceOpen();
    // SDL's reason when the device could not be opened, else empty.
    static const std::string& DeviceError();

    // Closes the device, if open, and goes back to a fresh silent backend;
    // the next OpenDevice tries again.
    static void Close();

    // Replaces the backend; voices of the old one end with it.
    static void UseBackend(std::unique_ptr<IAudioBackend> backend);
    // A fresh silent backend, returned so its account can be read.
    static NullAudioBackend& UseNullBackend();
};

}  // namespace Platform
