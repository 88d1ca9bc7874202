#pragma once
// Pose of a scene object: local position, rotation and scale under an optional parent.
// The world pose is worked out when it is read and kept until this transform or one above it
// changes, so reading it is cheap however deep the object sits.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

class Transform final : public Component {
  public:
    ~Transform() override;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);

    const glm::mat4& localToWorldMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    Transform* parent() const { return parent_; }
    Transform& root();
    // With worldPositionStays the object keeps its world pose under the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names "A/B/C"; nullptr when there is none.
    Transform* Find(std::string_view path) const;

    // Changes whenever the world pose may have changed (this transform or one above it was
    // set, or the parent changed), so a reader can tell a pose it has seen from a new one.
    std::uint32_t poseRevision() const;

  private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    // This transform and everything below it have moved.
    void Moved();
    // Code set this transform's pose or parent: the world hears of it, then Moved.
    void Set();
    void UpdateWorldPose() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The world pose as of the last read; stale while `worldStale_`. A stale transform has
    // only stale transforms below it.
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    std::uint32_t poseRevision_ = 0;
};

}  // namespace engine
