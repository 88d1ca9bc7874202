"""What the model scripts share: an empty scene, materials, shapes built with Blender's own
operators and modifiers, vertex colours, skinning weights and the glTF export.

Blender is Z-up and the game Y-up with z forward: Blender's (x, y, z) is the game's (x, z, y),
so a model that faces the game's +z faces Blender's +Y. Colours are given as display (sRGB)
values and stored linear, as Blender and glTF keep them.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


_materials = {}


def material(name, color, rough=0.6, metal=0.0, emission=None, alpha=1.0):
    """A material by name, made once: base colour (display values), roughness, metalness."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*[linear(c) for c in color[:3]], 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emission:
        bsdf.inputs["Emission"].default_value = (*[linear(c) for c in emission[:3]], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    _materials[name] = m
    return m


def new_object(name, mesh):
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def select_only(obj):
    for other in bpy.context.view_layer.objects:
        other.select_set(False)
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj


def named(obj, name, mat=None):
    obj.name = name
    obj.data.name = name
    if mat is not None:
        obj.data.materials.clear()
        obj.data.materials.append(mat)
    return obj


def place(obj, location=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    obj.location = location
    obj.rotation_euler = [math.radians(a) for a in rotation]
    obj.scale = scale
    return obj


# ---- shapes: each returns a new object at the origin unless placed ----

def cube(name, size, mat, location=(0, 0, 0), bevel=0.0, segments=2, rotation=(0, 0, 0)):
    bpy.ops.mesh.primitive_cube_add(size=1.0)
    obj = set_smooth(named(bpy.context.active_object, name, mat), angle=40)
    obj.scale = size
    select_only(obj)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    if bevel > 0:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        mod.limit_method = "NONE"
    return place(obj, location, rotation)


def cylinder(name, radius, depth, mat, location=(0, 0, 0), vertices=16, rotation=(0, 0, 0),
             bevel=0.0, segments=2, radius_top=None):
    if radius_top is None:
        bpy.ops.mesh.primitive_cylinder_add(vertices=vertices, radius=radius, depth=depth)
    else:
        bpy.ops.mesh.primitive_cone_add(vertices=vertices, radius1=radius, radius2=radius_top,
                                        depth=depth)
    obj = set_smooth(named(bpy.context.active_object, name, mat), angle=40)
    if bevel > 0:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        mod.limit_method = "ANGLE"
    return place(obj, location, rotation)


def sphere(name, radius, mat, location=(0, 0, 0), segments=16, rings=8, scale=(1, 1, 1),
           rotation=(0, 0, 0)):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius)
    obj = set_smooth(named(bpy.context.active_object, name, mat))
    return place(obj, location, rotation, scale)


def ico(name, radius, mat, location=(0, 0, 0), subdivisions=2, scale=(1, 1, 1)):
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdivisions, radius=radius)
    obj = set_smooth(named(bpy.context.active_object, name, mat))
    return place(obj, location, (0, 0, 0), scale)


def torus(name, major, minor, mat, location=(0, 0, 0), rotation=(0, 0, 0), major_segments=24,
          minor_segments=8):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor,
                                     major_segments=major_segments,
                                     minor_segments=minor_segments)
    obj = set_smooth(named(bpy.context.active_object, name, mat))
    return place(obj, location, rotation)


def from_bmesh(name, bm, mat):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = new_object(name, mesh)
    if mat is not None:
        mesh.materials.append(mat)
    return obj


def skin_tube(name, points, radii, mat, subdivisions=1, smooth=True):
    """A tube through points (a chain), made by the skin modifier and smoothed by subdivision."""
    bm = bmesh.new()
    verts = [bm.verts.new(p) for p in points]
    for a, b in zip(verts, verts[1:]):
        bm.edges.new((a, b))
    obj = from_bmesh(name, bm, mat)
    obj.modifiers.new("Skin", "SKIN")
    for v, r in zip(obj.data.skin_vertices[0].data, radii):
        v.radius = r if isinstance(r, (tuple, list)) else (r, r)
    obj.data.skin_vertices[0].data[0].use_root = True
    if subdivisions:
        mod = obj.modifiers.new("Subdivision", "SUBSURF")
        mod.levels = subdivisions
        mod.render_levels = subdivisions
    if smooth:
        set_smooth(obj)
    return obj


