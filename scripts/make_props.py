#!/usr/bin/env python3
"""Writes the scenery prefabs under content/Assets/GameMain/Prefabs/Props/ (trees, rocks, fences, lamp posts,
cars ...), each built from the primitive meshes, and the tougher monster models Monsters/Monster4..7.json. Nothing in them collides: they are looks only, so shots and
monsters pass through. Level scenes place them and recolour their parts through overrides.

Usage: scripts/make_props.py [CONTENT_DIR]
"""
import json
import os
import sys


def mesh(name, shape, pos, scale, color, rot=None, unlit=False, emissive=None):
    renderer = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if unlit:
        renderer["unlit"] = True
    if emissive:
        renderer["emissive"] = emissive
    node = {"name": name, "position": pos, "scale": scale, "components": [renderer]}
    if rot:
        node["rotation"] = rot
    return node


def prefab(name, children):
    return {"name": name, "children": children}


PROPS = {
    # A round leafy tree, about 1.9 tall.
    "Tree": prefab("Tree", [
        mesh("Trunk", "Cylinder", [0, 0.45, 0], [0.18, 0.45, 0.18], "#7a5234"),
        mesh("Leaves", "Sphere", [0, 1.25, 0], [1.1, 1.0, 1.1], "#3f9a3a"),
        mesh("LeavesTop", "Sphere", [0.15, 1.7, -0.1], [0.7, 0.6, 0.7], "#4fb247"),
    ]),
    # A pine: stacked cones; "Snow" caps it (white on snow levels, leaf-coloured elsewhere).
    "Pine": prefab("Pine", [
        mesh("Trunk", "Cylinder", [0, 0.25, 0], [0.16, 0.25, 0.16], "#6b4a2f"),
        mesh("Low", "Cone", [0, 0.5, 0], [1.2, 1.0, 1.2], "#2d6b3c"),
        mesh("Mid", "Cone", [0, 1.05, 0], [0.9, 0.85, 0.9], "#327842"),
        mesh("Snow", "Cone", [0, 1.55, 0], [0.55, 0.6, 0.55], "#3a8549"),
    ]),
    # A palm: a leaning trunk and a crown of flat leaves.
    "Palm": prefab("Palm", [
        mesh("Trunk", "Cylinder", [0.1, 0.9, 0], [0.14, 0.9, 0.14], "#9c7a4e", rot=[0, 0, -6]),
        mesh("Leaf1", "Sphere", [0.75, 1.8, 0], [1.3, 0.12, 0.4], "#2f9e44", rot=[0, 0, -18]),
        mesh("Leaf2", "Sphere", [-0.45, 1.8, 0], [1.3, 0.12, 0.4], "#37a84b", rot=[0, 0, 18]),
        mesh("Leaf3", "Sphere", [0.15, 1.8, 0.6], [0.4, 0.12, 1.3], "#2f9e44", rot=[18, 0, 0]),
        mesh("Leaf4", "Sphere", [0.15, 1.8, -0.6], [0.4, 0.12, 1.3], "#37a84b", rot=[-18, 0, 0]),
        mesh("Coconuts", "Sphere", [0.15, 1.7, 0], [0.3, 0.25, 0.3], "#5b3a1e"),
    ]),
    # A bare, dead tree with two crooked branches.
    "DeadTree": prefab("DeadTree", [
        mesh("Trunk", "Cylinder", [0, 0.7, 0], [0.16, 0.7, 0.16], "#3b2f2a"),
        mesh("BranchL", "Cylinder", [-0.3, 1.3, 0], [0.07, 0.45, 0.07], "#3b2f2a", rot=[0, 0, 40]),
        mesh("BranchR", "Cylinder", [0.28, 1.1, 0.05], [0.06, 0.38, 0.06], "#3b2f2a", rot=[10, 0, -45]),
    ]),
    "Bush": prefab("Bush", [
        mesh("Ball1", "Sphere", [0, 0.25, 0], [0.8, 0.55, 0.7], "#3c8c3a"),
        mesh("Ball2", "Sphere", [0.35, 0.2, 0.1], [0.5, 0.4, 0.5], "#46a043"),
        mesh("Ball3", "Sphere", [-0.3, 0.18, -0.05], [0.45, 0.36, 0.45], "#357d33"),
    ]),
    "Rock": prefab("Rock", [
        mesh("Stone", "Sphere", [0, 0.2, 0], [1.0, 0.6, 0.8], "#8a8580", rot=[8, 20, 5]),
        mesh("Chip", "Sphere", [0.45, 0.12, 0.2], [0.45, 0.3, 0.4], "#7a756f", rot=[0, 40, 10]),
    ]),
    "Cactus": prefab("Cactus", [
        mesh("Stem", "Capsule", [0, 0.7, 0], [0.3, 0.7, 0.3], "#3f8f4a"),
        mesh("ArmL", "Capsule", [-0.3, 0.8, 0], [0.16, 0.3, 0.16], "#3f8f4a"),
        mesh("ArmLTip", "Capsule", [-0.38, 1.05, 0], [0.15, 0.22, 0.15], "#459a50"),
        mesh("ArmR", "Capsule", [0.3, 0.6, 0], [0.15, 0.25, 0.15], "#3f8f4a"),
        mesh("ArmRTip", "Capsule", [0.36, 0.8, 0], [0.14, 0.2, 0.14], "#459a50"),
        mesh("Flower", "Sphere", [0, 1.42, 0], [0.14, 0.1, 0.14], "#ff6fa0"),
    ]),
    # A run of fence, 2 long along x.
    "Fence": prefab("Fence", [
        mesh("Post1", "Cube", [-0.95, 0.22, 0], [0.08, 0.44, 0.08], "#f2ead8"),
        mesh("Post2", "Cube", [0, 0.22, 0], [0.08, 0.44, 0.08], "#f2ead8"),
        mesh("Post3", "Cube", [0.95, 0.22, 0], [0.08, 0.44, 0.08], "#f2ead8"),
        mesh("RailTop", "Cube", [0, 0.36, 0], [2.0, 0.06, 0.04], "#f2ead8"),
        mesh("RailLow", "Cube", [0, 0.18, 0], [2.0, 0.06, 0.04], "#f2ead8"),
    ]),
    # A lamp post whose lamp glows (it reads at night).
    "LampPost": prefab("LampPost", [
        mesh("Base", "Cylinder", [0, 0.06, 0], [0.18, 0.06, 0.18], "#2b2d33"),
        mesh("Pole", "Cylinder", [0, 0.9, 0], [0.06, 0.9, 0.06], "#34373e"),
        mesh("Arm", "Cube", [0.2, 1.78, 0], [0.45, 0.05, 0.06], "#34373e"),
        mesh("Lamp", "Sphere", [0.4, 1.72, 0], [0.22, 0.14, 0.22], "#fff1b8", emissive="#ffd76a"),
        mesh("Glow", "Sphere", [0.4, 1.7, 0], [0.6, 0.4, 0.6], [1.0, 0.85, 0.45, 0.22], unlit=True),
    ]),
    # A small car, 1.4 long along z.
    "Car": prefab("Car", [
        mesh("Body", "Cube", [0, 0.24, 0], [0.7, 0.26, 1.4], "#d64545"),
        mesh("Cabin", "Cube", [0, 0.47, -0.1], [0.6, 0.22, 0.75], "#d64545"),
        mesh("Glass", "Cube", [0, 0.47, -0.1], [0.62, 0.16, 0.6], "#9fd3ff"),
        mesh("WheelFL", "Cylinder", [-0.36, 0.12, 0.42], [0.24, 0.06, 0.24], "#222222", rot=[0, 0, 90]),
        mesh("WheelFR", "Cylinder", [0.36, 0.12, 0.42], [0.24, 0.06, 0.24], "#222222", rot=[0, 0, 90]),
        mesh("WheelBL", "Cylinder", [-0.36, 0.12, -0.42], [0.24, 0.06, 0.24], "#222222", rot=[0, 0, 90]),
        mesh("WheelBR", "Cylinder", [0.36, 0.12, -0.42], [0.24, 0.06, 0.24], "#222222", rot=[0, 0, 90]),
        mesh("LightL", "Cube", [-0.22, 0.27, 0.71], [0.14, 0.07, 0.02], "#fff6c8", emissive="#fff0a0"),
        mesh("LightR", "Cube", [0.22, 0.27, 0.71], [0.14, 0.07, 0.02], "#fff6c8", emissive="#fff0a0"),
    ]),
    "Barrel": prefab("Barrel", [
        mesh("Drum", "Cylinder", [0, 0.3, 0], [0.36, 0.3, 0.36], "#c8452f"),
        mesh("Band", "Cylinder", [0, 0.3, 0], [0.38, 0.03, 0.38], "#7d2a1c"),
        mesh("Lid", "Cylinder", [0, 0.6, 0], [0.3, 0.01, 0.3], "#e0e0e0"),
    ]),
    "Crate": prefab("Crate", [
        mesh("Box", "Cube", [0, 0.3, 0], [0.6, 0.6, 0.6], "#b7874e"),
        mesh("Slat", "Cube", [0, 0.3, 0], [0.62, 0.1, 0.62], "#8c6335"),
    ]),
    "HayBale": prefab("HayBale", [
        mesh("Roll", "Cylinder", [0, 0.35, 0], [0.7, 0.4, 0.7], "#e5c15a", rot=[0, 0, 90]),
        mesh("Face", "Cylinder", [0.41, 0.35, 0], [0.6, 0.01, 0.6], "#d1a944", rot=[0, 0, 90]),
    ]),
    # A fuel tank on legs.
    "Tank": prefab("Tank", [
        mesh("Leg1", "Cube", [-0.5, 0.3, 0], [0.1, 0.6, 0.1], "#4a4f4a"),
        mesh("Leg2", "Cube", [0.5, 0.3, 0], [0.1, 0.6, 0.1], "#4a4f4a"),
        mesh("Drum", "Capsule", [0, 1.0, 0], [0.8, 0.75, 0.8], "#d9dcd3", rot=[0, 0, 90]),
        mesh("Stripe", "Cylinder", [0, 1.0, 0], [0.82, 0.06, 0.82], "#d8a21e", rot=[0, 0, 90]),
    ]),
    # A sandbag wall, 1.6 long along x.
    "Sandbags": prefab("Sandbags", [
        mesh("Bag1", "Capsule", [-0.5, 0.12, 0], [0.24, 0.3, 0.24], "#b9a77a", rot=[0, 0, 90]),
        mesh("Bag2", "Capsule", [0.1, 0.12, 0], [0.24, 0.3, 0.24], "#c2b083", rot=[0, 0, 90]),
        mesh("Bag3", "Capsule", [0.68, 0.12, 0], [0.24, 0.3, 0.24], "#b9a77a", rot=[0, 0, 90]),
        mesh("Bag4", "Capsule", [-0.2, 0.32, 0], [0.24, 0.3, 0.24], "#c2b083", rot=[0, 0, 90]),
        mesh("Bag5", "Capsule", [0.4, 0.32, 0], [0.24, 0.3, 0.24], "#b9a77a", rot=[0, 0, 90]),
    ]),
    # A glowing pool of lava (or any hot ground).
    "LavaPool": prefab("LavaPool", [
        mesh("Rim", "Cylinder", [0, 0.02, 0], [2.2, 0.02, 1.6], "#2a1a17"),
        mesh("Lava", "Cylinder", [0, 0.05, 0], [1.8, 0.02, 1.25], "#ff6a1a", unlit=True),
        mesh("Hot", "Cylinder", [0.2, 0.07, 0.1], [0.9, 0.02, 0.6], "#ffd34a", unlit=True),
    ]),
    # A watch tower on four legs.
    "WatchTower": prefab("WatchTower", [
        mesh("LegFL", "Cube", [-0.45, 1.0, 0.45], [0.1, 2.0, 0.1], "#5a4632"),
        mesh("LegFR", "Cube", [0.45, 1.0, 0.45], [0.1, 2.0, 0.1], "#5a4632"),
        mesh("LegBL", "Cube", [-0.45, 1.0, -0.45], [0.1, 2.0, 0.1], "#5a4632"),
        mesh("LegBR", "Cube", [0.45, 1.0, -0.45], [0.1, 2.0, 0.1], "#5a4632"),
        mesh("Deck", "Cube", [0, 2.05, 0], [1.2, 0.1, 1.2], "#6e5840"),
        mesh("Hut", "Cube", [0, 2.4, 0], [1.0, 0.6, 1.0], "#7c6448"),
        mesh("Roof", "Cone", [0, 2.7, 0], [1.5, 0.6, 1.5], "#3d4a3a"),
    ]),
    # A little house for the backdrop: a block with a pitched roof.
    "House": prefab("House", [
        mesh("Walls", "Cube", [0, 0.6, 0], [1.6, 1.2, 1.4], "#f1e3c6"),
        mesh("Roof", "Cube", [0, 1.35, 0], [1.2, 0.6, 1.5], "#c2543a", rot=[0, 0, 45]),
        mesh("Door", "Cube", [0, 0.35, 0.71], [0.35, 0.7, 0.02], "#6b4a2f"),
        mesh("Window", "Cube", [0.5, 0.75, 0.71], [0.35, 0.3, 0.02], "#ffe9a3", emissive="#5a4a20"),
    ]),
}


