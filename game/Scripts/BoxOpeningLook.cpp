#include "game/Scripts/BoxOpeningLook.h"

#include "engine/Content.h"

void BoxOpeningLook::Read(engine::Fields& fields) {
    fields.Require("_openedLook", _openedLook);
    fields.Get("_lookSeconds", _lookSeconds);
    // Negated so that NaN is refused too.
    if (!(_lookSeconds > 0.0f))
        throw engine::ContentError(fields.pointer() + "/_lookSeconds", "must be more than 0");
}

void BoxOpeningLook::OnPointerDown() {
    const engine::Ref<engine::GameObject> look =
        engine::Instantiate(_openedLook, transform().position(), transform().rotation());
    if (look)
        engine::Destroy(*look, _lookSeconds);
}
