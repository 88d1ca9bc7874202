"""The room the duel is played in: a shabby ward with a tiled floor, tiled lower walls under
stained paint, a door, a clock, a medicine cabinet, a drip stand and a bin; the lamp over the
table (the game puts its key light in the lamp's "Light" node); the wooden table with its
raised rim and steel legs; the steel chair both patients sit on; the reviving device beside
the opponent; the item tray. Colours come from materials and vertex colours (tiles, planks,
grain), so the files stay small.

The room's centre is the table's; the player sits at -y (the game's -z), the opponent at +y.
"""
import math
import random

import bmesh
import bpy
from mathutils import Matrix, Vector

import common as c

ROOM_X, ROOM_Y, ROOM_Z = 4.0, 3.0, 3.0  # half width, half depth, height


def grid_plane(name, size_x, size_y, nx, ny, mat, color_of_face, z=0.0):
    """A flat grid facing +z with a colour per face (tiles, planks)."""
    bm = bmesh.new()
    verts = [[bm.verts.new((-size_x / 2 + size_x * i / nx, -size_y / 2 + size_y * j / ny, z))
              for i in range(nx + 1)] for j in range(ny + 1)]
    faces = []
    for j in range(ny):
        for i in range(nx):
            f = bm.faces.new((verts[j][i], verts[j][i + 1], verts[j + 1][i + 1], verts[j + 1][i]))
            faces.append((f, i, j))
    obj = c.from_bmesh(name, bm, mat)
    paint_faces(obj, lambda poly: color_of_face(poly.index % nx, poly.index // nx))
    return obj


def paint_faces(obj, color_of_poly):
    mesh = obj.data
    attribute = mesh.color_attributes.new("Color", "BYTE_COLOR", "CORNER")
    for poly in mesh.polygons:
        r, g, b = color_of_poly(poly)
        for li in poly.loop_indices:
            attribute.data[li].color = (c.linear(r), c.linear(g), c.linear(b), 1.0)


def wall(name, width, mat, rng):
    """A wall in the x-z plane facing -y: tiles to 1.2 m, a dark band, then stained paint."""
    bm = bmesh.new()
    cols = int(width / 0.6)
    rows_z = [0.0, 0.12] + [0.12 + 0.18 * k for k in range(1, 7)] + [1.2, 1.26, 1.8, 2.4, ROOM_Z]
    verts = [[bm.verts.new((-width / 2 + width * i / cols, 0, z)) for i in range(cols + 1)]
             for z in rows_z]
    for j in range(len(rows_z) - 1):
        for i in range(cols):
            bm.faces.new((verts[j][i], verts[j + 1][i], verts[j + 1][i + 1], verts[j][i + 1]))
    obj = c.from_bmesh(name, bm, mat)
    stains = [(rng.uniform(-width / 2, width / 2), rng.uniform(1.3, 2.8), rng.uniform(0.3, 0.8))
              for _ in range(6)]

    def color(poly):
        centre = poly.center
        z = centre.z
        i = int((centre.x + width / 2) / (width / cols))
        if z < 0.12:
            return (0.2, 0.21, 0.2)  # skirting
        if z < 1.2:
            row = int((z - 0.12) / 0.18)
            shade = 0.93 + 0.07 * ((i + row) % 2) - 0.05 * rng.random()
            return (0.66 * shade, 0.78 * shade, 0.72 * shade)
        if z < 1.26:
            return (0.28, 0.36, 0.33)
        dirt = sum(max(0.0, 1.0 - math.hypot(centre.x - x, z - sz) / r) for x, sz, r in stains)
        base = (0.84, 0.8, 0.7)
        return c.mix(base, (0.55, 0.52, 0.42), min(0.5, dirt * 0.5))
    paint_faces(obj, color)
    return obj


def room(out_dir):
    c.reset()
    rng = random.Random(7)
    floor_mat = c.material("RoomFloor", (1, 1, 1), rough=0.55)
    wall_mat = c.material("RoomWall", (1, 1, 1), rough=0.85)
    dark = c.material("RoomDark", (0.12, 0.12, 0.13), rough=0.9)
    steel = c.material("Steel", (0.62, 0.64, 0.66), rough=0.35, metal=0.8)
    paint_green = c.material("PaintGreen", (0.3, 0.42, 0.38), rough=0.6)
    wood_door = c.material("DoorWood", (0.45, 0.34, 0.25), rough=0.7)
    glass = c.material("Glass", (0.55, 0.68, 0.7), rough=0.1, alpha=0.45)
    white = c.material("Enamel", (0.88, 0.88, 0.84), rough=0.3)
    red = c.material("SignRed", (0.7, 0.16, 0.14), rough=0.5)
    bag = c.material("DripBag", (0.82, 0.9, 0.86), rough=0.2, alpha=0.6)
    bulb = c.material("Bulb", (1.0, 0.95, 0.8), emission=(1.0, 0.86, 0.6))
    shade_inside = c.material("ShadeInside", (0.95, 0.92, 0.85), rough=0.4, emission=(0.35, 0.3, 0.22))

    objects = []
    floor = grid_plane("Floor", ROOM_X * 2, ROOM_Y * 2, 16, 12, floor_mat,
                       lambda i, j: (0.55, 0.5, 0.42) if (i + j) % 2 else (0.34, 0.33, 0.3))
    objects.append(floor)
    ceiling = c.cube("Ceiling", (ROOM_X * 2, ROOM_Y * 2, 0.05), dark, location=(0, 0, ROOM_Z + 0.025))
    objects.append(ceiling)
    for name, width, location, rotation in (
            ("WallBack", ROOM_X * 2, (0, ROOM_Y, 0), (0, 0, 180)),
            ("WallFront", ROOM_X * 2, (0, -ROOM_Y, 0), (0, 0, 0)),
            ("WallLeft", ROOM_Y * 2, (-ROOM_X, 0, 0), (0, 0, -90)),
            ("WallRight", ROOM_Y * 2, (ROOM_X, 0, 0), (0, 0, 90))):
        w = wall(name, width, wall_mat, rng)
        # The wall faces +y as built; turned, it faces the room's centre.
        c.place(w, location, rotation)
        objects.append(w)

    # A door in the back wall, left of the opponent.
    door = c.cube("Door", (0.9, 0.06, 2.05), wood_door, location=(-1.9, ROOM_Y - 0.03, 1.025), bevel=0.01)
    window = c.cube("DoorWindow", (0.36, 0.07, 0.5), glass, location=(-1.9, ROOM_Y - 0.04, 1.55))
    frame = c.cube("DoorFrame", (1.04, 0.05, 2.12), paint_green, location=(-1.9, ROOM_Y - 0.01, 1.06))
    handle = c.cylinder("DoorHandle", 0.015, 0.14, steel, location=(-1.56, ROOM_Y - 0.08, 1.0),
                        rotation=(0, 90, 0), vertices=8)
    objects += [door, window, frame, handle]

    # A clock over the opponent's shoulder.
    clock = c.cylinder("Clock", 0.17, 0.05, white, location=(0.9, ROOM_Y - 0.03, 2.15), rotation=(90, 0, 0),
                       vertices=24, bevel=0.01)
    rim = c.torus("ClockRim", 0.17, 0.018, dark, location=(0.9, ROOM_Y - 0.05, 2.15), rotation=(90, 0, 0),
                  major_segments=24, minor_segments=6)
    hands = [c.cube("ClockHour", (0.018, 0.01, 0.1), dark, location=(0.9 + 0.03, ROOM_Y - 0.07, 2.15 + 0.035),
                    rotation=(0, -55, 0)),
             c.cube("ClockMinute", (0.012, 0.01, 0.14), dark, location=(0.9 - 0.02, ROOM_Y - 0.075, 2.15 + 0.06),
                    rotation=(0, 20, 0))]
    objects += [clock, rim] + hands

    # A medicine cabinet on the right wall, and a warning sign.
    cabinet = c.cube("Cabinet", (0.4, 0.9, 1.6), white, location=(ROOM_X - 0.22, 1.0, 0.8), bevel=0.015)
    cab_glass = c.cube("CabinetGlass", (0.02, 0.36, 0.7), glass, location=(ROOM_X - 0.43, 1.0 - 0.2, 1.15))
    cab_glass2 = c.cube("CabinetGlass2", (0.02, 0.36, 0.7), glass, location=(ROOM_X - 0.43, 1.0 + 0.2, 1.15))
    bottles = []
    for k in range(5):
        b = c.cylinder(f"Bottle{k}", 0.035, 0.12 + 0.04 * (k % 2), c.material(
            f"BottleColour{k % 3}", [(0.5, 0.3, 0.15), (0.25, 0.45, 0.6), (0.85, 0.85, 0.8)][k % 3], rough=0.2),
            location=(ROOM_X - 0.25, 0.7 + 0.13 * k, 1.2 + 0.02 * (k % 2)), vertices=10)
        bottles.append(b)
    sign = c.cube("Sign", (0.02, 0.5, 0.34), red, location=(ROOM_X - 0.01, -0.9, 1.7), bevel=0.005)
    sign_band = c.cube("SignBand", (0.025, 0.4, 0.06), white, location=(ROOM_X - 0.01, -0.9, 1.7))
    objects += [cabinet, cab_glass, cab_glass2, sign, sign_band] + bottles

    # A drip stand and a bin on the left.
    stand = [c.cylinder("DripPole", 0.012, 1.9, steel, location=(-1.45, 1.35, 0.95), vertices=8),
             c.cylinder("DripFoot", 0.22, 0.03, steel, location=(-1.45, 1.35, 0.03), vertices=5),
             c.cube("DripHook", (0.3, 0.015, 0.015), steel, location=(-1.45, 1.35, 1.88)),
             c.cube("DripBag", (0.14, 0.05, 0.22), bag, location=(-1.56, 1.35, 1.7), bevel=0.02)]
    bin_ = c.cylinder("Bin", 0.16, 0.4, paint_green, location=(-1.7, -1.6, 0.2), vertices=16, radius_top=0.18)
    objects += stand + [bin_]

    # The lamp over the table: a cord from the ceiling, a green enamel shade, the bulb.
    lamp = c.empty("Lamp", (0, 0, 1.95))
    cord = c.cylinder("LampCord", 0.006, ROOM_Z - 2.05, dark, location=(0, 0, (ROOM_Z + 2.05) / 2), vertices=6)
    shade = c.cylinder("LampShade", 0.28, 0.2, paint_green, location=(0, 0, 2.0), vertices=24, radius_top=0.06)
    c.add_modifier(shade, "SOLIDIFY", thickness=0.01)
    inside = c.cylinder("LampShadeInside", 0.272, 0.19, shade_inside, location=(0, 0, 1.998), vertices=24,
                        radius_top=0.055)
    # Only the inside faces show: flip it so its outside faces in.
    c.apply_all(inside)
    inside.data.flip_normals()
    cap = c.cylinder("LampCap", 0.065, 0.06, paint_green, location=(0, 0, 2.12), vertices=16)
    glow = c.sphere("LampBulb", 0.05, bulb, location=(0, 0, 1.94), segments=12, rings=6)

    # Few nodes, one part each where the colours can go in the vertex colours, since every
    # part is a draw: the walls; the props, opaque and glass; the lamp's body and its glow.
    def baked(name, pieces, white):
        for piece in pieces:
            c.apply_all(piece)
            c.bake_colour(piece, white)
        return c.join(name, pieces)
    walls = [o for o in objects if o.name.startswith("Wall")]
    for w in walls:
        c.apply_all(w)
    c.join("Walls", walls)
    see_through = [window, cab_glass, cab_glass2, stand[3]]
    props = [door, frame, handle, clock, rim] + hands + [cabinet, sign, sign_band] + bottles + stand[:3] + [bin_]
    opaque = baked("PropsOpaque", props, c.material("PropPaint", (1, 1, 1), rough=0.55))
    clear = baked("PropsGlass", see_through, c.material("PropGlass", (1, 1, 1), rough=0.1, alpha=0.45))
    c.join("Props", [opaque, clear])
    body = baked("LampBody", [cord, shade, cap], c.material("LampPaint", (1, 1, 1), rough=0.45))
    light_parts = baked("LampGlow", [inside, glow],
                        c.material("LampGlow", (1, 1, 1), rough=0.4, emission=(0.7, 0.62, 0.46)))
    for part in (body, light_parts):
        c.parent(part, lamp)
    # The light's node: the game's spot points along its forward axis (Blender -z here).
    light = c.empty("Light", (0, 0, 1.93), lamp)
    light.rotation_euler = (math.radians(-90), 0, 0)
    c.export(f"{out_dir}/Room.glb")


def table(out_dir):
    c.reset()
    wood = c.material("TableWood", (1, 1, 1), rough=0.45)
    white_steel = c.material("TableSteelWhite", (1, 1, 1), rough=0.35, metal=0.85)
    rim_wood = c.material("TableRimWood", (0.36, 0.22, 0.13), rough=0.5)
    steel = c.material("TableSteel", (0.5, 0.52, 0.55), rough=0.35, metal=0.85)
    felt_edge = c.material("TableEdge", (0.28, 0.17, 0.1), rough=0.6)
    rng = random.Random(11)
    w, d, top = 2.0, 1.4, 0.8
    # Planks along x, each a little different, with grain as darker streaks.
    planks = 7
    tints = [rng.uniform(0.88, 1.06) for _ in range(planks)]
    grain = [(rng.uniform(0, 6.28), rng.uniform(3, 9)) for _ in range(planks)]

    def plank_colour(i, j):
        p = j * planks // 14
        x = -w / 2 + w * (i + 0.5) / 20
        phase, freq = grain[p]
        streak = 0.5 + 0.5 * math.sin(x * freq * 3.0 + phase + math.sin(x * 5.3 + p) * 1.2)
        knot = math.exp(-((x - (phase - 3.14) * 0.3) / 0.05) ** 2) * (j % 2 == 1)
        seam = (j * planks) % 14 == 0
        base = c.mix((0.6, 0.41, 0.25), (0.52, 0.34, 0.2), streak * 0.35 + knot * 0.6)
        base = tuple(v * tints[p] for v in base)
        return tuple(v * 0.62 for v in base) if seam else base
    surface = grid_plane("TableSurface", w - 0.04, d - 0.04, 20, 14, wood, plank_colour, z=top)
    slab = c.cube("TableSlab", (w, d, 0.05), felt_edge, location=(0, 0, top - 0.026), bevel=0.01, segments=1)
    rims = [c.cube("RimNear", (w, 0.025, 0.05), rim_wood, location=(0, -d / 2 + 0.0125, top + 0.02), bevel=0.008, segments=1),
            c.cube("RimFar", (w, 0.025, 0.05), rim_wood, location=(0, d / 2 - 0.0125, top + 0.02), bevel=0.008, segments=1),
            c.cube("RimLeft", (0.025, d, 0.05), rim_wood, location=(-w / 2 + 0.0125, 0, top + 0.02), bevel=0.008, segments=1),
            c.cube("RimRight", (0.025, d, 0.05), rim_wood, location=(w / 2 - 0.0125, 0, top + 0.02), bevel=0.008, segments=1)]
    apron = [c.cube("ApronX0", (w - 0.16, 0.03, 0.08), steel, location=(0, -d / 2 + 0.08, top - 0.09)),
             c.cube("ApronX1", (w - 0.16, 0.03, 0.08), steel, location=(0, d / 2 - 0.08, top - 0.09)),
             c.cube("ApronY0", (0.03, d - 0.16, 0.08), steel, location=(-w / 2 + 0.08, 0, top - 0.09)),
             c.cube("ApronY1", (0.03, d - 0.16, 0.08), steel, location=(w / 2 - 0.08, 0, top - 0.09))]
    legs = []
    for i, (x, y) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        legs.append(c.cylinder(f"Leg{i}", 0.03, top - 0.05, steel, location=(x * (w / 2 - 0.08), y * (d / 2 - 0.08), (top - 0.05) / 2),
                               vertices=8))
        legs.append(c.cylinder(f"Foot{i}", 0.04, 0.03, c.material("Rubber", (0.08, 0.08, 0.08), rough=0.9),
                               location=(x * (w / 2 - 0.08), y * (d / 2 - 0.08), 0.015), vertices=8))
    # One part each: the colours in the vertex colours over one material per node.
    top_parts = [surface, slab] + rims
    frame_parts = apron + legs
    for piece in top_parts:
        c.apply_all(piece)
        c.bake_colour(piece, wood)
    for piece in frame_parts:
        c.apply_all(piece)
        c.bake_colour(piece, white_steel)
    c.join("Top", top_parts)
    c.join("Frame", frame_parts)
    c.export(f"{out_dir}/Table.glb")


def chair(out_dir):
    c.reset()
    steel = c.material("ChairSteel", (0.55, 0.57, 0.6), rough=0.35, metal=0.85)
    seat = c.material("ChairSeat", (0.24, 0.3, 0.34), rough=0.6)
    parts = [c.cube("Seat", (0.46, 0.42, 0.05), seat, location=(0, 0, 0.45), bevel=0.02, segments=1),
             c.cube("Back", (0.44, 0.04, 0.3), seat, location=(0, -0.22, 0.86), bevel=0.015, segments=1,
                    rotation=(-6, 0, 0))]
    tubes = []

    def tube(name, a, b):
        a, b = Vector(a), Vector(b)
        t = c.cylinder(name, 0.012, (b - a).length, steel, location=(a + b) / 2, vertices=6)
        t.rotation_mode = "QUATERNION"
        t.rotation_quaternion = Vector((0, 0, 1)).rotation_difference(b - a)
        tubes.append(t)
    for i, x in enumerate((-0.21, 0.21)):
        tube(f"FrontLeg{i}", (x, 0.19, 0.0), (x, 0.19, 0.43))
        tube(f"SeatRail{i}", (x, 0.19, 0.42), (x, -0.19, 0.42))
        tube(f"BackLeg{i}", (x, -0.21, 0.0), (x, -0.23, 1.0))
    white = c.material("ChairWhite", (1, 1, 1), rough=0.45, metal=0.4)
    for piece in parts + tubes:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Chair", parts + tubes)
    c.export(f"{out_dir}/Chair.glb")


def reviver(out_dir):
    """A defibrillator on a pole: the arm swings the paddle, the lamp blinks."""
    c.reset()
    steel = c.material("ReviverSteel", (0.6, 0.62, 0.65), rough=0.35, metal=0.8)
    body = c.material("ReviverBody", (0.86, 0.84, 0.78), rough=0.5)
    screen = c.material("ReviverScreen", (0.1, 0.25, 0.18), rough=0.2, emission=(0.05, 0.35, 0.15))
    red = c.material("ReviverRed", (0.8, 0.15, 0.12), rough=0.4)
    light = c.material("ReviverLight", (1.0, 0.3, 0.25), emission=(1.0, 0.2, 0.15))
    base = c.cylinder("Base", 0.2, 0.08, steel, location=(0, 0, 0.04), vertices=5, bevel=0.01)
    wheels = [c.sphere(f"Wheel{k}", 0.03, c.material("Rubber", (0.08, 0.08, 0.08), rough=0.9),
                       location=(0.17 * math.cos(k * 1.2566), 0.17 * math.sin(k * 1.2566), 0.03), segments=6, rings=3)
              for k in range(5)]
    pole = c.cylinder("PoleTube", 0.025, 1.05, steel, location=(0, 0, 0.6), vertices=10)
    unit = c.cube("Unit", (0.3, 0.2, 0.22), body, location=(0, 0, 0.95), bevel=0.02, segments=2)
    face = c.cube("Screen", (0.16, 0.01, 0.1), screen, location=(-0.04, 0.101, 0.97))
    knob = c.cylinder("Knob", 0.025, 0.02, red, location=(0.09, 0.1, 0.97), rotation=(90, 0, 0), vertices=12)
    white = c.material("ReviverWhite", (1, 1, 1), rough=0.4, metal=0.3)
    for piece in [base] + wheels + [pole, unit, face, knob]:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Base", [base] + wheels)
    c.join("Pole", [pole, unit, face, knob])
    # The arm reaches out along x to the patient beside it; the game's clip dips it.
    arm = c.empty("Arm", (0, 0, 1.15))
    boom = c.cylinder("Boom", 0.015, 0.36, steel, location=(0.18, 0, 1.15), rotation=(0, 90, 0), vertices=8)
    paddle_handle = c.cylinder("PaddleHandle", 0.02, 0.1, red, location=(0.37, 0, 1.1), vertices=8)
    paddle_plate = c.cube("PaddlePlate", (0.14, 0.1, 0.025), steel, location=(0.37, 0, 1.045), bevel=0.01,
                          segments=1)
    cable = c.skin_tube("Cable", [(0.0, 0.05, 1.05), (0.15, 0.09, 1.1), (0.34, 0.03, 1.16)], [0.007] * 3,
                        c.material("Cable", (0.1, 0.1, 0.1), rough=0.7), subdivisions=0)
    for piece in (boom, paddle_handle, paddle_plate, cable):
        c.apply_all(piece)
        c.bake_colour(piece, white)
    paddle = c.join("Paddle", [boom, paddle_handle, paddle_plate, cable])
    c.parent(paddle, arm)
    lamp = c.sphere("Lamp", 0.03, light, location=(0.1, 0.0, 1.09), segments=10, rings=6)
    c.export(f"{out_dir}/Reviver.glb")


def tray(out_dir):
    """An item tray: a steel board with four shallow slots, on a hidden lift (the "Board")."""
    c.reset()
    steel = c.material("TraySteel", (0.7, 0.72, 0.74), rough=0.3, metal=0.85)
    felt = c.material("TrayFelt", (0.18, 0.32, 0.3), rough=0.95)
    board = c.cube("BoardPlate", (0.54, 0.2, 0.02), steel, bevel=0.006, segments=1)
    rim = c.cube("BoardRim", (0.56, 0.22, 0.012), steel, location=(0, 0, -0.008))
    slots = [c.cube(f"Slot{i}", (0.1, 0.15, 0.004), felt, location=(-0.18 + 0.12 * i, 0, 0.0095))
             for i in range(4)]
    white = c.material("TrayWhite", (1, 1, 1), rough=0.35, metal=0.6)
    for piece in [board, rim] + slots:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Board", [board, rim] + slots)
    c.export(f"{out_dir}/Tray.glb")


def make(out_dir):
    room(out_dir)
    table(out_dir)
    chair(out_dir)
    reviver(out_dir)
    tray(out_dir)
