#!/usr/bin/env python3
"""Writes the rats round's and the flask levels' templates: the rats (plain and armoured), the boss
rat, the rat hole, the gold bag (content/resources/Templates) and the flask controls' canvas with its
bottle buttons and aiming marker (content/resources/UI/FlaskPanel.json).

Run from the repository root: python3 tools/gen_rats_content.py. Art: content/art/rats."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, '..', 'content', 'resources', 'Templates')
UI = os.path.join(HERE, '..', 'content', 'resources', 'UI')


def write(folder, name, root):
    with open(os.path.join(folder, name + '.json'), 'w') as f:
        json.dump({'root': root}, f, indent=1)
        f.write('\n')


def sprite(path, size, order):
    return {'type': 'SpriteRenderer', 'shape': 2, 'sprite': 'art/rats/' + path, 'size': list(size), 'sortingOrder': order}


def rat(name, armour):
    children = [{'name': 'Visual', 'position': [0, 0.22, 0], 'components': [sprite('rat.svg', (0.9, 0.45), 8)]}]
    parts = []
    if armour:
        for i, x in enumerate([-0.15, 0.18]):
            pid = 20 + i
            children.append({'name': 'Armour %d' % (i + 1), 'position': [x, 0.42, 0], 'components': [
                {'type': 'Rigidbody2D', 'id': pid, 'bodyType': 1, 'simulated': False},
                {'type': 'BoxCollider2D', 'size': [0.3, 0.18]},
                sprite('armour.svg', (0.34, 0.22), 9)]})
            parts.append({'ref': pid})
    write(TEMPLATES, name, {'name': name, 'layer': 'MinigameRat', 'components': [
        {'type': 'Rigidbody2D', 'id': 1, 'fixedRotation': True, 'gravityScale': 0, 'sleepingAllowed': False},
        {'type': 'CapsuleCollider2D', 'id': 2, 'size': [0.8, 0.36], 'offset': [0, 0.2], 'direction': 1, 'friction': 1.0},
        {'type': 'AudioSource', 'id': 3},
        {'type': 'SlisableRat', 'm_rigidbody': {'ref': 1}, 'm_capsuleCollider': {'ref': 2}, 'm_audioSource': {'ref': 3},
         'creatureType': 1, 'motionSpeed': 2.2, 'health': 10, 'spawnCoins': 4 if armour else 2,
         'removablePart': parts, 'onHitSound': ['audio/rat_squeak'], 'onArmorHitSounds': ['audio/rat_clank']}],
        'children': children})


def boss():
    write(TEMPLATES, 'RatBoss', {'name': 'RatBoss', 'layer': 'MinigameRat', 'components': [
        {'type': 'Rigidbody2D', 'id': 1, 'fixedRotation': True, 'gravityScale': 0, 'sleepingAllowed': False},
        {'type': 'CapsuleCollider2D', 'id': 2, 'size': [1.3, 1.1], 'offset': [0, 0.55], 'friction': 1.0},
        {'type': 'AudioSource', 'id': 3},
        {'type': 'SlisableBoss', 'm_rigidbody': {'ref': 1}, 'm_capsuleCollider': {'ref': 2}, 'm_audioSource': {'ref': 3},
         'creatureType': 1, 'motionSpeed': 1.6, 'health': 100, 'percentToDropMonet': 3, 'armor': {'ref': 10},
         'onHitSounds': ['audio/rat_squeak'], 'onDieSounds': ['audio/rat_boss_die'],
         'onArmorHitSounds': ['audio/rat_clank']}],
        'children': [
            {'name': 'Visual', 'position': [0, 0.6, 0], 'components': [sprite('rat_boss.svg', (1.5, 1.25), 8)]},
            {'name': 'Armour', 'position': [0, 1.05, 0], 'active': False, 'components': [
                {'type': 'Rigidbody2D', 'id': 10, 'bodyType': 1, 'simulated': False},
                {'type': 'BoxCollider2D', 'size': [0.6, 0.3]},
                sprite('armour.svg', (0.7, 0.44), 9)]}]})


def hole_node(name='RatsHole', first_id=1, pair=None):
    """A rat hole; levels place it inline to give it its pair (ids first_id and first_id + 1)."""
    hole = {'type': 'RatsHole', 'm_renderer': {'ref': first_id}, 'holes': ['art/rats/hole.svg', 'art/rats/hole_2.svg'],
            'ratHideout': {'ref': first_id + 1}}
    if pair is not None:
        hole['pair'] = {'ref': pair}
    return {'name': name, 'components': [dict(sprite('hole.svg', (0.9, 0.6), 3), id=first_id), hole],
            'children': [{'name': 'Hideout', 'id': first_id + 1, 'position': [0, 0.02, 0]}]}


def hole_and_bag():
    write(TEMPLATES, 'RatsHole', hole_node())
    write(TEMPLATES, 'GoldBag', {'name': 'GoldBag', 'components': [
        sprite('gold_bag.svg', (0.8, 0.93), 7),
        {'type': 'GoldBag', 'goldPosition': {'ref': 2}, 'coinsText': {'ref': 3}, 'handPivotOffset': [0, 0.3],
         'scaleCurve': {'keys': [[0, 0], [0.5, 0.25], [1, 0]]}, 'scaleSpeed': 5}],
        'children': [
            {'name': 'GoldPosition', 'id': 2, 'position': [0, 0.6, 0]},
            {'name': 'Count', 'position': [0, -0.75, -0.1], 'components': [
                {'type': 'TextMesh', 'id': 3, 'text': '0', 'fontSize': 0.35, 'color': [1, 0.81, 0.25, 1],
                 'sortingOrder': 12}]}]})


def flask_panel():
    """The flask controls: a row of bottle buttons at the bottom of the screen and the aiming marker."""
    kinds = [('Lava', 0, 'lava'), ('Water', 1, 'water'), ('Acid', 2, 'acid'), ('Gas', 3, 'gas')]
    buttons, throwers = [], []
    for i, (name, kind, art) in enumerate(kinds):
        bid = 510 + i
        buttons.append({'name': name + 'Button', 'layer': 'UI', 'id': bid, 'components': [
            {'type': 'RectTransform', 'anchorMin': [0.5, 0], 'anchorMax': [0.5, 0],
             'anchoredPosition': [(i - 1.5) * 180, 130], 'sizeDelta': [150, 200], 'pivot': [0.5, 0.5]},
            {'type': 'Image', 'sprite': 'art/rats/bottle_%s.svg' % art, 'raycastTarget': True, 'preserveAspect': True,
             'id': bid + 10},
            {'type': 'Button', 'transition': 1, 'targetGraphic': {'ref': bid + 10}}]})
        throwers.append({'flaskType': kind, 'flaskButton': {'ref': bid}, 'bottleImage': 'art/rats/bottle_%s.svg' % art})
    write(UI, 'FlaskPanel', {'name': 'FlaskPanel', 'layer': 'UI', 'components': [
        {'type': 'RectTransform'},
        {'type': 'Canvas', 'sortingOrder': 15},
        {'type': 'CanvasScaler', 'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0},
        {'type': 'GraphicRaycaster'},
        {'type': 'UIFlasksController', 'flasksPanel': {'ref': 501}, 'throwPointer': {'ref': 502}, 'throwers': throwers}],
        'children': [
            {'name': 'Bottles', 'layer': 'UI', 'id': 501, 'active': False, 'components': [
                {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]}],
             'children': buttons},
            {'name': 'ThrowPointer', 'layer': 'UI', 'id': 502, 'active': False, 'components': [
                {'type': 'RectTransform', 'sizeDelta': [90, 90]},
                {'type': 'Image', 'sprite': 'art/rats/aim.svg', 'raycastTarget': False}]}]})


if __name__ == '__main__':
    rat('Rat', False)
    rat('ArmouredRat', True)
    boss()
    hole_and_bag()
    flask_panel()
