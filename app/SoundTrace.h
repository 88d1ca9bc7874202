#pragma once
// --trace-sounds: a line on standard output for every sound as it starts, "sound <object> <game
// seconds>", and for every change of the time scale, "timescale <scale> <game seconds>" (the
// pause is 0), flushed at once, so a script recording the game's audio can tell which sound it
// hears when, and when the game stood still.
#include <cstdio>
#include <map>

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"

namespace app {

class SoundTrace final : public engine::Service {
  public:
    explicit SoundTrace(engine::Runtime& runtime, std::FILE* out = stdout)
        : runtime_(runtime), out_(out) {}
    void AfterLateUpdate() override;

  private:
    engine::Runtime& runtime_;
    std::FILE* out_;
    // The sources that sounded last frame, held so a new source never takes an old one's place.
    std::map<const void*, engine::Ref<engine::AudioSource>> sounding_;
    float timeScale_ = 1.0f;
};

}  // namespace app
