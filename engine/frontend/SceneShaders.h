#pragma once
// GLSL ES 3.00 sources of the scene renderer: a depth pass for the key light's shadow map and
// the lit pass (a key light, spot or directional, with soft shadows, a fill light, sky/ground
// ambient, emission, and the procedural veins the patients' materials grow). The lit pass comes
// in variants, chosen by defines put after the version line: SKINNED takes vertices already moved
// by their bones (world-space positions and normals, the rest position beside them),
// TEXTURED samples the main texture, VEINS draws the veins, ROOM lights the room's walls and
// floor by their corners, without shadows or shine (they take none to speak of, and cover much
// of the screen). The software renderer runs both sides of every branch, so what a draw does
// not need is left out of its program instead of branched around; a spot and a directional
// light share one formula for the same reason.
namespace engine::frontend::shaders {

// A skinned mesh's vertices arrive in world space: it casts with an identity uModel.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// The key light's, the fill's and the sky's diffuse light on a surface; the spot's reach.
inline constexpr const char* kLightFunctions = R"(
uniform vec3 uToLight;      // a directional light's direction (towards it)
uniform vec3 uLightPosition;
uniform float uLocal;       // 1 for a spot light at uLightPosition, 0 for a directional one
uniform vec3 uSpotDirection;
uniform vec3 uSpotCone;     // cosine of the outer and the inner half angle, 1 / range^2
uniform vec3 uLightColor;
uniform vec3 uFillDirection;  // the way the fill light travels
uniform vec3 uFillColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;

vec3 ToLight(vec3 world) {
    return normalize(mix(uToLight, uLightPosition - world, uLocal));
}
float Reach(vec3 world, vec3 toLight) {
    vec3 offset = uLightPosition - world;
    float fade = clamp(1.0 - dot(offset, offset) * uSpotCone.z, 0.0, 1.0);
    float cone = smoothstep(uSpotCone.x, uSpotCone.y, dot(-toLight, uSpotDirection));
    return mix(1.0, fade * fade * cone, uLocal);
}
// The light arriving, the key's part lessened by its shadow and reach.
vec3 Diffuse(vec3 n, vec3 toLight, float shadow) {
    float key = max(dot(n, toLight), 0.0) * shadow;
    float fill = max(dot(n, -uFillDirection), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    return ambient + uLightColor * key + uFillColor * fill;
}
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
#ifdef SKINNED
layout(location = 4) in vec3 aRestPosition;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vObject;
out vec4 vLight;
#ifdef ROOM
out vec3 vDiffuse;
#endif
void main() {
#ifdef SKINNED
    vec4 world = vec4(aPosition, 1.0);
    vNormal = aNormal;
    vObject = aRestPosition;  // the veins stay on the skin as it moves
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vObject = aPosition;
#endif
    vWorld = world.xyz;
    vUv = vec2(aUv.x, 1.0 - aUv.y);  // pictures are stored from the top
    vColor = aColor;
    vLight = uLightViewProjection * world;
#ifdef ROOM
    // Big flat walls: the light changes slowly across them, their corners are enough.
    vec3 n = normalize(vNormal);
    vec3 toLight = ToLight(world.xyz);
    vDiffuse = Diffuse(n, toLight, Reach(world.xyz, toLight));
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kVersion = "#version 300 es\n";

// Comes first in the lit fragment stage, before the light functions: the uniforms the two
// stages share are declared at one precision.
inline constexpr const char* kLitFragmentPrecision = R"(
precision highp float;
precision highp sampler2DShadow;
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vObject;
in vec4 vLight;
out vec4 outColor;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSpecular;     // strength, shininess
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowBias;   // constant, and more on surfaces turned from the light
uniform vec3 uCameraPosition;
#ifdef ROOM
in vec3 vDiffuse;
#endif
#ifdef VEINS
uniform float uVeins;       // _DetailAlbedoMapScale
uniform float uVeinBumps;   // _DetailNormalMapScale
uniform float uVeinScale;   // pattern frequency in the mesh's own units
uniform vec3 uVeinColor;
uniform float uVeinWash;    // how much the whole surface takes the vein colour
uniform float uVeinSharpness;  // how thin the lines are

// Thin branching lines where two warped waves cross zero.
float VeinPattern(vec3 p) {
    p *= uVeinScale;
    float a = sin(p.x * 1.3 + sin(p.y * 0.9 + p.z * 0.7) * 2.1);
    float b = sin(p.y * 1.1 + sin(p.z * 1.7 + p.x * 0.5) * 1.9 + 1.7);
    float c = sin(p.z * 1.2 + sin(p.x * 1.4 - p.y * 0.6) * 1.6 + 0.4);
    float lines = max(1.0 - abs(a) * uVeinSharpness, 0.0) + max(1.0 - abs(b) * uVeinSharpness, 0.0) +
                  0.6 * max(1.0 - abs(c) * uVeinSharpness * 1.2, 0.0);
    return clamp(lines, 0.0, 1.0);
}
#endif

// One lookup: the comparison's bilinear filter softens the edge over a texel.
float Shadow(vec3 n, vec3 toLight) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, toLight), 0.0, 1.0);
    p.z -= uShadowBias.x + uShadowBias.y * slope;
    return texture(uShadowMap, p);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 albedo = uColor * vColor;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
#ifdef VEINS
    {
        float veins = VeinPattern(vObject);
        float strength = clamp(uVeins * 2.0, 0.0, 1.0);
        albedo.rgb = mix(albedo.rgb, albedo.rgb * uVeinColor, strength * uVeinWash);
        albedo.rgb = mix(albedo.rgb, uVeinColor * 0.45, strength * veins * 0.9);
        // Raised veins: bump the normal by the pattern's slope on screen.
        float h = veins * clamp(uVeinBumps * 2.0, 0.0, 1.0) * 0.004;
        vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
        vec3 r1 = cross(dpdy, n), r2 = cross(n, dpdx);
        float det = dot(dpdx, r1);
        vec3 slope = sign(det) * (dFdx(h) * r1 + dFdy(h) * r2);
        if (abs(det) > 1e-12) n = normalize(abs(det) * n - slope);
    }
#endif

#ifdef ROOM
    // Walls and floor: no shadow of their own to look up, no shine.
    vec3 lit = albedo.rgb * vDiffuse + uEmission;
#else
    vec3 toLight = ToLight(vWorld);
    float shadow = Shadow(n, toLight) * Reach(vWorld, toLight);
    vec3 halfway = normalize(toLight + normalize(uCameraPosition - vWorld));
    float specular = pow(max(dot(n, halfway), 0.0), uSpecular.y) * uSpecular.x * shadow;
    vec3 lit = albedo.rgb * Diffuse(n, toLight, shadow) + uLightColor * specular + uEmission;
#endif
    outColor = vec4(lit, albedo.a);
}
)";

}  // namespace engine::frontend::shaders
