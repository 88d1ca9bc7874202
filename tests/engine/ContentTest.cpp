// Scenes and templates read from JSON: every kind of field, template copies, references resolved
// once the whole file is built, and bad files that build nothing and say where they are wrong.
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/TestHarness.h"

namespace {

using engine::Fields;
using engine::GameObject;
using engine::Ref;
using enginetest::Probe;

// Sour is zero and also the default in Everything, so the scene test expects Bitter, a value that
// a skipped field could not produce.
enum class Flavor { Sour, Sweet, Bitter };

// A plain struct, not a component: it has its own Read and serves both as a single nested field
// and as the element of a list. min goes through Require, so an entry without it is a fault.
struct Span {
    int min = 0;
    int max = 0;
    Ref<GameObject> anchor;
    void Read(Fields& fields) {
        fields.Require("min", min);
        fields.Get("max", max);
        fields.Get("anchor", anchor);
    }
};

// Carries the kinds of field that content can hold. The plain values start at false, zero or
// empty, and the scene test expects something else for each, so a field that was silently left
// unread fails its check.
class Everything : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    Flavor flavor = Flavor::Sour;
    std::vector<int> steps;
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> partner;
    Ref<Probe> probeByPath;
    // Typed as the base class, so the declared type alone does not say which component is meant.
    // The scene test expects the same Probe here as in probeByPath.
    Ref<engine::Component> probeByClass;
    Ref<engine::Transform> transformOf;
    engine::TemplateRef<GameObject> prefab;
    engine::TemplateRef<Probe> probePrefab;
    std::shared_ptr<engine::TextAsset> notes;
    Span span;
    std::vector<Span> spans;
    // Records what partner was at the moment Awake ran. A check after Boot could only show that
    // the reference was set at some time, not that it was set first.
    bool partnerSetInAwake = false;

    // A key that Read does not ask for is a fault (see the BadUnknownField row), so a field added
    // to a scene's Everything needs its line here too.
    void Read(Fields& fields) override {
        fields.Get("flag", flag);
        fields.Get("count", count);
        fields.Get("speed", speed);
        fields.Get("label", label);
        fields.Get("offset", offset);
        fields.Get("flavor", flavor);
        fields.Get("steps", steps);
        fields.Get("targets", targets);
        fields.Get("partner", partner);
        fields.Get("probeByPath", probeByPath);
        fields.Get("probeByClass", probeByClass);
        fields.Get("transformOf", transformOf);
        fields.Get("prefab", prefab);
        fields.Get("probePrefab", probePrefab);
        fields.Get("notes", notes);
        fields.Get("span", span);
        fields.Get("spans", spans);
    }
    void Awake() override { partnerSetInAwake = static_cast<bool>(partner); }
};

// Its three references point at its own object and at parts below it. With two copies of one
// template in a scene, a reference that resolved into the wrong copy would show.
class Linker : public engine::Component {
  public:
    Ref<GameObject> self;
    Ref<GameObject> lid;
    Ref<Probe> lidProbe;
    void Read(Fields& fields) override {
        fields.Require("self", self);
        fields.Require("lid", lid);
        fields.Require("lidProbe", lidProbe);
    }
};

// The keys here appear in the expected pointers of the fault table, such as
// /objects/1/components/0/count, so renaming one means changing those rows and the content as
// well. count is the one field that must be present.
class Strict : public engine::Component {
  public:
    int count = 0;
    Ref<GameObject> target;
    engine::TemplateRef<> prefab;
    std::shared_ptr<engine::TextAsset> text;
    void Read(Fields& fields) override {
        fields.Require("count", count);
        fields.Get("target", target);
        fields.Get("prefab", prefab);
        fields.Get("text", text);
    }
};

