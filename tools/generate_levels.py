#!/usr/bin/env python3
"""Writes the obstacle group templates, the generation settings and the random-level pool under assets/.

The layouts are made here; designers tune the tables below and re-run (or edit the written JSON).
Positions are offsets from the group's origin in world units: x across the road (-4..4), y the
obstacle's half height so that it stands on the road, z along the road (-7..7).

The pool of groups for random levels lives on the main scene's RandomGenerator: only that list is
rewritten there, in the scene file's own layout. Levels store pool positions, so the pool never gets
shorter: a group may be replaced at its position, and new groups go at the end of RANDOM_POOL.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# type index, half height of the authored template
KINDS = {
    "Cube": (0, 0.45), "Cylinder": (1, 0.6), "Crystal": (2, 0.75), "Prism": (3, 0.45),
    "SmallCube": (4, 0.25), "SmallPin": (5, 0.45), "BigPrism": (6, 0.7), "SmallCrystal": (7, 0.4),
}


def grid(cols, rows, dx, dz, x0=0.0, z0=0.0):
    return [((c - (cols - 1) / 2) * dx + x0, (r - (rows - 1) / 2) * dz + z0) for r in range(rows) for c in range(cols)]


def line_x(n, dx, z=0.0, x0=0.0):
    return [((i - (n - 1) / 2) * dx + x0, z) for i in range(n)]


def line_z(n, dz, x=0.0):
    return [(x, (i - (n - 1) / 2) * dz) for i in range(n)]


def ring(n, r, phase=0.0):
    return [(r * math.cos(phase + 2 * math.pi * i / n), r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]


def diagonal(n, step):
    return [((i - (n - 1) / 2) * step, (i - (n - 1) / 2) * step) for i in range(n)]


def chevron(n, dx, dz):
    half = n // 2
    return [((i - half) * dx, -abs(i - half) * dz) for i in range(n)]


def group(name, kind, points, yaw=0.0, rotation_speed=None):
    index, half = KINDS[kind]
    comps = [{"type": "ObstaclesHolder", "obstaclesType": index,
              "positions": [[round(x, 3), half, round(z, 3)] for x, z in points],
              "rotations": [[0, yaw, 0] for _ in points]}]
    if rotation_speed is not None:
        comps.append({"type": "RotatableHolder", "rotationSpeed": rotation_speed})
    return {"name": name, "components": comps}


# The template of each pooled kind, by kind name: hand-placed obstacles copy its look and body.
KIND_PREFABS = {"Cube": "cube", "Cylinder": "cylinder", "Crystal": "crystal", "Prism": "prism",
                "SmallCube": "small_cube", "SmallPin": "small_pin", "BigPrism": "big_prism",
                "SmallCrystal": "small_crystal"}


def hand_placed(name, items):
    """A group of obstacles placed by hand, not pooled: each child is a copy of its kind's template
    whose pooled component is replaced by NonPoolableObstacle. items: (kind, x, z, yaw)."""
    children = []
    for i, (kind, x, z, yaw) in enumerate(items):
        with open(os.path.join(ROOT, "prefabs", "obstacles", KIND_PREFABS[kind] + ".json")) as f:
            prefab = json.load(f)
        components = [c for c in prefab["components"] if not c["type"].startswith("Obstacle")]
        child = {
            "name": f"{name}{i}", "tag": prefab["tag"], "layer": prefab["layer"],
            "position": [x, KINDS[kind][1], z], "rotation": [0, yaw, 0], "scale": prefab["scale"],
            "components": [{"type": "NonPoolableObstacle"}] + components}
        if prefab.get("children"):
            child["children"] = prefab["children"]  # its shadow
        children.append(child)
    return {"name": name, "children": children}


def turning(document, rotation_speed):
    """The group turned about its origin: a hand-placed group gets a RotatableHolder of its own."""
    document.setdefault("components", []).append({"type": "RotatableHolder", "rotationSpeed": rotation_speed})
    return document


def spinner(name, kind, points, x, z, rotation_speed):
    """A turning part of a group: its own holder, placed at (x, z) from the group's origin, turning there."""
    part = group(name, kind, points, rotation_speed=rotation_speed)
    part["position"] = [x, 0.0, z]
    return part


