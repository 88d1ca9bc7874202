#pragma once
// A material: the shader a renderer draws with and the values it feeds it. Authored as a data
// asset of class "Material":
//   {"class": "Material", "shader": "Standard", "color": [r, g, b, a], "texture": "Pictures/Skin",
//    "floats": {"_DetailAlbedoMapScale": 0}, "colors": {"_EmissionColor": [0, 0, 0, 1]}}
// Every field is optional. The main color is also the property "_Color" and the texture
// "_MainTex". Writing a property the material does not have adds it, as the shader would
// simply ignore it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/Asset.h"

namespace engine {

class Material final : public Asset {
  public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    void Read(Fields& fields) override;

    // A new material with the same values and its own identity; changing one leaves the other.
    std::shared_ptr<Material> Copy() const;
    // A new material with the same values, name and path: the same material made again for
    // another runtime.
    std::shared_ptr<Material> Clone() const;
    bool isCopy() const { return !copiedFrom_.empty(); }
    // "Body" for the authored asset, "Body (Instance)" for a copy of it.
    std::string displayName() const;
    std::string Describe() const override { return "material '" + displayName() + "'"; }

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);

    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color);
    const std::shared_ptr<Texture>& mainTexture() const { return texture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture);

    bool HasProperty(std::string_view name) const;
    // 0 for a float the material does not have, (0, 0, 0, 0) for such a color.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    glm::vec4 GetColor(std::string_view name) const;
    void SetColor(std::string_view name, glm::vec4 value);

    using FloatMap = std::map<std::string, float, std::less<>>;
    using ColorMap = std::map<std::string, glm::vec4, std::less<>>;
    const FloatMap& floats() const { return floats_; }
    const ColorMap& colors() const { return colors_; }

    // Grows with every change, so a drawing front-end knows when to upload the values again.
    std::uint64_t revision() const { return revision_; }

  private:
    std::string shader_ = "Standard";
    glm::vec4 color_{1.0f};
    std::shared_ptr<Texture> texture_;
    FloatMap floats_;
    ColorMap colors_;
    std::string copiedFrom_;  // display name of the material a copy was made from
    std::uint64_t revision_ = 0;
};

}  // namespace engine
