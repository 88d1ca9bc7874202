#pragma once
// Assets of the resource store: data assets authored as JSON, texts and pictures.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace engine {

class Fields;

class Asset : public Object {
  public:
    // The asset's name in the store: its file name without the extension.
    const std::string& name() const { return name_; }
    // Its path in the store, without the extension ("Items/Hammer").
    const std::string& path() const { return path_; }
    // The file it was read from; empty for one made in memory.
    const std::string& file() const { return file_; }
    std::string Describe() const override { return "asset '" + path_ + "'"; }

    // Reads the authored fields of a data asset.
    virtual void Read(Fields& fields);
    // Runs once the asset is loaded and its fields are read.
    virtual void OnLoaded() {}
    // For an asset made inside another one, as a model makes its materials.
    void SetIdentity(std::string name, std::string path) {
        name_ = std::move(name);
        path_ = std::move(path);
    }

  private:
    friend class ResourceStore;
    std::string name_;
    std::string path_;
    std::string file_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

class TextAsset final : public Asset {
  public:
    std::string text;
};

// Bytes in one block, kept as their maker allocated them (no copy) and released its way, once
// the last copy lets go. They are never changed: copies share them.
class PixelBytes {
  public:
    using Release = void (*)(void*);
    PixelBytes() = default;
    PixelBytes(std::uint8_t* bytes, std::size_t size, Release release)
        : bytes_(bytes ? std::shared_ptr<const std::uint8_t>(bytes, release) : nullptr),
          size_(bytes ? size : 0) {}

    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }

  private:
    std::shared_ptr<const std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

// A decoded picture, 8-bit RGBA rows from the top.
class Texture final : public Asset {
  public:
    int width = 0;
    int height = 0;
    PixelBytes rgba;
};

// An asset that scene objects can be built from, as a model is: an object with
// "model": PATH in content gets the asset's objects as its children (see engine/Content.h).
class ObjectTreeAsset : public Asset {
  public:
    // Content objects ({"name", "position", "rotation", "scale", "components", "children"}).
    virtual const nlohmann::json& objects() const = 0;
};

// Maps the class names that data assets declare to their factories.
class AssetRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Asset>()>;

    template <class T>
    void Register(std::string className) {
        factories_[className] = [] { return std::make_shared<T>(); };
        names_[std::type_index(typeid(T))] = std::move(className);
    }
    std::shared_ptr<Asset> Create(std::string_view className) const;
    bool Has(std::string_view className) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::type_index, std::string> names_;
};

}  // namespace engine
