/*
 * Registers the audio classes under their authored names and adds an audio service on the
 * runtime's clock, unless it has one already.
 */
#include "engine/audio/InstallAudio.h"

#include "engine/audio/Audio.h"

namespace engine {

void InstallAudio(Runtime& runtime) {
    runtime.components().Register<AudioSource>("AudioSource");
    runtime.components().Register<AudioListener>("AudioListener");
    runtime.assets().Register<AudioClip>("AudioClip");
    if (!runtime.FindService<AudioService>())
        runtime.AddService(std::make_unique<AudioService>(runtime.time()));
}

}  // namespace engine