def with_parts(document, parts):
    document.setdefault("children", []).extend(parts)
    return document


def twin(name, near, far, standing=None, spacing=4.5):
    """Two turning rings one behind the other, turning opposite ways, with an optional standing formation
    between them. near/far: (kind, count, radius, degrees per second); standing: (kind, points)."""
    def ring_part(suffix, spec, z):
        kind, count, radius, speed = spec
        return spinner(name + suffix, kind, ring(count, radius), 0.0, z, speed)
    parts = [ring_part("Near", near, -spacing), ring_part("Far", far, spacing)]
    if standing is None:
        return {"name": name, "children": parts}
    return with_parts(group(name, standing[0], standing[1]), parts)


# The level-only groups after the first are something a hole left in the middle of the road does not
# clear on its own: a formation that turns its obstacles into the ball's lane after the hole has gone
# by. The random pool's groups go further (below): no group is passed by one tap or by a blind sweep.
GROUPS = {
    # authored levels
    "first_steps": group("FirstSteps", "Cube", [(0.0, -14.0), (0.0, -11.5), (0.0, -9.0), (-0.9, -5.5), (0.9, -3.5),
                                               (-0.9, -1.5), (0.9, 0.5), (0.0, 3.5), (0.0, 6.0)]),
    "intro_line": group("IntroLine", "Cube", line_z(4, 2.2), rotation_speed=90.0),
    "intro_pair": group("IntroPair", "Cylinder", [(0.0, -1.5), (0.0, 1.5), (-2.5, 0.0), (2.5, 0.0)],
                        rotation_speed=-70.0),
    "small_cube_block": group("SmallCubeBlock", "SmallCube", grid(3, 3, 0.8, 0.8, x0=1.6), rotation_speed=-70.0),
    "crystal_column": group("CrystalColumn", "Crystal", line_z(3, 3.0), rotation_speed=50.0),
    "prism_wall": group("PrismWall", "Prism", line_x(5, 1.6), rotation_speed=-70.0),
    "pin_bowling": group("PinBowling", "SmallPin",
                         [(x + 1.8, z) for r in range(4) for x, z in line_x(r + 1, 0.7, z=r * 0.7 - 1.0)],
                         rotation_speed=-60.0),
    "turning_cubes": group("TurningCubes", "Cube", ring(6, 2.6), rotation_speed=45.0),
    "big_prism_gate": group("BigPrismGate", "BigPrism", [(-2.0, 0.0), (2.0, 0.0), (0.0, 3.0), (0.0, -3.0)],
                            rotation_speed=-40.0),
    "small_crystal_field": group("SmallCrystalField", "SmallCrystal", grid(6, 6, 0.9, 0.9)),
    "cylinder_chevron": group("CylinderChevron", "Cylinder", chevron(7, 1.1, 0.9), rotation_speed=50.0),
    "hand_placed_mix": turning(hand_placed("HandPlaced", [("Cube", 0.0, -2.0, 0), ("Cylinder", -1.5, 0.5, 0),
                                                          ("Cube", 1.5, 0.5, 0), ("Cylinder", 0.0, 3.0, 0)]), 60.0),
    "turning_pins": group("TurningPins", "SmallPin", ring(8, 2.0), rotation_speed=-60.0),
    # authored levels, more formations
    "cube_diagonal": group("CubeDiagonal", "Cube", diagonal(5, 1.3), rotation_speed=-60.0),
    "small_cube_carpet": group("SmallCubeCarpet", "SmallCube", grid(8, 5, 0.75, 0.9)),
    "prism_zigzag": group("PrismZigzag", "Prism", [((-1.2 if i % 2 else 1.2), (i - 2.5) * 2.0) for i in range(6)],
                          rotation_speed=90.0),
    "crystal_ring": group("CrystalRing", "Crystal", ring(5, 2.2), rotation_speed=-70.0),
    "pin_lanes": group("PinLanes", "SmallPin", [(x, z) for x in (-0.6, 0.6) for _, z in line_z(5, 1.3)],
                       rotation_speed=50.0),
    "cylinder_cross": group("CylinderCross", "Cylinder",
                            line_x(5, 1.2) + [(0.0, z) for _, z in line_z(4, 1.2) if abs(z) > 0.1], rotation_speed=-70.0),
}

