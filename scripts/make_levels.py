#!/usr/bin/env python3
"""Writes the campaign's level scenes (content/Assets/GameMain/Scenes/Level1..10.json) from the short
descriptions in LEVELS below: the road spline and its drawn segments, the ground, the shootable buildings
beside the road, the waiting survivors, the monster triggers and birth points, the view port and speed
triggers, the end of the road and the scenery. Edit a description here, run the script, commit both.

Places along the road are given as distances along the road spline (s, world units) and sideways offsets
(d, world units, + to the right of the way the crowd runs). The play camera hangs high to the right of the
crowd, ahead of it, looking back down the road; so tall buildings stand on the left, and the right-hand side
keeps to low things (fences, cars, bushes) or stands far out, where the camera does not look.

Usage: scripts/make_levels.py [CONTENT_DIR]   (checks the view: --check prints what would block it)
"""
import json
import math
import os
import sys

PROPS = "Assets/GameMain/Prefabs/Props/"
NPC = "Assets/GameMain/Prefabs/Survivors/Npc.json"
DANCER_CLIPS = [
    "Assets/GameMain/Animations/Survivor/Ani_Npc_Idle.json",
    "Assets/GameMain/Animations/Survivor/Ani_Npc_Rap.json",
    "Assets/GameMain/Animations/Survivor/Ani_Npc_RookIdle.json",
    "Assets/GameMain/Animations/Survivor/Ani_Npc_Rook.json",
]

# ---------------------------------------------------------------------------------------------------------
# The road: the same centripetal Catmull-Rom with 16 samples a piece and mirrored end neighbours as the
# game's spline, so distances along it match the groups' positions.


def _cr(p0, p1, p2, p3, u):
    def knot(a, b):
        return max(math.sqrt(math.dist(a, b)), 1e-4)

    t0 = 0.0
    t1 = t0 + knot(p0, p1)
    t2 = t1 + knot(p1, p2)
    t3 = t2 + knot(p2, p3)
    t = t1 + (t2 - t1) * u

    def lerp(a, b, ta, tb):
        return [a[i] * ((tb - t) / (tb - ta)) + b[i] * ((t - ta) / (tb - ta)) for i in range(3)]

    a1 = lerp(p0, p1, t0, t1)
    a2 = lerp(p1, p2, t1, t2)
    a3 = lerp(p2, p3, t2, t3)
    b1 = lerp(a1, a2, t0, t2)
    b2 = lerp(a2, a3, t1, t3)
    return lerp(b1, b2, t1, t2)


class Road:
    def __init__(self, points):
        self.points = points
        n = len(points)

        def at(i):
            if i < 0:
                return [2 * points[0][k] - points[1][k] for k in range(3)]
            if i >= n:
                return [2 * points[n - 1][k] - points[n - 2][k] for k in range(3)]
            return points[i]

        self.samples = []
        for s in range(n - 1):
            for k in range(16):
                self.samples.append(_cr(at(s - 1), at(s), at(s + 1), at(s + 2), k / 16))
        self.samples.append(points[-1])
        self.dist = [0.0]
        for i in range(1, len(self.samples)):
            self.dist.append(self.dist[-1] + math.dist(self.samples[i], self.samples[i - 1]))
        self.length = self.dist[-1]

    def _piece(self, s):
        for i in range(1, len(self.dist)):
            if self.dist[i] >= s:
                return i - 1
        return len(self.dist) - 2

    def direction(self, s):
        s = min(max(s, 0.0), self.length)
        i = self._piece(s)
        a, b = self.samples[i], self.samples[i + 1]
        d = math.dist(a, b)
        return [(b[0] - a[0]) / d, 0.0, (b[2] - a[2]) / d]

    def position(self, s):
        """The point at s; before the start and past the end the road runs on straight."""
        if s < 0:
            d = self.direction(0)
            p = self.samples[0]
            return [p[0] + d[0] * s, 0.0, p[2] + d[2] * s]
        if s > self.length:
            d = self.direction(self.length)
            p = self.samples[-1]
            e = s - self.length
            return [p[0] + d[0] * e, 0.0, p[2] + d[2] * e]
        i = self._piece(s)
        a, b = self.samples[i], self.samples[i + 1]
        piece = self.dist[i + 1] - self.dist[i]
        f = (s - self.dist[i]) / piece if piece > 0 else 1.0
        return [a[k] + (b[k] - a[k]) * f for k in range(3)]

    def yaw(self, s):
        d = self.direction(s)
        return math.degrees(math.atan2(d[0], d[2]))

    def place(self, s, d, y=0.0):
        """The world point d to the right of the road at s, y up."""
        p = self.position(s)
        f = self.direction(s)
        right = [f[2], 0.0, -f[0]]
        return [round(p[0] + right[0] * d, 3), round(y, 3), round(p[2] + right[2] * d, 3)]


# ---------------------------------------------------------------------------------------------------------
# Scene pieces.


def r3(v):
    return [round(x, 3) for x in v]


def box(name, pos, scale, color, rot=None, collider=False, unlit=False, emissive=None, layer=None):
    renderer = {"type": "MeshRenderer", "mesh": "Cube", "color": color}
    if unlit:
        renderer["unlit"] = True
    if emissive:
        renderer["emissive"] = emissive
    node = {"name": name, "position": r3(pos), "scale": r3(scale), "components": [renderer]}
    if layer:
        node["layer"] = layer
    if rot is not None:
        node["rotation"] = [0, round(rot, 2), 0]
    if collider:
        node["components"].append({"type": "BoxCollider"})
    return node