class ContentFiles : public enginetest::EngineTest {
  protected:
    // Content names its classes by string, so these must be registered before a test boots a
    // scene. An unregistered name is reported like 'Nope' in the fault table.
    ContentFiles() {
        RegisterComponent<Everything>("Everything");
        RegisterComponent<Linker>("Linker");
        RegisterComponent<Strict>("Strict");
    }
    // Splits at the first slash only: "Holder/Kid/Grandkid" looks up the root "Holder", then finds
    // "Kid/Grandkid" below it. Without a slash, substr(0, npos) is the whole path and the root
    // itself is the answer.
    GameObject& Object(std::string_view path) {
        const auto slash = path.find('/');
        GameObject* root = runtime.world().FindRoot(path.substr(0, slash));
        // The method returns a reference and so cannot answer with null, and ASSERT macros work
        // only in functions returning void. GoogleTest reports the exception as a failure of the
        // running test.
        if (root == nullptr)
            throw std::runtime_error("no root object for " + std::string(path));
        if (slash == std::string_view::npos)
            return *root;
        engine::Transform* found = root->transform().Find(path.substr(slash + 1));
        if (found == nullptr)
            throw std::runtime_error("no object " + std::string(path));
        return found->gameObject();
    }
};

// Compares each axis on its own, so a failure names the index that is off, and allows for rounding
// in values that went through float arithmetic.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

TEST_F(ContentFiles, SceneReadsEveryKindOfFieldAndResolvesForwardReferences) {
    ASSERT_TRUE(runtime.Boot("Kinds")) << ErrorText();
    EXPECT_TRUE(Errors().empty()) << ErrorText();

    GameObject& holder = Object("Holder");
    ExpectNear(holder.transform().localPosition(), {1, 2, 3}, "position");
    ExpectNear(holder.transform().localScale(), {2, 2, 2}, "scale");
    const glm::quat quarterTurnY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions an absolute value of 1 means equal rotations: (0.707, 0,
    // 0.707, 0) against its negation gives -1, which passes.
    EXPECT_NEAR(std::abs(glm::dot(holder.transform().localRotation(), quarterTurnY)), 1.0f, 1e-5f);
    EXPECT_EQ(holder.layer(), 5);
    EXPECT_EQ(holder.tag(), "Player");

    const auto e = holder.GetComponent<Everything>();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->label, "sweet");
    ExpectNear(e->offset, {0.5f, -1.0f, 4.0f}, "offset");
    EXPECT_EQ(e->flavor, Flavor::Bitter);
    EXPECT_EQ(e->steps, (std::vector<int>{3, 1, 2}));

    GameObject& later = Object("Later");
    GameObject& inner = Object("Later/Inner");
    EXPECT_EQ(e->partner, Ref<GameObject>(later)) << "an object declared further down the file";
    EXPECT_TRUE(e->partnerSetInAwake) << "references are set before any Awake";
    // Order counts, and so does the last entry: a none in the list keeps its place instead of
    // being dropped. The third entry reaches inside a template copy.
    EXPECT_EQ(e->targets,
              (std::vector<Ref<GameObject>>{
                  Ref<GameObject>(later), Ref<GameObject>(Object("Holder/Kid/Grandkid")),
                  Ref<GameObject>(Object("CrateA/Lid")), Ref<GameObject>()}));
    EXPECT_EQ(e->probeByPath, inner.GetComponent<Probe>());
    EXPECT_EQ(e->probeByClass, inner.GetComponent<Probe>());
    EXPECT_EQ(e->transformOf, Ref<engine::Transform>(Object("Holder/Kid").transform()));
    EXPECT_EQ(e->prefab.name, "Family");
    EXPECT_EQ(e->probePrefab.name, "Probed");
    ASSERT_TRUE(e->notes);
    EXPECT_EQ(e->notes->text, "Hello, sugar.\n");
    EXPECT_EQ(e->span.min, 1);
    EXPECT_EQ(e->span.max, 5);
    EXPECT_EQ(e->span.anchor, Ref<GameObject>(Object("Holder/Kid")));
    ASSERT_EQ(e->spans.size(), 2u);
    EXPECT_EQ(e->spans[0].min, 2);
    EXPECT_EQ(e->spans[0].max, 0);
    EXPECT_EQ(e->spans[1].max, 4);

    EXPECT_FALSE(later.activeSelf());
    EXPECT_FALSE(later.GetComponent<Probe>()->enabled());
    EXPECT_TRUE(HookNames("Later").empty()) << "an inactive object does not wake";
}