# The random pool. A hole still in the middle of the road swallows whatever stands in the ball's lane
# (its opening is wider than the ball), so only a turning part can reach the ball: every group carries
# two fast rings one behind the other, turning opposite ways, whose obstacles cross the lane between
# the hole and the ball. A sweep from side to side at a fixed distance meets the second ring out of
# step with the first, so the hole has to be brought back toward the ball, in time. Half the groups
# also hold a standing formation between the rings. Each holds at least as many solids as an average
# group of the fourth level (12).
POOL_GROUPS = {
    # turning
    "cube_twin_rings": twin("CubeTwinRings", ("Cube", 9, 2.8, 140.0), ("Cube", 9, 2.8, -140.0)),
    "cylinder_twin_rings": twin("CylinderTwinRings", ("Cylinder", 9, 3.0, -130.0), ("Cylinder", 9, 3.0, 130.0)),
    "crystal_twin_rings": twin("CrystalTwinRings", ("Crystal", 10, 3.2, 150.0), ("Crystal", 10, 3.2, -150.0)),
    "prism_twin_rings": twin("PrismTwinRings", ("Prism", 9, 3.0, -140.0), ("Prism", 9, 3.0, 140.0)),
    "pin_twin_rings": twin("PinTwinRings", ("SmallPin", 12, 3.0, 160.0), ("SmallPin", 12, 3.0, -160.0)),
    "small_cube_twin_rings": twin("SmallCubeTwinRings", ("SmallCube", 14, 3.2, 150.0),
                                  ("SmallCube", 14, 3.2, -150.0)),
    "big_prism_twin_rings": twin("BigPrismTwinRings", ("BigPrism", 7, 3.2, 120.0), ("BigPrism", 7, 3.2, -120.0)),
    "small_crystal_twin_rings": twin("SmallCrystalTwinRings", ("SmallCrystal", 13, 3.0, -150.0),
                                     ("SmallCrystal", 13, 3.0, 150.0)),
    "pin_crystal_rings": twin("PinCrystalRings", ("SmallPin", 12, 3.0, 140.0), ("Crystal", 10, 3.0, -140.0)),
    # standing formations between turning rings
    "small_cube_block_rings": twin("SmallCubeBlockRings", ("Cube", 9, 2.8, 140.0), ("Prism", 9, 2.8, -140.0),
                                   standing=("SmallCube", grid(4, 2, 0.7, 0.7))),
    "pin_wall_rings": twin("PinWallRings", ("Cylinder", 9, 2.8, -135.0), ("Crystal", 10, 2.8, 135.0),
                           standing=("SmallPin", [p for p in line_x(11, 0.8) if not 1.2 < p[0] < 2.8])),
    "crystal_columns_rings": twin("CrystalColumnsRings", ("SmallPin", 12, 2.8, 150.0), ("SmallPin", 12, 2.8, -150.0),
                                  standing=("Crystal", [(x, z) for x in (-2.4, 2.4) for z in (-0.6, 0.6)])),
    "big_prism_pillars_rings": twin("BigPrismPillarsRings", ("SmallCrystal", 13, 2.8, -150.0),
                                    ("SmallCrystal", 13, 2.8, 150.0),
                                    standing=("BigPrism", [(-3.8, 0.0), (-1.3, 0.0), (3.8, 0.0)])),
    "small_crystal_strip_rings": twin("SmallCrystalStripRings", ("Cylinder", 9, 2.8, 130.0),
                                      ("Cylinder", 9, 2.8, -130.0),
                                      standing=("SmallCrystal", grid(6, 2, 0.8, 0.8, x0=-0.8))),
    "cube_gap_rings": twin("CubeGapRings", ("SmallCube", 14, 2.9, -150.0), ("SmallCube", 14, 2.9, 150.0),
                           standing=("Cube", [p for p in line_x(7, 1.2) if p[0] > -2.0 or p[0] < -3.0])),
    "prism_chevron_rings": twin("PrismChevronRings", ("BigPrism", 7, 3.0, 135.0), ("BigPrism", 7, 3.0, -135.0),
                                standing=("Prism", chevron(5, 1.1, 0.35)), spacing=5.2),
    "cylinder_pair_rings": twin("CylinderPairRings", ("Cube", 9, 2.8, -140.0), ("SmallPin", 12, 2.8, 140.0),
                                standing=("Cylinder", [(x, 0.0) for x in (-3.4, -2.4, 2.4, 3.4)])),
    "pin_triangle_rings": twin("PinTriangleRings", ("Crystal", 10, 2.9, 145.0), ("Prism", 9, 2.9, -145.0),
                               standing=("SmallPin", [(x + 0.9, z) for r in range(3)
                                                      for x, z in line_x(r + 1, 0.7, z=r * 0.5 - 0.5)])),
}
GROUPS.update(POOL_GROUPS)