def shape(name, mesh, pos, scale, color, unlit=False, rot=None):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if unlit:
        renderer["unlit"] = True
    node = {"name": name, "position": r3(pos), "scale": r3(scale) if isinstance(scale, list) else scale,
            "components": [renderer]}
    if rot is not None:
        node["rotation"] = r3(rot)
    return node


def prop(name, kind, pos, yaw=0.0, scale=1.0, colors=None):
    node = {"name": name, "prefab": PROPS + kind + ".json", "position": r3(pos), "rotation": [0, round(yaw, 1), 0]}
    if scale != 1.0:
        node["scale"] = round(scale, 3)
    if colors:
        node["overrides"] = {part: {"components": {"MeshRenderer": {"color": c}}} for part, c in colors.items()}
    return node


def trigger(name, pos, yaw, size, components):
    return {"name": name, "layer": "Trigger", "position": r3(pos), "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + components}


def dancer(name, pos, yaw, shirt, cap, idle):
    colors = {"Model/Torso/Shirt": shirt, "Model/Torso/ArmL/SleeveL": shirt, "Model/Torso/ArmR/SleeveR": shirt,
              "Model/Torso/Head/Cap": cap, "Model/Torso/Head/CapBrim": cap}
    overrides = {"": {"components": {"CapsuleCollider": {"enabled": False},
                                     "Animator": {"clips": DANCER_CLIPS, "defaultState": idle}}}}
    for part, c in colors.items():
        overrides[part] = {"components": {"MeshRenderer": {"color": c}}}
    return {"name": name, "prefab": NPC, "layer": "Npc", "position": r3(pos), "rotation": [0, round(yaw, 1), 0],
            "components": [{"type": "NpcComp"}], "overrides": overrides}


# ---------------------------------------------------------------------------------------------------------
# The camera, to keep the view clear: where the play camera stands for a target on the road.

GAME_VIEW = {"yaw": 228.6, "pitch": 39.5, "offset": [2.4, -1.0, -18.0]}


def camera_position(road, s, view):
    """The camera for the view when the camera's target (midway between the crowd and the front monster)
    stands at s, turned the way the road runs."""
    target = road.position(s)
    yaw = math.radians(road.yaw(s) + view["yaw"])
    pitch = math.radians(view["pitch"])
    ox, oy, oz = view["offset"]
    # Pitch about x, then yaw about y (degrees, y up, z forward).
    y1 = oy * math.cos(pitch) - oz * math.sin(pitch)
    z1 = oy * math.sin(pitch) + oz * math.cos(pitch)
    x2 = ox * math.cos(yaw) + z1 * math.sin(yaw)
    z2 = -ox * math.sin(yaw) + z1 * math.cos(yaw)
    return [target[0] + x2, target[1] + y1, target[2] + z2]


def segment_hits_box(a, b, centre, half, yaw):
    """Whether the segment a-b passes through the box (centre, half sizes, turned yaw degrees about y)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def local(p):
        x, y, z = p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]
        return [x * c - z * s, y, x * s + z * c]

    la, lb = local(a), local(b)
    t0, t1 = 0.0, 1.0
    for k in range(3):
        d = lb[k] - la[k]
        if abs(d) < 1e-9:
            if abs(la[k]) > half[k]:
                return False
            continue
        ta, tb = (-half[k] - la[k]) / d, (half[k] - la[k]) / d
        if ta > tb:
            ta, tb = tb, ta
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return True


# ---------------------------------------------------------------------------------------------------------
# One level.


def build_level(number, L):
    road = Road(L["points"])
    length = road.length
    theme = L["theme"]
    roots = []
    blockers = []  # (name, centre, half, yaw) of tall things, for the view check

    # Ground, far and wide so its edge is lost in the fog.
    roots.append({"name": "Ground", "position": [0, -0.2, round(length / 2, 2)], "scale": [320, 0.1, 320],
                  "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": theme["ground"]},
                                 {"type": "BoxCollider"}]})
    # The road, drawn piece by piece along the spline, from behind the horde's start to the end building.
    pieces = []
    width = L.get("road_width", 4.0)
    step = 1.5
    s = -12.0
    k = 0
    while s < length + 6.0:
        e = min(s + step, length + 6.0)
        a, b = road.position(s), road.position(e)
        mid = [(a[0] + b[0]) / 2, -0.05, (a[2] + b[2]) / 2]
        seg = math.dist(a, b)
        yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        pieces.append(box(f"RoadPiece{k}", mid, [width, 0.1, seg + 0.35], theme["road"], rot=yaw, collider=True))
        # Edge lines and a dashed centre line, a little above the road.
        for side, name in ((-1, "EdgeL"), (1, "EdgeR")):
            p = road.place((s + e) / 2, side * (width / 2 - 0.15), 0.006)
            pieces.append(box(f"{name}{k}", p, [0.12, 0.02, seg + 0.35], theme["lines"], rot=yaw, unlit=True))
        if k % 2 == 0:
            p = road.place((s + e) / 2, 0.0, 0.006)
            pieces.append(box(f"Dash{k}", p, [0.12, 0.02, seg * 0.6], theme["lines"], rot=yaw, unlit=True))
        # The verge: a strip of the road's border colour on both sides.
        for side, name in ((-1, "VergeL"), (1, "VergeR")):
            p = road.place((s + e) / 2, side * (width / 2 + 0.4), -0.1)
            pieces.append(box(f"{name}{k}", [p[0], -0.12, p[2]], [0.8, 0.1, seg + 0.35], theme["verge"], rot=yaw))
        s = e
        k += 1
    roots.append({"name": "Road", "children": pieces})

    # Buildings: shootable blocks on the left of the road (and low ones, or far ones, on the right).
    buildings = []
    for i, (bs, bd, w, h, dp) in enumerate(L["buildings"]):
        p = road.place(bs, bd, h / 2)
        yaw = road.yaw(bs)
        color = theme["buildings"][i % len(theme["buildings"])]
        buildings.append(box(f"Building{i + 1}", p, [w, h, dp], color, rot=yaw, collider=True, layer="Default"))
        blockers.append((f"Building{i + 1}", p, [w / 2, h / 2, dp / 2], yaw))
    roots.append({"name": "Building", "children": buildings})

    # Waiting survivors on the road, within 0.4 of its centre line.
    waiting = []
    for i, (ws, wd) in enumerate(L["waiting"]):
        assert abs(wd) <= 0.4, "a waiting survivor must stand within 0.4 of the centre line"
        node = {"name": f"Waiting{i + 1}", "prefab": NPC, "layer": "Trigger", "position": road.place(ws, wd),
                "rotation": [0, round(road.yaw(ws) + 180, 1), 0]}
        waiting.append(node)
    roots.append({"name": "NpcSurviveNode", "children": waiting})

    # Dancers by the end building.
    end_s = length
    end_yaw = road.yaw(end_s)
    roots.append({"name": "Dancers", "children": [
        dancer("RapDancer", road.place(end_s + 1.5, -2.2), end_yaw + 180, theme["dancers"][0], "#222831",
               "Ani_Npc_Idle"),
        dancer("RookDancer", road.place(end_s + 1.5, 2.2), end_yaw + 180, theme["dancers"][1], "#ffd23f",
               "Ani_Npc_RookIdle"),
    ]})

    # The far backdrop, which drifts after the camera: hills, mountains or a skyline in a ring.
    env = []
    centre = road.position(length / 2)
    for i, (kind, angle, dist, size, color) in enumerate(theme["backdrop"]):
        a = math.radians(angle)
        p = [centre[0] + math.sin(a) * dist, 0.0, centre[2] + math.cos(a) * dist]
        if kind == "hill":
            env.append(shape(f"Hill{i + 1}", "Sphere", [p[0], -2, p[2]], [size[0], size[1], size[2]], color))
        elif kind == "peak":
            env.append(shape(f"Peak{i + 1}", "Cone", [p[0], -0.5, p[2]], [size[0], size[1], size[2]], color))
        elif kind == "tower":
            env.append(shape(f"Tower{i + 1}", "Cube", [p[0], size[1] / 2 - 0.5, p[2]], list(size), color,
                             rot=[0, angle, 0]))
        elif kind == "cloud":
            env.append(shape(f"Cloud{i + 1}", "Sphere", [p[0], 28 + (i % 3) * 3, p[2]], list(size), color, unlit=True))
        elif kind == "water":
            env.append(shape(f"Water{i + 1}", "Cube", [p[0], -0.17, p[2]], list(size), color, rot=[0, angle, 0]))
    roots.append({"name": "Env", "children": env})

    # Props along the road: looks only, no colliders.
    props = []
    for i, (kind, ps, pd, yaw_off, scale, colors) in enumerate(L["props"]):
        p = road.place(ps, pd)
        props.append(prop(f"{kind}{i + 1}", kind, p, road.yaw(ps) + yaw_off, scale, colors))
    roots.append({"name": "Props", "children": props})

    # Birth points: the boss's far back, the others behind the horde's places at the moment each trigger fires.
    births = []
    if "births" in L:
        for i, b in enumerate(L["births"]):
            births.append({"name": f"Birth{i + 1}", "position": b})
        roots.append({"name": "Boss_birthplace", "position": [0, 0, -4], "children": births})
    else:
        for n in range(6):
            if n == 0:
                p = road.place(-14.0, 0.0)
            else:
                anchor = L["triggers"][n - 1] - 1.65
                s_birth = anchor - 3 - 4 * (n // 2) - 6
                p = road.place(s_birth, 2.2 if n % 2 else -2.2)
            births.append({"name": f"Birth{n + 1}", "position": p})
        roots.append({"name": "Boss_birthplace", "children": births})

    roots.append({"name": "NpcPath", "components": [{"type": "Spline", "points": [r3(p) for p in L["points"]],
                                                     "curve": "CatmullRom"}]})
    end = road.position(length)
    roots.append({"name": "PanelPath", "position": [round(end[0], 3), 10, round(end[2], 3)],
                  "rotation": [0, round(end_yaw, 1), 0],
                  "components": [{"type": "Spline", "points": [[0, 0, 0], [0, 3, 8], [6, 8, 20]]}]})
    roots.append(box("EndBuilding", road.place(end_s + 4, 0, 1.5), [6, 3, 4], theme["end"], rot=end_yaw))

    # Monster triggers "1".."5" across the road.
    triggers = []
    for n, ts in enumerate(L["triggers"], start=1):
        # Turned the way the group runs when its box reaches the trigger: a trigger turned against the box
        # in a bend can lose and meet it again, which shows the monster twice.
        triggers.append(trigger(str(n), road.place(ts, 0, 1.5), road.yaw(ts - 1.0), [6, 3, 0.5],
                                [{"type": "ShowMonster"}]))
    roots.append({"name": "MonsterTriggers", "children": triggers})

    # The end of the road.
    roots.append({"name": "End", "layer": "Trigger", "position": road.place(end_s - 1, 0, 1.5),
                  "rotation": [0, round(road.yaw(end_s - 1), 1), 0],
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 3, 1]},
                                 {"type": "EndComponent"}],
                  "children": [
                      {"name": "Landing", "position": [0, -1.5, 2]},
                      shape("SmokeL", "Sphere", [-2.6, 0.8, 0], 1.2, [0.75, 0.75, 0.78, 0.7]),
                      shape("SmokeR", "Sphere", [2.6, 0.8, 0], 1.2, [0.75, 0.75, 0.78, 0.7])]})

    # View port triggers where the road turns.
    views = []
    view_at = []  # (s, view) in order, for the view check
    for i, v in enumerate(L["views"]):
        name = "RoadBend" if i == 0 else f"RoadBend{i + 1}"
        views.append(trigger(name, road.place(v["s"], 0, 0.5), road.yaw(v["s"]), [6, 2, 0.5], [{
            "type": "GameViewPort", "m_TargetPoint": v["offset"], "m_RotationY": v["yaw"], "m_RotationX": v["pitch"],
            "m_RotationLerp": 0.03, "m_PositionLerp": 0.03}]))
        view_at.append((v["s"], v))
    roots.append({"name": "ViewPortTriggers", "children": views})

    # Speed triggers: a moment of slow motion, and back to normal.
    if L.get("slow"):
        at, speed, span = L["slow"]
        roots.append({"name": "SpeedTriggers", "children": [
            trigger("SlowMotion", road.place(at, 0, 1.5), road.yaw(at), [6, 3, 0.5],
                    [{"type": "GameSpeedComponent", "m_GameSpeed": speed}]),
            trigger("NormalSpeed", road.place(at + span, 0, 1.5), road.yaw(at + span), [6, 3, 0.5],
                    [{"type": "GameSpeedComponent", "m_GameSpeed": 1.0}]),
        ]})

    roots.append({"name": "Fog", "components": [{"type": "SceneFog", "color": theme["fog"],
                                                  "start": theme.get("fog_start", 28),
                                                  "end": theme.get("fog_end", 75)}]})

    # The view check: from the camera to the crowd and the front of the horde, for targets along the road.
    blocked = []
    for tenth in range(0, int(length * 4)):
        crowd_s = 1.0 + tenth / 4
        if crowd_s > length:
            break
        target_s = crowd_s - 2.0
        view = GAME_VIEW
        for vs, v in view_at:
            if crowd_s >= vs:
                view = v
        cam = camera_position(road, target_s, view)
        for look in (crowd_s, crowd_s - 4.0, crowd_s - 8.0):
            p = road.place(look, 0.0, 1.0)
            for name, c, half, yaw in blockers:
                if segment_hits_box(cam, p, c, half, yaw):
                    blocked.append((name, round(crowd_s, 1)))
    return {"name": f"Level{number}", "roots": roots}, blocked, length


# ---------------------------------------------------------------------------------------------------------
# The campaign. Buildings: (s, d, width, height, depth). Props: (kind, s, d, yaw offset, scale, colours).

def trees_along(kind, s0, s1, step, d, jitter=0.0, scale=1.0, colors=None, yaw=0.0):
    out = []
    s = s0
    i = 0
    while s <= s1:
        out.append((kind, s, d + (jitter if i % 2 else -jitter), yaw + i * 37 % 360, scale * (1.0 + 0.12 * (i % 3)),
                    colors))
        s += step
        i += 1
    return out


MEADOW = {"ground": "#7fb35a", "road": "#55575e", "lines": "#f5f1e6", "verge": "#c9b98f", "fog": "#cfe3f2",
          "buildings": ["#f2d6a2", "#e9a17a", "#cfd8e3"], "end": "#8c9bb5", "dancers": ["#ff5fa2", "#7c4dff"],
          "backdrop": [("hill", a, 70, [40, 14, 24], c) for a, c in
                       ((-150, "#6f9a5e"), (-120, "#79a666"), (-90, "#6a9459"), (-60, "#74a162"), (180, "#6c975b"),
                        (150, "#77a364"), (-30, "#6f9a5e"))]
          + [("cloud", a, 80, [18, 3, 8], "#ffffff") for a in (-140, -100, -60, 170)]}
FARM = {"ground": "#d9b45a", "road": "#7a5a3c", "lines": "#f3e2b3", "verge": "#b98f52", "fog": "#f3dcae",
        "buildings": ["#c0392b", "#e8d9b5", "#a0522d"], "end": "#8e6e53", "dancers": ["#ff7f11", "#2e86de"],
        "backdrop": [("hill", a, 72, [46, 12, 26], c) for a, c in
                     ((-150, "#c9a24a"), (-115, "#b8923f"), (-80, "#d0ab52"), (-45, "#c09a46"), (175, "#caa54d"),
                      (140, "#bb9542"))]
        + [("cloud", a, 80, [16, 3, 7], "#fff8ec") for a in (-130, -80, 160)]}
DESERT = {"ground": "#e8c27a", "road": "#b08a55", "lines": "#fff1d0", "verge": "#d6a862", "fog": "#f7d9a8",
          "buildings": ["#e0a96d", "#d98e5a", "#f0cf9a"], "end": "#c2875a", "dancers": ["#00b8a9", "#f6416c"],
          "backdrop": [("peak", a, 75, [30, 22, 30], c) for a, c in
                       ((-150, "#c97b4a"), (-115, "#b86c40"), (-80, "#d08650"), (-45, "#c47647"), (175, "#bb7044"),
                        (140, "#cf8a55"))]}
CITY = {"ground": "#6d6a75", "road": "#34343c", "lines": "#ffd166", "verge": "#9a96a0", "fog": "#e79a8a",
        "fog_start": 24, "fog_end": 70,
        "buildings": ["#5b5f97", "#8f6aa6", "#b58db6", "#4a4e69"], "end": "#3d405b", "dancers": ["#ffd166", "#06d6a0"],
        "backdrop": [("tower", a, d, [9, h, 9], c) for a, d, h, c in
                     ((-160, 62, 34, "#5a4b70"), (-140, 70, 48, "#4e4266"), (-118, 64, 28, "#655482"),
                      (-96, 72, 54, "#4a3f61"), (-74, 66, 38, "#5d4e76"), (-52, 70, 30, "#534669"),
                      (170, 66, 42, "#584a72"), (150, 72, 26, "#4c4066"))]}
SNOW = {"ground": "#eef3f8", "road": "#8a98a8", "lines": "#ffffff", "verge": "#cdd7e2", "fog": "#dbe7f3",
        "buildings": ["#9fb7cf", "#c7d3e0", "#7f95ad"], "end": "#6c7f99", "dancers": ["#e63946", "#1d3557"],
        "backdrop": [("peak", a, 72, [34, 30, 34], c) for a, c in
                     ((-155, "#c5d3e3"), (-125, "#b3c4d8"), (-95, "#d3deea"), (-65, "#bccbdd"), (-35, "#c9d6e5"),
                      (175, "#b7c7da"), (145, "#cdd9e7"))]}
NIGHT = {"ground": "#2b3350", "road": "#1b1f2e", "lines": "#ffe08a", "verge": "#3a4263", "fog": "#1c2340",
         "fog_start": 18, "fog_end": 55,
         "buildings": ["#3f4a7a", "#56437a", "#2f5a73"], "end": "#433d66", "dancers": ["#ffe066", "#4cc9f0"],
         "backdrop": [("tower", a, d, [8, h, 8], c) for a, d, h, c in
                      ((-150, 60, 26, "#22284a"), (-120, 66, 36, "#1f2444"), (-90, 62, 22, "#262c50"),
                       (-60, 68, 30, "#20264a"), (175, 64, 28, "#232a4c"))]}
JUNGLE = {"ground": "#2f7d3b", "road": "#6b4f32", "lines": "#e9d8a6", "verge": "#4a6b2a", "fog": "#a9d4a0",
          "fog_start": 22, "fog_end": 65,
          "buildings": ["#8d8a6f", "#a39e7b", "#777459"], "end": "#6f6a52", "dancers": ["#ff9f1c", "#e71d36"],
          "backdrop": [("hill", a, 66, [36, 26, 30], c) for a, c in
                       ((-150, "#2a6b34"), (-120, "#24602e"), (-90, "#2f7538"), (-60, "#276631"), (175, "#2c6f36"),
                        (145, "#23602d"))]}
BEACH = {"ground": "#f2dfa7", "road": "#c9a66b", "lines": "#ffffff", "verge": "#e6cc8a", "fog": "#bfe9f5",
         "buildings": ["#ffffff", "#9ad1d4", "#ffcad4"], "end": "#4ea8de", "dancers": ["#ff006e", "#3a86ff"],
         "backdrop": [("water", a, 60, [60, 0.1, 60], "#2bb3d6") for a in (-100, -40)]
         + [("hill", a, 78, [30, 10, 20], "#e8d293") for a in (-160, 170, 140)]
         + [("cloud", a, 80, [16, 3, 7], "#ffffff") for a in (-120, -70)]}
VOLCANO = {"ground": "#4a3530", "road": "#2a2220", "lines": "#ff8c42", "verge": "#5e3f35", "fog": "#8c4a3a",
           "fog_start": 22, "fog_end": 65,
           "buildings": ["#6b5048", "#5a4540", "#7a5a4c"], "end": "#3f302c", "dancers": ["#ffd166", "#ef476f"],
           "backdrop": [("peak", a, 70, [40, 36, 40], c) for a, c in
                        ((-150, "#3a2a26"), (-110, "#33241f"), (-75, "#402e29"), (-40, "#362722"), (170, "#3d2c27"))]}
BASE = {"ground": "#8a8f6a", "road": "#5b5e57", "lines": "#f4d35e", "verge": "#a4a27a", "fog": "#c9cdb8",
        "buildings": ["#6f7d5c", "#8d8f7a", "#5f6b52", "#a09a7c"], "end": "#4f5a45", "dancers": ["#f4d35e", "#ee6c4d"],
        "backdrop": [("hill", a, 72, [42, 12, 24], c) for a, c in
                     ((-150, "#747a58"), (-115, "#6a7050"), (-80, "#7b8160"), (-45, "#70765a"), (175, "#777d5c"))]}

# Levels 1-3 keep the roads, triggers, waiting survivors and birth points of the first balance pass.
OLD_BIRTHS = [[0, 0, -10], [-2, 0, -2], [2, 0, -2]]
OLD_VIEW = {"yaw": 218, "pitch": 38, "offset": [2.0, -1, -17]}


def level1():
    props = trees_along("Tree", -8, 24, 3.0, -4.0, 0.6) + trees_along("Tree", -6, 22, 4.5, -9.5, 1.0, 1.2)
    props += [("Fence", s, 3.1, 90, 1.0, None) for s in range(-6, 22, 2)]
    props += [("Bush", s, 4.2, 0, 1.0, None) for s in (1, 6.5, 12, 17.5)]
    props += [("House", s, 8.5, -90, 1.3, None) for s in (0, 9, 18)]
    return {"points": [[0, 0, 0], [0, 0, 7.0], [0.8, 0, 14.0], [0, 0, 20]], "theme": MEADOW, "births": OLD_BIRTHS,
            "triggers_z": [4.8, 7.6, 10.4, 13.2, 16.0],
            "buildings": [(4, -5, 3, 4, 3), (9, -6.5, 3, 6, 3), (14, -5, 3, 5, 3)],
            "waiting": [(8.0, 0.4), (13.0, -0.4)], "views": [dict(OLD_VIEW, s=14.0)], "props": props}


def level2():
    props = [("HayBale", s, d, 30 * i, 1.0, None) for i, (s, d) in enumerate(((2, 4.5), (7, 5.5), (13, 4.2), (19, 6.0),
                                                                             (4, -8.0), (15, -8.5)))]
    props += [("Fence", s, 3.1, 90, 1.0, {"Post1": "#8b5a2b", "Post2": "#8b5a2b", "Post3": "#8b5a2b",
                                           "RailTop": "#a0683a", "RailLow": "#a0683a"}) for s in range(-6, 26, 2)]
    props += trees_along("Tree", -8, 26, 5.0, -10.0, 1.0, 1.1, {"Leaves": "#d9822b", "LeavesTop": "#e8a23c"})
    props += [("Crate", s, 4.0, 15, 1.0, None) for s in (10, 21)]
    return {"points": [[0, 0, 0], [0, 0, 8.4], [-0.8, 0, 16.8], [0, 0, 24]], "theme": FARM, "births": OLD_BIRTHS,
            "triggers_z": [5.6, 9.2, 12.8, 16.4, 20.0],
            "buildings": [(5, -5.5, 3, 5, 3), (10, -5, 3, 7, 3), (16, -7, 3, 4, 3), (20, -5, 3, 6, 3)],
            "waiting": [(7.0, 0.4), (12.0, -0.14), (18.0, 0.4)], "views": [dict(OLD_VIEW, s=16.8)], "props": props}


def level3():
    props = [("Cactus", s, d, 40 * i, 1.0 + 0.15 * (i % 3), None)
             for i, (s, d) in enumerate(((0, -4.2), (5, 4.5), (9, -4.5), (13, 5.0), (18, -4.0), (23, 4.4), (27, -4.6),
                                         (3, -9), (16, -10), (25, -9.5)))]
    props += [("Rock", s, d, 25 * i, 1.0 + 0.3 * (i % 2), {"Stone": "#c98a55", "Chip": "#b67a48"})
              for i, (s, d) in enumerate(((2, 3.8), (7, -3.8), (11, 4.0), (15, -7.5), (21, 3.6), (26, 5.5)))]
    props += [("Barrel", s, 3.5, 0, 1.0, None) for s in (4, 17)]
    return {"points": [[0, 0, 0], [0, 0, 9.8], [0.8, 0, 19.6], [0, 0, 28]], "theme": DESERT, "births": OLD_BIRTHS,
            "triggers_z": [6.4, 10.8, 15.2, 19.6, 24.0],
            "buildings": [(6, -5, 3, 6, 3), (10, -6.5, 3, 5, 3), (15, -5, 3, 8, 3), (20, -6.5, 3, 6, 3),
                          (24, -5, 3, 4, 3)],
            "waiting": [(9.0, 0.4), (15.0, -0.4), (21.0, 0.32)], "views": [dict(OLD_VIEW, s=19.6)], "props": props}


def level4():  # city at dusk: an S-bend between towers
    pts = [[0, 0, 0], [0, 0, 6], [3, 0, 12], [3, 0, 17], [0, 0, 22]]
    props = [("LampPost", s, 2.7, 90, 1.0, None) for s in range(-6, 25, 4)]
    props += [("LampPost", s, -2.7, -90, 1.0, None) for s in range(-4, 25, 4)]
    props += [("Car", s, d, yo, 1.0, {"Body": c, "Cabin": c}) for s, d, yo, c in
              ((2, 3.8, 0, "#e63946"), (8, 4.2, 180, "#ffd166"), (14, 3.8, 10, "#118ab2"), (19, 4.3, 170, "#06d6a0"),
               (5, -3.9, 0, "#ef476f"), (17, -4.0, 185, "#f78c6b"))]
    props += [("Barrel", s, 3.5, 0, 0.9, {"Drum": "#4361ee"}) for s in (11, 21)]
    return {"points": pts, "theme": CITY, "triggers": [4.6, 7.0, 9.4, 11.8, 14.2],
            "buildings": [(2, -5.5, 3, 7, 3), (6, -6, 3.5, 9, 3), (10, -5.5, 3, 6, 3), (14, -6, 3.5, 10, 3),
                          (18, -5.5, 3, 7, 3), (22, -6, 3, 8, 3), (9, 7, 2.5, 1.2, 2), (20, 7.5, 2.5, 1.2, 2)],
            "waiting": [(8.5, 0.3), (13.5, -0.3), (18.0, 0.2)],
            "views": [{"s": 8.5, "yaw": 215, "pitch": 41, "offset": [2.2, -1, -18]},
                      {"s": 16.0, "yaw": 236, "pitch": 38, "offset": [2.4, -1, -18]}],
            "props": props}


def level5():  # snow: a long left-hand curve through pines
    pts = [[0, 0, 0], [0, 0, 8], [-2, 0, 15], [-6, 0, 20], [-10, 0, 23]]
    snow = {"Low": "#2f6d4f", "Mid": "#e9f1f8", "Snow": "#ffffff"}
    props = trees_along("Pine", -8, 27, 2.5, -4.2, 0.5, 1.0, snow) + trees_along("Pine", -6, 26, 3.5, -8.5, 1.0, 1.4, snow)
    props += [("Rock", s, d, 30 * i, 0.8, {"Stone": "#e6edf5", "Chip": "#c6d1de"})
              for i, (s, d) in enumerate(((1, 3.6), (6, 4.2), (12, 3.7), (17, 4.5), (23, 3.8)))]
    props += [("Fence", s, 3.1, 90, 1.0, {"Post1": "#7a5230", "Post2": "#7a5230", "Post3": "#7a5230",
                                           "RailTop": "#8a6038", "RailLow": "#8a6038"}) for s in range(-6, 27, 2)]
    return {"points": pts, "theme": SNOW, "triggers": [4.8, 7.4, 10.0, 12.6, 15.2],
            "buildings": [(3, -5.5, 3, 4, 3), (8, -6, 3.5, 5, 3.5), (13, -5.5, 3, 6, 3), (18, -6, 3.5, 4.5, 3),
                          (23, -5.5, 3, 5, 3)],
            "waiting": [(8.5, -0.3), (14.0, 0.3), (20.0, -0.2)],
            "views": [{"s": 12.0, "yaw": 222, "pitch": 42, "offset": [2.2, -1, -18]}],
            "props": props}


def level6():  # night town: lamps and a right-hand bend, a moment of slow motion at the second boss
    pts = [[0, 0, 0], [0, 0, 9], [2, 0, 16], [6, 0, 21], [10, 0, 25]]
    props = [("LampPost", s, 2.7, 90, 1.0, None) for s in range(-8, 30, 3)]
    props += [("LampPost", s, -2.7, -90, 1.0, None) for s in range(-6, 30, 3)]
    props += [("Car", s, d, yo, 1.0, {"Body": c, "Cabin": c}) for s, d, yo, c in
              ((4, 3.9, 0, "#3a0ca3"), (12, 4.0, 175, "#f72585"), (20, 3.9, 5, "#4cc9f0"), (9, -4.0, 180, "#7209b7"))]
    props += [("House", s, -8.0, 90, 1.4, {"Walls": "#3d3f63", "Roof": "#27284a", "Window": "#ffd76a"})
              for s in range(-4, 30, 4)]
    props += [("Bush", s, 4.2, 0, 1.0, {"Ball1": "#1f4a3a", "Ball2": "#245443", "Ball3": "#1a4034"}) for s in (2, 16, 25)]
    return {"points": pts, "theme": NIGHT, "triggers": [4.6, 7.4, 10.2, 13.0, 15.8],
            "buildings": [(3, -5.5, 3, 5, 3), (8, -5.5, 3, 7, 3), (13, -5.5, 3, 5, 3), (18, -5.5, 3, 8, 3),
                          (23, -5.5, 3, 6, 3), (27, -5.5, 3, 5, 3)],
            "waiting": [(8.5, 0.3), (13.0, -0.3), (19.0, 0.3), (24.0, 0.0)],
            "views": [{"s": 14.0, "yaw": 232, "pitch": 42, "offset": [2.4, -1, -18]}],
            "slow": (13.2, 0.6, 1.0), "props": props}


def level7():  # jungle: a winding track past ruins
    pts = [[0, 0, 0], [2, 0, 6], [0, 0, 12], [-2, 0, 18], [0, 0, 24], [2, 0, 27]]
    props = trees_along("Palm", -8, 30, 2.8, -4.3, 0.5, 1.1) + trees_along("Palm", -6, 30, 3.6, 4.6, 0.4, 0.9)
    props += trees_along("Bush", -7, 30, 2.2, 3.7, 0.3, 1.0, {"Ball1": "#1f6e2c", "Ball2": "#2a8a37", "Ball3": "#1a5e25"})
    props += trees_along("Tree", -8, 30, 4.0, -9.0, 1.0, 1.5, {"Leaves": "#1e7a35", "LeavesTop": "#2a9446"})
    props += [("Rock", s, d, 20 * i, 1.2, {"Stone": "#6f7260", "Chip": "#5d604f"})
              for i, (s, d) in enumerate(((3, -7), (11, -7.5), (19, -7), (26, -7.5)))]
    return {"points": pts, "theme": JUNGLE, "triggers": [4.6, 7.0, 9.4, 11.8, 14.2],
            "buildings": [(4, -5.5, 3, 4, 3), (9, -5.5, 3, 6, 3), (14, -6, 3, 4, 3), (19, -5.5, 3, 5, 3),
                          (24, -5.5, 3, 6, 3), (28, -5.5, 3, 4, 3)],
            "waiting": [(8.5, 0.3), (12.5, -0.3), (17.0, 0.3), (23.0, -0.2)],
            "views": [{"s": 7.0, "yaw": 220, "pitch": 40, "offset": [2.2, -1, -18]},
                      {"s": 19.0, "yaw": 234, "pitch": 40, "offset": [2.4, -1, -18]}],
            "props": props}


def level8():  # beach: a coast road with a bend to the left
    pts = [[0, 0, 0], [0, 0, 10], [-3, 0, 17], [-3, 0, 23], [0, 0, 28]]
    props = trees_along("Palm", -8, 31, 3.0, -4.2, 0.5, 1.2) + trees_along("Palm", -6, 31, 5.0, 5.0, 0.5, 1.0)
    props += [("Rock", s, d, 30 * i, 0.9, {"Stone": "#d9c48f", "Chip": "#c7b07a"})
              for i, (s, d) in enumerate(((2, 3.8), (9, 4.3), (16, 3.7), (24, 4.4)))]
    props += [("Crate", s, 3.7, 20, 1.0, {"Box": "#4ea8de"}) for s in (6, 20)]
    props += [("Barrel", s, 3.6, 0, 1.0, {"Drum": "#ffbe0b"}) for s in (13, 27)]
    props += [("Car", 11, -4.0, 180, 1.0, {"Body": "#ff006e", "Cabin": "#ff006e"})]
    return {"points": pts, "theme": BEACH, "triggers": [4.6, 7.0, 9.4, 11.8, 14.2],
            "buildings": [(3, -5.5, 3, 4, 3), (8, -5.5, 3, 5, 3), (13, -6, 3.5, 4, 3), (18, -5.5, 3, 6, 3),
                          (23, -5.5, 3, 5, 3), (28, -5.5, 3, 4, 3)],
            "waiting": [(8.5, 0.3), (12.0, -0.3), (18.5, 0.2), (25.0, -0.2)],
            "views": [{"s": 11.0, "yaw": 220, "pitch": 43, "offset": [2.2, -1, -18]},
                      {"s": 22.0, "yaw": 232, "pitch": 40, "offset": [2.4, -1, -18]}],
            "props": props}


def level9():  # volcano: a burnt road between lava pools
    pts = [[0, 0, 0], [1, 0, 8], [4, 0, 14], [4, 0, 19], [1, 0, 24.5], [0, 0, 27.5]]
    props = [("LavaPool", s, d, 25 * i, 1.0, None) for i, (s, d) in
             enumerate(((1, 5.5), (8, -8.0), (14, 6.5), (20, -8.5), (27, 6.0), (-5, -8.0)))]
    props += trees_along("DeadTree", -8, 31, 3.0, -4.3, 0.4, 1.2) + trees_along("DeadTree", -6, 31, 4.5, 4.4, 0.3, 0.9)
    props += [("Rock", s, d, 30 * i, 1.1, {"Stone": "#2b2220", "Chip": "#3a2d29"})
              for i, (s, d) in enumerate(((3, 3.6), (10, 3.9), (17, 3.6), (24, 4.0), (5, -9.5), (22, -10)))]
    return {"points": pts, "theme": VOLCANO, "triggers": [4.4, 6.8, 9.2, 11.6, 14.0],
            "buildings": [(3, -5.5, 3, 5, 3), (8, -6, 3, 7, 3), (13, -5.5, 3.5, 5, 3), (18, -6, 3, 6, 3),
                          (23, -5.5, 3, 7, 3), (28, -5.5, 3, 5, 3)],
            "waiting": [(8.5, 0.3), (11.5, -0.3), (17.0, 0.3), (22.5, -0.3)],
            "views": [{"s": 12.0, "yaw": 230, "pitch": 44, "offset": [2.4, -1, -18]},
                      {"s": 21.0, "yaw": 218, "pitch": 40, "offset": [2.2, -1, -18]}],
            "slow": (11.8, 0.6, 1.0), "props": props}


def level10():  # the base: the longest road, past tanks, towers and sandbags
    pts = [[0, 0, 0], [0, 0, 8], [3, 0, 14], [3, 0, 19.5], [0, 0, 25], [0, 0, 28.5]]
    props = [("Sandbags", s, d, 90, 1.0, None) for s, d in ((0, 3.4), (6, 3.4), (12, 3.4), (18, 3.4), (24, 3.4), (30, 3.4))]
    props += [("Fence", s, -3.2, 90, 1.0, {"Post1": "#5b5e57", "Post2": "#5b5e57", "Post3": "#5b5e57",
                                            "RailTop": "#7b7e77", "RailLow": "#7b7e77"}) for s in range(-6, 32, 2)]
    props += [("Tank", s, -9.5, 0, 1.3, None) for s in (2, 12, 22)]
    props += [("WatchTower", s, -10.0, 0, 1.2, None) for s in (7, 27)]
    props += [("Crate", s, d, 15 * i, 1.0, None) for i, (s, d) in enumerate(((3, 4.5), (9, 4.6), (15, 4.3), (21, 4.8), (27, 4.4)))]
    props += [("Barrel", s, d, 0, 1.0, {"Drum": "#4f772d"}) for s, d in ((5, 4.3), (17, 4.6), (29, 4.2))]
    return {"points": pts, "theme": BASE, "triggers": [4.4, 6.6, 8.8, 11.0, 13.2],
            "buildings": [(2, -5.5, 3, 5, 3), (7, -6, 3.5, 6, 3), (11, -5.5, 3, 7, 3), (16, -6, 3.5, 5, 3),
                          (20, -5.5, 3, 8, 3), (25, -6, 3, 6, 3), (29, -5.5, 3, 5, 3)],
            "waiting": [(8.5, 0.3), (11.5, -0.3), (16.0, 0.3), (21.5, -0.3), (26.5, 0.0)],
            "views": [{"s": 10.0, "yaw": 222, "pitch": 42, "offset": [2.2, -1, -18]},
                      {"s": 20.0, "yaw": 234, "pitch": 40, "offset": [2.4, -1, -18]}],
            "slow": (13.4, 0.6, 1.0), "props": props}


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    check = "--check" in sys.argv
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "content")
    folder = os.path.join(root, "Assets/GameMain/Scenes")
    bad = 0
    for number, make in enumerate(LEVELS, start=1):
        L = make()
        if "triggers_z" in L:
            # The first three levels' triggers stand at z on a nearly straight road: the same places.
            road = Road(L["points"])
            L["triggers"] = []
            for z in L["triggers_z"]:
                s = min((abs(road.position(t / 20)[2] - z), t / 20) for t in range(0, int(road.length * 20)))[1]
                L["triggers"].append(s)
        scene, blocked, length = build_level(number, L)
        if blocked:
            bad += 1
            names = sorted({b[0] for b in blocked})
            print(f"Level{number}: the view is blocked by {', '.join(names)} "
                  f"(crowd at {blocked[0][1]}..{blocked[-1][1]})")
        if not check:
            with open(os.path.join(folder, f"Level{number}.json"), "w") as f:
                json.dump(scene, f, indent=1)
                f.write("\n")
        print(f"Level{number}: road {length:.1f} units, {len(L['buildings'])} buildings, "
              f"{len(L['waiting'])} waiting survivors, {len(L['props'])} props")
    return 1 if bad and check else 0


if __name__ == "__main__":
    sys.exit(main())
