#pragma once
// Mesh parameters as content gives them, read without a scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/render/Mesh.h"

namespace rendertest {

class NoReferences final : public engine::FieldContext {
  public:
    void DeferObjectReference(const nlohmann::json&, std::string,
                              std::function<void(engine::GameObject*, engine::Component*)>,
                              const std::type_info*,
                              std::function<bool(engine::Component&)>) override {}
    bool HasTemplate(std::string_view) const override { return false; }
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view, const std::string&) override {
        return nullptr;
    }
};

// Reads the "mesh" field of the JSON into spec; the content error's place and text, or "".
inline std::string ReadSpec(const char* json, engine::MeshSpec& spec) {
    const auto document = nlohmann::json::parse(json);
    NoReferences context;
    engine::Fields fields(document, "", context);
    try {
        fields.ReadValue(document, "/mesh", spec);
    } catch (const engine::ContentError& e) {
        return e.pointer() + ": " + e.what();
    }
    return "";
}

}  // namespace rendertest
