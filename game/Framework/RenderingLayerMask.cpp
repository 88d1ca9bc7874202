/*
 * Holds the parts of the mask that are not inline: listing its layers, building one from indices,
 * and its text form.
 */
#include "game/Framework/RenderingLayerMask.h"

namespace Framework {

// Layers come out in ascending order: a mask of 10 has bits 1 and 3 set and gives {1, 3}.
std::vector<int> RenderingLayerMask::GetSetLayers() const {
    std::vector<int> layers;
    layers.reserve(GetSetLayerCount());
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (Contains(layer)) {
            layers.push_back(layer);
        }
    }
    return layers;
}

RenderingLayerMask RenderingLayerMask::GetMask(std::span<const int> layers) {
    RenderingLayerMask mask;
    for (const int layer : layers) {
        // Add returns a new mask, so the result must be assigned back; a repeated index changes
        // nothing.
        mask = mask.Add(layer);
    }
    return mask;
}

RenderingLayerMask RenderingLayerMask::GetMask(std::initializer_list<int> layers) {
    // The span is built explicitly because passing the list itself would choose this overload
    // again and recurse without end.
    return GetMask(std::span<const int>(layers.begin(), layers.size()));
}

RenderingLayerMask RenderingLayerMask::GetMask(std::span<const std::string> /*layerNames*/) {
    return RenderingLayerMask();
}

RenderingLayerMask RenderingLayerMask::GetMask(
    std::initializer_list<std::string_view> /*layerNames*/) {
    return RenderingLayerMask();
}

std::string RenderingLayerMask::ToString() const {
    return "RenderingLayerMask(" + std::to_string(m_Mask) + ")";
}

}  // namespace Framework
