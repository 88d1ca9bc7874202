/*
 * Turns a mesh spec into vertices, normals, texture coordinates and triangle indices. BuildMesh
 * returns early on a faulty spec, then picks a shape function, which works out points and normals
 * and hands them to Builder. Flat and boxy shapes go through Grid, turned ones through Lathe and
 * Disc, and all of these end in Triangle, which settles the winding from the normals; callers
 * therefore need correct normals but no particular corner order. A spec of parts calls BuildMesh
 * again for each part and joins the results.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Appends to a mesh it does not own, so the mesh must outlive it. Indices count from the start of
// the whole vertex list, which lets several grids, lathes and discs share one mesh.
class Builder {
  public:
    explicit Builder(Mesh& mesh) : mesh_(mesh) {}

    std::uint32_t Add(const Vertex& v) {
        mesh_.vertices.push_back(v.position);
        mesh_.normals.push_back(v.normal);
        mesh_.uvs.push_back(v.uv);
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }

    // Winds the triangle so that it faces the way its normals point; a triangle without area
    // (where a ring shrinks to a pole) is left out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_.vertices;
        const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The test is exact: a sliver with a tiny area is kept.
        if (face == glm::vec3(0.0f))
            return;
        const auto& n = mesh_.normals;
        // The summed normals give the side the face should show. A negative dot product means the
        // corners run the other way round, and swapping two of them reverses that. Opposite box
        // faces can thus share one grid order.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // A grid of vertices over two coordinate lists, two triangles per cell.
    void Grid(const std::vector<float>& as, const std::vector<float>& bs,
              const std::function<Vertex(float a, float b, glm::vec2 uv)>& vertexAt) {
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        // Both lists must rise and hold at least two values, or the spans are 0 and the texture
        // coordinates divide by zero.
        const float aSpan = as.back() - as.front(), bSpan = bs.back() - bs.front();
        for (float b : bs) {
            for (float a : as) {
                Add(vertexAt(a, b, {(a - as.front()) / aSpan, (b - bs.front()) / bSpan}));
            }
        }
        const auto columns = static_cast<std::uint32_t>(as.size());
        for (std::uint32_t j = 0; j + 1 < bs.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < columns; ++i) {
                // With 3 columns and first = 0, the cell i = 1, j = 0 has the corners 1, 2, 4 and
                // 5, giving the triangles (1, 2, 4) and (2, 5, 4).
                const std::uint32_t v00 = first + j * columns + i, v10 = v00 + 1;
                const std::uint32_t v01 = v00 + columns, v11 = v01 + 1;
                Triangle(v00, v10, v01);
                Triangle(v10, v11, v01);
            }
        }
    }

    // A profile of (radius, height) points turned about the y axis, from the top down.
    struct ProfilePoint {
        float radius;
        float y;
        glm::vec2 normal;  // (outwards, up)
        float v;
    };
    // A pole (radius 0) gets one vertex per segment, centred under its triangle.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // Pole rows are one vertex shorter than the others, so a row's start can't be computed
        // from its number and is recorded.
        std::vector<std::uint32_t> rowStart;
        for (const auto& point : profile) {
            rowStart.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
            const bool pole = point.radius == 0.0f;
            // The first and last vertex of a ring share a place but have u = 0 and u = 1; with a
            // single vertex the last segment would run the texture backwards. With 4 segments a
            // ring has u = 0, 0.25, 0.5, 0.75, 1 and a pole 0.125, 0.375, 0.625, 0.875.
            const int columns = pole ? segments : segments + 1;  // the seam is doubled
            for (int j = 0; j < columns; ++j) {
                const float u =
                    (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
                const float angle = u * glm::two_pi<float>();
                const float c = std::cos(angle), s = std::sin(angle);
                Add({{point.radius * c, point.y, point.radius * s},
                     glm::normalize(
                         glm::vec3(point.normal.x * c, point.normal.y, point.normal.x * s)),
                     {u, point.v}});
            }
        }
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const bool topPole = profile[i].radius == 0.0f,
                       bottomPole = profile[i + 1].radius == 0.0f;
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
                const std::uint32_t a = rowStart[i] + j, b = a + 1;
                const std::uint32_t c = rowStart[i + 1] + j, d = c + 1;
                // Beside a pole each segment has one triangle, using only the pole vertex of that
                // segment. The pole's next index must not be used: on the last segment it lies
                // past the pole's row.
                if (topPole) {
                    Triangle(a, d, c);
                } else if (bottomPole) {
                    Triangle(a, b, c);
                } else {
                    Triangle(a, b, c);
                    Triangle(b, d, c);
                }
            }
        }
    }

    // A flat disc at height y facing up or down.
    void Disc(float radius, float y, float facing, int segments) {
        const glm::vec3 normal(0.0f, facing, 0.0f);
        const std::uint32_t centre = Add({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int j = 0; j < segments; ++j) {
            const float angle =
                static_cast<float>(j) / static_cast<float>(segments) * glm::two_pi<float>();
            const float c = std::cos(angle), s = std::sin(angle);
            Add({{radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
        }
        for (int j = 0; j < segments; ++j) {
            // The rim closes by wrapping to its first vertex. No doubled seam is needed here, as
            // the texture coordinates follow the position instead of the angle.
            Triangle(centre, first + static_cast<std::uint32_t>(j),
                     first + static_cast<std::uint32_t>((j + 1) % segments));
        }
    }

  private:
    Mesh& mesh_;
};

// Gives count + 1 evenly spaced values, so Steps(-1, 1, 4) is -1, -0.5, 0, 0.5, 1. The count must
// be at least 1, as it is the divisor.
std::vector<float> Steps(float from, float to, int count) {
    std::vector<float> steps;
    for (int k = 0; k <= count; ++k) {
        steps.push_back(from + (to - from) * static_cast<float>(k) / static_cast<float>(count));
    }
    // Rounding could leave the last value just off the end; setting it makes edges that should
    // meet use the same number.
    steps.back() = to;
    return steps;
}

// Coordinates across a rounded box side: the rounded edge, the flat middle, the other edge.
// A radius of 0 leaves the two ends; a radius of half the side leaves no flat middle.
std::vector<float> RoundedSteps(float half, float radius, int segments) {
    std::vector<float> steps{-half};
    auto append = [&](const std::vector<float>& more) {
        for (float s : more) {
            // Keeps the list strictly rising by dropping repeats. Half 1, radius 0.25 and 1
            // segment give -1, -0.75, 0.75, 1; with radius 1 and 2 segments the middle 0 arrives
            // twice and is kept once.
            if (s > steps.back())
                steps.push_back(s);
        }
    };
    append(Steps(-half, -half + radius, segments));
    append(Steps(half - radius, half, segments));
    return steps;
}

// Six grids pushed out onto the box shrunk by the radius and grown back by a ball of it.
void RoundedBox(Builder& builder, glm::vec3 size, float radius, int segments) {
    const glm::vec3 half = size * 0.5f;
    // The radius must not exceed half the shortest side, or the lower clamp limit below would pass
    // the upper one.
    const glm::vec3 inner = half - glm::vec3(radius);
    for (int axis = 0; axis < 3; ++axis) {
        // Picks the two axes that span the face: z and y for x, x and z for y, x and y for z.
        const int ua = axis == 0 ? 2 : 0;
        const int va = axis == 1 ? 2 : 1;
        const auto us = RoundedSteps(half[ua], radius, segments);
        const auto vs = RoundedSteps(half[va], radius, segments);
        for (float facing : {1.0f, -1.0f}) {
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = facing;
            builder.Grid(us, vs, [&](float a, float b, glm::vec2 uv) {
                glm::vec3 p(0.0f);
                p[axis] = facing * half[axis];
                p[ua] = a;
                p[va] = b;
                // The nearest point of the shrunk box; the direction from it to p is the normal.
                // For half 1 and radius 0.25, the corner (1, 1, 1) has its core at 0.75 on each
                // axis and a normal of about 0.577 each, so it lands at about 0.894.
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                const glm::vec3 out = p - core;
                const float length = glm::length(out);
                // With radius 0 the core is p itself and there is no direction to normalize, so
                // the flat face normal is used. Faces don't share vertices, which keeps a plain
                // box's edges sharp.
                const glm::vec3 normal = length > 0.0f ? out / length : faceNormal;
                return Vertex{core + normal * radius, normal, uv};
            });
        }
    }
}

void Sphere(Builder& builder, float radius, int segments, int rings) {
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float polar = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        const bool pole = i == 0 || i == rings;
        // In floats the sine of pi is not quite 0, but Lathe recognises a pole only by a radius of
        // exactly 0.
        const float s = pole ? 0.0f : std::sin(polar), c = std::cos(polar);
        profile.push_back({radius * s,
                           radius * c,
                           {s, c},
                           1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    builder.Lathe(profile, segments);
}

void Capsule(Builder& builder, float radius, float height, int segments, int rings) {
    // A height below two radii is raised to them: radius 0.5 and height 0.6 give half 0.5 and
    // centre 0, a plain ball. Height 2 gives half 1 and centre 0.5.
    const float half = std::max(height * 0.5f, radius);
    const float centre = half - radius;  // of each cap's ball
    std::vector<Builder::ProfilePoint> profile;
    for (int cap = 0; cap < 2; ++cap) {
        const float capCentre = cap == 0 ? centre : -centre;
        for (int i = 0; i <= rings; ++i) {
            if (cap == 1 && i == 0 && centre == 0.0f)
                continue;  // the two equators are one
            // The angle runs on from cap to cap: with 6 rings, steps 0 to 6 cover the top quarter
            // turn and 6 to 12 the bottom one. The two equator rows, set apart by the centres,
            // form the straight wall when Lathe joins them.
            const float polar = glm::half_pi<float>() * static_cast<float>(cap * rings + i) /
                                static_cast<float>(rings);
            const bool pole = (cap == 0 && i == 0) || (cap == 1 && i == rings);
            const bool equator = (cap == 0 && i == rings) || (cap == 1 && i == 0);
            const float s = pole ? 0.0f : equator ? 1.0f : std::sin(polar);
            // Set exactly so the wall's normals are level and both its rows have the full radius.
            const float c = equator ? 0.0f : std::cos(polar);
            const float y = capCentre + radius * c;
            // v follows height, not the ring number, so the texture isn't squeezed into the caps.
            profile.push_back({radius * s, y, {s, c}, (y + half) / (2.0f * half)});
        }
    }
    builder.Lathe(profile, segments);
}

void Cylinder(Builder& builder, float radius, float height, int segments) {
    const float half = height * 0.5f;
    // The wall has level normals and the discs bring their own rim vertices, so the rim is shaded
    // as a hard edge.
    builder.Lathe({{radius, half, {1.0f, 0.0f}, 1.0f}, {radius, -half, {1.0f, 0.0f}, 0.0f}},
                  segments);
    builder.Disc(radius, half, 1.0f, segments);
    builder.Disc(radius, -half, -1.0f, segments);
}

void Plane(Builder& builder, glm::vec2 size, int segments) {
    const auto xs = Steps(-size.x * 0.5f, size.x * 0.5f, segments);
    // The second size component is the depth along z.
    const auto zs = Steps(-size.y * 0.5f, size.y * 0.5f, segments);
    builder.Grid(xs, zs, [](float x, float z, glm::vec2 uv) {
        return Vertex{{x, 0.0f, z}, {0.0f, 1.0f, 0.0f}, uv};
    });
}

void Quad(Builder& builder, glm::vec2 size) {
    const auto xs = Steps(-size.x * 0.5f, size.x * 0.5f, 1);
    const auto ys = Steps(-size.y * 0.5f, size.y * 0.5f, 1);
    builder.Grid(xs, ys, [](float x, float y, glm::vec2 uv) {
        // Seen from the -z side, x runs to the right in the left-handed frame, so u rises from
        // left to right.
        return Vertex{{x, y, 0.0f}, {0.0f, 0.0f, -1.0f}, uv};
    });
}

MeshBounds BoundsOf(const std::vector<glm::vec3>& vertices) {
    if (vertices.empty())
        return {};
    // Starts from a real vertex, since starting from zero would stretch the box to the origin.
    glm::vec3 low = vertices.front(), high = vertices.front();
    for (const auto& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    return MeshBounds::FromMinMax(low, high);
}

// Each part's mesh appended in turn, moved by its position.
void Parts(Mesh& mesh, const std::vector<MeshSpec::Part>& parts) {
    for (const auto& part : parts) {
        const Mesh shape = BuildMesh(part.shape);
        // Taken before the part's vertices go in, as its indices count from 0. After one plain box
        // of 24 vertices and 36 indices, the next part has base 24 and firstIndex 36.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        Mesh::Part range;
        range.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
        range.indexCount = static_cast<std::uint32_t>(shape.indices.size());
        range.bounds = {shape.bounds.center + part.position, shape.bounds.extents};
        for (const auto& v : shape.vertices)
            mesh.vertices.push_back(v + part.position);
        mesh.normals.insert(mesh.normals.end(), shape.normals.begin(), shape.normals.end());
        mesh.uvs.insert(mesh.uvs.end(), shape.uvs.begin(), shape.uvs.end());
        for (auto index : shape.indices)
            mesh.indices.push_back(base + index);
        // A shape without triangles still gets its entry, so later parts keep their material
        // slots.
        mesh.parts.push_back(range);
    }
}

}  // namespace

Mesh BuildMesh(const MeshSpec& spec) {
    Mesh mesh;
    mesh.key = spec.Key();
    // A faulty spec yields a mesh with its key but no vertices, indices or parts.
    if (!spec.Fault().empty())
        return mesh;
    if (spec.primitive == "parts") {
        Parts(mesh, spec.parts);
        mesh.bounds = BoundsOf(mesh.vertices);
        // Returns here because the parts have already been listed; the ending below would add
        // another over all the indices.
        return mesh;
    }
    Builder builder(mesh);
    const std::string& p = spec.primitive;
    if (p == "box") {
        // Radius 0 leaves two steps per side, so each face is one cell: 24 vertices and 12
        // triangles in all.
        RoundedBox(builder, spec.size, 0.0f, 1);
    } else if (p == "roundedBox") {
        RoundedBox(builder, spec.size, spec.radius, spec.segments);
    } else if (p == "sphere") {
        Sphere(builder, spec.radius, spec.segments, spec.rings);
    } else if (p == "capsule") {
        Capsule(builder, spec.radius, spec.height, spec.segments, spec.rings);
    } else if (p == "cylinder") {
        Cylinder(builder, spec.radius, spec.height, spec.segments);
    } else if (p == "plane") {
        Plane(builder, glm::vec2(spec.size), spec.segments);
    } else if (p == "quad") {
        Quad(builder, glm::vec2(spec.size));
    }
    mesh.bounds = BoundsOf(mesh.vertices);
    // Must follow the bounds, which the single part copies.
    mesh.parts.push_back({0, static_cast<std::uint32_t>(mesh.indices.size()), mesh.bounds, {}});
    return mesh;
}

}  // namespace engine
