#include "engine/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Content.h"
#include "engine/Log.h"

namespace engine {

void Asset::Read(Fields&) {}

std::shared_ptr<Asset> AssetRegistry::Create(std::string_view className) const {
    const auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : it->second();
}

bool AssetRegistry::Has(std::string_view className) const {
    return factories_.find(className) != factories_.end();
}

namespace {

// Store paths are authored, but some are built from outside values: never leave the store.
bool IsSafeStorePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

std::string StorePathOf(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto relative = std::filesystem::relative(file, root).generic_string();
    const auto dot = relative.rfind('.');
    if (dot != std::string::npos)
        relative.erase(dot);
    return relative;
}

// Data assets may name templates and other assets, never scene objects.
class AssetFieldContext final : public FieldContext {
  public:
    AssetFieldContext(ResourceStore& store,
                      const std::function<bool(std::string_view)>& hasTemplate, std::string file)
        : store_(store), hasTemplate_(hasTemplate), file_(std::move(file)) {}

    void DeferObjectReference(const nlohmann::json&, std::string pointer,
                              std::function<void(GameObject*, Component*)>, const std::type_info*,
                              std::function<bool(Component&)>) override {
        throw ContentError(std::move(pointer), "a data asset cannot refer to scene objects");
    }
    bool HasTemplate(std::string_view name) const override {
        return hasTemplate_ && hasTemplate_(name);
    }
    std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::string& pointer) override {
        auto asset = store_.LoadAsset(path);
        if (!asset)
            ReportFault(pointer, "dangling reference: no asset '" + std::string(path) + "'");
        return asset;
    }
    void ReportFault(const std::string& pointer, const std::string& message) override {
        Log::Error(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message +
                   "; the field is left empty");
    }

  private:
    ResourceStore& store_;
    const std::function<bool(std::string_view)>& hasTemplate_;
    std::string file_;
};

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root, const AssetRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

std::filesystem::path ResourceStore::FileFor(std::string_view path,
                                             std::initializer_list<const char*> extensions) const {
    if (!IsSafeStorePath(path))
        return {};
    for (const char* extension : extensions) {
        auto file = root_ / (std::string(path) + extension);
        if (std::filesystem::is_regular_file(file))
            return file;
    }
    return {};
}

std::shared_ptr<TextAsset> ResourceStore::LoadText(std::string_view path) {
    if (const auto it = textCache_.find(path); it != textCache_.end())
        return it->second;
    const auto file = FileFor(path, {".txt", ".json", ".csv", ".bytes"});
    if (file.empty())
        return nullptr;
    auto asset = std::make_shared<TextAsset>();
    if (!ReadFile(file, asset->text)) {
        Log::Error(file.string() + ": cannot be read");
        return nullptr;
    }
    asset->name_ = file.stem().string();
    asset->path_ = std::string(path);
    asset->OnLoaded();
    textCache_.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<Texture> ResourceStore::LoadPicture(std::string_view path) {
    if (const auto it = pictureCache_.find(path); it != pictureCache_.end())
        return it->second;
    const auto file = FileFor(path, {".png"});
    if (file.empty())
        return nullptr;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error(file.string() + ": not a readable picture (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto asset = std::make_shared<Texture>();
    asset->width = width;
    asset->height = height;
    asset->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    asset->name_ = file.stem().string();
    asset->path_ = std::string(path);
    asset->OnLoaded();
    pictureCache_.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<Asset> ResourceStore::LoadAsset(std::string_view path) {
    if (const auto it = dataCache_.find(path); it != dataCache_.end())
        return it->second;
    if (const auto file = FileFor(path, {".asset"}); !file.empty())
        return LoadDataAsset(std::string(path), file);
    if (auto text = LoadText(path))
        return text;
    return LoadPicture(path);
}

std::shared_ptr<Asset> ResourceStore::LoadDataAsset(const std::string& path,
                                                    const std::filesystem::path& file) {
    if (const auto it = dataCache_.find(path); it != dataCache_.end())
        return it->second;
    if (loading_.count(path)) {
        Log::Error(file.string() + ": refers to itself through other assets");
        return nullptr;
    }
    std::string text;
    if (!ReadFile(file, text)) {
        Log::Error(file.string() + ": cannot be read");
        return nullptr;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(file.string() + ": not valid JSON (" + e.what() + ")");
        return nullptr;
    }
    loading_.insert(path);
    std::shared_ptr<Asset> asset;
    try {
        if (!document.is_object())
            throw ContentError("", "a data asset holds an object");
        const auto className = document.find("class");
        if (className == document.end() || !className->is_string())
            throw ContentError("/class", "every data asset needs a class (a string)");
        asset = registry_.Create(className->get<std::string>());
        if (!asset)
            throw ContentError("/class", "unknown class '" + className->get<std::string>() + "'");
        asset->name_ = file.stem().string();
        asset->path_ = path;
        AssetFieldContext context(*this, hasTemplate_, file.string());
        Fields fields(document, "", context);
        asset->Read(fields);
        const auto unread = fields.Unread({"class"});
        if (!unread.empty())
            throw ContentError("/" + unread.front(), "unknown field '" + unread.front() + "'");
    } catch (const ContentError& e) {
        loading_.erase(path);
        Log::Error(file.string() + ": " + (e.pointer().empty() ? "/" : e.pointer()) + ": " +
                   e.what());
        return nullptr;
    }
    loading_.erase(path);
    asset->OnLoaded();
    dataCache_.emplace(path, asset);
    return asset;
}

std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAllDataAssets(std::string_view folder) {
    std::vector<std::shared_ptr<Asset>> found;
    if (!folder.empty() && !IsSafeStorePath(folder))
        return found;
    const auto dir = folder.empty() ? root_ : root_ / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return found;
    // By store path, as the assets name themselves: file names with extensions sort otherwise.
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".asset")
            files.emplace_back(StorePathOf(root_, it->path()), it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& [path, file] : files) {
        if (auto asset = LoadDataAsset(path, file))
            found.push_back(std::move(asset));
    }
    return found;
}

}  // namespace engine
