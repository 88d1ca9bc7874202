// The language table, the current language and its setting, the language toggle, and the
// widgets that follow the language, on a small fixture table:
//   1 hello=你好=Hello    2 a=b=c=d    3 cr=回车=Return\r    4 short=只有两段    5 (empty)
//   6 hello=再见=Bye      7 tail=尾=End (no line feed after it)
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/channel/ButtonMgr.h"
#include "game/channel/Constant.h"
#include "game/channel/LocalizationManager.h"
#include "game/channel/LocalizationText.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// The name passed in is a folder under the localization fixtures, so a test picks its language
// table by picking a folder: "content" holds the table listed above, while "untabled" and "marked"
// serve the load failure and the byte-order mark.
engine::RuntimeOptions Options(const char* content) {
    return testsupport::QuietOptions(
        std::string(SUGARDUEL_TEST_FIXTURES "/game/localization/") + content, 1);
}

// The widgets scene, booted; nothing has started, so no manager exists yet.
class LanguageWorld {
  public:
    // The runtime member is built from the options before this body runs. The game's types are
    // registered ahead of the boot because the scene carries game components. The boot is checked
    // with EXPECT since gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    explicit LanguageWorld(const char* content = "content") : runtime(Options(content)) {
        game::RegisterGameTypes(runtime);
        EXPECT_TRUE(runtime.Boot("Widgets"));
    }

    // Off the device and out of test mode, the bridge answers its stored channel.
    void Channel(const char* channel) {
        // Call this before the first frame and before Manager(): the channel counts when the
        // manager first settles the language, and a later change would come too late for these
        // tests. Leaving isTest set would make the bridge answer "none" whatever channel is
        // stored.
        Constant::instance->isTest = false;
        Constant::instance->sChannel = channel;
    }
    // The first call makes the manager if no widget has done so yet, and with it loads the table
    // and settles the language. Tests that prepare a channel or a stored code do that first.
    LocalizationManager& Manager() { return LocalizationManager::GetInstance(); }
    // Reads the stored setting, not the manager's own field, so a test can check that the two
    // agree.
    std::string Lang() { return runtime.settings().GetString("lang"); }
    // The name must be that of an object under Canvas with a Text on it, since the lookup is
    // dereferenced without a check. The reference leads to the live widget, so tests also write
    // through it.
    engine::Text& TextOf(const char* name) {
        return *runtime.world()
                    .FindRoot("Canvas")
                    ->transform()
                    .Find(name)
                    ->gameObject()
                    .GetComponent<engine::Text>();
    }
    engine::Image& Flag() {
        return *runtime.world()
                    .FindRoot("Canvas")
                    ->transform()
                    .Find("Flag")
                    ->gameObject()
                    .GetComponent<engine::Image>();
    }
    // Goes through the button's own handler, which needs no manager beforehand: the toggle test
    // calls it before any frame has run.
    void Toggle() { runtime.world().FindRoot("Toggle")->GetComponent<ButtonMgr>()->changeLang(); }
    // Counts matching lines since the world was made, so a test can tell a warning given once from
    // one repeated in each frame.
    std::size_t WarningsContaining(const char* fragment) {
        return runtime.log().CountContaining(engine::LogLevel::Warning, fragment);
    }

    engine::Runtime runtime;
};

TEST(LocalizationTable, EachLineIsKeyChineseEnglishTakenAsItStands) {
    LanguageWorld world;
    LocalizationManager& manager = world.Manager();
    // dic1 holds the Chinese field and dic2 the English one, both under the same key: "a=b=c=d"
    // gives "b" in the first and "c" in the second.
    EXPECT_EQ(manager.dic1.at("a"), "b");
    EXPECT_EQ(manager.dic2.at("a"), "c") << "anything after a third '=' is dropped";
    EXPECT_EQ(manager.dic1.at("cr"), "回车");
    EXPECT_EQ(manager.dic2.at("cr"), "Return\r") << "a carriage return stays in the English text";
    // The last line ends with the file and not with a line feed, and must still be read as a whole
    // line.
    EXPECT_EQ(manager.dic2.at("tail"), "End");
    EXPECT_EQ(manager.dic1.count("Hello"), 0u) << "keys compare exactly";
}

