/*
 * Finds files by extensionless store path under the store's own root and then the shared ones, and
 * turns them into text, pictures, data assets or whatever a registered reader makes. Loaded assets
 * are cached by store path, and files that could not be read are remembered in failed_ so that
 * later loads return null without another attempt. Reading a data asset can come back into
 * LoadAsset through AssetFieldContext, so loading_ tracks the paths being read and stops cycles
 * and overlong chains. The optional cache_ sits below all this and holds content by file, from
 * which the store fills assets of its own.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Content.h"
#include "engine/ContentCache.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PngDecoder.h"

namespace engine {

// A class that keeps this default accepts no field besides "class", as ReadDataAsset refuses
// whatever is left unread.
void Asset::Read(Fields&) {}

// Null for an unknown class, which ReadDataAsset reports as a fault at /class.
std::shared_ptr<Asset> AssetRegistry::Create(std::string_view className) const {
    const auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : it->second();
}

bool AssetRegistry::Has(std::string_view className) const {
    return factories_.find(className) != factories_.end();
}

namespace {

// Compared with the size of loading_: with 32 assets being read inside one another, the next is
// refused.
constexpr std::size_t kMaxAssetChain = 32;

// Store paths are authored, but some are built from outside values: never leave the store.
bool IsSafeStorePath(std::string_view path) {
    // The backslash is refused too, since on Windows it separates folders and would slip past the
    // split on '/' below.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= matters for a trailing slash: in "a/" the second round starts at 2, the size, finds
    // an empty segment and refuses the path. For "a/b" the start ends at 4 and the loop stops.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// False when the file cannot be opened; an empty file is a success with empty text.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The whole file, unless it is larger than the limit.
bool ReadFileUpTo(const std::filesystem::path& file, std::uintmax_t limit, std::string& out,
                  std::string& fault) {
    std::error_code ec;
    // Asked before reading, so an oversized file is never brought into memory. The error code form
    // reports a missing file as a fault instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        fault = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > limit) {
        fault = "is larger than " + std::to_string(limit / (1024 * 1024)) + " MiB";
        return false;
    }
    if (!ReadFile(file, out)) {
        fault = "cannot be read";
        return false;
    }
    return true;
}

// Gives the key under which LoadAsset would look the file up: "cards/ace.asset" below the root
// becomes "cards/ace", with forward slashes on every platform. The cut is at the last dot of the
// whole path, so the file must have an extension, as those LoadAllDataAssets passes do.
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
    // Keeps references to the store and to its template test, so a context must not outlive them;
    // ReadDataAsset makes one for a single read.
    AssetFieldContext(ResourceStore& store,
                      const std::function<bool(std::string_view)>& hasTemplate, std::string file)
        : store_(store), hasTemplate_(hasTemplate), file_(std::move(file)) {}

    // Throws, so the whole asset is refused, whereas ReportFault logs and lets the reading go on.
    void DeferObjectReference(const nlohmann::json&, std::string pointer,
                              std::function<void(GameObject*, Component*)>, const std::type_info*,
                              std::function<bool(Component&)>) override {
        throw ContentError(std::move(pointer), "a data asset cannot refer to scene objects");
    }
    // With no template test set, no template is known.
    bool HasTemplate(std::string_view name) const override {
        return hasTemplate_ && hasTemplate_(name);
    }
    // Re-enters the store while the outer asset is still in loading_. A null result is reported
    // but does not fail the outer asset.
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

ResourceStore::ResourceStore(std::filesystem::path root, const AssetRegistry& registry,
                             std::vector<std::filesystem::path> sharedRoots)
    : root_(std::move(root)), sharedRoots_(std::move(sharedRoots)), registry_(registry) {}

void ResourceStore::Failed(const std::filesystem::path& file, const std::string& fault) {
    failed_.insert(file);
    Log::Error(file.string() + ": " + fault);
}

// An empty result means either a refused path or no such file; callers treat both as not found.
// Roots are the outer loop, so the store's own "a.bytes" wins over a shared "a.txt", and the order
// of extensions decides only within one root.
std::filesystem::path ResourceStore::FileFor(std::string_view path,
                                             std::initializer_list<const char*> extensions) const {
    if (!IsSafeStorePath(path))
        return {};
    // The store's own files first; a shared root fills in only what it lacks.
    for (const std::filesystem::path& root : Roots()) {
        for (const char* extension : extensions) {
            auto file = root / (std::string(path) + extension);
            if (cache_ ? cache_->IsFile(file) : std::filesystem::is_regular_file(file))
                return file;
        }
    }
    return {};
}

// The own root must stay first: FileFor takes the first match and LoadAllDataAssets keeps the
// first file for each path.
std::vector<std::filesystem::path> ResourceStore::Roots() const {
    std::vector<std::filesystem::path> roots{root_};
    roots.insert(roots.end(), sharedRoots_.begin(), sharedRoots_.end());
    return roots;
}

std::shared_ptr<TextAsset> ResourceStore::LoadText(std::string_view path) {
    if (const auto it = textCache_.find(path); it != textCache_.end())
        return it->second;
    const auto file = FileFor(path, {".txt", ".json", ".csv", ".bytes"});
    if (file.empty() || failed_.count(file))
        return nullptr;
    auto asset = std::make_shared<TextAsset>();
    // Content kept under this file as another type casts to null, and the file is then read
    // afresh.
    const auto kept =
        cache_ ? std::dynamic_pointer_cast<const TextAsset>(cache_->Decoded(file)) : nullptr;
    if (kept) {
        asset->text = kept->text;
    } else if (!ReadFile(file, asset->text)) {
        Failed(file, "cannot be read");
        return nullptr;
    } else if (cache_) {
        // The cache gets a separate object, so a change to the text of the asset handed out here
        // does not reach the kept copy.
        auto keep = std::make_shared<TextAsset>();
        keep->text = asset->text;
        cache_->KeepDecoded(file, std::move(keep));
    }
    // Name, path and file are set before OnLoaded, so an override can use them. The asset enters
    // the cache only after that call; the other loaders keep the same order.
    asset->name_ = file.stem().string();
    asset->path_ = std::string(path);
    asset->file_ = file.string();
    asset->OnLoaded();
    textCache_.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<Texture> ResourceStore::LoadPicture(std::string_view path) {
    if (const auto it = pictureCache_.find(path); it != pictureCache_.end())
        return it->second;
    const auto file = FileFor(path, {".png"});
    if (file.empty() || failed_.count(file))
        return nullptr;
    auto asset = std::make_shared<Texture>();
    const auto kept =
        cache_ ? std::dynamic_pointer_cast<const Texture>(cache_->Decoded(file)) : nullptr;
    if (kept) {
        // The pixels are shared; the picture is this store's own.
        asset->width = kept->width;
        asset->height = kept->height;
        asset->rgba = kept->rgba;
    } else {
        std::string bytes;
        std::string fault;
        // Two bounds apply: the file's size here, and the picture's sides inside DecodePng.
        // Breaking either marks the file as failed.
        if (!ReadFileUpTo(file, kMaxPictureFileBytes, bytes, fault)) {
            Failed(file, fault);
            return nullptr;
        }
        if (!DecodePng(bytes, *asset, fault)) {
            Failed(file, fault);
            return nullptr;
        }
        if (cache_) {
            auto keep = std::make_shared<Texture>();
            keep->width = asset->width;
            keep->height = asset->height;
            keep->rgba = asset->rgba;
            cache_->KeepDecoded(file, std::move(keep));
        }
    }
    asset->name_ = file.stem().string();
    asset->path_ = std::string(path);
    asset->file_ = file.string();
    asset->OnLoaded();
    pictureCache_.emplace(std::string(path), asset);
    return asset;
}

// A known extension has its reader replaced in place and so keeps its rank, which matters because
// LoadTaughtFile tries readers in this order.
void ResourceStore::AddFileReader(std::string extension, FileReader reader) {
    for (auto& [known, existing] : readers_) {
        if (known == extension) {
            existing = std::move(reader);
            return;
        }
    }
    readers_.emplace_back(std::move(extension), std::move(reader));
}

// Each extension is searched through all roots before the next one, so an earlier extension in a
// shared root wins over a later one in the store's own root, unlike a FileFor call with several
// extensions.
std::shared_ptr<Asset> ResourceStore::LoadTaughtFile(std::string_view path) {
    for (const auto& [extension, reader] : readers_) {
        const auto file = FileFor(path, {extension.c_str()});
        if (file.empty())
            continue;
        // A failed file ends the search; later extensions are not tried for the same path.
        if (failed_.count(file))
            return nullptr;
        std::string error;
        std::shared_ptr<Asset> asset;
        // A reader may fail by returning null, with or without a text in error, or by throwing a
        // std::exception; all end in the same Failed call.
        try {
            asset = reader(file, std::string(path), *this, error);
        } catch (const std::exception& e) {
            asset = nullptr;
            error = e.what();
        }
        if (!asset) {
            Failed(file, error.empty() ? "cannot be read" : error);
            return nullptr;
        }
        asset->name_ = file.stem().string();
        asset->path_ = std::string(path);
        asset->file_ = file.string();
        asset->OnLoaded();
        // Shares the cache of the data assets, so LoadAsset finds it in its first lookup.
        dataCache_.emplace(std::string(path), asset);
        return asset;
    }
    return nullptr;
}

std::shared_ptr<Asset> ResourceStore::LoadAsset(std::string_view path) {
    if (const auto it = dataCache_.find(path); it != dataCache_.end())
        return it->second;
    // An existing .asset file settles the matter even when it fails to load. A taught file that
    // fails does not: the search goes on to text and pictures of the same path.
    if (const auto file = FileFor(path, {".asset"}); !file.empty())
        return LoadDataAsset(std::string(path), file);
    if (auto taught = LoadTaughtFile(path))
        return taught;
    if (auto text = LoadText(path))
        return text;
    return LoadPicture(path);
}

std::shared_ptr<Asset> ResourceStore::LoadDataAsset(const std::string& path,
                                                    const std::filesystem::path& file) {
    // Looked up again because LoadAllDataAssets comes here directly, without passing through
    // LoadAsset.
    if (const auto it = dataCache_.find(path); it != dataCache_.end())
        return it->second;
    if (failed_.count(file))
        return nullptr;
    // If A names B and B names A, the inner request for A ends here with null: B reports a
    // dangling reference and loads with that field empty, then A finishes. The file is not put in
    // failed_, since its outer read is still under way and may succeed.
    if (loading_.count(path)) {
        Log::Error(file.string() + ": refers to itself through other assets");
        return nullptr;
    }
    // Each asset read inside another takes stack; no authored chain comes near this.
    if (loading_.size() >= kMaxAssetChain) {
        // Not put in failed_ either: the same file may load when asked for through a shorter
        // chain.
        Log::Error(file.string() + ": read through a chain of more than " +
                   std::to_string(kMaxAssetChain) + " assets");
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    if (cache_) {
        std::string fault;
        const auto document = cache_->Json(file, fault);
        if (!document) {
            Failed(file, fault);
            return nullptr;
        }
        asset = ReadDataAsset(*document, path, file);
    } else {
        std::string text;
        if (!ReadFile(file, text)) {
            Failed(file, "cannot be read");
            return nullptr;
        }
        asset = ReadDataAssetText(text, path, file);
    }
    if (asset)
        dataCache_.emplace(path, asset);
    else
        failed_.insert(file);  // told by ReadDataAssetText
    return asset;
}

// The way in when there is no cache_ to supply a parsed document. Faults are only logged here;
// LoadDataAsset adds the file to failed_ when it gets null.
std::shared_ptr<Asset> ResourceStore::ReadDataAssetText(std::string_view text,
                                                        const std::string& path,
                                                        const std::filesystem::path& file) {
    std::string fault;
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, fault);
    if (!parsed) {
        Log::Error(file.string() + ": " + fault);
        return nullptr;
    }
    return ReadDataAsset(*parsed, path, file);
}

std::shared_ptr<Asset> ResourceStore::ReadDataAsset(const nlohmann::json& document,
                                                    const std::string& path,
                                                    const std::filesystem::path& file) {
    // Every way out from here must erase the path again, or a later load of it would be taken for
    // a reference to itself.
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
        asset->file_ = file.string();
        AssetFieldContext context(*this, hasTemplate_, file.string());
        Fields fields(document, "", context);
        asset->Read(fields);
        // Asked after Read, so it names the fields the class never looked at; a misspelt field
        // thus refuses the whole asset instead of being ignored. "class" is excepted because it
        // was read above, and only the first unread field is reported.
        const auto unread = fields.Unread({"class"});
        if (!unread.empty())
            throw ContentError("/" + unread.front(), "unknown field '" + unread.front() + "'");
    } catch (const ContentError& e) {
        loading_.erase(path);
        Log::Error(file.string() + ": " + (e.pointer().empty() ? "/" : e.pointer()) + ": " +
                   e.what());
        return nullptr;
    } catch (const std::exception& e) {
        // Whatever else reading the file ran into is still the file's fault.
        loading_.erase(path);
        Log::Error(file.string() + ": cannot be read as a data asset (" + e.what() + ")");
        return nullptr;
    }
    loading_.erase(path);
    asset->OnLoaded();
    return asset;
}

// An empty folder means the whole store, and a refused path gives an empty list. Assets that fail
// to load are logged and left out.
std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAllDataAssets(std::string_view folder) {
    std::vector<std::shared_ptr<Asset>> found;
    if (!folder.empty() && !IsSafeStorePath(folder))
        return found;
    // By store path, as the assets name themselves: file names with extensions sort otherwise.
    // A path the store has itself hides the same path in a shared root.
    std::map<std::string, std::filesystem::path> files;
    for (const std::filesystem::path& root : Roots()) {
        const auto dir = folder.empty() ? root : root / std::string(folder);
        // A root without this folder is skipped. An error during the walk ends it for that root,
        // but the files found so far are kept.
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".asset")
                files.emplace(StorePathOf(root, it->path()), it->path());
        }
    }
    // Loading starts once all roots have been walked. An asset that an earlier one already pulled
    // in by reference comes from dataCache_, so the list holds the same object the reference does.
    for (const auto& [path, file] : files) {
        if (auto asset = LoadDataAsset(path, file))
            found.push_back(std::move(asset));
    }
    return found;
}

}  // namespace engine
