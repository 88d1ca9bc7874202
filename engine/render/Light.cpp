/*
 * Reads a light's authored values, rejects those out of range, and adds the light to the runtime's
 * RenderService while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/Content.h"
#include "engine/render/RenderService.h"

namespace engine {

void Light::Read(Fields& fields) {
    // Seeded from the current type, so if Get leaves it untouched the check passes and the type
    // stays.
    std::string kind = type == Type::Spot ? "spot" : "directional";
    fields.Get("type", kind);
    if (kind != "spot" && kind != "directional")
        throw ContentError(fields.pointer() + "/type", "a light is 'spot' or 'directional'");
    type = kind == "spot" ? Type::Spot : Type::Directional;
    fields.Get("color", color);
    fields.Get("intensity", intensity);
    fields.Get("range", range);
    fields.Get("spotAngle", spotAngle);
    fields.Get("innerSpotAngle", innerSpotAngle);
    fields.Get("ambientSky", ambientSky);
    fields.Get("ambientGround", ambientGround);
    // The checks are written as negated conditions so that NaN, which fails every ordering
    // comparison, is refused too.
    if (!(intensity >= 0.0f))
        throw ContentError(fields.pointer() + "/intensity", "must be 0 or more");
    if (!(range > 0.0f))
        throw ContentError(fields.pointer() + "/range", "must be more than 0");
    if (!(spotAngle > 1.0f && spotAngle < 170.0f))
        throw ContentError(fields.pointer() + "/spotAngle", "must lie between 1 and 170 degrees");
    // Needs both angles read first. A spotAngle of 40 with the inner angle still at 60 is refused,
    // since 60 <= 40 is false.
    if (!(innerSpotAngle >= 0.0f && innerSpotAngle <= spotAngle))
        throw ContentError(fields.pointer() + "/innerSpotAngle",
                           "must lie between 0 and the spot angle");
}

void Light::OnEnable() {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (auto* service = runtime->FindService<RenderService>())
            service->AddLight(*this);
    }
}

void Light::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (auto* service = runtime->FindService<RenderService>())
            service->RemoveLight(*this);
    }
}

}  // namespace engine
