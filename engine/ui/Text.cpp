/*
 * Reads a text widget's own fields after the shared Graphic ones.
 */
#include "engine/ui/Text.h"

#include "engine/Content.h"

namespace engine {

void Text::Read(Fields& fields) {
    Graphic::Read(fields);
    fields.Get("text", text);
    fields.Get("fontSize", fontSize);
    fields.Get("alignment", alignment);
}

}  // namespace engine
