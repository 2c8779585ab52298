#!/usr/bin/env python3
"""Writes the rats round's and the flask levels' templates: the rats (plain and armoured), the boss
rat, the rat hole, the gold bag, Sofia, the round itself (controller, slicing canvas, trail, timer)
(content/resources/Templates) and the flask controls' canvas with its bottle buttons and aiming
marker (content/resources/UI/FlaskPanel.json).

Run from the repository root: python3 tools/gen_rats_content.py. Art: content/art/rats; the
skeletons come from tools/gen_rats_skeletons.py."""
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


def skeleton(data, first_id, order, idle='idle', **anims):
    """A skeleton-drawn visual: its SkeletonAnimation (id first_id) and its creature animator
    (first_id + 1), which flips it to face its motion (the rats' art faces right)."""
    animator = {'type': 'CreatureSkeletonAnimator', 'id': first_id + 1, 'skeletonAnimation': {'ref': first_id},
                'flipDirrection': -1, 'idle': 'Animations/%s/%s' % (data, idle)}
    animator.update({k: 'Animations/%s/%s' % (data, v) for k, v in anims.items()})
    return [{'type': 'SkeletonAnimation', 'id': first_id, 'skeletonData': 'Skeletons/' + data, 'animationName': idle,
             'loop': True, 'sortingOrder': order}, animator]


def rat(name, armour):
    children = [{'name': 'Visual', 'components': skeleton('Rat', 4, 8, run='run', onHit='hit', die='die')}]
    parts = []
    if armour:
        for i, x in enumerate([-0.15, 0.18]):
            pid = 20 + i
            # Low enough that the plate's rim sits on the rat's back.
            children.append({'name': 'Armour %d' % (i + 1), 'position': [x, 0.35, 0], 'components': [
                {'type': 'Rigidbody2D', 'id': pid, 'bodyType': 1, 'simulated': False},
                {'type': 'BoxCollider2D', 'size': [0.3, 0.18]},
                sprite('armour.svg', (0.34, 0.22), 9)]})
            parts.append({'ref': pid})
    write(TEMPLATES, name, {'name': name, 'layer': 'MinigameRat', 'components': [
        {'type': 'Rigidbody2D', 'id': 1, 'fixedRotation': True, 'gravityScale': 0, 'sleepingAllowed': False},
        {'type': 'CapsuleCollider2D', 'id': 2, 'size': [0.8, 0.36], 'offset': [0, 0.2], 'direction': 1, 'friction': 1.0},
        {'type': 'AudioSource', 'id': 3},
        {'type': 'SlisableRat', 'm_rigidbody': {'ref': 1}, 'm_capsuleCollider': {'ref': 2}, 'm_audioSource': {'ref': 3},
         'm_creatureAnimator': {'ref': 5}, 'animator': {'ref': 5}, 'onDie': 'Animations/Rat/die',
         'creatureType': 1, 'motionSpeed': 2.2, 'health': 10, 'spawnCoins': 4 if armour else 2,
         'removablePart': parts, 'onHitSound': ['audio/rat_squeak'], 'onArmorHitSounds': ['audio/rat_clank']}],
        'children': children})


def boss_visual():
    parts = skeleton('RatBoss', 4, 8, run='run', onHit='hit', die='die')
    parts[0]['separatorSlots'] = ['Hand_left3']  # the bag rides on the front paw
    # Played when it reaches the end of its path, at the bag, before it takes it.
    parts[1]['win'] = {'chainName': 'win', 'chainAnimations': [
        {'animationReference': 'Animations/RatBoss/idle', 'isLoop': True}]}
    return parts


def chain(name, *links, endless=False):
    return {'chainName': name, 'endless': endless,
            'chainAnimations': [{'animationReference': 'Animations/Sofia/' + a, 'isLoop': loop} for a, loop in links]}


def sofia():
    """The round's princess beside the bag: she plays her lute until the boss comes out."""
    write(TEMPLATES, 'Sofia', {'name': 'Sofia', 'components': [
        {'type': 'PrincessMiniGame', 'musicOnStart': 'audio/music_loop', 'm_skeletonAnimator': {'ref': 3},
         'onStartAnimation': chain('start', ('playMusic', True)),
         'hideMusicInstrument': 'Animations/Sofia/hideMusicInstrument', 'angryByBoss': 'Animations/Sofia/angryByBoss',
         'onBossReaction': chain('boss', ('bossReaction', True)),
         'onWin': chain('win', ('win', False), ('idle', True)),
         'onLoose': chain('loose', ('loose', True))}],
        'children': [{'name': 'Visual', 'components': [
            {'type': 'SkeletonAnimation', 'id': 2, 'skeletonData': 'Skeletons/Sofia', 'animationName': 'idle', 'loop': True,
             'sortingOrder': 6},
            {'type': 'SkeletonAnimator', 'id': 3, 'skeletonAnimation': {'ref': 2}}]}]})


