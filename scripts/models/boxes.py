"""A candy box per kind (Box<Kind>.glb): a "Body" and a "Lid" hinged at the box's far edge,
so that turning the lid about its own x axis opens it towards the opponent. The lid carries a
big copy of the kind's candy as its emblem, and each kind has its own colours and trim.
The box's origin is the middle of its top, as the game's boxes stand: the body reaches 0.2
down; it is 0.22 wide and deep.
"""
import math

from mathutils import Vector

import candies
import common as c

STYLES = {
    "Mint": {"body": (0.36, 0.72, 0.6), "lid": (0.93, 0.97, 0.94), "band": (0.2, 0.45, 0.38), "round": True},
    "Strawberry": {"body": (0.93, 0.5, 0.6), "lid": (0.98, 0.8, 0.84), "band": (0.75, 0.16, 0.25), "round": False},
    "DarkChocolate": {"body": (0.3, 0.18, 0.12), "lid": (0.42, 0.26, 0.17), "band": (0.86, 0.68, 0.3), "round": False},
    "Lemon": {"body": (0.98, 0.84, 0.28), "lid": (1.0, 0.95, 0.7), "band": (0.4, 0.62, 0.25), "round": True},
    "Marshmallow": {"body": (0.98, 0.86, 0.9), "lid": (0.86, 0.92, 1.0), "band": (0.95, 0.6, 0.72), "round": False},
    "PoppingCandy": {"body": (0.36, 0.24, 0.7), "lid": (0.5, 0.34, 0.86), "band": (1.0, 0.82, 0.2), "round": False},
}

W = 0.22
H = 0.2
LID = 0.03


def box(kind):
    style = STYLES[kind]
    c.reset()
    body_mat = c.material(f"Box{kind}", style["body"], rough=0.55)
    lid_mat = c.material(f"BoxLid{kind}", style["lid"], rough=0.45)
    band_mat = c.material(f"BoxBand{kind}", style["band"], rough=0.35, metal=0.3 if kind == "DarkChocolate" else 0.0)
    inside_mat = c.material("BoxInside", (0.16, 0.12, 0.1), rough=0.9)
    body_h = H - LID
    if style["round"]:
        shell = c.cylinder("Shell", W / 2, body_h, body_mat, location=(0, 0, -LID - body_h / 2), vertices=28,
                           bevel=0.006, segments=2)
        band = c.cylinder("BandRing", W / 2 + 0.003, 0.03, band_mat, location=(0, 0, -LID - body_h * 0.45), vertices=28)
        inner = c.cylinder("Inner", W / 2 - 0.008, 0.004, inside_mat, location=(0, 0, -LID - 0.003), vertices=28)
    else:
        shell = c.cube("Shell", (W, W, body_h), body_mat, location=(0, 0, -LID - body_h / 2), bevel=0.012, segments=2)
        band = c.cube("BandRing", (W + 0.006, W + 0.006, 0.03), band_mat, location=(0, 0, -LID - body_h * 0.45),
                      bevel=0.004, segments=1)
        inner = c.cube("Inner", (W - 0.016, W - 0.016, 0.004), inside_mat, location=(0, 0, -LID - 0.003))
    if kind == "Marshmallow":
        c.apply_all(shell)
        c.paint(shell, lambda p, n: (1.0, 0.78, 0.86) if math.sin((p.x + p.y) * 60) > 0.3 else (1, 1, 1))
    if kind == "PoppingCandy":
        c.apply_all(shell)
        c.paint(shell, lambda p, n: (1.0, 0.85, 0.3) if math.sin(p.x * 90) * math.sin(p.z * 90) > 0.55 else (1, 1, 1))
    # One part per node: the colours in the vertex colours over one material each.
    white = c.material(f"Box{kind}White", (1, 1, 1), rough=0.5)
    for piece in (shell, band, inner):
        c.apply_all(piece)
        c.bake_colour(piece, white)
    body = c.join("Body", [shell, band, inner])

    # The lid turns about its hinge at the far edge (+y here, the game's +z).
    hinge = Vector((0, W / 2, 0))
    lid_parts = []
    if style["round"]:
        lid_parts.append(c.cylinder("LidShell", W / 2 + 0.004, LID, lid_mat, location=(0, 0, -LID / 2), vertices=28,
                                    bevel=0.008, segments=2))
    else:
        lid_parts.append(c.cube("LidShell", (W + 0.008, W + 0.008, LID), lid_mat, location=(0, 0, -LID / 2),
                                bevel=0.01, segments=2))
    lid_parts.append(c.torus("LidTrim", W * 0.36, 0.006, band_mat, location=(0, 0, 0.0005), major_segments=28,
                             minor_segments=5))
    emblem_parts = candies.KINDS[kind]()
    emblem = c.join("Emblem", emblem_parts)
    emblem.scale = (1.7, 1.7, 1.7)
    # Laid on the lid, the lemon on its side.
    if kind == "Lemon":
        emblem.rotation_euler = (0, math.radians(90), math.radians(30))
        emblem.location = (0, 0, 0.048)
    elif kind in ("DarkChocolate", "PoppingCandy"):
        emblem.rotation_euler = (0, 0, math.radians(20))
        emblem.location = (0, 0, 0.018)
    else:
        emblem.location = (0, 0, 0.05 if kind != "Marshmallow" else 0.052)
    lid_parts.append(emblem)
    for piece in lid_parts:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    lid = c.join("Lid", lid_parts)
    for vert in lid.data.vertices:
        vert.co -= hinge
    lid.location = hinge
    c.export(f"{OUT[0]}/Box{kind}.glb")


OUT = [""]


def make(out_dir):
    OUT[0] = out_dir
    for kind in STYLES:
        box(kind)
