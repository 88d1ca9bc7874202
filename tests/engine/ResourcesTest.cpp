// The resource store: texts, pictures and data assets by path, cached, folders in path order,
// and nothing outside the store.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::Resources;

// Reads a text, a number, a shared picture, a template reference and a list of other assets, so
// one class exercises these kinds of field. loadedCalls lets a test tell a cached load from a
// second one.
class Item : public engine::Asset {
  public:
    std::string title;
    int price = 0;
    std::shared_ptr<engine::Texture> icon;
    engine::TemplateRef<> prefab;
    std::vector<std::shared_ptr<Item>> parts;
    int loadedCalls = 0;
    void Read(engine::Fields& fields) override {
        // A title that is not a string fails the whole asset: LoadAll then leaves Items/Broken out
        // and logs the field as /title.
        fields.Require("title", title);
        fields.Get("price", price);
        fields.Get("icon", icon);
        fields.Get("prefab", prefab);
        fields.Get("parts", parts);
    }
    void OnLoaded() override { ++loadedCalls; }
};

// A second asset class unrelated to Item, so that tests can ask for a file under the wrong type
// and pick one class out of mixed folders.
class Coin : public engine::Asset {
  public:
    int value = 0;
    void Read(engine::Fields& fields) override { fields.Require("value", value); }
};

// The trailing slash matters, because store paths are appended to this as they are, in Unsafe and
// in the expected error text.
const std::string kStore = SUGARDUEL_TEST_FIXTURES "/content/Resources/";

class ResourceStoreTest : public enginetest::EngineTest {
  protected:
    ResourceStoreTest() {
        // The registered name is what an asset file gives as its "class", as in the files that the
        // SharedContent test writes.
        runtime.assets().Register<Item>("Item");
        runtime.assets().Register<Coin>("Coin");
    }
    std::vector<std::string> Paths(const std::vector<std::shared_ptr<engine::Asset>>& assets) {
        std::vector<std::string> paths;
        for (const auto& a : assets)
            paths.push_back(a->path());
        return paths;
    }
    template <class T>
    std::vector<std::string> Paths(const std::vector<std::shared_ptr<T>>& assets) {
        // Vectors of pointers to different classes do not convert, so the pointers are copied into
        // a list of base pointers. That list matches the plain overload above exactly, and a plain
        // function wins over a template, so this does not call itself.
        return Paths(std::vector<std::shared_ptr<engine::Asset>>(assets.begin(), assets.end()));
    }
};

TEST_F(ResourceStoreTest, LoadsTextsPicturesAndDataAssetsOnceEach) {
    const auto text = Resources::LoadText("Notes/hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Hello, sugar.\n");
    EXPECT_EQ(text->name(), "hello");
    ASSERT_TRUE(Resources::LoadText("Data/levels"));
    EXPECT_EQ(Resources::LoadText("Data/levels")->text, "{\"levels\": 3}\n");

    const auto picture = Resources::LoadPicture("Pictures/checker");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(picture->rgba.begin(), picture->rgba.end()),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255,  //
                                         0, 0, 255, 255, 255, 255, 255, 128}));

    const auto hammer = Resources::Load<Item>("Items/Hammer");
    ASSERT_TRUE(hammer);
    EXPECT_EQ(hammer->name(), "Hammer");
    EXPECT_EQ(hammer->path(), "Items/Hammer");
    EXPECT_EQ(hammer->title, "Hammer");
    EXPECT_EQ(hammer->price, 3);
    EXPECT_EQ(hammer->icon, picture) << "an asset field shares the cached picture";
    EXPECT_EQ(hammer->prefab.name, "Crate");
    const auto saw = Resources::Load<Item>("Items/Tools/Saw");
    ASSERT_TRUE(saw);
    // Comparing shared pointers compares addresses, so the part of Saw must be the very object
    // loaded as hammer, not an equal copy.
    EXPECT_EQ(saw->parts, std::vector<std::shared_ptr<Item>>{hammer});

    // Cached: the same object every time, read and told it is loaded once.
    EXPECT_EQ(Resources::LoadText("Notes/hello"), text);
    EXPECT_EQ(Resources::LoadPicture("Pictures/checker"), picture);
    EXPECT_EQ(Resources::Load<Item>("Items/Hammer"), hammer);
    // The general Load and the LoadText shortcut share one cached object.
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Notes/hello"), text);
    // Hammer was asked for twice by path and once as a part of Saw, yet it was told only once.
    EXPECT_EQ(hammer->loadedCalls, 1);
    EXPECT_NE(hammer->GetInstanceID(), saw->GetInstanceID());
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(ResourceStoreTest, MissingOrOfAnotherKindIsNone) {
    EXPECT_FALSE(Resources::LoadText("Notes/nothing"));
    EXPECT_FALSE(Resources::LoadPicture("Notes/hello")) << "a text is not a picture";
    EXPECT_FALSE(Resources::Load<Coin>("Items/Hammer")) << "an Item is not a Coin";
    // Items is a folder, so it names no single asset.
    EXPECT_FALSE(Resources::Load<Item>("Items"));
    EXPECT_FALSE(Resources::Load<Item>(""));
    EXPECT_TRUE(Resources::LoadAll<Item>("NoSuchFolder").empty());
    // A miss is an ordinary answer here, so none of these lookups may log an error.
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

// Every way of writing a store path that leads out of the store, or to it by a detour.
std::vector<std::string> Unsafe(const std::string& path) {
    // The path must contain a slash, since the last two forms split it at the first one:
    // "Notes/hello" becomes "Notes//hello", and then the same with a backslash. Without a slash,
    // both halves would be the whole path.
    const auto slash = path.find('/');
    return {"../Resources/" + path,
            "Items/../" + path,
            "./" + path,
            kStore + path,
            path.substr(0, slash) + "//" + path.substr(slash + 1),
            path.substr(0, slash) + "\\" + path.substr(slash + 1)};
}

TEST_F(ResourceStoreTest, PathsThatLeaveTheStoreAreRefused) {
    // Each would reach a real file if it were followed.
    for (const auto& path : Unsafe("Notes/hello")) {
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_FALSE(Resources::Load<engine::Asset>(path)) << path;
    }
    for (const auto& path : Unsafe("Pictures/checker"))
        EXPECT_FALSE(Resources::LoadPicture(path)) << path;
    for (const auto& path : Unsafe("Items/Hammer"))
        EXPECT_FALSE(Resources::Load<Item>(path)) << path;
    // A refused folder gives an empty list, the same answer as a folder that does not exist.
    for (const auto& folder : Unsafe("Items/Tools"))
        EXPECT_TRUE(Resources::LoadAll<Item>(folder).empty()) << folder;
    EXPECT_TRUE(Resources::LoadAll<Item>("/").empty());
}

TEST_F(ResourceStoreTest, LoadAllGivesAClassInPathOrderAndSkipsABadAsset) {
    const auto items = Resources::LoadAll<Item>("");
    EXPECT_EQ(Paths(items), (std::vector<std::string>{"Items/Hammer", "Items/Tools/Saw"}));
    // A bad file costs only itself: the other Items are still returned, and the file is reported
    // once.
    ASSERT_EQ(Errors().size(), 1u) << ErrorText();
    const std::string error = Errors().front();
    EXPECT_NE(error.find(kStore + "Items/Broken.asset: /title: expected a string"),
              std::string::npos)
        << error;

    // Ordered by store path: a name before the same name with more after it, and both before
    // the folder of that name.
    EXPECT_EQ(Paths(Resources::LoadAll<Coin>("")),
              (std::vector<std::string>{"Ordered/Coin", "Ordered/Coin-2", "Ordered/Coin/Inner",
                                        "Other/Coin"}));
    EXPECT_EQ(Paths(Resources::LoadAll<Item>("Items/Tools")),
              std::vector<std::string>{"Items/Tools/Saw"});
    // Asked for by the base class, a folder gives its assets without naming their class.
    EXPECT_EQ(Paths(Resources::LoadAll<engine::Asset>("Other")),
              std::vector<std::string>{"Other/Coin"});
    // LoadAll and Load share the cache too, so Saw is the same object either way.
    EXPECT_EQ(Resources::LoadAll<Item>("Items/Tools").front(),
              Resources::Load<Item>("Items/Tools/Saw"));
    EXPECT_FALSE(Resources::Load<Item>("Items/Broken"));
}

}  // namespace

