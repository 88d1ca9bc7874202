/*
 * Serves file checks, parsed JSON and decoded assets from maps keyed by path, going to the disk
 * only when no answer is stored. IsFile and Json fill their maps themselves. Decoded only looks,
 * and its caller stores the result through KeepDecoded.
 */
#include "engine/ContentCache.h"

#include <fstream>
#include <sstream>

#include "engine/Asset.h"
#include "engine/JsonText.h"

namespace engine {

ContentCache::ContentCache() = default;
ContentCache::~ContentCache() = default;

bool ContentCache::IsFile(const std::filesystem::path& file) {
    const auto it = files_.find(file);
    if (it != files_.end())
        return it->second;
    std::error_code error;
    // With an error_code, a file system error gives false instead of throwing, and that false is
    // kept like any other answer.
    const bool is = std::filesystem::is_regular_file(file, error);
    files_.emplace(file, is);
    return is;
}

std::shared_ptr<const nlohmann::json> ContentCache::Json(const std::filesystem::path& file,
                                                         std::string& fault) {
    if (const auto it = json_.find(file); it != json_.end())
        return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault = "cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseJsonText(text.str(), fault);
    if (!parsed)
        return nullptr;
    auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
    json_.emplace(file, document);
    return document;
}

std::shared_ptr<const Asset> ContentCache::Decoded(const std::filesystem::path& file) const {
    const auto it = decoded_.find(file);
    return it == decoded_.end() ? nullptr : it->second;
}

void ContentCache::KeepDecoded(const std::filesystem::path& file,
                               std::shared_ptr<const Asset> asset) {
    // Replaces an earlier entry; whoever still holds the old pointer keeps that asset alive.
    decoded_[file] = std::move(asset);
}

}  // namespace engine