TEST(LocalizationTable, BadLinesAreSkippedWithAWarningAndTheRestLoads) {
    LanguageWorld world;
    LocalizationManager& manager = world.Manager();
    // Of the seven lines, 4 and 5 lack fields and 6 repeats a key, which leaves four entries.
    EXPECT_EQ(manager.dic1.size(), 4u);  // hello, a, cr, tail
    EXPECT_EQ(manager.dic1.count("short"), 0u);
    EXPECT_EQ(manager.dic1.at("hello"), "你好") << "a repeated key keeps its first line";
    EXPECT_EQ(manager.dic2.at("hello"), "Hello");
    // Each warning names the file it read, so the line can be found.
    const std::string file =
        "语言表 " SUGARDUEL_TEST_FIXTURES "/game/localization/content/Resources/My/lang.txt ";
    EXPECT_EQ(world.WarningsContaining((file + "第 4 行").c_str()), 1u);  // two fields
    EXPECT_EQ(world.WarningsContaining((file + "第 5 行").c_str()), 1u);  // empty
    EXPECT_EQ(world.WarningsContaining((file + "第 6 行").c_str()), 1u);  // "hello" again
    // Three in total means that no line other than 4, 5 and 6 was complained of.
    EXPECT_EQ(world.WarningsContaining("行"), 3u);
    // An empty fragment is found in any text, so this counts the errors of every kind.
    EXPECT_EQ(world.runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

TEST(LocalizationTable, ATableThatCannotBeLoadedIsAWarningAndAnEmptyTable) {
    LanguageWorld world("untabled");
    EXPECT_TRUE(world.Manager().dic1.empty());
    // A missing key gives no value, which a caller can tell apart from an empty translation.
    EXPECT_EQ(world.Manager().GetValue("hello"), std::nullopt);
    EXPECT_EQ(world.WarningsContaining("My/lang 无法加载"), 1u);
    world.runtime.RunFrames(3);
    EXPECT_EQ(world.TextOf("Hello").text, "authored") << "the labels keep the scene's texts";
}

TEST(LocalizationLanguage, TheFirstStartTakesTheChannelsLanguage) {
    struct Case {
        const char* channel;  // nullptr: test mode, which answers "none"
        const char* lang;
        const char* hello;
    };
    for (const Case c :
         {Case{"overseas", "en", "Hello"}, Case{nullptr, "zh", "你好"}, Case{"none", "zh", "你好"},
          Case{"xiaomi", "zh", "你好"}, Case{"hw", "zh", "你好"}}) {
        SCOPED_TRACE(c.channel ? c.channel : "test mode");
        // Each case needs a fresh world, because the first start stores its choice and a stored
        // code would decide the next case.
        LanguageWorld world;
        if (c.channel != nullptr)
            world.Channel(c.channel);
        world.runtime.Step();  // the text widget makes the manager
        // The choice is written to the settings as well as kept in the manager, so the next start
        // finds it there.
        EXPECT_EQ(world.Lang(), c.lang);
        EXPECT_EQ(world.Manager().language, c.lang);
        EXPECT_EQ(world.TextOf("Hello").text, c.hello);
    }
}

TEST(LocalizationLanguage, AStoredLanguageWinsWhateverTheChannel) {
    // Each stored code is the opposite of what its channel would choose: "xiaomi" alone gives "zh"
    // and "overseas" alone gives "en". A manager that still asked the channel would fail both
    // cases.
    for (const auto& [channel, stored] : {std::pair{"xiaomi", "en"}, std::pair{"overseas", "zh"}}) {
        SCOPED_TRACE(channel);
        LanguageWorld world;
        world.Channel(channel);
        world.runtime.settings().SetString("lang", stored);
        EXPECT_EQ(world.Manager().language, stored);
        EXPECT_EQ(world.Lang(), stored);
    }
}

TEST(LocalizationLanguage, AnyCodeButZhReadsEnglish) {
    LanguageWorld world;
    LocalizationManager& manager = world.Manager();
    EXPECT_EQ(manager.GetValue("hello"), "你好");
    // The code is stored unchanged and takes effect at once, without a frame: the next GetValue
    // goes to the English field because "fr" is not "zh".
    manager.setLang("fr");
    EXPECT_EQ(world.Lang(), "fr");
    EXPECT_EQ(manager.GetValue("hello"), "Hello");
    EXPECT_EQ(manager.GetValue("nothing"), std::nullopt);
}

TEST(LocalizationToggle, TwiceReturnsAndAnyOtherStoredCodeGivesChinese) {
    struct Case {
        const char* stored;
        const char* first;
        const char* second;
    };
    // The toggle gives "en" for "zh" and "zh" for anything else. From "fr" that means "zh" and
    // then "en", so a third code is not returned to.
    for (const Case c : {Case{"zh", "en", "zh"}, Case{"en", "zh", "en"}, Case{"", "zh", "en"},
                         Case{"fr", "zh", "en"}}) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        LanguageWorld world;
        world.runtime.settings().SetString("lang", c.stored);
        world.Toggle();
        EXPECT_EQ(world.Lang(), c.first);
        EXPECT_EQ(world.Manager().language, c.first);
        world.Toggle();
        EXPECT_EQ(world.Lang(), c.second);
        EXPECT_EQ(world.Manager().language, c.second);
    }
}

TEST(LocalizationWidgets, TextsFollowTheLanguageAndAreResetWithinAFrame) {
    LanguageWorld world;
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "你好");

    // Overwriting the label from outside shows that the widget writes its text again in each
    // frame, not just when the language changes.
    world.TextOf("Hello").text = "changed by other code";
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "你好");

    // The toggle changes the language alone; the label follows in the next frame, hence the step
    // before the check.
    world.Toggle();
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "Hello");

    // A new key, and a key the table gains later, show within a frame too.
    auto& label = *world.TextOf("Hello").GetComponent<LocalizationText>();
    label.key = "tail";
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "End");
    // Falling back to "authored" and not to the previous "End" shows that the widget remembers the
    // scene's text from before it first wrote to the label.
    label.key = "later";
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "authored") << "the scene's text, for a missing key";
    // The table is added to while the widget is already showing its fallback, so a miss must not
    // be remembered as final. The language is English by now, hence "Later".
    world.Manager().LoadTable("later=后来=Later");
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "Later");
}

