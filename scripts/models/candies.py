"""The six candies, one mesh each in Candies.glb, sized to the game's colliders. A candy is one
part, its colours (body, stripes, seeds, sugar, leaves, foil) in its vertex colours over a white
material: the game swaps that material for the happy (harmless) or the sad (lethal) look once a
drug test has read it, and the colours stay under the look's tint, so the kind still shows.

  Mint          a humbug ball, white with mint-green swirls          r 0.035
  Strawberry    a gummy strawberry, seeds, a green leaf crown        r 0.036
  DarkChocolate a square of four pieces, a strip of gold foil        0.08 x 0.025 x 0.06
  Lemon         a lemon drop, pointed ends, sugar-dusted             r 0.028, 0.085 long (up)
  Marshmallow   a twisted pink-and-white marshmallow                 r 0.035, 0.06 high
  PoppingCandy  a crimped sachet with a star on it                   0.075 x 0.016 x 0.055
"""
import math
import random

import bmesh
import bpy
from mathutils import Vector

import common as c


def mint():
    body = c.sphere("Mint", 0.035, c.material("MintBody", (0.97, 0.98, 0.96), rough=0.15),
                    segments=14, rings=8)
    c.apply_all(body)

    def swirl(p, n):
        a = math.atan2(p.y, p.x) + p.z * 40.0
        stripe = math.sin(a * 4.0)
        return (0.35, 0.85, 0.62) if stripe > 0.35 else (1, 1, 1)
    c.paint(body, swirl)
    return [body]


def strawberry():
    body = c.sphere("Strawberry", 0.034, c.material("StrawberryBody", (0.95, 0.25, 0.36), rough=0.15),
                    segments=12, rings=8)
    c.apply_all(body)
    for vert in body.data.vertices:
        p = vert.co
        # Wide at the shoulders, a rounded point below.
        t = (p.z / 0.034 + 1.0) / 2.0  # 0 at the tip, 1 at the crown
        k = 0.2 + 0.85 * math.sin(max(0.0, min(t, 0.8)) / 0.8 * math.pi * 0.5) ** 0.8
        vert.co = Vector((p.x * k, p.y * k, p.z * 1.12))
    rng = random.Random(3)
    seeds = [Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-0.9, 0.6))).normalized()
             for _ in range(70)]

    def seed(p, n):
        d = min((n - s).length for s in seeds)
        return (1.0, 0.92, 0.5) if d < 0.1 else (1, 1, 1)
    c.paint(body, seed)
    leaf = c.material("StrawberryLeaf", (0.3, 0.62, 0.25), rough=0.5)
    crown = []
    for k in range(5):
        a = k * 2 * math.pi / 5
        petal = c.sphere(f"Leaf{k}", 0.012, leaf, segments=6, rings=3, scale=(1.0, 0.45, 0.18),
                         location=(0.011 * math.cos(a), 0.011 * math.sin(a), 0.035),
                         rotation=(0, -12, math.degrees(a)))
        crown.append(petal)
    stem = c.cylinder("Stem", 0.003, 0.012, leaf, location=(0, 0, 0.042), vertices=6)
    crown.append(stem)
    return [body] + crown


def dark_chocolate():
    bm = bmesh.new()
    body = c.cube("DarkChocolate", (0.08, 0.06, 0.016), c.material("ChocolateBody", (0.36, 0.2, 0.13), rough=0.3),
                  location=(0, 0, -0.004), bevel=0.002, segments=1)
    pieces = []
    for i in range(2):
        for j in range(2):
            piece = c.cube(f"Piece{i}{j}", (0.036, 0.026, 0.01), c.material("ChocolateBody", None),
                           location=(-0.019 + 0.038 * i, -0.014 + 0.028 * j, 0.0065), bevel=0.0035,
                           segments=1)
            pieces.append(piece)
    bm.free()
    chocolate = c.join("DarkChocolate", [body] + pieces)
    # Darker grooves between the pieces.
    c.paint(chocolate, lambda p, n: (0.72, 0.7, 0.7) if p.z < 0.0035 and n.z > 0.5 else (1, 1, 1))
    foil = c.cube("Foil", (0.082, 0.03, 0.02), c.material("GoldFoil", (0.9, 0.72, 0.3), rough=0.25, metal=0.9),
                  location=(0.0, -0.016, -0.0035), bevel=0.001, segments=1)
    return [chocolate, foil]


