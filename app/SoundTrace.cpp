/*
 * Compares the sources playing after this late update with those kept from the last one and prints
 * the newcomers, then does the same for the time scale.
 */
#include "app/SoundTrace.h"

#include "engine/audio/Audio.h"

namespace app {

void SoundTrace::AfterLateUpdate() {
    const auto* audio = runtime_.FindService<engine::AudioService>();
    if (!audio)
        return;
    std::map<const void*, engine::Ref<engine::AudioSource>> now;
    for (const auto& source : audio->PlayingSources()) {
        const void* id = source.Identity();
        now.emplace(id, source);
        if (!sounding_.count(id))
            std::fprintf(out_, "sound %s %.3f\n", source->gameObject().name().c_str(),
                         runtime_.time().time);
    }
    std::fflush(out_);
    // Sources that stopped drop out here, so a later start prints them again.
    sounding_ = std::move(now);
    const float scale = runtime_.time().timeScale;
    if (scale != timeScale_) {
        timeScale_ = scale;
        std::fprintf(out_, "timescale %g %.3f\n", scale, runtime_.time().time);
        std::fflush(out_);
    }
}

}  // namespace app
