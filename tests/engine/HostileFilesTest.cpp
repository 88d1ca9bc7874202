// Content files that were made to break the reader: numbers the parser cannot hold, nesting
// deep enough to exhaust a stack, pictures that are not what their name says or state a size
// that would take gigabytes. Each gives one error line naming its file, builds nothing, and the
// game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

namespace fs = std::filesystem;

class Spinner : public engine::Component {
  public:
    float speed = 0.0f;
    void Read(engine::Fields& fields) override { fields.Get("speed", speed); }
};

class Coin : public engine::Asset {
  public:
    int value = 0;
    std::vector<std::shared_ptr<Coin>> parts;
    void Read(engine::Fields& fields) override {
        fields.Get("value", value);
        fields.Get("parts", parts);
    }
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Objects whose children nest `levels` deep.
std::string NestedChildren(int levels) {
    return Repeat(R"({"name":"n","children":[)", levels) + R"({"name":"leaf"})" +
           Repeat("]}", levels);
}
std::string NestedArrays(int levels) {
    return Repeat("[", levels) + Repeat("]", levels);
}

// A PNG's signature and header chunk, stating a size; no pixels follow.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    const auto big = [](std::uint32_t n) {
        return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                           static_cast<char>(n >> 8), static_cast<char>(n)};
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + big(13) + "IHDR" + big(width) + big(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + big(0);
}

// A chunk that states its length: what follows may be shorter.
std::string Chunk(const char* type, std::uint32_t statedLength, const std::string& data) {
    const auto big = [](std::uint32_t n) {
        return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                           static_cast<char>(n >> 8), static_cast<char>(n)};
    };
    return big(statedLength) + type + data;
}

// A whole 1x1 BMP: a picture stb reads, but not a PNG.
std::string OnePixelBmp() {
    std::string bmp("BM", 2);
    const auto little = [](std::uint32_t n, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((n >> (8 * i)) & 0xFF);
        return out;
    };
    bmp += little(58, 4) + little(0, 4) + little(54, 4);                // file header
    bmp += little(40, 4) + little(1, 4) + little(1, 4) + little(1, 2);  // info header
    bmp += little(24, 2) + little(0, 4) + little(4, 4) + std::string(16, '\0');
    bmp += std::string("\x00\x00\xFF\x00", 4);  // one red pixel, padded to 4 bytes
    return bmp;
}

class HostileFiles : public ::testing::Test {
  protected:
    HostileFiles()
        : root_(fs::temp_directory_path() /
                ("sugarduel-hostile-" + std::to_string(std::random_device{}()))) {
        for (const char* folder : {"scenes", "templates", "Resources/Data", "Resources/Pictures"})
            fs::create_directories(root_ / folder);
        Write("scenes/Empty.json", R"({"objects":[]})");
    }
    ~HostileFiles() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }
    // A runtime over the files written so far, booted into the empty scene.
    std::unique_ptr<engine::Runtime> Start() {
        auto runtime = std::make_unique<engine::Runtime>(testsupport::QuietOptions(root_, 1));
        runtime->components().Register<Spinner>("Spinner");
        runtime->assets().Register<Coin>("Coin");
        EXPECT_TRUE(runtime->Boot("Empty"));
        runtime->log().Clear();
        return runtime;
    }
    std::string Path(const std::string& path) const { return (root_ / path).string(); }

    fs::path root_;
};

