"""The two patients, seated: one skinned body (head, neck, gown, arms, hands, legs, slippers,
hair) on a skeleton whose bones all point up at rest, so every bone's rest rotation is the
identity and the game's animation clips turn them by plain angles. Eyes (with irises),
eyelids and the mouth's inside hang on the head bone; bump anchors mark where the game grows
the bumps. The opponent is the worn-out one: sparse grey hair, sunken eyes, a green gown; the
player wears blue with short brown hair.

Bones (Blender coordinates, the patient facing +Y, feet on the floor at z 0):
  Hips > Spine > Chest > Neck > Head > Jaw; Chest > Shoulder.L/R > UpperArm > Forearm > Hand;
  Hips > Thigh.L/R > Shin > Foot.  L is the patient's left (-x).
The "Body" is the skin alone, one material, PatientSkin, that the game darkens with the veins
(lips, nails and brows are in its vertex colours); the "Clothes" hold the gown, the hair and
the slippers. "Eyes" (both eyeballs, material Eye) and "Irises" hang on the head bone.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

import common as c

JOINTS = {
    "Hips": (0, -0.05, 0.55),
    "Spine": (0, -0.06, 0.68),
    "Chest": (0, -0.05, 0.86),
    "Neck": (0, -0.03, 1.045),
    "Head": (0, -0.015, 1.115),
    "Jaw": (0, 0.02, 1.17),
}
PARENTS = {"Spine": "Hips", "Chest": "Spine", "Neck": "Chest", "Head": "Neck", "Jaw": "Head"}
for side, s in (("L", -1), ("R", 1)):
    JOINTS.update({
        f"Shoulder.{side}": (s * 0.05, -0.04, 1.0),
        f"UpperArm.{side}": (s * 0.18, -0.045, 0.985),
        f"Forearm.{side}": (s * 0.235, 0.2, 0.835),
        f"Hand.{side}": (s * 0.175, 0.44, 0.838),
        f"Thigh.{side}": (s * 0.095, -0.02, 0.52),
        f"Shin.{side}": (s * 0.11, 0.37, 0.5),
        f"Foot.{side}": (s * 0.115, 0.4, 0.085),
    })
    PARENTS.update({
        f"Shoulder.{side}": "Chest", f"UpperArm.{side}": f"Shoulder.{side}",
        f"Forearm.{side}": f"UpperArm.{side}", f"Hand.{side}": f"Forearm.{side}",
        f"Thigh.{side}": "Hips", f"Shin.{side}": f"Thigh.{side}", f"Foot.{side}": f"Shin.{side}",
    })

SKIN_SLOTS = ["PatientSkin"]

LOOKS = {
    "PatientEnemy": {
        "skin": (0.84, 0.76, 0.68), "lips": (0.74, 0.58, 0.56), "gown": "EnemyGown",
        "gown_color": (0.42, 0.62, 0.56), "hair": (0.62, 0.6, 0.58), "sparse_hair": True,
        "lids": 0.55, "brow": (0.45, 0.42, 0.4),
    },
    "PatientPlayer": {
        "skin": (0.9, 0.76, 0.64), "lips": (0.8, 0.56, 0.52), "gown": "PlayerGown",
        "gown_color": (0.48, 0.6, 0.8), "hair": (0.33, 0.22, 0.15), "sparse_hair": False,
        "lids": 0.3, "brow": (0.3, 0.2, 0.14),
    },
}


def v(name):
    return Vector(JOINTS[name])


# ---- building blocks ----

def loft(name, rings, mat, segments=12, caps=(True, True), subdivisions=1):
    """A tube through rings (centre, rx, ry[, up]): each an ellipse across the path, rx along
    the side axis, ry along the up axis."""
    bm = bmesh.new()
    centres = [Vector(r[0]) for r in rings]
    loops = []
    for i, ring in enumerate(rings):
        p = centres[i]
        a = centres[max(i - 1, 0)]
        b = centres[min(i + 1, len(centres) - 1)]
        tangent = (b - a).normalized()
        ref = Vector(ring[3]) if len(ring) > 3 else Vector((0, 0, 1))
        if abs(tangent.dot(ref)) > 0.95:
            ref = Vector((0, 1, 0))
        side = tangent.cross(ref).normalized()
        up = side.cross(tangent).normalized()
        loop = []
        for k in range(segments):
            t = 2 * math.pi * k / segments
            loop.append(bm.verts.new(p + side * (ring[1] * math.cos(t)) + up * (ring[2] * math.sin(t))))
        loops.append(loop)
    for l0, l1 in zip(loops, loops[1:]):
        for k in range(segments):
            bm.faces.new((l0[k], l0[(k + 1) % segments], l1[(k + 1) % segments], l1[k]))
    for end, loop, direction in ((0, loops[0], -1), (1, loops[-1], 1)):
        if not caps[end]:
            continue
        p = centres[0] if end == 0 else centres[-1]
        q = centres[1] if end == 0 else centres[-2]
        tip = bm.verts.new(p + (p - q).normalized() * min(rings[0 if end == 0 else -1][1:3]) * 0.6)
        for k in range(segments):
            face = (loop[k], loop[(k + 1) % segments], tip)
            bm.faces.new(face if end == 1 else face[::-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = c.from_bmesh(name, bm, mat)
    c.set_smooth(obj)
    if subdivisions:
        c.subdivide(obj, subdivisions)
    return obj


def deform(obj, fn):
    for vert in obj.data.vertices:
        vert.co = fn(Vector(vert.co))


def head_shape(p, centre):
    """A round head a little taller than wide, with a narrower jaw and a flatter face."""
    q = p - centre
    x, y, z = q.x, q.y, q.z
    below = max(0.0, -z) / 0.12
    x *= 1.0 - 0.3 * below * below
    y *= 1.0 - 0.1 * below
    if y > 0:
        y *= 0.9 + 0.06 * below
    else:
        y *= 1.05
    # Cheekbones.
    x *= 1.0 + 0.05 * math.exp(-((z + 0.02) / 0.03) ** 2)
    # A chin that comes forward a little.
    y += 0.012 * math.exp(-((z + 0.1) / 0.025) ** 2) * max(0.0, 1.0 - abs(x) / 0.04)
    return centre + Vector((x, y, z * 1.04))


# ---- weights ----

def assign(obj, weigh):
    """weigh(position) -> {bone: weight}; the vertex groups of the object's vertices."""
    groups = {}
    for vert in obj.data.vertices:
        weights = weigh(Vector(vert.co))
        total = sum(weights.values())
        for bone, w in weights.items():
            if w <= 0:
                continue
            if bone not in groups:
                groups[bone] = obj.vertex_groups.get(bone) or obj.vertex_groups.new(name=bone)
            groups[bone].add([vert.index], w / total, "REPLACE")


