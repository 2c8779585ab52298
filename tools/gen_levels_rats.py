#!/usr/bin/env python3
"""Writes the rats round's level, content/scenes/Level_Rats_01.json: a cut-away cellar with a ground
floor and a stone shelf, a pair of rat holes on each, the boss's wall door on the left, three path
points along the ground to the gold bag, and Sofia beside the bag; the round (controller, slicing
surface, trail and boss timer); the level's controllers, the HUD and the rats canvas.

Run from the repository root: python3 tools/gen_levels_rats.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_rats_content import hole_node  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, '..', 'content', 'scenes', 'Level_Rats_01.json')
UI = os.path.join(HERE, '..', 'content', 'resources', 'UI')
WIN_PANEL = 220       # the result screen inside the HUD canvas
RATS_LOSE_PANEL = 404  # the rats lose panel inside the rats canvas


def inline(template, name):
    """A UI template's tree written into the scene, so the round's hooks can reach its panels."""
    with open(os.path.join(UI, template + '.json')) as f:
        root = json.load(f)['root']
    root['name'] = name
    return root

GROUND_TOP = -2.6
SHELF_TOP = 0.2


def sprite(path, size, order, color=None):
    c = {'type': 'SpriteRenderer', 'size': list(size), 'sortingOrder': order}
    if path:
        c.update({'shape': 2, 'sprite': path})
    if color:
        c['color'] = color
    return c


def floor(name, x, top, width, height):
    """A stone floor: its collider on the layer Floor, its body and its lit top edge."""
    return {'name': name, 'layer': 'Floor', 'position': [x, top - height / 2, 0], 'components': [
        {'type': 'BoxCollider2D', 'size': [width, height]},
        sprite(None, (width, height), 1, '#6B5A4A')],
        'children': [
            {'name': 'Shadow', 'position': [0, -height / 4, 0], 'components': [sprite(None, (width, height / 2), 1, '#54463A')]},
            {'name': 'Edge', 'position': [0, height / 2 - 0.04, 0], 'components': [sprite(None, (width, 0.08), 2, '#8C7A62')]}]}


def hole(name, id, x, top, pair):
    node = hole_node(name, 100 + 2 * id, pair)
    node.update({'id': id, 'position': [x, top, 0]})
    return node


def path_point(name, id, x, kind, links):
    return {'name': name, 'id': id, 'position': [x, GROUND_TOP + 0.5, 0], 'components': [
        {'type': 'KnightPathPoint', 'pointType': kind, 'okDistance': 0.3, 'ignoreVisibility': True,
         'linkedPoints': [{'ref': l} for l in links]}]}


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    keep = [o for o in scene['objects'] if o.get('name') in ('Main Camera', 'Level')]
    camera, level = keep[0], keep[1]
    keep += [inline('GameCanvas', 'GameCanvas'), inline('RatsCanvas', 'RatsCanvas')]
    camera['components'][0]['backgroundColor'] = '#3D4A5C'
    level.setdefault('components', [])
    if not any(c['type'] == 'CoinsSucker' for c in level['components']):
        level['components'].append({'type': 'CoinsSucker'})

    world = [
        {'name': 'Backdrop', 'children': [
            {'name': 'Wall', 'position': [0, 0, 2], 'components': [sprite(None, (6, 10), -10, '#33404F')]},
            {'name': 'Blocks', 'position': [0, 1.6, 2], 'components': [sprite(None, (5.6, 2.4), -9, '#3D4A5C')]}]},
        floor('Ground', 0, GROUND_TOP, 6, 2.4),
        floor('Shelf', 0, SHELF_TOP, 4.8, 0.4),
        hole('Hole A1', 11, -1.2, GROUND_TOP, 12),
        hole('Hole A2', 12, 0.9, GROUND_TOP, 11),
        hole('Hole B1', 13, -2.0, SHELF_TOP, 14),
        hole('Hole B2', 14, 2.0, SHELF_TOP, 13),
        {'name': 'BossDoor', 'id': 20, 'template': 'Templates/WallDoor', 'position': [-2.3, GROUND_TOP, 0]},
        path_point('Path Start', 30, -2.3, 1, [31]),
        path_point('Path 1', 31, -0.6, 0, [30, 32]),
        path_point('Path 2', 32, 0.6, 0, [31, 33]),
        path_point('Path 3', 33, 1.55, 2, [32]),
        {'name': 'GoldBag', 'template': 'Templates/GoldBag', 'position': [1.7, GROUND_TOP, 0]},
        {'name': 'Sofia', 'template': 'Templates/Sofia', 'position': [2.35, GROUND_TOP, 0]},
        {'name': 'RatsRound', 'template': 'Templates/RatsRound', 'fields': [
            {'type': 'SliceGameController', 'bossSpawnDoor': {'ref': 20},
             'onGameWin': [{'target': {'ref': WIN_PANEL}, 'component': 'UI_Panel', 'method': 'Show'}],
             'onGameLose': [{'target': {'ref': RATS_LOSE_PANEL}, 'component': 'UI_Panel', 'method': 'Show'}]}]},
    ]
    scene['objects'] = keep[:2] + world + keep[2:]
    with open(SCENE, 'w') as f:
        json.dump(scene, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
