// Sound sources and the listener; a backend plays them (the null backend plays nothing).
#pragma once

#include <string>

#include "platform/core/component.h"

namespace engine {

class AudioSource;

// What a sound is, for the player's two volumes.
enum class SoundGroup { Effects, Music };

namespace audio {
// The player's volume of each group, 0 to 1 (1 at the start), one for the program: a source plays at its
// own volume times its group's, taken when it starts.
void setGroupVolume(SoundGroup group, float volume);
float groupVolume(SoundGroup group);
// What an audio device does with the sources; the null backend (platform/audio/null_audio.h) stands in
// when headless or when no device could be opened.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void setListenerEnabled(bool enabled) = 0;
};
// Installs a backend; null puts the null backend back.
void setBackend(Backend* backend);
Backend& backend();
// Stops every playing source that has been switched off (or whose object has been) since it began:
// a source that is off makes no sound. Run by the world once a frame, after the frame's components.
void stopSwitchedOffSources();
}  // namespace audio

class AudioSource final : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    std::string clip;  // a sound under assets/sounds, by name without extension
    bool loop = false;
    bool playOnStart = false;
    float volume = 1.0f;
    SoundGroup group = SoundGroup::Effects;

    // Playing needs the source enabled on an active object; each play is traced.
    void play();
    void stop();
    bool isPlaying() const;

    void onStart() override;
    void listFields(Fields& f) const override;
    ~AudioSource() override;

private:
    bool playing_ = false;
};

class AudioListener : public ComponentOf<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";
    void listFields(Fields& f) const override;
};

}  // namespace engine