def lemon():
    body = c.sphere("Lemon", 0.028, c.material("LemonBody", (1.0, 0.86, 0.2), rough=0.55),
                    segments=12, rings=8)
    c.apply_all(body)
    for vert in body.data.vertices:
        p = vert.co
        t = p.z / 0.028
        pinch = 1.0 - 0.35 * t ** 6
        vert.co = Vector((p.x * pinch, p.y * pinch, p.z * 1.5))
    rng = random.Random(5)
    sugar = [Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))).normalized() for _ in range(90)]
    c.paint(body, lambda p, n: (1.0, 1.0, 0.92) if min((n - s).length for s in sugar) < 0.09 else (1, 0.97, 0.9))
    tips = [c.sphere(f"Tip{k}", 0.006, c.material("LemonTip", (0.95, 0.75, 0.15), rough=0.5),
                     location=(0, 0, s * 0.0415), segments=6, rings=3) for k, s in enumerate((-1, 1))]
    return [body] + tips


def marshmallow():
    body = c.cylinder("Marshmallow", 0.034, 0.058, c.material("MarshmallowBody", (1.0, 0.97, 0.96), rough=0.85),
                      vertices=16, bevel=0.012, segments=2)
    c.apply_all(body)

    def twist(p, n):
        a = math.atan2(p.y, p.x) + p.z * 30.0
        return (1.0, 0.62, 0.75) if math.sin(a * 2.0) > 0.2 else (1, 1, 1)
    c.paint(body, twist)
    return [body]


def popping_candy():
    body = c.cube("PoppingCandy", (0.062, 0.05, 0.014), c.material("SachetBody", (0.45, 0.28, 0.85), rough=0.3),
                  bevel=0.006, segments=2)
    c.apply_all(body)
    # Puffed in the middle, as a filled sachet is.
    for vert in body.data.vertices:
        p = vert.co
        puff = 1.0 + 0.5 * max(0.0, 1.0 - (abs(p.x) / 0.031) ** 2) * max(0.0, 1.0 - (abs(p.y) / 0.025) ** 2)
        vert.co = Vector((p.x, p.y, p.z * puff))
    c.paint(body, lambda p, n: (1.0, 0.55, 0.8) if abs(p.y) > 0.019 else (1, 1, 1))
    crimp = c.material("SachetCrimp", (0.85, 0.85, 0.9), rough=0.3, metal=0.6)
    ends = [c.cube(f"Crimp{k}", (0.008, 0.052, 0.004), crimp, location=(s * 0.034, 0, 0), bevel=0.001, segments=1)
            for k, s in enumerate((-1, 1))]
    star = c.material("SachetStar", (1.0, 0.85, 0.2), rough=0.4, emission=(0.25, 0.2, 0.0))
    bm = bmesh.new()
    points = []
    for k in range(10):
        a = k * math.pi / 5 + math.pi / 2
        r = 0.014 if k % 2 == 0 else 0.006
        points.append(bm.verts.new((r * math.cos(a), r * math.sin(a), 0.0)))
    centre = bm.verts.new((0, 0, 0.0))
    for k in range(10):
        bm.faces.new((centre, points[k], points[(k + 1) % 10]))
    star_obj = c.from_bmesh("Star", bm, star)
    c.add_modifier(star_obj, "SOLIDIFY", thickness=0.0015)
    star_obj.location = (0, 0, 0.0115)
    return [body] + ends + [star_obj]


KINDS = {"Mint": mint, "Strawberry": strawberry, "DarkChocolate": dark_chocolate, "Lemon": lemon,
         "Marshmallow": marshmallow, "PoppingCandy": popping_candy}


def candy(name):
    """One object of the kind's pieces, one part: their colours are in the vertex colours over
    a white material, which the game's happy and sad looks replace, tinting every colour."""
    pieces = KINDS[name]()
    gloss = pieces[0].data.materials[0].node_tree.nodes["Principled BSDF"].inputs["Roughness"].default_value
    white = c.material(f"Candy{name}", (1, 1, 1), rough=gloss)
    for piece in pieces:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    return c.join(name, pieces)


def make(out_dir):
    c.reset()
    made = []
    for i, name in enumerate(KINDS):
        obj = candy(name)
        obj.location = (i * 0.2, 0, 0)  # apart, for a look in Blender; each node is used alone
        made.append(obj)
    c.export(f"{out_dir}/Candies.glb")
