#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/WavHeader.h"

namespace engine {

namespace {

// The store path of the clip's file, with its extension, or empty when it leaves the store.
std::string StorePath(const std::string& path) {
    std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return {};
    if (relative.extension() != ".wav")
        relative += ".wav";
    return relative.generic_string();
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
    if (file.empty())
        return;
    Runtime* runtime = Runtime::TryCurrent();
    const std::string storePath = StorePath(file);
    if (runtime && !storePath.empty())
        fileOnDisk = runtime->resources().FindFile(storePath);
    if (lengthAuthored_)
        return;
    if (storePath.empty() || !runtime) {
        Log::Error("AudioClip '" + this->path() + "': file '" + file +
                   "' is not in the resource store");
        return;
    }
    // A file in no folder of the store is still named, where the content's own would be.
    const auto path = fileOnDisk.empty() ? runtime->resources().root() / storePath : fileOnDisk;
    const WavHeader header = ReadWavFile(path);
    if (!header.info) {
        Log::Error("AudioClip '" + this->path() + "': cannot read '" + file + "': " + header.error);
        return;
    }
    // It still plays what is there.
    if (!header.shortfall.empty())
        Log::Error("AudioClip '" + this->path() + "': '" + path.string() + "' " + header.shortfall);
    channels = header.info->channels;
    frequency = header.info->sampleRate;
    samples = header.info->frames;
    length = static_cast<float>(header.info->seconds());
}

}  // namespace engine