# Level 1 teaches: obstacles in the ball's lane from its first seconds that the hole takes where it
# stands, then one turning formation after another that it has to be steered to. Each level after it
# asks more: more groups, denser fields and faster turns.
LEVELS = [
    ["first_steps", "intro_line", "small_cube_block", "crystal_column", "prism_wall"],
    ["prism_wall", "pin_bowling", "intro_pair", "cylinder_chevron", "hand_placed_mix", "cube_diagonal"],
    ["turning_cubes", "small_cube_block", "big_prism_gate", "crystal_column", "prism_zigzag", "crystal_ring",
     "pin_lanes"],
    ["small_crystal_field", "cylinder_chevron", "turning_pins", "pin_bowling", "big_prism_gate", "cylinder_cross"],
    ["turning_cubes", "small_crystal_field", "hand_placed_mix", "turning_pins", "small_cube_carpet", "crystal_ring",
     "pin_lanes"],
]

RANDOM_POOL = list(POOL_GROUPS)

# Track numbers (world units). Each road segment spans ROAD_LENGTH, as prefabs/road.json is authored.
START_ROAD_POSITION = 30
ROAD_LENGTH = 80
START_OBSTACLES_POSITION = 30
DISTANCE_BETWEEN_OBSTACLES = 18

SCENE = "scenes/main.json"


def write(path, document):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def update_scene_pool(pool):
    """Rewrites the RandomGenerator's pool in the main scene, leaving the rest of the file as it is."""
    full = os.path.join(ROOT, SCENE)
    with open(full) as f:
        text = f.read()
    scene = json.loads(text)
    generators = [c for o in scene["objects"] for c in o.get("components", []) if c["type"] == "RandomGenerator"]
    if len(generators) != 1:
        raise SystemExit(f"{SCENE}: expected one RandomGenerator, found {len(generators)}")
    if generators[0].get("allLevelInfo") == pool:
        return
    generators[0]["allLevelInfo"] = pool
    with open(full, "w") as f:
        f.write(json.dumps(scene, indent=1) + ("\n" if text.endswith("\n") else ""))


def check_road():
    with open(os.path.join(ROOT, "prefabs", "road.json")) as f:
        road = json.load(f)
    lengths = {c["size"][2] for c in road["components"] if c["type"] == "BoxCollider"}
    if lengths != {ROAD_LENGTH}:
        raise SystemExit(f"prefabs/road.json: the segment is {sorted(lengths)} long, roadLength is {ROAD_LENGTH}")


def main():
    check_road()
    for key, document in GROUPS.items():
        write(f"prefabs/groups/{key}.json", document)
    write("settings/generation.json", {
        "assetType": "GenerationSettings",
        "startRoadPosition": START_ROAD_POSITION, "roadLength": ROAD_LENGTH,
        "startObstaclesPosition": START_OBSTACLES_POSITION, "distanceBetweenObstacles": DISTANCE_BETWEEN_OBSTACLES,
        "levels": [{"name": f"Level {i + 1}", "obstaclesTemplates": [f"prefabs/groups/{g}.json" for g in level]}
                   for i, level in enumerate(LEVELS)],
    })
    update_scene_pool([f"prefabs/groups/{g}.json" for g in RANDOM_POOL])


if __name__ == "__main__":
    main()
