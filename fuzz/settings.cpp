// The settings file: whatever it holds, the store starts; a file with bad entries is set aside
// byte for byte; what is saved loads back equal; a good file is left as it is.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fuzz::ScratchFolder("settings");
    static engine::LogConsole console(16);
    console.SetEcho(false);
    engine::SetCurrentLogConsole(&console);

    // The folder is made once and serves every input, so a settings.json.bad left by the last one
    // would fail the check that a good file is not set aside.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    const fs::path file = folder / "settings.json";
    const fs::path setAside = folder / "settings.json.bad";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the store opens the folder.
    std::ofstream(file, std::ios::binary) << bytes;

    const bool clean = engine::ReadSettingsText(bytes).clean();
    engine::SettingsEntries loaded;
    {
        // Gone at the end of this block, before the files are compared and a second store opens
        // the same folder.
        const engine::SettingsStore store(folder);
        fuzz::Require(store.writesFile(), "a readable file leaves the store writing");
        loaded = store.Entries();
    }
    if (clean) {
        fuzz::Require(!fs::exists(setAside), "a good file is not set aside");
        fuzz::Require(Read(file) == bytes, "a good file is left as it is");
    } else {
        fuzz::Require(Read(setAside) == bytes, "the set-aside copy is the file as it was");
    }
    {
        // Reads what the first store left behind; a second set-aside copy would mean it still
        // found bad entries there.
        engine::SettingsStore again(folder);
        fuzz::Require(again.Entries() == loaded, "the kept entries load back equal");
        fuzz::Require(!fs::exists(folder / "settings.json.bad.2"), "the rewritten file is clean");
        // Three bytes that make one character, so the last check covers text beyond ASCII as well
        // as a number.
        again.SetString("fuzz", "\xE7\xB3\x96");
        again.SetInt("budan1", 1);
        loaded = again.Entries();
    }
    fuzz::Require(engine::SettingsStore(folder).Entries() == loaded, "what is saved loads back");
    engine::SetCurrentLogConsole(nullptr);
    return 0;
}