TEST_F(HostileFiles, EachBadFileIsOneErrorNamingItAndNothingIsBuilt) {
    struct Case {
        const char* name;
        std::string file;  // under the content folder
        std::string bytes;
        const char* fault;
        // Loads what the file holds; true when something came of it.
        std::function<bool(engine::Runtime&)> load;
    };
    const auto scene = [](engine::Runtime& r) {
        r.RequestSceneLoad("Bad");
        r.Step();
        return r.activeSceneName() == "Bad";
    };
    const auto copy = [](engine::Runtime& r) { return static_cast<bool>(r.Instantiate("Bad")); };
    const auto asset = [](engine::Runtime& r) {
        return static_cast<bool>(r.resources().LoadAsset("Data/bad"));
    };
    const auto picture = [](engine::Runtime& r) {
        return static_cast<bool>(r.resources().LoadPicture("Pictures/bad"));
    };
    const Case cases[] = {
        {"a scene with a number out of range", "scenes/Bad.json",
         R"({"objects":[{"name":"A","components":[{"class":"Spinner","speed":1e999}]}]})",
         "number overflow", scene},
        {"a template with a number out of range", "templates/Bad.json",
         R"({"name":"A","scale":[1,1,-1e999]})", "number overflow", copy},
        {"an asset with a number out of range", "Resources/Data/bad.asset",
         R"({"class":"Coin","value":1e999})", "number overflow", asset},
        {"a scene whose children nest 20,000 deep", "scenes/Bad.json",
         R"({"objects":[)" + NestedChildren(20000) + "]}", "nested deeper than 64 levels", scene},
        {"a template nested 200,000 deep", "templates/Bad.json",
         R"({"name":"A","position":)" + NestedArrays(200000) + "}", "nested deeper than 64 levels",
         copy},
        {"an asset nested 200,000 deep", "Resources/Data/bad.asset",
         R"({"class":"Coin","value":)" + NestedArrays(200000) + "}", "nested deeper than 64 levels",
         asset},
        {"a BMP named .png", "Resources/Pictures/bad.png", OnePixelBmp(), "not a PNG picture",
         picture},
        {"a PNM named .png, stating 30000x30000", "Resources/Pictures/bad.png",
         "P5 30000 30000 255\n", "not a PNG picture", picture},
        {"a PNG stating 5000x5000", "Resources/Pictures/bad.png", PngHeader(5000, 5000),
         "larger than 4096x4096", picture},
        {"a PNG stating 70000x1", "Resources/Pictures/bad.png", PngHeader(70000, 1),
         "larger than 4096x4096", picture},
        // Past the decoder's own limit (2^24 a side), which it tells as an unknown type.
        {"a PNG stating 20000000x3", "Resources/Pictures/bad.png", PngHeader(20000000, 3),
         "picture of 20000000x3 is larger than 4096x4096", picture},
        {"a PNG stating 1x4294967295", "Resources/Pictures/bad.png", PngHeader(1, 4294967295u),
         "picture of 1x4294967295 is larger than 4096x4096", picture},
        {"a PNG header with no pixels", "Resources/Pictures/bad.png", PngHeader(2, 2),
         "not a readable picture", picture},
        {"a PNG whose data chunk states 1.3 GB", "Resources/Pictures/bad.png",
         PngHeader(96, 64) + Chunk("IDAT", 1325400064, std::string(200, 'x')),
         "holds more data than a picture of its stated size", picture},
        {"a PNG with an empty data chunk", "Resources/Pictures/bad.png",
         PngHeader(64, 64) + Chunk("IDAT", 0, "") + Chunk("IDAT", 20, std::string(20, 'x')),
         "not a readable picture", picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* stale : {"scenes/Bad.json", "templates/Bad.json",
                                  "Resources/Data/bad.asset", "Resources/Pictures/bad.png"})
            fs::remove(root_ / stale);
        Write(c.file, c.bytes);
        auto runtime = Start();
        EXPECT_FALSE(c.load(*runtime));
        // One line about the file (a scene's says first that the scene was not loaded).
        std::vector<std::string> aboutTheFile;
        for (const auto& line : runtime->log().Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Error) << line.text;
            EXPECT_LT(line.text.size(), 400u) << "no value is dumped into a message";
            if (line.text.find(Path(c.file) + ": ") != std::string::npos)
                aboutTheFile.push_back(line.text);
        }
        ASSERT_EQ(aboutTheFile.size(), 1u);
        EXPECT_NE(aboutTheFile.front().find(c.fault), std::string::npos) << aboutTheFile.front();
        EXPECT_EQ(runtime->activeSceneName(), "Empty") << "the game goes on";
        EXPECT_TRUE(runtime->world().objects().empty());
    }
}

// Template copies placing template copies could nest objects without end, one file at a time.
TEST_F(HostileFiles, ObjectsNestedThroughTemplatesAreBounded) {
    constexpr int kTemplates = 70;
    for (int i = 0; i < kTemplates; ++i) {
        const std::string next =
            i + 1 < kTemplates ? R"(,"children":[{"template":"T)" + std::to_string(i + 1) + R"("}])"
                               : "";
        Write("templates/T" + std::to_string(i) + ".json",
              R"({"name":"T)" + std::to_string(i) + "\"" + next + "}");
    }
    auto runtime = Start();
    EXPECT_FALSE(runtime->Instantiate("T0"));
    EXPECT_EQ(runtime->log().CountContaining(engine::LogLevel::Error,
                                             "objects nested deeper than 64 levels"),
              1u);
    EXPECT_TRUE(runtime->world().objects().empty());
    EXPECT_TRUE(runtime->Instantiate("T10")) << "a chain within the bound is built";
}

// Each asset read inside another takes stack too.
TEST_F(HostileFiles, AssetsReadThroughLongChainsAreBounded) {
    constexpr int kAssets = 40;
    for (int i = 0; i < kAssets; ++i) {
        const std::string parts =
            i + 1 < kAssets ? R"(,"parts":["Data/c)" + std::to_string(i + 1) + R"("])" : "";
        Write("Resources/Data/c" + std::to_string(i) + ".asset",
              R"({"class":"Coin","value":)" + std::to_string(i) + parts + "}");
    }
    auto runtime = Start();
    // The chain is cut at the bound: the asset past it is refused, which costs the one before
    // it only its field, as any missing asset does.
    EXPECT_TRUE(runtime->resources().LoadAsset("Data/c0"));
    EXPECT_EQ(runtime->log().CountContaining(engine::LogLevel::Error, "chain of more than 32"), 1u);
    EXPECT_TRUE(runtime->resources().LoadAsset("Data/c20")) << "a chain within the bound is read";
}

}  // namespace
