#pragma once
// A sound, as a data asset of class "AudioClip":
//   {"class": "AudioClip", "length": 1.5, "file": "Sounds/typing.wav"}
// `file` is a PCM .wav in the resource store (".wav" may be left off) for the front-end to
// play. `length` is in seconds; when it is left out and a file is given, it comes from the
// file's header. The clip's name is the asset's name.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Asset.h"

namespace engine {

class AudioClip final : public Asset {
  public:
    float length = 0.0f;  // seconds
    std::string file;     // store path of the .wav, or empty
    // From the file's header when the length was read from it; 0 otherwise.
    int channels = 0;
    int frequency = 0;  // samples per second
    std::uint64_t samples = 0;
    // Where `file` was found (the content's own resources or a shared folder's); empty when
    // it was not.
    std::filesystem::path fileOnDisk;

    void Read(Fields& fields) override;
    void OnLoaded() override;

  private:
    bool lengthAuthored_ = false;
};

}  // namespace engine
