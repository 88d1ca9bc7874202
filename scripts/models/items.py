"""The five items, one file each (Item<Kind>.glb), lying on the table about 0.1 across:

  DrugTest  a test cassette: "Display" is exactly three parts, the case, its window and the
            result strip (the game shows the result in the third slot); a "Trim" beside it
  Hammer    a mallet lying on its side: the "Hammer" node
  Skip      a card on a little stand, a crossed-out arrow on both faces: the "Card" node
  Vaccine   a syringe along x with a "Plunger" node the game's clip pushes in
            (its rest position is the clip's first key: x 0.045, up 0.012)
  CopyCat   a beckoning cat figurine with a bell: the "Cat" node
"""
import math

import bmesh
from mathutils import Vector

import common as c


def drug_test(out_dir):
    c.reset()
    case = c.material("DrugTestCase", (0.93, 0.94, 0.95), rough=0.35)
    window = c.material("DrugTestWindow", (0.72, 0.78, 0.8), rough=0.2)
    strip = c.material("DrugTestStrip", (0.82, 0.84, 0.85), rough=0.6)
    blue = c.material("DrugTestBlue", (0.25, 0.45, 0.85), rough=0.4)
    body = c.cube("Case", (0.05, 0.095, 0.016), case, location=(0, 0, 0.008), bevel=0.008, segments=3)
    c.apply_all(body)
    # A recessed look round the window and the sample well, in the vertex colours.
    c.paint(body, lambda p, n: (0.8, 0.82, 0.84) if n.z > 0.5 and (abs(p.x) < 0.016 and -0.035 < p.y < 0.032) else (1, 1, 1))
    glass = c.cube("Window", (0.026, 0.032, 0.003), window, location=(0, 0.012, 0.0165), bevel=0.002, segments=1)
    result = c.cube("Strip", (0.02, 0.024, 0.0025), strip, location=(0, 0.012, 0.0172), bevel=0.001, segments=1)
    display = c.join("Display", [body, glass, result])
    c.order_slots(display, ["DrugTestCase", "DrugTestWindow", "DrugTestStrip"])
    well = c.cylinder("Well", 0.008, 0.004, c.material("DrugTestWell", (0.55, 0.6, 0.62), rough=0.3),
                      location=(0, -0.028, 0.0165), vertices=14)
    band = c.cube("Band", (0.052, 0.012, 0.017), blue, location=(0, 0.04, 0.008), bevel=0.003, segments=1)
    marks = [c.cube(f"Mark{k}", (0.004, 0.0025, 0.001), c.material("DrugTestInk", (0.2, 0.2, 0.25)),
                    location=(0.016, 0.005 + 0.012 * k, 0.0165)) for k in range(2)]
    white = c.material("DrugTestTrim", (1, 1, 1), rough=0.4)
    for piece in [well, band] + marks:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Trim", [well, band] + marks)
    c.export(f"{out_dir}/ItemDrugTest.glb")


def hammer(out_dir):
    c.reset()
    wood = c.material("HammerWood", (0.62, 0.42, 0.24), rough=0.6)
    steel = c.material("HammerSteel", (0.6, 0.62, 0.66), rough=0.3, metal=0.9)
    grip = c.material("HammerGrip", (0.75, 0.15, 0.12), rough=0.7)
    handle = c.cylinder("Handle", 0.0085, 0.1, wood, location=(0, -0.012, 0.01), rotation=(90, 0, 0), vertices=10,
                        radius_top=0.0065)
    wrap = c.cylinder("Grip", 0.0098, 0.04, grip, location=(0, -0.042, 0.01), rotation=(90, 0, 0), vertices=10)
    head = c.cube("Head", (0.062, 0.026, 0.026), steel, location=(0, 0.043, 0.016), bevel=0.004, segments=2)
    face = c.cylinder("Face", 0.012, 0.012, steel, location=(0.036, 0.043, 0.016), rotation=(0, 90, 0), vertices=12,
                      bevel=0.002, segments=1)
    claw = c.cube("Claw", (0.02, 0.018, 0.014), steel, location=(-0.036, 0.043, 0.02), rotation=(0, -25, 0),
                  bevel=0.003, segments=1)
    white = c.material("HammerWhite", (1, 1, 1), rough=0.35, metal=0.5)
    for piece in (handle, wrap, head, face, claw):
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Hammer", [handle, wrap, head, face, claw])
    c.export(f"{out_dir}/ItemHammer.glb")