# Tougher monsters: the three models again, larger and recoloured (every part of a colour takes the new
# one), so the later levels' monsters read as a step up. Part names, joints and clips stay the model's.
VARIANTS = {
    "Monster4": ("Monster1", 1.12, {"#7a1626": "#5c0f2e", "#4a0d18": "#2e0612", "#ffb627": "#ff4d00"}),
    "Monster5": ("Monster2", 1.1, {"#2f6b2a": "#3d4f1a", "#1c4119": "#1f2a0c", "#a7d84a": "#ff7a1a"}),
    "Monster6": ("Monster3", 1.08, {"#5a2a7a": "#3c1f6e", "#351947": "#1c0f33", "#f0e0ff": "#7fff6a"}),
    "Monster7": ("Monster1", 1.25, {"#7a1626": "#26222c", "#4a0d18": "#121016", "#ffb627": "#ffd400"}),
}


def monster_variant(folder, name, base, scale, recolour):
    with open(os.path.join(folder, base + ".json")) as f:
        model = json.load(f)
    overrides = {}

    def walk(node, path):
        for c in node.get("components", []):
            if c["type"] == "MeshRenderer" and isinstance(c.get("color"), str) and c["color"] in recolour:
                overrides[path] = {"components": {"MeshRenderer": {"color": recolour[c["color"]]}}}
        for child in node.get("children", []):
            walk(child, (path + "/" if path else "") + child["name"])

    walk(model, "")
    return {"name": name, "prefab": "Assets/GameMain/Prefabs/Monsters/" + base + ".json", "scale": scale,
            "overrides": overrides}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    monsters = os.path.join(root, "Assets/GameMain/Prefabs/Monsters")
    for name, (base, scale, recolour) in VARIANTS.items():
        with open(os.path.join(monsters, name + ".json"), "w") as f:
            json.dump(monster_variant(monsters, name, base, scale, recolour), f, indent=1)
            f.write("\n")
    folder = os.path.join(root, "Assets/GameMain/Prefabs/Props")
    os.makedirs(folder, exist_ok=True)
    for name, node in PROPS.items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump(node, f, indent=1)
            f.write("\n")
    print(f"{len(PROPS)} props written to {folder}")


if __name__ == "__main__":
    main()
