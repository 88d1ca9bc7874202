/*
 * Keeps a material's shader, main color and texture beside two maps of named values, and raises
 * revision_ in every setter, even when the value set is the old one. "_Color" is routed to color_
 * by the named getter and setter, so it has no place in the colors_ map. Read replaces both maps
 * and leaves the revision alone; Copy and Clone share the texture pointer but get maps of their
 * own.
 */
#include "engine/render/Material.h"

#include "engine/Content.h"

namespace engine {

namespace {

// A JSON object of named values: every key is a property.
template <class Value>
struct NamedValues {
    std::map<std::string, Value, std::less<>> values;
    void Read(Fields& fields) {
        for (const auto& [key, unused] : fields.json().items()) {
            Value value{};
            fields.Get(key, value);
            values[key] = value;
        }
    }
};

}  // namespace

void Material::Read(Fields& fields) {
    fields.Get("shader", shader_);
    fields.Get("color", color_);
    fields.Get("texture", texture_);
    NamedValues<float> floats;
    fields.Get("floats", floats);
    floats_ = std::move(floats.values);
    NamedValues<glm::vec4> colors;
    fields.Get("colors", colors);
    colors_ = std::move(colors.values);
    // Such an entry would be hidden, because GetColor answers "_Color" from color_ before it looks
    // in the map.
    if (colors_.count(kColor))
        throw ContentError(fields.pointer() + "/colors/_Color", "use the field 'color'");
}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>();
    copy->shader_ = shader_;
    copy->color_ = color_;
    copy->texture_ = texture_;
    copy->floats_ = floats_;
    copy->colors_ = colors_;
    // A copy of a copy keeps the first name, so copying "Body (Instance)" gives "Body (Instance)"
    // again, without a second suffix.
    copy->copiedFrom_ = isCopy() ? copiedFrom_ : name();
    return copy;
}

std::shared_ptr<Material> Material::Clone() const {
    auto clone = Copy();
    // Undoes what Copy() set: the clone of an authored material has an empty copiedFrom_ and so is
    // no copy, and its revision continues from the source's instead of 0.
    clone->copiedFrom_ = copiedFrom_;
    clone->revision_ = revision_;
    clone->SetIdentity(name(), path());
    return clone;
}

std::string Material::displayName() const {
    return isCopy() ? copiedFrom_ + " (Instance)" : name();
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++revision_;
}

void Material::SetColor(glm::vec4 color) {
    color_ = color;
    ++revision_;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    ++revision_;
}

bool Material::HasProperty(std::string_view name) const {
    // The two built-in names count as present even while texture_ is null.
    return name == kColor || name == kMainTexture || floats_.find(name) != floats_.end() ||
           colors_.find(name) != colors_.end();
}

float Material::GetFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    if (const auto it = floats_.find(name); it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(name), value);
    }
    ++revision_;
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (name == kColor)
        return color_;
    const auto it = colors_.find(name);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
    // Returning here keeps "_Color" out of the map and raises the revision once, not twice.
    if (name == kColor) {
        SetColor(value);
        return;
    }
    if (const auto it = colors_.find(name); it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(name), value);
    }
    ++revision_;
}

}  // namespace engine
