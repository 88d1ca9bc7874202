#pragma once
// The resource store over content/Resources: texts (.txt, .json, .csv, .bytes), pictures (.png)
// and data assets (.asset: JSON with a "class"), by path without the extension, and the files
// a service has taught it to read (models, .glb). Loaded assets are cached; a missing or bad
// resource is none, and a file that failed is told once and not read again in the run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"

namespace engine {

class ContentCache;

// A picture file is read whole before it is decoded (engine/PngDecoder.h).
inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u * 1024 * 1024;

class ResourceStore {
  public:
    // Files are looked for under root, then under each shared root in order.
    ResourceStore(std::filesystem::path root, const AssetRegistry& registry,
                  std::vector<std::filesystem::path> sharedRoots = {});

    // Lets template fields of data assets be checked against the content's templates.
    void SetTemplateLookup(std::function<bool(std::string_view)> hasTemplate) {
        hasTemplate_ = std::move(hasTemplate);
    }

    // Reads a file of its extension into an asset, or sets the error and returns none.
    using FileReader = std::function<std::shared_ptr<Asset>(
        const std::filesystem::path& file, const std::string& storePath, ResourceStore& store,
        std::string& error)>;
    // Teaches the store an extension (".glb"); data assets at the same path come first.
    void AddFileReader(std::string extension, FileReader reader);

    std::shared_ptr<TextAsset> LoadText(std::string_view path);
    std::shared_ptr<Texture> LoadPicture(std::string_view path);
    // A data asset, else a file of a taught extension, else a text, else a picture at that path.
    std::shared_ptr<Asset> LoadAsset(std::string_view path);

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else if constexpr (std::is_same_v<T, Texture>) {
            return LoadPicture(path);
        } else {
            return std::dynamic_pointer_cast<T>(LoadAsset(path));
        }
    }

    // Every data asset of class T (or derived) in a folder and its subfolders; "" is the whole
    // store. Ordered by path.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> found;
        for (auto& asset : LoadAllDataAssets(folder)) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset))
                found.push_back(std::move(typed));
        }
        return found;
    }
    std::vector<std::shared_ptr<Asset>> LoadAllDataAssets(std::string_view folder);
    // A data asset from a file's text, as if it were at `path`; named as `file` in the error
    // lines, and not cached.
    std::shared_ptr<Asset> ReadDataAssetText(std::string_view text, const std::string& path,
                                             const std::filesystem::path& file);

    const std::filesystem::path& root() const { return root_; }
    // The file of a store path given with its extension ("Sounds/Hit.wav"), in the store's own
    // root or else a shared one; empty when there is none or the path leaves the store.
    std::filesystem::path FindFile(std::string_view pathWithExtension) const {
        return FileFor(pathWithExtension, {""});
    }

    // Files read through a cache shared with other runtimes (none: read as they are needed).
    // A taught reader may keep what it decodes there too.
    void SetCache(ContentCache* cache) { cache_ = cache; }
    ContentCache* cache() const { return cache_; }

  private:
    std::shared_ptr<Asset> LoadDataAsset(const std::string& path,
                                         const std::filesystem::path& file);
    std::shared_ptr<Asset> ReadDataAsset(const nlohmann::json& document, const std::string& path,
                                         const std::filesystem::path& file);
    std::shared_ptr<Asset> LoadTaughtFile(std::string_view path);
    // The file of a store path with one of the extensions; empty when there is none or the path
    // leaves the store.
    std::filesystem::path FileFor(std::string_view path,
                                  std::initializer_list<const char*> extensions) const;

    // Remembers the file as failed for the rest of the run and writes its one error line.
    void Failed(const std::filesystem::path& file, const std::string& fault);

    // The store's own root, then the shared ones, in the order they are searched.
    std::vector<std::filesystem::path> Roots() const;

    std::filesystem::path root_;
    std::vector<std::filesystem::path> sharedRoots_;
    const AssetRegistry& registry_;
    std::function<bool(std::string_view)> hasTemplate_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> dataCache_;
    std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> textCache_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> pictureCache_;
    std::set<std::string> loading_;           // data assets being read, to refuse a cycle
    std::set<std::filesystem::path> failed_;  // files that could not be read or made sense of
    ContentCache* cache_ = nullptr;
    std::vector<std::pair<std::string, FileReader>> readers_;
};

}  // namespace engine