def rats_round():
    """The round: its controller on the root (a level sets its boss door and result hooks through
    "fields"), the slicer with its trail and sound, and the slicing canvas with the boss timer."""
    write(TEMPLATES, 'RatsRound', {'name': 'RatsRound', 'components': [
        {'type': 'SliceGameController', 'coin': 'Templates/Coin', 'bossRat': 'Templates/RatBoss',
         'sliseRaycaster': {'ref': 50}, 'timer': {'ref': 51},
         'randomRats': [{'rat': 'Templates/Rat', 'spawnChance': 0.75}, {'rat': 'Templates/ArmouredRat', 'spawnChance': 1}],
         'spawnBossDelay': 15, 'delayForStart': 5, 'maxSpawnRandomDelay': 2, 'maxRatsAtMap': 4}],
        'children': [
            {'name': 'Slicer', 'id': 40, 'components': [
                {'type': 'TrailRenderer', 'id': 41, 'time': 0.18, 'startWidth': 0.12, 'endWidth': 0, 'startColor': '#FFF8EA',
                 'endColor': '#FFF8EA00', 'emitting': False, 'sortingOrder': 30},
                {'type': 'AudioSource', 'id': 42}]},
            {'name': 'SliceCanvas', 'layer': 'UI', 'components': [
                {'type': 'RectTransform'},
                {'type': 'Canvas', 'sortingOrder': 1},
                {'type': 'CanvasScaler', 'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0},
                {'type': 'GraphicRaycaster', 'id': 50}],
                'children': [
                    {'name': 'SliceRect', 'layer': 'UI', 'components': [
                        {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
                        {'type': 'Image', 'color': '#FFFFFF00', 'raycastTarget': True},
                        {'type': 'SliceRect', 'Slicer': {'ref': 40}, 'sliceTrailRender': {'ref': 41}, 'm_source': {'ref': 42},
                         'sliceClips': ['audio/slice'], 'sliceLogic': 0}]},
                    {'name': 'Timer', 'layer': 'UI', 'components': [
                        {'type': 'RectTransform', 'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1], 'anchoredPosition': [0, -330],
                         'sizeDelta': [300, 120]},
                        {'type': 'Text', 'id': 51, 'text': '15', 'fontSize': 96, 'fontStyle': 1, 'alignment': 4,
                         'color': '#FFE07A', 'raycastTarget': False, 'horizontalOverflow': 1},
                        {'type': 'Shadow', 'effectColor': '#2A1B12B0', 'effectDistance': [0, -4]}]}]}]})


def boss():
    write(TEMPLATES, 'RatBoss', {'name': 'RatBoss', 'layer': 'MinigameRat', 'components': [
        {'type': 'Rigidbody2D', 'id': 1, 'fixedRotation': True, 'gravityScale': 0, 'sleepingAllowed': False},
        {'type': 'CapsuleCollider2D', 'id': 2, 'size': [1.3, 1.1], 'offset': [0, 0.55], 'friction': 1.0},
        {'type': 'AudioSource', 'id': 3},
        {'type': 'SlisableBoss', 'm_rigidbody': {'ref': 1}, 'm_capsuleCollider': {'ref': 2}, 'm_audioSource': {'ref': 3},
         'm_creatureAnimator': {'ref': 5}, 'mr': {'ref': 4},
         'takeBag': 'Animations/RatBoss/takeBag', 'walkWithBag': 'Animations/RatBoss/walkWithBag',
         'creatureType': 1, 'motionSpeed': 1.6, 'health': 100, 'percentToDropMonet': 3, 'armor': {'ref': 10},
         'onHitSounds': ['audio/rat_squeak'], 'onDieSounds': ['audio/rat_boss_die'],
         'onArmorHitSounds': ['audio/rat_clank']}],
        'children': [
            {'name': 'Visual', 'components': boss_visual()},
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
    """The flask controls: a row of bottle buttons under the HUD's top bar (clear of the hint and
    skip buttons at the bottom) and the aiming marker."""
    kinds = [('Lava', 0, 'lava'), ('Water', 1, 'water'), ('Acid', 2, 'acid'), ('Gas', 3, 'gas')]
    buttons, throwers = [], []
    for i, (name, kind, art) in enumerate(kinds):
        bid = 510 + i
        buttons.append({'name': name + 'Button', 'layer': 'UI', 'id': bid, 'components': [
            {'type': 'RectTransform', 'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1],
             'anchoredPosition': [(i - 1.5) * 180, -390], 'sizeDelta': [150, 200], 'pivot': [0.5, 0.5]},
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
    sofia()
    rats_round()
    flask_panel()
