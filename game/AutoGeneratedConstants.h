#pragma once

// Mirrors the project's scene configuration: layers, collision matrix, rendering layers,
// tags, sorting layers and scenes. The authored scenes depend on these values; game logic
// reads none of them, so keep them in step with the scene configuration, not with the code.

#include <cstdint>
#include <string_view>

#include "game/Framework/RenderingLayerMask.h"

struct Layer {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    // -1, not 2: the scenes were configured this way and rely on it.
    static constexpr int IgnoreRaycast = -1;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int HealthUI = 6;
    static constexpr int ToleranceUI = 7;
};

enum class LayerName : int {
    Default = 0,
    TransparentFX = 1,
    IgnoreRaycast = -1,
    Water = 4,
    UI = 5,
    HealthUI = 6,
    ToleranceUI = 7,
};

struct LayerMasks {
    static constexpr int32_t ALL_LAYERS = -1;
    static constexpr int32_t NO_LAYERS = 0;
    static constexpr int32_t Default = 1;
    static constexpr int32_t TransparentFX = 2;
    // Bit 31 only, matching the layer index -1 wrapped into the top bit.
    static constexpr int32_t IgnoreRaycast = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t Water = 16;
    static constexpr int32_t UI = 32;
    static constexpr int32_t HealthUI = 64;
    static constexpr int32_t ToleranceUI = 128;
};

// Every layer collides with every layer.
struct CollisionMatrix {
    static constexpr int32_t ALL_LAYERS = -1;
    static constexpr int32_t NO_LAYERS = 0;
    static constexpr int32_t DefaultCollisionMask = -1;
    static constexpr int32_t TransparentFXCollisionMask = -1;
    static constexpr int32_t IgnoreRaycastCollisionMask = -1;
    static constexpr int32_t WaterCollisionMask = -1;
    static constexpr int32_t UICollisionMask = -1;
    static constexpr int32_t HealthUICollisionMask = -1;
    static constexpr int32_t ToleranceUICollisionMask = -1;
};

struct RenderingLayer {
    static constexpr int Default = 0;
    static constexpr int LightLayer1 = 1;
    static constexpr int LightLayer2 = 2;
    static constexpr int LightLayer3 = 3;
    static constexpr int LightLayer4 = 4;
    static constexpr int LightLayer5 = 5;
    static constexpr int LightLayer6 = 6;
    static constexpr int LightLayer7 = 7;
};

struct RenderingLayerMasks {
    static constexpr Framework::RenderingLayerMask ALL_LAYERS{0xFFFFFFFFu};
    static constexpr Framework::RenderingLayerMask NO_LAYERS{0u};
    static constexpr Framework::RenderingLayerMask Default{1u};
    static constexpr Framework::RenderingLayerMask LightLayer1{2u};
    static constexpr Framework::RenderingLayerMask LightLayer2{4u};
    static constexpr Framework::RenderingLayerMask LightLayer3{8u};
    static constexpr Framework::RenderingLayerMask LightLayer4{16u};
    static constexpr Framework::RenderingLayerMask LightLayer5{32u};
    static constexpr Framework::RenderingLayerMask LightLayer6{64u};
    static constexpr Framework::RenderingLayerMask LightLayer7{128u};
    // Light layers 1 to 7; the default layer is not a light layer.
    static constexpr Framework::RenderingLayerMask AllLightLayers{254u};
    static constexpr Framework::RenderingLayerMask UI{256u};
    static constexpr Framework::RenderingLayerMask Transparent{512u};
    static constexpr Framework::RenderingLayerMask PostProcess{1024u};
};

struct Tag {
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
};

struct SortingLayer {
    static constexpr int Default = 0;
};

enum class SortingLayerName : int {
    Default = 0,
};

struct SceneNames {
    static constexpr std::string_view TarnwickFacility = "Tarnwick Facility";
};