def skip_card(out_dir):
    c.reset()
    card = c.material("SkipCard", (0.98, 0.8, 0.2), rough=0.4)
    ink = c.material("SkipInk", (0.12, 0.1, 0.12), rough=0.5)
    stand_mat = c.material("SkipStand", (0.2, 0.2, 0.22), rough=0.4, metal=0.5)
    face = c.cube("Face", (0.062, 0.004, 0.085), card, bevel=0.006, segments=2)
    parts = [face]
    for side in (-1, 1):
        ring = c.torus(f"Ring{side}", 0.018, 0.0035, ink, location=(0, side * 0.0025, 0.004), rotation=(90, 0, 0),
                       major_segments=20, minor_segments=4)
        bar = c.cube(f"Slash{side}", (0.038, 0.002, 0.006), ink, location=(0, side * 0.0026, 0.004), rotation=(0, 45, 0))
        arrow = c.cube(f"Arrow{side}", (0.018, 0.002, 0.005), ink, location=(0.0, side * 0.0026, 0.004))
        tip = c.cylinder(f"Tip{side}", 0.006, 0.002, ink, location=(0.011, side * 0.0026, 0.004), rotation=(90, 0, 0),
                         vertices=3)
        corner = c.cube(f"Corner{side}", (0.012, 0.002, 0.012), ink, location=(-0.02, side * 0.0026, 0.032),
                        bevel=0.002, segments=1)
        parts += [ring, bar, arrow, tip, corner]
    white = c.material("SkipWhite", (1, 1, 1), rough=0.4)
    for piece in parts:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    card_obj = c.join("CardFace", parts)
    card_obj.rotation_euler = (math.radians(-22), 0, 0)
    card_obj.location = (0, 0.004, 0.048)
    base = c.cube("Stand", (0.05, 0.03, 0.008), stand_mat, location=(0, 0.0, 0.004), bevel=0.003, segments=1)
    c.apply_all(base)
    c.bake_colour(base, white)
    c.join("Card", [card_obj, base])
    c.export(f"{out_dir}/ItemSkip.glb")


def vaccine(out_dir):
    c.reset()
    glass = c.material("SyringeGlass", (0.85, 0.92, 0.95), rough=0.05, alpha=0.4)
    liquid = c.material("VaccineSerum", (0.3, 0.9, 0.8), rough=0.1, emission=(0.05, 0.45, 0.35))
    white = c.material("SyringePlastic", (0.94, 0.94, 0.92), rough=0.4)
    steel = c.material("NeedleSteel", (0.75, 0.77, 0.8), rough=0.2, metal=0.9)
    y = 0.012  # the game's up: Blender z
    barrel = c.cylinder("Barrel", 0.012, 0.07, glass, location=(0, 0, y), rotation=(0, 90, 0), vertices=14)
    serum = c.cylinder("Serum", 0.0095, 0.045, liquid, location=(-0.01, 0, y), rotation=(0, 90, 0), vertices=12)
    flange = c.cube("Flange", (0.004, 0.04, 0.01), white, location=(0.035, 0, y), bevel=0.002, segments=1)
    hub = c.cylinder("Hub", 0.006, 0.012, white, location=(-0.041, 0, y), rotation=(0, 90, 0), vertices=10,
                     radius_top=0.004)
    needle = c.cylinder("Needle", 0.0012, 0.028, steel, location=(-0.061, 0, y), rotation=(0, 90, 0), vertices=6)
    cap = c.sphere("Cap", 0.006, c.material("SyringeCap", (0.9, 0.3, 0.3), rough=0.5), location=(-0.045, 0, y),
                   segments=10, rings=5, scale=(0.6, 1, 1))
    # The glass barrel is its own part, seen through; the rest one part over a white material.
    white = c.material("SyringeWhite", (1, 1, 1), rough=0.3)
    for piece in (serum, flange, hub, needle, cap):
        c.apply_all(piece)
        c.bake_colour(piece, white)
    c.join("Syringe", [barrel, serum, flange, hub, needle, cap])
    # The plunger at the clip's rest position, its rod reaching into the barrel.
    plunger = c.empty("Plunger", (0.045, 0, y))
    rod = c.cylinder("Rod", 0.003, 0.05, white, location=(0.045 - 0.02, 0, y), rotation=(0, 90, 0), vertices=8)
    stopper = c.cylinder("Stopper", 0.0105, 0.006, c.material("Stopper", (0.2, 0.2, 0.22), rough=0.6),
                         location=(0.045 - 0.044, 0, y), rotation=(0, 90, 0), vertices=12)
    thumb = c.cylinder("Thumb", 0.011, 0.004, white, location=(0.045 + 0.006, 0, y), rotation=(0, 90, 0), vertices=14)
    for piece in (rod, stopper, thumb):
        c.apply_all(piece)
        c.bake_colour(piece, white)
    rod_obj = c.join("PlungerRod", [rod, stopper, thumb])
    c.parent(rod_obj, plunger)
    c.export(f"{out_dir}/ItemVaccine.glb")