def chain(bones, blend=0.05):
    """Weights along a chain of bones, each from its joint to the next; smooth at joints."""
    points = [v(b) for b in bones]

    def weigh(p):
        best, best_d, best_t = 0, 1e9, 0.0
        segments = len(points) - 1
        for i in range(segments):
            a, b = points[i], points[i + 1]
            ab = b - a
            t = max(0.0, min(1.0, (p - a).dot(ab) / ab.length_squared))
            d = (a + ab * t - p).length
            if d < best_d:
                best, best_d, best_t = i, d, t
        if segments == 0:
            return {bones[0]: 1.0}
        length = (points[best + 1] - points[best]).length
        along = best_t * length
        if best_t >= 1.0 and best == segments - 1:
            return {bones[-1]: 1.0}
        w = {bones[best]: 1.0}
        if best > 0 and along < blend:
            k = 0.5 + 0.5 * along / blend
            w = {bones[best]: k, bones[best - 1]: 1.0 - k}
        elif best < segments - 1 and length - along < blend:
            k = 0.5 + 0.5 * (length - along) / blend
            w = {bones[best]: k, bones[best + 1]: 1.0 - k}
        elif best == segments - 1 and length - along < blend:
            k = 0.5 + 0.5 * (length - along) / blend
            w = {bones[best]: k, bones[best + 1]: 1.0 - k}
        return w
    return weigh


def rigid(bone):
    return lambda p: {bone: 1.0}


# ---- the patient ----

