#include "engine/JsonText.h"

#include <new>

namespace engine {

namespace {

struct TooDeep {};

// The parser quotes the token it stopped at, which may be a whole string of the file.
std::string Shortened(std::string_view message) {
    constexpr std::size_t kLongest = 160;
    if (message.size() <= kLongest)
        return std::string(message);
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a character
    return std::string(message.substr(0, cut)) + "…";
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            int maxDepth) {
    const auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event,
                                       nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // depth counts the containers around the one that starts
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        // parse_error, but also out_of_range (a number like 1e999) and the rest of the family
        error = "not valid JSON (" + Shortened(e.what()) + ")";
    } catch (const std::bad_alloc&) {
        error = "too large to read";
    }
    return std::nullopt;
}

}  // namespace engine