def add_modifier(obj, kind, **settings):
    mod = obj.modifiers.new(kind.title(), kind)
    for key, value in settings.items():
        setattr(mod, key, value)
    return mod


def subdivide(obj, levels=1):
    return add_modifier(obj, "SUBSURF", levels=levels, render_levels=levels)


def bevel(obj, width, segments=2, angle=None):
    mod = add_modifier(obj, "BEVEL", width=width, segments=segments)
    if angle is None:
        mod.limit_method = "NONE"
    else:
        mod.limit_method = "ANGLE"
        mod.angle_limit = math.radians(angle)
    return mod


def boolean(obj, cutter, operation="DIFFERENCE"):
    mod = add_modifier(obj, "BOOLEAN", operation=operation, solver="EXACT")
    mod.object = cutter
    return mod


def set_smooth(obj, angle=None):
    for poly in obj.data.polygons:
        poly.use_smooth = True
    if angle is not None:
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(angle)
    return obj


def set_flat(obj):
    for poly in obj.data.polygons:
        poly.use_smooth = False
    return obj


def apply_all(obj):
    """Applies the object's modifiers and transform, so its mesh is what it shows."""
    select_only(obj)
    for mod in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=mod.name)
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return obj


def join(name, objects):
    """One object of the given ones, their materials in slots in the order first met."""
    objects = [apply_all(o) for o in objects]
    # Parts without colours would join black: give them white.
    if any(o.data.color_attributes for o in objects):
        for o in objects:
            if not o.data.color_attributes:
                paint(o, lambda p, n: (1, 1, 1))
    for other in bpy.context.view_layer.objects:
        other.select_set(False)
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    return named(bpy.context.active_object, name)


def order_slots(obj, names):
    """Puts the material slots in the given order (the rest after), so that each part of the
    exported mesh has a known index."""
    mesh = obj.data
    current = [m.name for m in mesh.materials]
    wanted = [n for n in names if n in current] + [n for n in current if n not in names]
    remap = {current.index(n): i for i, n in enumerate(wanted)}
    mats = [mesh.materials[current.index(n)] for n in wanted]
    indices = [remap[p.material_index] for p in mesh.polygons]
    mesh.materials.clear()
    for m in mats:
        mesh.materials.append(m)
    for p, i in zip(mesh.polygons, indices):
        p.material_index = i


def parent(child, parent_obj, keep_transform=True):
    bpy.context.view_layer.update()  # the world matrices of objects just placed
    world = child.matrix_world.copy()
    child.parent = parent_obj
    if keep_transform:
        child.matrix_world = world
    return child


def empty(name, location=(0, 0, 0), parent_obj=None):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = location
    if parent_obj is not None:
        parent(obj, parent_obj)
    return obj


def paint(obj, color_of):
    """Vertex colours: color_of(position, normal) -> (r, g, b) display values, per corner."""
    mesh = obj.data
    attribute = mesh.color_attributes.new("Color", "BYTE_COLOR", "CORNER")
    for loop in mesh.loops:
        v = mesh.vertices[loop.vertex_index]
        r, g, b = color_of(v.co, v.normal)
        attribute.data[loop.index].color = (linear(r), linear(g), linear(b), 1.0)
    return obj


def retint(obj, base, colour=None):
    """Gives the object the base material and, for a colour, vertex colours that turn the
    base's colour into it (clamped to white), so that many colours share one material."""
    if colour is not None:
        bsdf = base.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value
        shown = [linear_to_display(v) for v in bsdf[:3]]
        tint = tuple(min(1.0, c / max(b, 1e-3)) for c, b in zip(colour, shown))
        paint(obj, lambda p, n: tint)
    obj.data.materials.clear()
    obj.data.materials.append(base)
    for poly in obj.data.polygons:
        poly.material_index = 0
    return obj


