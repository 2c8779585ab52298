#!/usr/bin/env python3
"""Writes the princess-run chain Level_021 -> Level_021_2 on the rules of the first levels
(tools/gen_levels.py and the rope helpers of tools/gen_levels_ropes.py), with their level data and
winning and losing scripts.

Level_021: the gate holds the knight back and a pin holds an enemy over his door; the princess
waits by the run door. Once he is through the gate she flees through the door, and when his walk
ends at its dead end he follows her into Level_021_2, where a strong enemy waits for her in a trench
under a stone on a rope. Right: the rope, then the gate; wrong: the gate first.

    python3 tools/gen_levels_princess.py [path/to/lornfield_rope_layout]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels as gl  # noqa: E402
import gen_levels_ropes as glr  # noqa: E402

FLOOR = gl.FLOOR
RUN_DOOR_ID = 7001


def princess(x):
    return gl.placed("Princess", "Princess", x, FLOOR)


def enemy(x):
    """A strong enemy who starts a fight only with what comes close."""
    node = gl.placed("Enemy", "EnemyStrong", x, FLOOR + 0.05)
    node["fields"] = [{"type": "Enemy", "combatStartDistance": 1.0}]
    return node


def run_controller(next_scene):
    return {"name": "PrincessRun", "components": [
        {"type": "PrincessRunController", "pricessRunDistance": 3, "runDoor": {"ref": RUN_DOOR_ID},
         "nextSceneName": next_scene}]}


def princess_rules(**links):
    data = gl.level_data([])
    data["winConditions"] = [{"condition": 5, "quantity": 1}]
    data["looseConditions"] = [{"condition": 0, "quantity": 1}, {"condition": 8, "quantity": 1}]
    data.update(links)
    return data


def run_level():
    """The gate and the enemy over the door; the princess by the run door; the walk ends at a dead end."""
    room_pieces, room_objects = gl.enemy_room(-2.5, -1.75, FLOOR + 2.3, 1)
    pieces = [gl.box("Floor", -2.75, -5, 2.75, FLOOR), *room_pieces]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Dead end", 0.9, FLOOR + 0.5, 0)]
    door = glr.placed_id("RunDoor", "WallDoor", 2.2, FLOOR, RUN_DOOR_ID)
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.2, FLOOR + 2.5, -90, 2.2, 0), *room_objects,
               door, princess(1.6), run_controller("Level_021_2")]
    return gl.puzzle("Level_021", pieces, points, objects), [[0]]


def rope_level():
    """The gate before a strong enemy who waits for the princess in a trench under a stone on a
    rope, beside her; the stone fills the trench for the knight. Let through first, the knight
    meets the enemy in the trench, where the stone, whenever it falls, lands on them both."""
    stone_x = 1.2
    pieces = [gl.box("FloorLeft", -2.75, -5, stone_x - 0.5, FLOOR),
              gl.box("Trench", stone_x - 0.5, -5, stone_x + 0.5, FLOOR - 0.9, 2),
              gl.box("FloorRight", stone_x + 0.5, -5, 2.75, FLOOR),
              gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", stone_x, FLOOR + 0.5, 0), ("Finish", 1.9, FLOOR + 0.5, 2)]
    stone = glr.placed_id("StoneOverEnemy", "Hanging Stone", stone_x, -0.6, 6001)
    guard = enemy(stone_x)
    guard["position"] = [stone_x, FLOOR - 0.85, 0]
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.3, -1.2, -90, 2.2, 1),
               stone, *glr.rope("EnemyRope", 6100, (stone_x, 2.4), 6001, (stone_x, -0.6), 2, (0, 0.45), 0),
               guard, princess(2.4), run_controller(""), glr.GLOWS]
    return gl.puzzle("Level_021_2", pieces, points, objects), [[0, 1]]


# ---------------------------------------------------------------- step tutorial fixture
TUTOR_ID = 8000


def marker(n, x, y):
    """A sparkle shown when step n ends, hidden until then."""
    return {"name": "Marker %d" % n, "id": TUTOR_ID + n, "position": [x, y, 0], "active": False, "components": [
        {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/sparkle.svg", "size": [0.5, 0.5], "sortingOrder": 12},
        {"type": "UI_Panel", "id": TUTOR_ID + 10 + n}]}


def tutorial_yard():
    """Three pins, a rope and a laser taught one at a time: P1, P2, any rope cut, P3."""
    pieces = [gl.box("Floor", -2.75, -5, 2.75, FLOOR), gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2)]
    points = [("Start", -2.2, FLOOR + 0.5, 1)]
    pins = []
    for n, y in ((1, 1.2), (2, 0.0), (3, -1.2)):
        node = gl.pin("P%d" % n, "Pin", 2.75, y, 180, 2.0, n)
        node["id"] = TUTOR_ID + 20 + n
        pins.append(node)
    step = lambda mechanism, cut, n: {  # noqa: E731
        "blocableObject": {"ref": TUTOR_ID + 20 + mechanism} if mechanism else None, "cutEnyRope": cut,
        "onStepEnd": [{"target": {"ref": TUTOR_ID + 10 + n}, "method": "Show"}]}
    steps = [step(1, False, 1), step(2, False, 2), step(0, True, 3), step(3, False, 4)]
    for st in steps:
        if st["blocableObject"] is None:
            del st["blocableObject"]
    tutor = {"name": "Tutorial", "components": [{"type": "TutorialController", "steps": steps}]}
    # The stone falls clear of the knight at the door, so the steps after the rope's can be played.
    stone = glr.placed_id("Stone", "Hanging Stone", -1.0, -0.6, 6001)
    objects = [gl.entrance(-2.2), *pins, stone, *glr.rope("Rope", 6100, (-1.0, 2.4), 6001, (-1.0, -0.6), 2, (0, 0.45), 4),
               gl.placed("Laser", "Laser", 0.2, FLOOR + 0.3), glr.GLOWS, tutor,
               *[marker(n, 0.6 * n, 2.0) for n in range(1, 5)]]
    scene = gl.puzzle("TutorialYard", pieces, points, objects)
    return scene


def write_scripts():
    gate = gl.along(-90, 0.6)
    scripts = {
        "Level_021_win": ["# pull the gate up; the princess runs, the knight follows into the next link,",
                          "# cuts the rope over the enemy and pulls her gate"]
                         + gl.swipe(330, -1.2, FLOOR + 1.1, *gate)
                         + gl.swipe(1500, 0.9, 1.2, 0.6, 0) + gl.swipe(1700, -1.3, -2.6, *gate),
        "Level_021_lose": ["# pull the pin under the enemy: it lands on the knight"]
                          + gl.swipe(330, -2.05, FLOOR + 2.3, *gl.along(0, 0.6)),
        "Level_021_2_win": ["# cut the rope over the enemy, then pull the gate"]
                           + gl.swipe(330, 0.9, 1.2, 0.6, 0) + gl.swipe(500, -1.3, -2.6, *gate),
        "Level_021_2_lose": ["# the gate first: the enemy kills the knight"] + gl.swipe(330, -1.3, -2.6, *gate),
    }
    pull = gl.along(180, 0.6)
    scripts["TutorialYard"] = (["# P2 first: it is not its step, it stays; then P1 and P2 in turn;",
                                "# then the rope, the finger coming to rest on it, and P3"]
                               + gl.swipe(330, 1.6, 0.0, *pull) + gl.swipe(420, 1.6, 1.2, *pull)
                               + gl.swipe(520, 1.6, 0.0, *pull) + gl.swipe(620, -1.35, 1.0, 0.35, 0)
                               + gl.swipe(760, 1.6, -1.2, *pull))
    for name, lines in scripts.items():
        with open(os.path.join(gl.SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) > 1:
        glr.LAYOUT_TOOL = sys.argv[1]
    first, first_solutions = run_level()
    second, second_solutions = rope_level()
    gl.write("scenes/Level_021.json", first)
    gl.write("resources/LevelData/Level_021.json",
             princess_rules(solutions=[{"path": s} for s in first_solutions], nextLevel="LevelData/Level_021_2"))
    gl.write("scenes/Level_021_2.json", second)
    gl.write("resources/LevelData/Level_021_2.json",
             princess_rules(solutions=[{"path": s} for s in second_solutions], prevLevel="LevelData/Level_021"))
    gl.write("scenes/TutorialYard.json", tutorial_yard())
    write_scripts()


if __name__ == "__main__":
    main()
