#!/usr/bin/env python3
"""Writes the duel level Level_Duel_01 and its level data (type FIGHT, its own catalogue group, so the
standard levels keep their numbers). Run from the repository root, after tools/gen_duel.py.

The knight walks from Start to the gold at Finish. On the way a skeleton warrior waits, facing left;
when the knight comes within its start distance the knights switch, the arena's walls rise (the
level's one combat zone) and the fight is the player's: walking in and striking wins, only holding
the block loses (its block-breaking smash stuns the fighter and the next strikes kill him)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_duel as gd  # noqa: E402
import gen_levels as gl  # noqa: E402

FLOOR_TOP = -3.0
WALK_KNIGHT, FIGHTER, ENEMY = 700, 701, 702


def level_duel_01():
    ground = [
        gl.block("Floor", 2, -7.0, 22, 8.0),
        gl.block("WallLeft", -8.8, -1, 0.6, 8),
        gl.block("WallRight", 12.8, -1, 0.6, 8),
    ]
    points = [("Start", -6.5, -2.5, 1), ("Middle", 1.5, -2.5, 0), ("Finish", 7.5, -2.5, 2)]
    extra = [
        {"name": "DuelKnight", "template": "Templates/DuelKnight", "id": FIGHTER, "position": [-6.5, FLOOR_TOP, 0]},
        gd.knight_switch(WALK_KNIGHT, FIGHTER),
        {"name": "DuelEnemy", "template": "Templates/DuelEnemy", "id": ENEMY, "position": [1.5, FLOOR_TOP, 0]},
        gd.zone("CombatZone", -6.2, 5.0, FLOOR_TOP),
        {"name": "TimeController", "components": [{"type": "TimeController", "useSlowMo": True}]},
    ]
    scene = gl.level("Level_Duel_01", ground, points, 7.7, FLOOR_TOP, extra)
    objects = scene["objects"]
    # The duel camera frames the two fighters, the floor line high enough on the screen that the duel
    # controls stand below it; there is no level camera.
    objects[0] = gd.combat_camera(FIGHTER, ENEMY, FLOOR_TOP + 1.2, 6)
    # The controls before the knights: the stick publishes its direction before they read it.
    objects.insert(1, {"name": "DuelControls", "template": "UI/DuelControls"})
    for i, o in enumerate(objects):
        if o.get("name") == "Knight":
            o["id"] = WALK_KNIGHT
        if o.get("name") == "FarWall":  # the whole way, up to where the zoomed-out camera looks
            objects[i] = gl.far_wall(-9.5, 13.5, -3.6, 6.5)
    return scene


LEVEL_DATA = {
    "type": "LevelData", "_chapterName": 0, "_complexity": 0,
    "winConditions": [{"condition": 2, "quantity": 1}],                                  # PLAYER_GET_GOLD
    "looseConditions": [{"condition": 0, "quantity": 1}, {"condition": 8, "quantity": 1}],  # PLAYER_DIE, PLAYER_STUCK
    "minReward": 20, "maxReward": 30, "fixedReward": 0, "levelType": 3,                  # FIGHT
}


def main():
    gl.write("scenes/Level_Duel_01.json", level_duel_01())
    gl.write("resources/LevelData/Level_Duel_01.json", LEVEL_DATA)


if __name__ == "__main__":
    main()
