#pragma once
// A box of the table beside a unit's row of held items where a candy would lie out of the
// player's sight, behind the items as the table view sees them: a candy in it is nudged out the
// way `_exit` points, so whatever candy is left on the table can be seen and clicked. Candies
// in the air above the box, held by the pointer or on their way to a mouth are left alone.
#include <glm/vec3.hpp>

#include "engine/Engine.h"

class CandyClearZone : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void FixedUpdate() override;

    // Whether a world point lies in the box (for tests and the bot's eyes).
    bool Contains(glm::vec3 world) const;

  private:
    glm::vec3 _center{0.0f};            // in the object's own space
    glm::vec3 _size{0.0f};              // the box, in the object's own space
    glm::vec3 _exit{0.0f, 0.0f, 1.0f};  // the way out, in the object's own space
    float _speed = 0.4f;                // metres a second along the way out while inside
};
