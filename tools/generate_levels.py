#!/usr/bin/env python3
"""Writes the obstacle group templates and the generation settings under assets/.

The layouts are made here once; designers tune the written JSON (or the tables below) and re-run.
Positions are offsets from the group's origin in world units: x across the road (-4..4), y the
obstacle's half height so that it stands on the road, z along the road (-7..7).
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


def hand_placed(name, items):
    """A group of obstacles placed by hand: each child carries its own shape and body."""
    meshes = {"Cube": ("cube", "obstacle_cube", [0.9, 0.9, 0.9], {"type": "BoxCollider"}),
              "Cylinder": ("cylinder", "obstacle_cylinder", [0.8, 1.2, 0.8],
                           {"type": "CylinderCollider", "radius": 0.5, "height": 1})}
    children = []
    for i, (kind, x, z) in enumerate(items):
        mesh, material, scale, collider = meshes[kind]
        children.append({
            "name": f"{name}{i}", "tag": "Obstacle", "layer": "ObstacleOutHole",
            "position": [x, scale[1] / 2, z], "scale": scale,
            "components": [{"type": "NonPoolableObstacle"},
                           {"type": "MeshRenderer", "mesh": mesh, "materials": [f"materials/{material}.json"]},
                           collider, {"type": "Rigidbody", "mass": 1.0}]})
    return {"name": name, "children": children}


GROUPS = {
    # authored levels
    "intro_line": group("IntroLine", "Cube", line_z(4, 2.2)),
    "intro_pair": group("IntroPair", "Cylinder", [(0.0, -1.5), (0.0, 1.5), (-2.5, 0.0), (2.5, 0.0)]),
    "small_cube_block": group("SmallCubeBlock", "SmallCube", grid(3, 3, 0.8, 0.8)),
    "crystal_column": group("CrystalColumn", "Crystal", line_z(3, 3.0)),
    "prism_wall": group("PrismWall", "Prism", line_x(5, 1.6)),
    "pin_bowling": group("PinBowling", "SmallPin", [(x, z) for r in range(4) for x, z in line_x(r + 1, 0.7, z=r * 0.7 - 1.0)]),
    "turning_cubes": group("TurningCubes", "Cube", ring(6, 2.6), rotation_speed=45.0),
    "big_prism_gate": group("BigPrismGate", "BigPrism", [(-1.6, 0.0), (1.6, 0.0), (0.0, 3.0)]),
    "small_crystal_field": group("SmallCrystalField", "SmallCrystal", grid(6, 6, 0.9, 0.9)),
    "cylinder_chevron": group("CylinderChevron", "Cylinder", chevron(7, 1.1, 0.9)),
    "hand_placed_mix": hand_placed("HandPlaced", [("Cube", 0.0, -2.0), ("Cylinder", -1.5, 0.5),
                                                  ("Cube", 1.5, 0.5), ("Cylinder", 0.0, 3.0)]),
    "turning_pins": group("TurningPins", "SmallPin", ring(8, 2.0), rotation_speed=-60.0),
    # random pool extras
    "cube_diagonal": group("CubeDiagonal", "Cube", diagonal(5, 1.3)),
    "small_cube_carpet": group("SmallCubeCarpet", "SmallCube", grid(8, 5, 0.75, 0.9)),
    "prism_zigzag": group("PrismZigzag", "Prism", [((-1.2 if i % 2 else 1.2), (i - 2.5) * 2.0) for i in range(6)]),
    "crystal_ring": group("CrystalRing", "Crystal", ring(5, 2.2), rotation_speed=35.0),
    "pin_lanes": group("PinLanes", "SmallPin", [(x, z) for x in (-0.6, 0.6) for _, z in line_z(5, 1.3)]),
    "cylinder_cross": group("CylinderCross", "Cylinder", line_x(5, 1.2) + [(0.0, z) for _, z in line_z(4, 1.2) if abs(z) > 0.1]),
}

LEVELS = [
    ["intro_line", "intro_pair", "small_cube_block", "crystal_column"],
    ["prism_wall", "pin_bowling", "intro_line", "cylinder_chevron", "hand_placed_mix"],
    ["turning_cubes", "small_cube_block", "big_prism_gate", "crystal_column", "prism_wall"],
    ["small_crystal_field", "cylinder_chevron", "turning_pins", "pin_bowling", "big_prism_gate"],
    ["turning_cubes", "small_crystal_field", "hand_placed_mix", "turning_pins", "prism_wall", "cylinder_chevron"],
]

RANDOM_POOL = ["intro_line", "intro_pair", "small_cube_block", "crystal_column", "prism_wall", "pin_bowling",
               "turning_cubes", "big_prism_gate", "small_crystal_field", "cylinder_chevron", "cube_diagonal",
               "small_cube_carpet", "prism_zigzag", "crystal_ring", "pin_lanes", "cylinder_cross", "turning_pins"]


def write(path, document):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def main():
    for key, document in GROUPS.items():
        write(f"prefabs/groups/{key}.json", document)
    write("settings/generation.json", {
        "assetType": "GenerationSettings",
        "startRoadPosition": 30, "roadLength": 80,
        "startObstaclesPosition": 30, "distanceBetweenObstacles": 24,
        "levels": [{"name": f"Level {i + 1}", "obstaclesTemplates": [f"prefabs/groups/{g}.json" for g in level]}
                   for i, level in enumerate(LEVELS)],
    })
    write("settings/random_pool.json", [f"prefabs/groups/{g}.json" for g in RANDOM_POOL])


if __name__ == "__main__":
    main()