def bake_colour(obj, white):
    """Moves the colour of each face's material into its vertex colours (times any it has) and
    gives the object the one white material instead, so that parts of many colours are one part
    to draw."""
    mesh = obj.data
    colours = []
    for m in mesh.materials:
        bsdf = m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value
        colours.append([linear_to_display(v) for v in bsdf[:3]])
    if not mesh.color_attributes:
        paint(obj, lambda p, n: (1, 1, 1))
    attribute = mesh.color_attributes[0]
    for poly in mesh.polygons:
        k = colours[poly.material_index] if colours else [1.0, 1.0, 1.0]
        for li in poly.loop_indices:
            old = [linear_to_display(v) for v in attribute.data[li].color[:3]]
            attribute.data[li].color = (*[linear(o * f) for o, f in zip(old, k)], 1.0)
    mesh.materials.clear()
    mesh.materials.append(white)
    for poly in mesh.polygons:
        poly.material_index = 0
    return obj


def tint(obj, colour, base):
    """The object in one colour over a shared material (white-based)."""
    return retint(obj, base, colour)


def linear_to_display(c):
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def point_colours(obj):
    """Turns per-corner vertex colours into per-vertex ones (the mean of each vertex's corners)."""
    mesh = obj.data
    if not mesh.color_attributes:
        return obj
    corner = mesh.color_attributes[0]
    if corner.domain == "POINT":
        return obj
    sums = [[0.0, 0.0, 0.0, 0.0] for _ in mesh.vertices]
    counts = [0] * len(mesh.vertices)
    for loop in mesh.loops:
        colour = corner.data[loop.index].color
        total = sums[loop.vertex_index]
        for k in range(4):
            total[k] += colour[k]
        counts[loop.vertex_index] += 1
    name = corner.name
    mesh.color_attributes.remove(corner)
    point = mesh.color_attributes.new(name, "BYTE_COLOR", "POINT")
    for i, total in enumerate(sums):
        n = max(counts[i], 1)
        point.data[i].color = tuple(v / n for v in total)
    mesh.color_attributes.active_color = point
    mesh.color_attributes.render_color_index = 0
    return obj


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def colours_per_vertex(obj):
    """Per-vertex colours instead of per-corner ones, which Blender 3.4's glTF exporter mixes up
    in joined meshes: edges between faces of different colours are split first (flat tiles and
    planks keep their edges; parts of one colour each lose nothing)."""
    mesh = obj.data
    if not mesh.color_attributes or mesh.color_attributes[0].domain != "CORNER":
        return obj
    bm = bmesh.new()
    bm.from_mesh(mesh)
    layer = bm.loops.layers.color.get(mesh.color_attributes[0].name)
    if layer is None:
        bm.free()
        return obj
    apart = []
    for edge in bm.edges:
        colours = set()
        for face in edge.link_faces:
            for loop in face.loops:
                if loop.vert in edge.verts:
                    colours.add(tuple(round(v, 3) for v in loop[layer]))
        if len(colours) > 1:
            apart.append(edge)
    if apart:
        bmesh.ops.split_edges(bm, edges=apart)
    bm.to_mesh(mesh)
    bm.free()
    return point_colours(obj)


def export(path, objects=None):
    """Writes the scene (or the given objects) as glTF binary, modifiers applied."""
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            apply_colours = [m for m in obj.modifiers if m.type != "ARMATURE"]
            if not apply_colours:
                colours_per_vertex(obj)
    if objects is not None:
        for other in bpy.context.view_layer.objects:
            other.select_set(False)
        for o in objects:
            o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=objects is not None,
        export_apply=True, export_yup=True, export_extras=True, export_texcoords=False,
        export_normals=True, export_colors=True, export_materials="EXPORT",
        export_animations=False, export_skins=True, export_morph=False, export_cameras=False,
        export_lights=False, export_def_bones=False, export_all_influences=False)