def skeleton():
    bpy.ops.object.armature_add(enter_editmode=True)
    arm = bpy.context.active_object
    arm.name = "Skeleton"
    arm.data.name = "Skeleton"
    bones = arm.data.edit_bones
    bones.remove(bones[0])
    made = {}
    for name, head in JOINTS.items():
        bone = bones.new(name)
        bone.head = head
        bone.tail = (head[0], head[1], head[2] + 0.06)
        made[name] = bone
    for name, parent_name in PARENTS.items():
        made[name].parent = made[parent_name]
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def hand(side, s, skin, nails):
    """A hand lying palm down, fingers forward, on the table: a palm and five fingers."""
    wrist = v(f"Hand.{side}")
    forward = Vector((-s * 0.12, 1.0, 0.0)).normalized()
    lateral = Vector((forward.y, -forward.x, 0.0))  # +x for a hand pointing +y
    inward = lateral * -s  # the thumb's side
    parts = []
    palm_centre = wrist + forward * 0.05 + Vector((0, 0, -0.006))
    palm = c.cube(f"Palm.{side}", (0.078, 0.09, 0.026), skin, bevel=0.011, segments=2)
    palm.rotation_euler = (0, 0, math.atan2(-forward.x, forward.y))
    palm.location = palm_centre
    c.subdivide(palm, 1)
    parts.append(palm)
    for i, (offset, length) in enumerate(((0.027, 0.05), (0.009, 0.058), (-0.009, 0.055),
                                          (-0.026, 0.046))):
        base = palm_centre + forward * 0.042 + inward * offset
        knuckle = base + forward * length * 0.55 + Vector((0, 0, -0.002))
        tip = base + forward * length + Vector((0, 0, -0.01))
        finger = loft(f"Finger{i}.{side}", [(base, 0.0095, 0.0085), (knuckle, 0.0088, 0.008),
                                            (tip, 0.0075, 0.007)], skin, segments=6)
        parts.append(finger)
        nail = c.sphere(f"Nail{i}.{side}", 0.0065, nails,
                        location=tip - forward * 0.006 + Vector((0, 0, 0.005)), segments=8,
                        rings=4, scale=(1.0, 1.2, 0.35))
        nail.rotation_euler = (0, 0, math.atan2(-forward.x, forward.y))
        parts.append(nail)
    thumb_base = palm_centre - forward * 0.015 + inward * 0.038
    thumb = loft(f"Thumb.{side}", [
        (thumb_base, 0.012, 0.011),
        (thumb_base + forward * 0.032 + inward * 0.016, 0.01, 0.009),
        (thumb_base + forward * 0.056 + inward * 0.02 + Vector((0, 0, -0.008)), 0.008, 0.008),
    ], skin, segments=6)
    parts.append(thumb)
    return parts


