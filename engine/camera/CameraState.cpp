#include "engine/camera/CameraState.h"

#include "engine/Content.h"

namespace engine {

void ReadLens(Fields& fields, LensSettings& lens) {
    fields.Get("fieldOfView", lens.fieldOfView);
    fields.Get("nearClipPlane", lens.nearClipPlane);
    fields.Get("farClipPlane", lens.farClipPlane);
    const std::string& at = fields.pointer();
    if (!(lens.fieldOfView > 0.0f && lens.fieldOfView < 180.0f))
        throw ContentError(at + "/fieldOfView", "the field of view lies between 0 and 180 degrees");
    if (!(lens.nearClipPlane > 0.0f))
        throw ContentError(at + "/nearClipPlane", "must be greater than 0");
    if (!(lens.farClipPlane > lens.nearClipPlane))
        throw ContentError(at + "/farClipPlane", "must be greater than nearClipPlane");
}

}  // namespace engine
