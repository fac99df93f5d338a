#pragma once
// The sound output: pulls the mixer's frames while it runs. The real one is
// SDL's (sdl/SdlAudioDevice); tests pull a NullAudioDevice themselves.

namespace platform::audio {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts pulling from `mixer`; false when there is no output.
    virtual bool Start(Mixer& mixer) = 0;
    // Stops pulling; after it returns the mixer is not touched again.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

} // namespace platform::audio
