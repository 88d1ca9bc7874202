#pragma once
// A text widget: UTF-8 text drawn in its object's UI rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits in its rectangle (authored as 0..8, in this order).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
  public:
    Text() { color = glm::vec4(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Read(Fields& fields) override;
};

}  // namespace engine