namespace {

// Content laid over shared content: a file of one's own hides the shared one of the same name,
// the shared folder fills in the rest, and a whole folder is the union of both.
TEST(SharedContent, OwnFilesOverrideSharedOnesWhichFillInTheRest) {
    namespace fs = std::filesystem;
    // Removed before and after the test, because files left by an interrupted run would otherwise
    // mix with those written below.
    const fs::path base = fs::temp_directory_path() / "sugarduel-shared-content";
    fs::remove_all(base);
    // The parent folders come first, because ofstream does not create them. The temporary stream
    // closes at the end of its statement, so the text is written out before the runtime reads it.
    const auto write = [&](const fs::path& file, const std::string& text) {
        fs::create_directories((base / file).parent_path());
        std::ofstream(base / file) << text;
    };
    // Both exists on the two sides with different root names, so the root found after Boot tells
    // which file was read.
    write("own/scenes/Both.json", R"({"objects":[{"name":"OwnBoth"}]})");
    write("shared/scenes/Both.json", R"({"objects":[{"name":"SharedBoth"}]})");
    write("shared/scenes/SharedOnly.json", R"({"objects":[{"name":"FromShared"}]})");
    write("own/Resources/Data/a.asset", R"({"class":"Coin","value":1})");
    write("shared/Resources/Data/a.asset", R"({"class":"Coin","value":2})");
    write("shared/Resources/Data/b.asset", R"({"class":"Coin","value":3})");

    engine::RuntimeOptions options = testsupport::QuietOptions(base / "own", 1);
    options.sharedContentDirs = {base / "shared"};
    engine::Runtime runtime(options);
    runtime.assets().Register<Coin>("Coin");

    ASSERT_TRUE(runtime.Boot("Both"));
    EXPECT_TRUE(runtime.world().FindRoot("OwnBoth"));
    EXPECT_FALSE(runtime.world().FindRoot("SharedBoth"));
    // The request takes effect at the end of a frame, so a Step must pass before the new root can
    // be found.
    runtime.RequestSceneLoad("SharedOnly");
    runtime.Step();
    EXPECT_TRUE(runtime.world().FindRoot("FromShared"));

    std::vector<int> values;
    for (const auto& coin : runtime.resources().LoadAll<Coin>("Data"))
        values.push_back(coin->value);
    // a.asset gives its own 1 and hides the shared 2, while b.asset comes from the shared folder
    // with 3. A name present in both folders counts once.
    EXPECT_EQ(values, (std::vector<int>{1, 3}));
    EXPECT_TRUE(runtime.log().Lines().empty());
    fs::remove_all(base);
}

}  // namespace
