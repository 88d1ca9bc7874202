#include "engine/SettingsText.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Shortened(std::string_view text, std::size_t longest) {
    if (text.size() <= longest)
        return std::string(text);
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a character
    return std::string(text.substr(0, cut)) + "…";
}

// Walks the text once without building a value: nested values are only counted through, so
// neither their size nor their depth costs anything.
class EntryReader {
  public:
    explicit EntryReader(SettingsText& out) : out_(out) {}

    bool null() { return Scalar("null"); }
    bool boolean(bool) { return Scalar("true or false"); }
    bool number_integer(Json::number_integer_t n) {
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return Scalar("an integer beyond 32 bits");
        return Keep(static_cast<int>(n));
    }
    bool number_unsigned(Json::number_unsigned_t n) {
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return Scalar("an integer beyond 32 bits");
        return Keep(static_cast<int>(n));
    }
    bool number_float(Json::number_float_t, const Json::string_t&) {
        return Scalar("a number with a fraction or an exponent");
    }
    bool string(Json::string_t& text) {
        return depth_ == 0 ? NotAnObject() : Keep(std::move(text));
    }
    bool binary(Json::binary_t&) { return Scalar("binary data"); }
    bool start_object(std::size_t) { return Open("an object"); }
    bool start_array(std::size_t) { return Open("an array"); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        if (depth_ == 1) {
            key_ = std::move(name);
            awaitingValue_ = true;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        // The entry whose value could not be read is bad; nothing after it can be trusted.
        if (depth_ == 1 && awaitingValue_)
            Bad("cannot be read");
        out_.fault = "is not valid JSON at byte " + std::to_string(position) + " (" +
                     Shortened(e.what(), 200) + ")";
        return false;
    }

  private:
    bool Keep(SettingsValue value) {
        if (depth_ != 1)
            return true;  // inside a bad entry
        awaitingValue_ = false;
        out_.entries.insert_or_assign(key_, std::move(value));
        return true;
    }
    bool Scalar(const char* what) {
        if (depth_ == 0)
            return NotAnObject();
        if (depth_ == 1)
            Bad(std::string("is ") + what + ", neither a string nor a 32-bit integer");
        return true;
    }
    bool Open(const char* what) {
        if (depth_ == 0 && std::string_view(what) != "an object")
            return NotAnObject();
        if (depth_ == 1)
            Bad(std::string("is ") + what + ", neither a string nor a 32-bit integer");
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    void Bad(std::string reason) {
        awaitingValue_ = false;
        out_.entries.erase(key_);  // a later bad value replaces an earlier good one
        out_.badEntries.push_back({key_, std::move(reason)});
    }
    bool NotAnObject() {
        out_.fault = "does not hold a JSON object";
        return false;
    }

    SettingsText& out_;
    int depth_ = 0;
    std::string key_;
    bool awaitingValue_ = false;
};

}  // namespace

SettingsText ReadSettingsText(std::string_view text) {
    SettingsText out;
    EntryReader reader(out);
    Json::sax_parse(text, &reader);
    return out;
}

std::string WriteSettingsText(const SettingsEntries& entries) {
    Json doc = Json::object();
    for (const auto& entry : entries) {
        Json& slot = doc[entry.first];
        std::visit([&slot](const auto& v) { slot = v; }, entry.second);
    }
    // Text that isn't UTF-8 can't go into JSON as is; it is saved with U+FFFD in its place
    // rather than losing the whole save.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string QuotedKey(std::string_view key) {
    return "\"" + Shortened(key, 60) + "\"";
}

}  // namespace engine
