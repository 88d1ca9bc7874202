#pragma once
// The shapes that take part in physics and in ray and overlap queries. A collider belongs to the
// nearest enabled rigid body on its object or a parent; without one it is static. The object's
// scale applies to the shape (a rotated, non-uniformly scaled parent is approximated).
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

class Fields;
class PhysicsService;
class Rigidbody;

class Collider : public Component {
  public:
    glm::vec3 center() const { return center_; }  // in the object's local space
    void SetCenter(glm::vec3 center) {
        center_ = center;
        ShapeChanged();
    }
    // A trigger takes part in queries but nothing collides with it.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }

    // The rigid body this collider moves with, or none when it is static.
    Ref<Rigidbody> attachedRigidbody() const;

    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The physics world looks at this collider's shape again.
    void ShapeChanged();

  private:
    friend class PhysicsService;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    PhysicsService* service_ = nullptr;  // where this collider is registered while enabled
};

class BoxCollider final : public Collider {
  public:
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size) {
        size_ = size;
        ShapeChanged();
    }
    void Read(Fields& fields) override;

  private:
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    void Read(Fields& fields) override;

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height counts both caps.
class CapsuleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }
    void Read(Fields& fields) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