def build(name):
    look = LOOKS[name]
    c.reset()
    skin = c.material("PatientSkin", look["skin"], rough=0.7)
    lips = c.material("PatientLips", look["lips"], rough=0.5)
    mouth = c.material("MouthInside", (0.25, 0.08, 0.09), rough=0.9)
    nails = c.material("PatientNails", (0.93, 0.82, 0.78), rough=0.35)
    gown = c.material(look["gown"], look["gown_color"], rough=0.9)
    hair = c.material("PatientHair" if name == "PatientPlayer" else "PatientHairGrey", look["hair"], rough=0.8)
    slipper = c.material("Slipper", (0.85, 0.85, 0.82), rough=0.9)
    eye = c.material("Eye", (0.93, 0.92, 0.88), rough=0.2)
    iris = c.material("Iris", (0.3, 0.22, 0.16) if name == "PatientPlayer" else (0.36, 0.42, 0.38), rough=0.2)
    brow = c.material("Brow", look["brow"], rough=0.9)

    arm = skeleton()
    pieces = []  # (object, weigh)

    def eye_centre(s):
        return head_centre + Vector((s * 0.038, 0.08, 0.01))

    head_centre = Vector((0, 0.005, 1.215))
    head = c.sphere("HeadSkin", 0.112, skin, segments=20, rings=12)
    c.apply_all(head)
    deform(head, lambda p: head_shape(p + head_centre, head_centre))
    c.set_smooth(head)
    c.subdivide(head, 1)

    def head_weigh(p):
        q = p - head_centre
        jaw = c.smoothstep(-0.045, -0.075, q.z) * c.smoothstep(-0.02, 0.03, q.y)
        return {"Head": 1.0 - jaw, "Jaw": jaw}
    pieces.append((head, head_weigh))

    # Face: nose, ears, lips, brows, eyelids.
    nose = loft("Nose", [(head_centre + Vector((0, 0.098, 0.012)), 0.006, 0.006),
                         (head_centre + Vector((0, 0.109, -0.012)), 0.009, 0.008),
                         (head_centre + Vector((0, 0.114, -0.027)), 0.012, 0.0085)], skin, segments=8,
                caps=(False, True))
    pieces.append((nose, rigid("Head")))
    for s in (-1, 1):
        ear = c.sphere(f"Ear{s}", 0.028, skin, location=head_centre + Vector((s * 0.105, -0.01, 0.0)),
                       scale=(0.35, 0.75, 1.0), segments=10, rings=6)
        pieces.append((ear, rigid("Head")))
        brow_obj = loft(f"Brow{s}", [(head_centre + Vector((s * 0.018, 0.1, 0.038)), 0.006, 0.004),
                                     (head_centre + Vector((s * 0.042, 0.094, 0.042 - 0.004 * look["lids"])), 0.007, 0.005),
                                     (head_centre + Vector((s * 0.064, 0.078, 0.034)), 0.005, 0.003)], brow, segments=6)
        pieces.append((brow_obj, rigid("Head")))
    mouth_centre = head_centre + Vector((0, 0.094, -0.058))

    def lip(name, bow, thick, drop):
        points, radii = [], []
        for k in range(7):
            t = k / 6.0 * 2.0 - 1.0  # corner to corner
            x = t * 0.021
            z = bow * (1.0 - t * t) - drop
            y = -0.012 * t * t
            points.append(mouth_centre + Vector((x, y, z)))
            radii.append((thick * (0.45 + 0.55 * (1.0 - t * t)), thick * 0.8 * (0.45 + 0.55 * (1.0 - t * t))))
        return loft(name, [(p, r[0], r[1]) for p, r in zip(points, radii)], lips, segments=6)
    pieces.append((lip("UpperLip", 0.0025, 0.0036, -0.0017), rigid("Head")))
    pieces.append((lip("LowerLip", -0.0025, 0.0044, 0.0022), rigid("Jaw")))

    # Neck and torso in the gown.
    neck = loft("Neck", [(v("Chest") + Vector((0, 0.0, 0.13)), 0.05, 0.048),
                         (v("Neck") + Vector((0, 0.005, 0.03)), 0.043, 0.041),
                         (v("Head") + Vector((0, 0.01, 0.04)), 0.045, 0.043)], skin, segments=10,
                caps=(False, False))
    pieces.append((neck, chain(["Chest", "Neck", "Head"], blend=0.03)))
    torso = loft("Torso", [
        (Vector((0, -0.05, 0.44)), 0.15, 0.12),
        (Vector((0, -0.055, 0.56)), 0.175, 0.135),
        (Vector((0, -0.06, 0.7)), 0.155, 0.115),
        (Vector((0, -0.055, 0.86)), 0.17, 0.12),
        (Vector((0, -0.045, 0.97)), 0.185, 0.112),
        (Vector((0, -0.04, 1.025)), 0.12, 0.075),
        (Vector((0, -0.038, 1.045)), 0.062, 0.055),
    ], gown, segments=16, caps=(True, False))
    pieces.append((torso, chain(["Hips", "Spine", "Chest", "Neck"], blend=0.06)))

    for side, s in (("L", -1), ("R", 1)):
        shoulder, elbow, wrist = v(f"UpperArm.{side}"), v(f"Forearm.{side}"), v(f"Hand.{side}")
        sleeve = loft(f"Sleeve.{side}", [
            (shoulder + Vector((s * -0.05, 0, 0.01)), 0.07, 0.065),
            (shoulder + Vector((s * 0.01, 0, -0.01)), 0.068, 0.062),
            (shoulder + (elbow - shoulder) * 0.45, 0.056, 0.054),
            (shoulder + (elbow - shoulder) * 0.52, 0.058, 0.056),
        ], gown, segments=12, caps=(True, False))
        pieces.append((sleeve, chain([f"Shoulder.{side}", f"UpperArm.{side}", f"Forearm.{side}"], blend=0.05)))
        limb = loft(f"Arm.{side}", [
            (shoulder + (elbow - shoulder) * 0.3, 0.044, 0.043),
            (elbow, 0.037, 0.035),
            (elbow + (wrist - elbow) * 0.5, 0.035, 0.031),
            (wrist + (wrist - elbow).normalized() * 0.012, 0.029, 0.022),
        ], skin, segments=10, caps=(False, True))
        pieces.append((limb, chain([f"UpperArm.{side}", f"Forearm.{side}", f"Hand.{side}"], blend=0.045)))
        for part in hand(side, s, skin, nails):
            pieces.append((part, chain([f"Forearm.{side}", f"Hand.{side}"], blend=0.015)))

        hip, knee, ankle = v(f"Thigh.{side}"), v(f"Shin.{side}"), v(f"Foot.{side}")
        thigh = loft(f"Thigh.{side}", [(hip + Vector((0, -0.03, 0.0)), 0.085, 0.075),
                                       (knee + Vector((0, -0.02, 0)), 0.065, 0.06),
                                       (knee + Vector((0, 0.03, -0.02)), 0.062, 0.058)], gown,
                     segments=12, caps=(False, True))
        pieces.append((thigh, chain([f"Thigh.{side}", f"Shin.{side}"], blend=0.05)))
        shin = loft(f"Shin.{side}", [(knee + Vector((0, 0.0, -0.03)), 0.046, 0.044),
                                     (knee + (ankle - knee) * 0.5, 0.042, 0.04),
                                     (ankle + Vector((0, 0, 0.02)), 0.03, 0.03)], skin,
                    segments=10, caps=(False, False))
        pieces.append((shin, chain([f"Shin.{side}", f"Foot.{side}"], blend=0.03)))
        foot = c.cube(f"Slipper.{side}", (0.085, 0.22, 0.06), slipper,
                      location=ankle + Vector((0, 0.06, -0.05)), bevel=0.025, segments=3)
        pieces.append((foot, rigid(f"Foot.{side}")))

    # Hair: a cap of short hair, or thin grey tufts.
    if look["sparse_hair"]:
        for i, (x, y, z, r) in enumerate(((0.07, -0.03, 0.05, 0.04), (-0.075, -0.02, 0.045, 0.042),
                                          (0.0, -0.085, 0.03, 0.05), (0.05, -0.07, -0.02, 0.035),
                                          (-0.05, -0.07, -0.02, 0.035), (0.02, 0.02, 0.105, 0.022))):
            tuft = c.ico(f"Tuft{i}", r, hair, location=head_centre + Vector((x, y, z)), subdivisions=2,
                         scale=(1.0, 1.0, 0.6))
            pieces.append((tuft, rigid("Head")))
    else:
        cap = c.sphere("HairCap", 0.121, hair, segments=20, rings=12)
        c.apply_all(cap)
        deform(cap, lambda p: head_shape(p + head_centre, head_centre))
        bm = bmesh.new()
        bm.from_mesh(cap.data)
        cut = [vv for vv in bm.verts
               if (vv.co - head_centre).z < -0.01 + 0.06 * max(0.0, (vv.co - head_centre).y / 0.11)
               or ((vv.co - head_centre).y > 0.055 and (vv.co - head_centre).z < 0.06)]
        bmesh.ops.delete(bm, geom=cut, context="VERTS")
        bm.to_mesh(cap.data)
        bm.free()
        c.add_modifier(cap, "SOLIDIFY", thickness=0.012, offset=1.0)
        c.set_smooth(cap)
        c.subdivide(cap, 1)
        pieces.append((cap, rigid("Head")))

    parts = []
    # Eyelids and the mouth's inside belong to the head.
    for side, s in (("L", -1), ("R", 1)):
        lid = c.sphere(f"Lid{side}", 0.0215, skin, segments=12, rings=8)
        c.apply_all(lid)
        bm = bmesh.new()
        bm.from_mesh(lid.data)
        droop = look["lids"]
        bmesh.ops.delete(bm, geom=[vv for vv in bm.verts if vv.co.z < 0.02 - 0.027 * droop - 0.004 * vv.co.y / 0.02],
                         context="VERTS")
        bm.to_mesh(lid.data)
        bm.free()
        c.add_modifier(lid, "SOLIDIFY", thickness=0.002, offset=1.0)
        c.set_smooth(lid)
        lid.location = eye_centre(s)
        pieces.append((lid, rigid("Head")))
    inside = c.sphere("MouthCavity", 0.022, mouth, segments=10, rings=6, scale=(1.0, 0.5, 0.55),
                      location=mouth_centre + Vector((0, -0.024, 0)))
    pieces.append((inside, rigid("Head")))

    # Two skinned meshes on the skeleton, few parts each, since every part is a draw: the skin
    # (lips, nails and brows in its vertex colours, so the veins darken all of it) and the
    # clothes (the gown, the hair with the mouth's inside, the slippers).
    tints = {"PatientLips": (skin, look["lips"]), "PatientNails": (skin, (0.93, 0.82, 0.78)),
             "Brow": (skin, look["brow"]), "MouthInside": (hair, (0.25, 0.08, 0.09))}
    skin_parts, clothes_parts = [], []
    for obj, weigh in pieces:
        c.apply_all(obj)
        assign(obj, weigh)
        own = obj.data.materials[0]
        base, colour = tints.get(own.name, (own, None))
        c.retint(obj, base, colour)
        (skin_parts if base == skin else clothes_parts).append(obj)
    body = c.join("Body", skin_parts)
    clothes = c.join("Clothes", clothes_parts)
    c.order_slots(clothes, [look["gown"]])
    for mesh, ratio in ((body, 0.26), (clothes, 0.3)):
        # Fewer triangles of the smoothed parts are enough at a phone's size; weights follow.
        c.add_modifier(mesh, "DECIMATE", ratio=ratio, use_collapse_triangulate=True)
        c.apply_all(mesh)
        # Per vertex: the exporter mixes up a skinned mesh's per-corner colours.
        c.point_colours(mesh)
        mesh["renderer"] = "SkinnedMeshRenderer"
        mesh.parent = arm
        mod = mesh.modifiers.new("Skeleton", "ARMATURE")
        mod.object = arm
    if [m.name for m in body.data.materials] != SKIN_SLOTS:
        raise RuntimeError(f"{name}: the body's slots are not {SKIN_SLOTS}")

    # The eyes (one renderer for both) and the irises on the head bone.
    def on_bone(obj, bone, location):
        obj.parent = arm
        obj.parent_type = "BONE"
        obj.parent_bone = bone
        obj.matrix_world = Matrix.Translation(location)
        return obj

    balls, rings = [], []
    for side, s in (("L", -1), ("R", 1)):
        balls.append(c.sphere(f"Eye{side}", 0.019, eye, segments=10, rings=7, location=eye_centre(s)))
        ring = c.sphere(f"Iris{side}", 0.0095, iris, segments=10, rings=6, scale=(1.0, 0.35, 1.0))
        c.apply_all(ring)
        c.paint(ring, lambda p, n: (0.05, 0.05, 0.05) if p.x * p.x + p.z * p.z < 0.0042 ** 2 else (1, 1, 1))
        ring.location = eye_centre(s) + Vector((0, 0.0175, 0))
        rings.append(ring)
    eyes = c.join("Eyes", balls)
    eyes["renderer"] = "SkinnedMeshRenderer"
    on_bone(eyes, "Head", Vector((0, 0, 0)))
    on_bone(c.join("Irises", rings), "Head", Vector((0, 0, 0)))

    # Where the game grows the bumps: the neck's side, the cheek, the upper arm, the forehead.
    for anchor, bone, at in (("BumpAnchorNeck", "Neck", (0.045, 0.02, 1.06)),
                             ("BumpAnchorCheek", "Head", (-0.085, 0.06, 1.19)),
                             ("BumpAnchorArm", "UpperArm.R", (0.225, 0.04, 0.92)),
                             ("BumpAnchorBrow", "Head", (0.045, 0.095, 1.27))):
        e = bpy.data.objects.new(anchor, None)
        bpy.context.scene.collection.objects.link(e)
        on_bone(e, bone, Vector(at))
    return arm


def make(out_dir):
    for name in LOOKS:
        build(name)
        c.export(f"{out_dir}/{name}.glb")
