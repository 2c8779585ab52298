#!/usr/bin/env python3
"""Writes the templates of the darkness and of the level ambience (content/resources/Templates):
  Darkness   the darkness controller with its clouds, the skeletal hand (Skeletons/DarknessHand,
             whose IK goal follows the HandIK object; its animator's trigger "catch" closes the
             fingers), the knight's bones left behind, the horror music switch and the grab, kill and
             bones sounds
  Skull      the skull whose eye fires die down as the darkness comes
  CrowField  the crow field: crows scattered over the level's ledges
  Backdrop   the far wall and the two corner ledges, pinned to the camera's edges
  Tree       a swaying tree (trunk and crown bones under its first child)
  DeathBall  a rolling spiked ball with its rolling, wall and resting sounds
  Cargo      a falling crate with its fall and hit sounds

Run from the repository root:  python3 tools/gen_ambience_templates.py
Art: content/art/darkness, content/art/props, content/art/backgrounds.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, '..', 'content', 'resources', 'Templates')


def write(name, root):
    with open(os.path.join(TEMPLATES, name + '.json'), 'w') as f:
        json.dump({'root': root}, f, indent=1)
        f.write('\n')


def ref(i):
    return {'ref': i}


def sprite(path, size, order, id=None, color=None):
    c = {'type': 'SpriteRenderer', 'shape': 2, 'sprite': path, 'size': list(size), 'sortingOrder': order}
    if id is not None:
        c['id'] = id
    if color:
        c['color'] = color
    return c


def sound(name, source_id, play_id, clip, volume=0.6, loop=False, random_id=None):
    """An object with an audio source and a PlaySound of one clip (and a RandomPlaySound over it)."""
    comps = [{'type': 'AudioSource', 'id': source_id, 'volume': volume, 'loop': loop},
             {'type': 'PlaySound', 'id': play_id, 'AS': ref(source_id), 'Sounds': [{'AC': clip, 'Volume': volume}]}]
    if random_id is not None:
        comps.append({'type': 'RandomPlaySound', 'id': random_id, 'playSound': ref(play_id), 'MinIndex': 0, 'MaxIndex': 0})
    return {'name': name, 'components': comps}


HAND_SCALE = 1.9


def darkness():
    clouds = [{'name': 'Cloud %d' % (i + 1), 'position': [x, y, 0], 'scale': s,
               'components': [sprite('art/darkness/cloud.svg', (4.0, 2.0), 40)]}
              for i, (x, y, s) in enumerate([(-3.2, 0.4, 1.1), (-0.6, 0.8, 1.3), (2.0, 0.3, 1.2), (4.2, 0.7, 1.0),
                                              (-4.6, 1.0, 0.9), (0.8, 1.6, 1.4)])]
    # The hand's animator: "catch" closes the fingers and then holds them shut.
    hand_states = [{'name': 'Idle', 'loop': True, 'duration': 1.2},
                   {'name': 'catch', 'duration': 0.3, 'next': 'Hold',
                    'events': [{'time': 0, 'function': 'Void_PlayAnimation', 'arg': 'Animations/DarknessHand/catch'}]},
                   {'name': 'Hold', 'events': [{'time': 0, 'function': 'Void_PlayAnimation', 'arg': 'Animations/DarknessHand/hold'}]}]
    write('Darkness', {'name': 'Darkness', 'components': [
        {'type': 'DarknessController', 'handParent': ref(10), 'hand_ik': ref(11), 'bones': ref(12), 'handAnimator': ref(13),
         'cloudsObject': ref(14), 'shakeBones': [ref(20), ref(21), ref(22)], 'darknessHorrorClip': 'audio/darkness_horror',
         'music': ref(40), 'grabSound': ref(31), 'killSound': ref(33), 'bonesSound': ref(35)}],
        'children': [
            # The clouds hang below the darkness's origin, so that they show at the top of the
            # level once it has sunk.
            {'name': 'Clouds', 'id': 14, 'position': [0, -7.0, 0], 'children': clouds},
            {'name': 'HandParent', 'id': 10, 'position': [0, 3.0, 0], 'children': [
                # A giant's arm: it reaches the 6.5 units from its root to the knight. It comes out of
                # the clouds and is drawn behind the knight it holds.
                {'name': 'Hand', 'scale': HAND_SCALE, 'components': [
                    {'type': 'SkeletonAnimation', 'id': 15, 'skeletonData': 'Skeletons/DarknessHand', 'animationName': 'idle',
                     'loop': True, 'sortingOrder': 4},
                    {'type': 'SkeletonAnimator', 'id': 16, 'skeletonAnimation': ref(15)},
                    {'type': 'Animator', 'id': 13, 'defaultState': 'Idle', 'states': hand_states}]},
                # The grab pulls the target along its local -y: turned half round, that is up.
                {'name': 'Reach', 'rotation': 180, 'children': [
                    {'name': 'HandIK', 'id': 11, 'position': [0, 3.6 * HAND_SCALE, 0], 'components': [
                        {'type': 'BoneTransform', 'skeletonAnimation': ref(15), 'boneName': 'ik_goal', 'mode': 1}]}]}]},
            {'name': 'Bones', 'id': 12, 'active': False, 'components': [sprite('art/darkness/bones.svg', (1.0, 0.4), 6)],
             'children': [{'name': 'Bone %d' % (i + 1), 'id': 20 + i, 'position': [x, 0, 0]} for i, x in enumerate([-0.3, 0, 0.3])]},
            # Switched on when the horror music is due: the music manager changes to the darkness tune.
            {'name': 'HorrorMusic', 'active': False, 'components': [
                {'type': 'BackgroundMusicChecker', 'id': 40, 'backgroundMusicManager': 'BackgroundMusicManager',
                 'musicType': 5, 'delay': 0}]},
            sound('GrabSound', 30, 31, 'audio/swoosh'),
            sound('KillSound', 32, 33, 'audio/death'),
            sound('BonesSound', 34, 35, 'audio/hit')]})


def skull():
    fires = [{'name': 'EyeFire %d' % (i + 1), 'id': 10 + i, 'position': [x, 0.08, -0.1],
              'components': [sprite('art/props/fire.svg', (0.3, 0.4), 9)]} for i, x in enumerate([-0.3, 0.3])]
    write('Skull', {'name': 'Skull', 'components': [
        sprite('art/darkness/skull.svg', (1.6, 1.6), 8),
        {'type': 'SkullIndicator', 'eyeFires': [ref(10), ref(11)], 'fireSmokeTemplate': 'Templates/Rock Dust',
         'fireScaleCurve': {'keys': [[0, 0], [1, 1]]}}], 'children': fires})


def crow_field():
    write('CrowField', {'name': 'CrowField', 'components': [
        {'type': 'ProceduralCreaturesController', 'stepsCount': 40, 'fieldSize': 14, 'closestPointsThreshold': 0.3,
         'p_creatures': [{'creatureName': 'Crow', 'maxCreaturesAtStart': 3, 'chance': 1, 'appearLevelOffsetIndex': 4,
                          'creatureTemplate': 'Templates/Crow'}]}]})


def backdrop():
    # Pivots: CENTER_X 2, BOTTOM_LEFT 5, BOTOOM_RIGHT 6.
    write('Backdrop', {'name': 'Backdrop', 'components': [
        {'type': 'BackgroundMover', 'pivots': [{'sprite': ref(10), 'pivot': 2}, {'sprite': ref(11), 'pivot': 5},
                                               {'sprite': ref(12), 'pivot': 6}]}],
        'children': [
            {'name': 'FarWall', 'position': [0, 0, 5], 'components': [sprite('art/backgrounds/far_wall.svg', (12, 20), -20, id=10)]},
            {'name': 'LedgeLeft', 'position': [-4, -8, 4], 'components': [sprite('art/backgrounds/crow_ledge.svg', (3, 0.56), -18, id=11)]},
            {'name': 'LedgeRight', 'position': [4, -8, 4], 'components': [sprite('art/backgrounds/crow_ledge.svg', (3, 0.56), -18, id=12)]}]})


def tree():
    write('Tree', {'name': 'Tree', 'components': [
        {'type': 'TreesWinded', 'windSpeed': 0.6, 'windStrength': 25, 'posOffsetStrength': 0.3}],
        'children': [{'name': 'Rig', 'children': [
            {'name': 'Trunk', 'position': [0, 0, 0], 'components': [sprite('art/props/tree_trunk.svg', (0.5, 1.5), -5)],
             'children': [{'name': 'Crown', 'position': [0, 1.2, 0],
                           'components': [sprite('art/props/tree_crown.svg', (1.8, 1.5), -4)]}]}]}]})


def death_ball():
    write('DeathBall', {'name': 'DeathBall', 'layer': 'Rock', 'components': [
        {'type': 'Rigidbody2D', 'id': 1, 'mass': 4},
        {'type': 'CircleCollider2D', 'radius': 0.45, 'friction': 0.6},
        sprite('art/props/deathball.svg', (1.0, 1.0), 7),
        {'type': 'Deathball_Sounds', 'rigidbody2D': ref(1), 'HitAS': ref(10), 'WallAS': ref(11), 'LoopAS': ref(12)}],
        'children': [
            {'name': 'HitSound', 'components': [{'type': 'AudioSource', 'id': 10, 'clip': 'audio/hit', 'volume': 0.5}]},
            {'name': 'WallSound', 'components': [{'type': 'AudioSource', 'id': 11, 'clip': 'audio/blocked', 'volume': 0}]},
            {'name': 'LoopSound', 'components': [{'type': 'AudioSource', 'id': 12, 'clip': 'audio/rock_rumble', 'volume': 0,
                                                  'loop': True}]}]})


def cargo():
    write('Cargo', {'name': 'Cargo', 'layer': 'Rock', 'components': [
        {'type': 'Rigidbody2D', 'mass': 3},
        {'type': 'BoxCollider2D', 'size': [0.9, 0.9], 'friction': 0.7},
        sprite('art/props/cargo.svg', (0.95, 0.95), 7),
        {'type': 'CargoAudioManager', 'CargoFallSounds': ref(11), 'CargoHitSounds': ref(13)}],
        'children': [sound('FallSound', 10, 14, 'audio/swoosh', random_id=11),
                     sound('HitSound', 12, 15, 'audio/hit', random_id=13)]})


if __name__ == '__main__':
    darkness()
    skull()
    crow_field()
    backdrop()
    tree()
    death_ball()
    cargo()
