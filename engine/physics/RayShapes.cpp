/*
 * Works out where a ray enters a sphere, a capsule or a rounded box by solving for the distance
 * directly. The three shape tests first turn away a ray that starts inside, then find the nearest
 * entry and pass it through Within, which applies the distance limit. The rounded box is reduced
 * to a slab test on its enclosing box, followed where needed by capsules along its edges. No state
 * is kept between calls, and the sphere formula holds only for a direction of unit length.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Where a ray from outside first meets a sphere, or none.
std::optional<float> EnterSphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 centre,
                                 float radius) {
    const glm::vec3 offset = origin - centre;
    // Solves t² + 2·along·t + outside = 0. From (0,0,-5) along +z with radius 1: along is -5,
    // outside 24, h 1, and t = 5 - 1 = 4.
    const float along = glm::dot(offset, direction);
    const float outside = glm::dot(offset, offset) - radius * radius;
    const float h = along * along - outside;
    // Below zero the line misses the sphere; exactly zero is a graze and still counts.
    if (h < 0.0f)
        return std::nullopt;
    const float t = -along - std::sqrt(h);
    // A negative first root means the sphere lies behind the ray or around its origin.
    if (t < 0.0f)
        return std::nullopt;
    return t;
}

// Where a ray from outside first meets the capsule around the segment from a to b.
std::optional<RayShapeHit> EnterCapsule(glm::vec3 origin, glm::vec3 direction, glm::vec3 a,
                                        glm::vec3 b, float radius) {
    std::optional<RayShapeHit> best;
    const auto take = [&](float t, glm::vec3 normal) {
        if (!best || t < best->distance)
            best = RayShapeHit{t, normal};
    };
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    // With both ends at one point the division would give NaN; the end spheres below cover that
    // case alone.
    if (length > 0.0f) {
        // The side: the distance from the axis reaches the radius.
        const glm::vec3 u = axis / length;
        const glm::vec3 start = origin - a;
        // Dropping the parts along the axis leaves a circle problem in the plane across it.
        // directionAcross is shorter than unit length unless the ray is perpendicular, hence the
        // division by qa.
        const glm::vec3 startAcross = start - glm::dot(start, u) * u;
        const glm::vec3 directionAcross = direction - glm::dot(direction, u) * u;
        const float qa = glm::dot(directionAcross, directionAcross);
        const float qb = glm::dot(startAcross, directionAcross);
        const float qc = glm::dot(startAcross, startAcross) - radius * radius;
        const float h = qb * qb - qa * qc;
        // A ray nearly parallel to the axis has qa near zero and can enter only through an end.
        if (qa > 1e-12f && h >= 0.0f) {
            const float t = (-qb - std::sqrt(h)) / qa;
            const float at = glm::dot(start + t * direction, u);
            // Beyond the ends the endless cylinder is not part of the capsule, so such a hit is
            // left to the end spheres.
            if (t >= 0.0f && at >= 0.0f && at <= length)
                take(t, glm::normalize(startAcross + t * directionAcross));
        }
    }
    // An end sphere's entry point buried inside the side cannot win, because the ray met the side
    // earlier.
    for (const glm::vec3 end : {a, b}) {
        if (const auto t = EnterSphere(origin, direction, end, radius))
            take(*t, glm::normalize(origin + *t * direction - end));
    }
    return best;
}

glm::vec3 ClosestOnSegment(glm::vec3 point, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 axis = b - a;
    const float lengthSquared = glm::dot(axis, axis);
    // A segment of no length would divide by zero, so its start is the closest point.
    const float s = lengthSquared > 0.0f
                        ? std::clamp(glm::dot(point - a, axis) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return a + s * axis;
}

std::optional<RayShapeHit> Within(std::optional<RayShapeHit> hit, float maxDistance) {
    // Written as a negation so that a NaN distance is dropped too; a hit at exactly maxDistance
    // does not count.
    if (hit && !(hit->distance < maxDistance))
        return std::nullopt;
    return hit;
}

}  // namespace

std::optional<float> RayEntersBounds(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     glm::vec3 low, glm::vec3 high) {
    // Narrows the stretch of ray inside all three pairs of planes. On x, from -5 with direction 1
    // and a box from -1 to 1, the stretch is 4 to 6.
    float enter = 0.0f;
    float leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes the division could yield NaN, so the origin must already
        // lie between them.
        if (direction[i] == 0.0f) {
            if (origin[i] < low[i] || origin[i] > high[i])
                return std::nullopt;
            continue;
        }
        const float inverse = 1.0f / direction[i];
        float near = (low[i] - origin[i]) * inverse;
        float far = (high[i] - origin[i]) * inverse;
        // A negative direction meets the high plane first.
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return std::nullopt;
    }
    return enter;
}

std::optional<RayShapeHit> RayHitsSphere(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         float radius) {
    if (glm::dot(origin, origin) <= radius * radius)
        return std::nullopt;  // from inside
    const auto t = EnterSphere(origin, direction, glm::vec3(0.0f), radius);
    if (!t)
        return std::nullopt;
    return Within(RayShapeHit{*t, glm::normalize(origin + *t * direction)}, maxDistance);
}

std::optional<RayShapeHit> RayHitsCapsule(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          int axis, float halfHeight, float radius) {
    glm::vec3 top(0.0f);
    // halfHeight excludes the round ends: with 1 and radius 0.5 the tip lies at 1.5.
    top[axis] = halfHeight;
    const glm::vec3 nearest = ClosestOnSegment(origin, -top, top);
    if (glm::dot(origin - nearest, origin - nearest) <= radius * radius)
        return std::nullopt;  // from inside
    return Within(EnterCapsule(origin, direction, -top, top, radius), maxDistance);
}

std::optional<RayShapeHit> RayHitsRoundedBox(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, glm::vec3 inner, float radius) {
    // The closest point of the inner box; the rounded box is everything within the radius of it.
    const glm::vec3 nearest = glm::clamp(origin, -inner, inner);
    if (glm::dot(origin - nearest, origin - nearest) <= radius * radius)
        return std::nullopt;  // from inside
    // Where the ray enters the box grown by the radius tells which part of the rounded box it
    // can meet: a face, the edge there, or one of the three edges at the corner there.
    const glm::vec3 outer = inner + glm::vec3(radius);
    const auto enter = RayEntersBounds(origin, direction, maxDistance, -outer, outer);
    if (!enter)
        return std::nullopt;
    const glm::vec3 at = origin + *enter * direction;
    unsigned below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        // Bit i is set when the entry point lies beyond the inner box on axis i.
        below |= at[i] < -inner[i] ? 1u << i : 0u;
        above |= at[i] > inner[i] ? 1u << i : 0u;
    }
    const unsigned outside = below | above;
    const auto corner = [&](unsigned high) {
        return glm::vec3(high & 1u ? inner.x : -inner.x, high & 2u ? inner.y : -inner.y,
                         high & 4u ? inner.z : -inner.z);
    };
    // Over a face, the rounded box and the grown box share the same surface, so the entry point is
    // the hit.
    if (std::popcount(outside) <= 1) {
        glm::vec3 normal(0.0f);
        for (int i = 0; i < 3; ++i)
            normal[i] = (above >> i) & 1u ? 1.0f : (below >> i) & 1u ? -1.0f : 0.0f;
        return Within(RayShapeHit{*enter, normal}, maxDistance);
    }
    // The two masks differ only on the axis that is not outside. With x above and y below, above
    // is 1 and below ^ 7 is 5: both ends have +x and -y, and z runs from +z to -z.
    if (std::popcount(outside) == 2)
        return Within(EnterCapsule(origin, direction, corner(below ^ 7u), corner(above), radius),
                      maxDistance);
    std::optional<RayShapeHit> best;
    // Flipping one bit gives the other end of an edge at this corner: from 7, the ends are 6, 5
    // and 3.
    for (const unsigned flip : {1u, 2u, 4u}) {
        const auto hit =
            EnterCapsule(origin, direction, corner(above), corner(above ^ flip), radius);
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return Within(best, maxDistance);
}

}  // namespace engine