TEST_F(ContentFiles, TemplateCopiesKeepTheirOwnReferencesAndTakeTheSceneOverrides) {
    ASSERT_TRUE(runtime.Boot("Kinds")) << ErrorText();
    // Both copies go through the same checks, because the paths are built from the copy's own
    // name: for CrateB, lid must be "CrateB/Lid" and not the lid of CrateA.
    for (const char* name : {"CrateA", "CrateB"}) {
        GameObject& crate = Object(name);
        EXPECT_EQ(crate.templateName(), "Crate");
        EXPECT_EQ(crate.layer(), 3) << "what the copy does not override comes from the template";
        const auto linker = crate.GetComponent<Linker>();
        ASSERT_TRUE(linker) << name;
        EXPECT_EQ(linker->self, Ref<GameObject>(crate)) << name;
        EXPECT_EQ(linker->lid, Ref<GameObject>(Object(std::string(name) + "/Lid"))) << name;
        EXPECT_EQ(linker->lidProbe, Object(std::string(name) + "/Lid").GetComponent<Probe>())
            << name;
    }
    ExpectNear(Object("CrateA").transform().localPosition(), {5, 0, 0}, "CrateA position");
    // A turn of +90 degrees about z takes (x, y) to (-y, x), so up goes from (0, 1, 0) to (-1, 0,
    // 0).
    ExpectNear(Object("CrateB").transform().up(), {-1, 0, 0},
               "CrateB rotated a quarter turn about z");

    // A copy keeps its template's active flag unless the scene says otherwise.
    EXPECT_FALSE(Object("StillDormant").activeSelf());
    EXPECT_TRUE(HookNames("StillDormant").empty());
    EXPECT_TRUE(Object("Woken").activeSelf());
    // Start is not in the list because the test has not stepped a frame since Boot.
    EXPECT_EQ(HookNames("Woken"), (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

// One row of the fault table: the scene to boot, the JSON pointer to the faulty place and a piece
// of the message expected there.
struct BadFile {
    const char* scene;
    const char* pointer;  // "" when the file cannot be read as JSON at all
    const char* fault;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.scene;
}

// ContentFiles already derives from the GoogleTest fixture, so only the parameter interface is
// added. TestWithParam would bring in a second Test base.
class BadContentFile : public ContentFiles, public testing::WithParamInterface<BadFile> {};

TEST_P(BadContentFile, LogsOneLineNamingFilePointerAndFaultAndBuildsNothing) {
    const BadFile& c = GetParam();
    EXPECT_FALSE(runtime.Boot(c.scene));
    const std::string file = enginetest::ScenePath(c.scene);
    // Fatal on purpose: exactly one match means that the loop below finds the line, and that there
    // is no second one to overwrite it.
    ASSERT_EQ(ErrorsContaining(file), 1u) << ErrorText();
    std::string line;
    for (const auto& e : Errors()) {
        if (e.find(file) != std::string::npos)
            line = e;
    }
    // The closing ": " pins the end of the pointer. An expected "/objects/1/components/0" does not
    // match a line about "/objects/1/components/0/count".
    if (*c.pointer) {
        EXPECT_NE(line.find(file + ": " + c.pointer + ": "), std::string::npos) << line;
    }
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_EQ(Errors().size(), 1u) << "one line says it all\n" << ErrorText();
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(line.rfind(std::string("scene '") + c.scene + "' was not loaded: ", 0), 0u) << line;
    // Where a row has a pointer, it leads into the object at index 1. The object before it has to
    // be absent as well, so a scene is built whole or not at all.
    EXPECT_TRUE(runtime.world().objects().empty());
    EXPECT_TRUE(HookNames("Good").empty()) << "no Awake ran";
}

TEST_F(ContentFiles, ASceneThatCannotBeBuiltIsToldOnceHoweverOftenItIsAskedFor) {
    ASSERT_TRUE(runtime.Boot("Empty"));
    // Each request gets its own step, so the scene is asked for thirty times over. A report for
    // each attempt would leave thirty lines.
    for (int frame = 0; frame < 30; ++frame) {
        runtime.RequestSceneLoad("BadUnknownClass");
        runtime.Step();
    }
    EXPECT_EQ(Errors().size(), 1u) << ErrorText();
    EXPECT_EQ(runtime.activeSceneName(), "Empty") << "the game stays where it was";
}

// A missing or wrong-kind asset is a fault of one field: an error line names the file and the
// field (through the template copy it sits in), the field is none and the rest is built.
TEST_F(ContentFiles, AMissingAssetCostsOnlyItsField) {
    // Boot succeeds here, while a dangling object path or template name fails the whole scene, as
    // the fault table shows.
    ASSERT_TRUE(runtime.Boot("MissingAssets")) << ErrorText();
    const std::string scene = enginetest::ScenePath("MissingAssets");
    // In the third line the pointer before "in template" is a place in the scene, and the one
    // after it a place inside the template.
    for (const char* line :
         {"/objects/1/components/0/text: dangling reference: no asset 'Notes/missing'",
          "/objects/2/components/0/text: asset 'Pictures/Star' is not a TextAsset",
          "/objects/3/template: in template 'MissingNotes' at /components/0/text: dangling "
          "reference: no asset 'Notes/gone'"}) {
        EXPECT_EQ(ErrorsContaining(scene + ": " + line), 1u) << line << "\n" << ErrorText();
    }
    EXPECT_EQ(Errors().size(), 3u) << ErrorText();
    for (const char* name : {"Faulty", "WrongKind", "Copy"}) {
        const auto strict = Object(name).GetComponent<Strict>();
        ASSERT_TRUE(strict) << name;
        EXPECT_EQ(strict->text, nullptr) << name;
        // count starts at 0, so a value above it can only have come from the file.
        EXPECT_GT(strict->count, 0) << name << ": the fields around it are read";
    }
    EXPECT_EQ(HookNames("Good"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

// Faults in nested templates read from the outside in: BadDeepTemplate goes from the scene into
// BrokenHolder, then through its first child into BrokenLink, with a pointer at each level. An
// empty pointer skips the pointer check. The scene also becomes the test's name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, BadContentFile,
    testing::Values(
        BadFile{"BadUnknownClass", "/objects/1/components/0/class", "unknown class 'Nope'"},
        BadFile{"BadMissingField", "/objects/1/components/0", "missing field 'count'"},
        BadFile{"BadWrongType", "/objects/1/components/0/count", "expected an integer, got string"},
        BadFile{"BadDanglingPath", "/objects/1/components/0/target", "no object 'Good/Nowhere'"},
        BadFile{"BadDanglingTemplate", "/objects/1/components/0/prefab",
                "no template 'NoSuchTemplate'"},
        BadFile{"BadUnknownField", "/objects/1/components/0/colour", "unknown field 'colour'"},
        BadFile{"BadJson", "", "not valid JSON"},
        BadFile{"BadSelfTemplate", "/objects/1/template", "template 'Loop' contains itself"},
        BadFile{"BadInsideTemplate", "/objects/1/template",
                "in template 'BrokenLink' at /components/0/target: dangling reference: no object "
                "'Nowhere'"},
        BadFile{"BadDeepTemplate", "/objects/1/template",
                "in template 'BrokenHolder' at /children/0/template: in template 'BrokenLink' at "
                "/components/0/target: dangling reference: no object 'Nowhere'"},
        BadFile{"NoSuchScene", "", "not found"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.scene); });

// Faults of the kinds in the table, but met through Instantiate: the line now names the template's
// own file, and the pointer starts at the template's root.
TEST_F(ContentFiles, BadTemplateGivesNoneAndOneLineNamingItsFile) {
    struct Case {
        const char* name;
        const char* pointer;
        const char* fault;
    };
    ASSERT_TRUE(runtime.Boot("Empty"));
    for (const Case c : {Case{"Loop", "/children/0/template", "template 'Loop' contains itself"},
                         Case{"BrokenLink", "/components/0/target", "no object 'Nowhere'"},
                         Case{"NoSuchTemplate", "", "no template 'NoSuchTemplate'"}}) {
        // Errors from the case before would otherwise count towards the single line expected
        // below.
        runtime.log().Clear();
        EXPECT_FALSE(runtime.Instantiate(c.name)) << c.name;
        const std::string file = enginetest::TemplatePath(c.name);
        // Fatal, because front() on an empty list is undefined.
        ASSERT_EQ(Errors().size(), 1u) << ErrorText();
        EXPECT_NE(Errors().front().find(file + ": " + c.pointer), std::string::npos)
            << Errors().front();
        EXPECT_NE(Errors().front().find(c.fault), std::string::npos) << Errors().front();
    }
    EXPECT_TRUE(runtime.world().objects().empty());
}

}  // namespace
