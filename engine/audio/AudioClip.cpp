/*
 * Reads a sound's authored fields and, when a file is named without a length, fills in the format
 * and length from the file's header. Read has to run before OnLoaded, which relies on the flag it
 * sets.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/WavHeader.h"

namespace engine {

namespace {

// The file of a store path, or empty when the path leaves the store.
std::filesystem::path StoreFile(const std::filesystem::path& root, std::string path) {
    // Normalizing first means "a/../../b" becomes "../b" and is refused, while "a/../b" becomes
    // "b" and passes.
    std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return {};
    // The extension is appended, not replaced: "step.v2" becomes "step.v2.wav".
    if (relative.extension() != ".wav")
        relative += ".wav";
    return root / relative;
}

}  // namespace

void AudioClip::Read(Fields& fields) {
    lengthAuthored_ = fields.Has("length");
    fields.Get("length", length);
    fields.Get("file", file);
    if (!std::isfinite(length) || length < 0.0f)
        throw ContentError(fields.pointer() + "/length", "a clip's length is 0 or more seconds");
}

void AudioClip::OnLoaded() {
    // An authored length wins, even one of 0; the header is then not read and the format fields
    // stay 0.
    if (file.empty() || lengthAuthored_)
        return;
    Runtime* runtime = Runtime::TryCurrent();
    const auto path =
        runtime ? StoreFile(runtime->resources().root(), file) : std::filesystem::path();
    // The path is also empty when there is no current runtime.
    if (path.empty()) {
        Log::Error("AudioClip '" + this->path() + "': file '" + file +
                   "' is not in the resource store");
        return;
    }
    const WavHeader header = ReadWavFile(path);
    if (!header.info) {
        Log::Error("AudioClip '" + this->path() + "': cannot read '" + file + "': " + header.error);
        return;
    }
    channels = header.info->channels;
    frequency = header.info->sampleRate;
    samples = header.info->frames;
    length = static_cast<float>(header.info->seconds());
}

}  // namespace engine