// A key the table lacks keeps the text the scene authored, in either language, and is told once.
TEST(LocalizationWidgets, AKeyTheTableLacksKeepsTheAuthoredTextWithOneWarning) {
    LanguageWorld world;
    world.runtime.RunFrames(3);
    EXPECT_EQ(world.TextOf("Missing").text, "authored");
    world.TextOf("Missing").text = "changed by other code";
    // The key is looked up again in the other language over three more frames, yet the count below
    // stays at one: the warning goes by key, not by language or frame.
    world.Toggle();
    world.runtime.RunFrames(3);
    EXPECT_EQ(world.TextOf("Missing").text, "authored");
    EXPECT_EQ(world.WarningsContaining("“nothing”"), 1u);
}

// Editors on Windows start a UTF-8 file with a byte-order mark; the first key still reads.
TEST(LocalizationTable, AByteOrderMarkBeforeTheFirstKeyIsDropped) {
    LanguageWorld world("marked");
    LocalizationManager& manager = world.Manager();
    // If the mark stayed in the text it would become part of the first key, and looking up plain
    // "hello" would find nothing.
    EXPECT_EQ(manager.GetValue("hello"), "你好");
    EXPECT_EQ(manager.dic1.size(), 2u);
    world.runtime.Step();
    EXPECT_EQ(world.TextOf("Hello").text, "你好");
    EXPECT_EQ(world.runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);
}

TEST(LocalizationWidgets, PicturesFollowChineseAndEnglishOnly) {
    LanguageWorld world;
    // Loading the same name again must give an equal handle, as the checks below compare these
    // with what the widget loaded for itself.
    const auto zh = world.runtime.resources().LoadPicture("My/zh");
    const auto en = world.runtime.resources().LoadPicture("My/en");
    world.runtime.Step();
    EXPECT_EQ(world.Flag().sprite, zh);

    world.Manager().setLang("en");
    world.runtime.Step();
    EXPECT_EQ(world.Flag().sprite, en);

    // Pictures differ from texts here: "fr" makes a text read English, but the picture widget acts
    // on "zh" and "en" alone.
    world.Manager().setLang("fr");
    world.runtime.Step();
    EXPECT_EQ(world.Flag().sprite, en) << "another code leaves the picture as it is";
    world.Manager().setLang("zh");
    world.runtime.Step();
    EXPECT_EQ(world.Flag().sprite, zh);
}

}  // namespace

TEST(LocalizationTexts, FiguresInAWrittenTextReadTheLineWithSlotsForThem) {
    LanguageWorld world;
    LocalizationManager& manager = world.Manager();
    // The keys play no part here: Translate finds a line by its Chinese field. Each {n} stands for
    // a figure, and the figures fill the English slots in order, so 3 and 0 turn the second line
    // into "You 3 to 0 the opponent".
    manager.LoadTable(
        "rounds=回合数：{n}=Rounds played: {n}\n"
        "score=你 {n} 比 {n} 对手=You {n} to {n} the opponent\n"
        "fixed=降2格=Down by two");
    // English must be set before the cases, since in Chinese Translate gives the written text
    // back.
    manager.setLang(LocalizationManager::english);
    struct Case {
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"回合数：12", "Rounds played: 12"},
        {"你 3 比 0 对手", "You 3 to 0 the opponent"},
        {"降2格", "Down by two"},  // a line of its own wins over the slots
        {"回合数：7\n降2格", "Rounds played: 7\nDown by two"},  // line by line
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.Translate(c.written), c.shown) << c.written;
    // "降2格" is a fixed text without a slot, so its 2 does not stand for other figures and 3 finds
    // no line.
    EXPECT_EQ(manager.Translate("降3格"), "降3格") << "no slotted line: it stays as written";
    EXPECT_EQ(world.WarningsContaining("降3格"), 1u);
    manager.setLang(LocalizationManager::chinese);
    EXPECT_EQ(manager.Translate("回合数：12"), "回合数：12");
}
