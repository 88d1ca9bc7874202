#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

// A 32-bit rendering-layer mask: bit n stands for rendering layer n (0 to 31).
// Stored with authored data, so it is a plain value with one field.
struct RenderingLayerMask {
    static constexpr int kLayerCount = 32;

    constexpr RenderingLayerMask() = default;
    constexpr RenderingLayerMask(uint32_t mask) : m_Mask(mask) {}
    constexpr RenderingLayerMask(int32_t mask) : m_Mask(static_cast<uint32_t>(mask)) {}

    constexpr uint32_t value() const { return m_Mask; }

    // Unsigned reads implicitly, signed by cast; wrap raw integers in a mask before mixing.
    constexpr operator uint32_t() const { return m_Mask; }
    constexpr explicit operator int32_t() const { return static_cast<int32_t>(m_Mask); }

    constexpr bool Contains(int layer) const {
        return IsLayer(layer) && (m_Mask & Bit(layer)) != 0;
    }
    constexpr RenderingLayerMask Add(int layer) const {
        return IsLayer(layer) ? RenderingLayerMask(m_Mask | Bit(layer)) : *this;
    }
    constexpr RenderingLayerMask Remove(int layer) const {
        return IsLayer(layer) ? RenderingLayerMask(m_Mask & ~Bit(layer)) : *this;
    }
    constexpr RenderingLayerMask Toggle(int layer) const {
        return IsLayer(layer) ? RenderingLayerMask(m_Mask ^ Bit(layer)) : *this;
    }

    constexpr bool IsEmpty() const { return m_Mask == 0; }
    constexpr bool IsEverything() const { return m_Mask == 0xFFFFFFFFu; }

    // Lowest set layer, or -1 when no layer is set.
    constexpr int GetFirstSetLayer() const { return IsEmpty() ? -1 : std::countr_zero(m_Mask); }
    std::vector<int> GetSetLayers() const;
    constexpr int GetSetLayerCount() const { return std::popcount(m_Mask); }

    // Indices outside 0 to 31 are skipped.
    static RenderingLayerMask GetMask(std::span<const int> layers);
    static RenderingLayerMask GetMask(std::initializer_list<int> layers);
    // Layer names are not resolved to indices, so a mask by names is always empty.
    static RenderingLayerMask GetMask(std::span<const std::string> layerNames);
    static RenderingLayerMask GetMask(std::initializer_list<std::string_view> layerNames);

    friend constexpr RenderingLayerMask operator|(RenderingLayerMask a, RenderingLayerMask b) {
        return RenderingLayerMask(a.m_Mask | b.m_Mask);
    }
    friend constexpr RenderingLayerMask operator&(RenderingLayerMask a, RenderingLayerMask b) {
        return RenderingLayerMask(a.m_Mask & b.m_Mask);
    }
    friend constexpr RenderingLayerMask operator^(RenderingLayerMask a, RenderingLayerMask b) {
        return RenderingLayerMask(a.m_Mask ^ b.m_Mask);
    }
    constexpr RenderingLayerMask operator~() const { return RenderingLayerMask(~m_Mask); }

    friend constexpr bool operator==(RenderingLayerMask a, RenderingLayerMask b) {
        return a.m_Mask == b.m_Mask;
    }
    // Typed equality also stands in for comparing with an arbitrary object, which C++ lacks.
    constexpr bool Equals(const RenderingLayerMask& other) const { return m_Mask == other.m_Mask; }
    constexpr uint32_t GetHashCode() const { return m_Mask; }

    // "RenderingLayerMask(N)" with N the mask as an unsigned decimal.
    std::string ToString() const;

  private:
    static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static constexpr uint32_t Bit(int layer) { return uint32_t{1} << layer; }

    uint32_t m_Mask = 0;
};

}  // namespace Framework