def copy_cat(out_dir):
    c.reset()
    porcelain = c.material("CatPorcelain", (0.97, 0.95, 0.9), rough=0.25)
    red = c.material("CatRed", (0.85, 0.18, 0.16), rough=0.4)
    gold = c.material("CatGold", (0.95, 0.78, 0.3), rough=0.25, metal=0.9)
    black = c.material("CatInk", (0.1, 0.08, 0.08), rough=0.4)
    body = c.sphere("Body", 0.022, porcelain, location=(0, 0, 0.022), segments=14, rings=8, scale=(1.0, 0.85, 1.05))
    head = c.sphere("Head", 0.019, porcelain, location=(0, 0.004, 0.058), segments=14, rings=8, scale=(1.1, 0.95, 0.9))
    ears = [c.cylinder(f"Ear{s}", 0.007, 0.012, porcelain, location=(s * 0.012, 0.004, 0.075), vertices=3,
                       radius_top=0.0005, rotation=(0, s * -15, 0)) for s in (-1, 1)]
    inner = [c.cylinder(f"InnerEar{s}", 0.004, 0.008, red, location=(s * 0.012, 0.0075, 0.074), vertices=3,
                        radius_top=0.0005, rotation=(0, s * -15, 0)) for s in (-1, 1)]
    paw = c.skin_tube("Paw", [(0.018, 0.0, 0.035), (0.026, 0.004, 0.05), (0.024, 0.006, 0.066)], [0.006, 0.0055, 0.0065],
                      porcelain, subdivisions=1)
    tail = c.skin_tube("Tail", [(0.0, -0.018, 0.008), (-0.012, -0.024, 0.012), (-0.02, -0.02, 0.02)], [0.004, 0.0035, 0.003],
                       porcelain, subdivisions=1)
    collar = c.torus("Collar", 0.014, 0.0025, red, location=(0, 0.002, 0.043), major_segments=16, minor_segments=4)
    bell = c.sphere("Bell", 0.005, gold, location=(0, 0.017, 0.038), segments=10, rings=5)
    eyes = [c.sphere(f"Eye{s}", 0.0025, black, location=(s * 0.0075, 0.021, 0.061), segments=8, rings=4,
                     scale=(1.0, 0.5, 1.4)) for s in (-1, 1)]
    nose = c.sphere("Nose", 0.0018, red, location=(0, 0.0225, 0.055), segments=6, rings=3)
    base = c.cylinder("Base", 0.03, 0.006, gold, location=(0, 0, 0.003), vertices=20, bevel=0.002, segments=1)
    pieces = [body, head, paw, tail, collar, bell, nose, base] + ears + inner + eyes
    white = c.material("CatWhite", (1, 1, 1), rough=0.25)
    for piece in pieces:
        c.apply_all(piece)
        c.bake_colour(piece, white)
    cat = c.join("Cat", pieces)
    # Turned to its owner, a little aside, so the owner sees its face and the other side its profile.
    cat.rotation_euler = (0, 0, math.radians(150))
    c.export(f"{out_dir}/ItemCopyCat.glb")


def make(out_dir):
    drug_test(out_dir)
    hammer(out_dir)
    skip_card(out_dir)
    vaccine(out_dir)
    copy_cat(out_dir)
