#include "game/channel/LocalizationManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "game/channel/Constant.h"

// The manager's one instance lives as long as the runtime does: one runtime is one run of the
// game, so every run, and every test, starts with a table and a language of its own.
struct LocalizationSlot final : engine::Service {
    // Empty until GetInstance fills it; Existing returns null for an empty slot as well as for a
    // missing one.
    std::unique_ptr<LocalizationManager> _instance;
};

namespace {

constexpr const char* kTablePath = "My/lang";
constexpr std::string_view kNumberSlot = "{n}";

// Empty parts are kept: "a==b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

struct NumberedText {
    std::string pattern;               // the text with each run of digits as {n}
    std::vector<std::string> numbers;  // the runs, in order
};

// "12/30" gives the pattern "{n}/{n}" and the numbers "12" and "30". Going byte by byte is fine in
// UTF-8, where no byte of a multi-byte character falls in the digit range.
NumberedText TakeNumbers(std::string_view text) {
    NumberedText numbered;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            numbered.pattern += text[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        numbered.numbers.emplace_back(text.substr(start, i - start));
        numbered.pattern += kNumberSlot;
    }
    return numbered;
}

// Fills the slots in order; slots beyond the figures stay as written.
std::string PutNumbers(std::string_view pattern, const std::vector<std::string>& numbers) {
    // "{n} of {n}" with "3" alone gives "3 of {n}"; figures beyond the slots are dropped. The
    // order is fixed, so a translation has to name its figures in the same order as the Chinese.
    std::string filled;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (next < numbers.size() && pattern.substr(i).starts_with(kNumberSlot)) {
            filled += numbers[next++];
            i += kNumberSlot.size();
        } else {
            filled += pattern[i++];
        }
    }
    return filled;
}

}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto* slot = runtime.FindService<LocalizationSlot>();
    if (slot == nullptr)
        slot = &runtime.AddService(std::make_unique<LocalizationSlot>());
    if (slot->_instance)
        return *slot->_instance;

    slot->_instance.reset(new LocalizationManager());
    LocalizationManager& manager = *slot->_instance;
    if (const auto table = engine::Resources::LoadText(kTablePath))
        manager.LoadTable(table->text, table->file());
    else
        engine::Log::Warning(std::string("语言表 ") + kTablePath + " 无法加载，使用空表");

    engine::SettingsStore& settings = engine::Settings();
    if (!settings.HasKey("lang"))
        settings.SetString("lang",
                           Constant::instance->getChannel() == "overseas" ? english : chinese);
    manager.setLang(settings.GetString("lang"));
    return manager;
}

// Never creates the manager, so it can be called before the channel is known or with no runtime at
// all.
LocalizationManager* LocalizationManager::Existing() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    auto* slot = runtime ? runtime->FindService<LocalizationSlot>() : nullptr;
    return slot ? slot->_instance.get() : nullptr;
}

void LocalizationManager::LoadTable(std::string_view text, std::string_view source) {
    // The warnings name the file, where the player or an author can find the line.
    const std::string table = source.empty() ? std::string(kTablePath) : std::string(source);
    ++revision_;
    // Editors on Windows like to start a UTF-8 file with a byte-order mark; it is not the key's.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    const auto lines = Split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const auto fields = Split(lines[i], '=');
        if (fields.size() < 3) {
            engine::Log::Warning("语言表 " + table + " 第 " + number + " 行不足三个字段，已跳过");
            continue;
        }
        if (dic1.find(fields[0]) != dic1.end()) {
            engine::Log::Warning("语言表 " + table + " 第 " + number + " 行的键“" +
                                 std::string(fields[0]) + "”重复，已跳过");
            continue;
        }
        dic1.emplace(fields[0], fields[1]);
        dic2.emplace(fields[0], fields[2]);
        keyByChinese_.emplace(fields[1], fields[0]);
    }
}

// Raises the revision and writes the setting even when the language is unchanged; the code is
// taken as given.
void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    ++revision_;
    engine::Settings().SetString("lang", lan);
}

std::optional<std::string> LocalizationManager::GetValue(std::string_view key) const {
    if (const std::string* text = Find(key))
        return *text;
    return std::nullopt;
}

const std::string* LocalizationManager::Find(std::string_view key) const {
    // Any code other than Chinese reads the English column.
    const auto& texts = language == chinese ? dic1 : dic2;
    const auto found = texts.find(key);
    return found == texts.end() ? nullptr : &found->second;
}

std::string LocalizationManager::Translate(std::string_view chinese) {
    // The parameter hides the constant of the same name, hence the qualified name.
    if (language == LocalizationManager::chinese)
        return std::string(chinese);
    std::string shown;
    // A table entry holds no line break, so each line is looked up by itself and the breaks are
    // put back, empty lines included.
    const auto lines = Split(chinese, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown += '\n';
        shown += TranslateLine(lines[i]);
    }
    return shown;
}

std::string LocalizationManager::TranslateLine(std::string_view line) {
    // Digits, names in Latin letters and the like read the same in both languages.
    const bool plain = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plain)
        return std::string(line);
    // The exact line goes first, so an entry written for one particular figure wins over the {n}
    // pattern.
    const auto key = keyByChinese_.find(line);
    if (key != keyByChinese_.end())
        return dic2.find(key->second)->second;
    // A text with figures in it ("回合数：3") reads the line written with {n} in their place.
    const NumberedText numbered = TakeNumbers(line);
    // With an entry whose English is "Round: {n}", the line "回合数：3" is looked up as "回合数：{n}" and
    // comes back as "Round: 3".
    if (!numbered.numbers.empty()) {
        const auto pattern = keyByChinese_.find(numbered.pattern);
        if (pattern != keyByChinese_.end())
            return PutNumbers(dic2.find(pattern->second)->second, numbered.numbers);
    }
    // Remembered with its figures, so the same text with another number is reported again. The
    // "text:" prefix keeps it apart from a missing key of the same wording.
    if (reported_.emplace("text:" + std::string(line)).second)
        engine::Log::Warning(std::string("语言表 ") + kTablePath + " 没有“" + std::string(line) +
                             "”这一行，照原文显示");
    return std::string(line);
}

void LocalizationManager::ReportMissingKey(std::string_view key) {
    if (reported_.emplace("key:" + std::string(key)).second)
        engine::Log::Warning(std::string("语言表 ") + kTablePath + " 没有键“" + std::string(key) +
                             "”，保留场景里的文字");
}
