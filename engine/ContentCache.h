#pragma once
// Content files read once for every runtime that shares the cache (the matches of one run):
// the parsed JSON of scenes, templates and data assets, the decoded pictures, texts and
// models, and whether a file is there at all. Each runtime still builds its own objects and
// assets from them, so nothing one match changes reaches another; what is kept is never
// changed after it was read. The files are taken to stay as they are while the cache lives.
// A runtime without one reads its files as it needs them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Asset;

class ContentCache {
  public:
    ContentCache();
    ~ContentCache();
    ContentCache(const ContentCache&) = delete;
    ContentCache& operator=(const ContentCache&) = delete;

    // Whether the file is a regular file; asked of the file system once.
    bool IsFile(const std::filesystem::path& file);
    // The parsed document of a JSON file; none, with the reason in `fault` (the file's name is
    // not in it), when it cannot be read or parsed, which is asked again the next time.
    std::shared_ptr<const nlohmann::json> Json(const std::filesystem::path& file,
                                               std::string& fault);
    // What a reader made of a file, kept as it was made.
    std::shared_ptr<const Asset> Decoded(const std::filesystem::path& file) const;
    void KeepDecoded(const std::filesystem::path& file, std::shared_ptr<const Asset> asset);

  private:
    std::map<std::filesystem::path, bool> files_;
    std::map<std::filesystem::path, std::shared_ptr<const nlohmann::json>> json_;
    std::map<std::filesystem::path, std::shared_ptr<const Asset>> decoded_;
};

}  // namespace engine
