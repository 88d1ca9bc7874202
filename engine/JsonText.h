#pragma once
// Reading JSON that comes from a file: every fault of the parser is the text's fault, and the
// nesting is bounded so that no file can exhaust the stack of whatever walks the value later.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any authored file needs (they nest about 15 levels).
inline constexpr int kMaxJsonDepth = 64;

// The value, or none with `error` saying what is wrong and where (a byte offset).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            int maxDepth = kMaxJsonDepth);

}  // namespace engine
