#!/usr/bin/env python3
"""Writes the duel's content: the fighters' skeletons, their animation references, the stun stars,
the fighter templates, the on-screen duel controls, the hand-over animations of the walking knight,
the shield pieces, the hit effects, the fixture scenes "DuelYard" and "DuelArena" and the duel level
Level_Duel_01 with its level data.

Run from the repository root:  python3 tools/gen_duel.py   (after tools/gen_skeletons.py)
Output (deterministic):
  content/resources/Skeletons/DuelKnight.json, DuelEnemy.json, Stars.json
  content/resources/Animations/DuelKnight/*, Animations/DuelEnemy/*, Animations/Stars/*
  content/resources/Stars.json                  the stun stars template (the resource "Stars")
  content/resources/Templates/DuelKnight.json, DuelEnemy.json
  content/resources/UI/DuelControls.json
  content/scenes/DuelYard.json

Rig notes. Both fighters use the level knight's rig (read from Skeletons/Knight.json) and art, plus a
bone "motion" under the root that root-motion strikes carry forward. The skeletons face left
unflipped (a flipped skeleton faces right). Strike animations key the weapon events "on" then "off"
(the bow "arrow").
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_skeletons as gs  # noqa: E402

RES = gs.RES
SCENES = os.path.join(gs.ROOT, "content", "scenes")
rot, tr, anim = gs.rot, gs.tr, gs.anim
G = gs.GUARD
READY = gs.READY


def ref(i):
    return {"ref": i}


# ---------------------------------------------------------------- animations
def guard_pose(extra=None):
    p = {"upperArm_L": rot((0, G["upperArm_L"])), "foreArm_L": rot((0, G["foreArm_L"])),
         "upperArm_R": rot((0, G["upperArm_R"])), "foreArm_R": rot((0, G["foreArm_R"]))}
    p.update(extra or {})
    return p


def walk(duration, stride, back=False):
    w = gs.run_in_place(duration, stride, 10, 0.03)
    if back:  # legs swing the other way round
        w["thigh_R"], w["thigh_L"] = w["thigh_L"], w["thigh_R"]
    w.update({k: v for k, v in guard_pose().items()})
    return w


def swing(duration, arm_up, arm_down, t_on, t_off, torso=(0, -10, 14), lunge=0.0, event="on"):
    """A strike: wind up, cut through at t_on..t_off, recover. `lunge` carries the motion bone. The
    arm angles are the right upper arm's: about -150 holds the blade level in front (towards the
    opponent), so a cut from -180 to -35 sweeps it from front-high down through the front."""
    wind = duration * 0.35
    b = {
        "upperArm_R": rot((0, G["upperArm_R"]), (wind, arm_up), (t_off, arm_down), (duration, G["upperArm_R"])),
        "foreArm_R": rot((0, G["foreArm_R"]), (wind, 40), (t_off, -15), (duration, G["foreArm_R"])),
        "torso": rot((0, torso[0]), (wind, torso[1]), (t_off, torso[2]), (duration, torso[0])),
        "upperArm_L": rot((0, G["upperArm_L"])), "foreArm_L": rot((0, G["foreArm_L"])),
        "thigh_L": rot((0, 0), (t_off, -25), (duration, 0)), "shin_L": rot((0, 0), (t_off, 30), (duration, 0)),
    }
    if lunge:
        # Forward is -x for the unflipped (left-facing) skeleton; the way back is ignored by the mover.
        b["motion"] = tr((0, 0, 0), (t_off, -lunge, 0), (duration, -lunge, 0))
        b["hip"] = tr((0, 0, 0), (t_off, -0.12, -0.04), (duration, 0, 0))
    events = [(t_on, event)] if event == "arrow" else [(t_on, "on"), (t_off, "off")]
    return anim(duration, b, events)


def moves(stagger):
    """The animations both fighters share (their strikes come on top)."""
    a = {}
    a["idle"] = anim(1.2, {"torso": rot((0, 0), (0.6, 4), (1.2, 0)), "hip": tr((0, 0, 0), (0.6, 0, -0.03), (1.2, 0, 0))})
    a["idleCombat"] = anim(1.0, guard_pose({
        "hip": tr((0, 0, -0.06), (0.5, 0, -0.08), (1.0, 0, -0.06)), "torso": rot((0, 8), (0.5, 10), (1.0, 8)),
        "thigh_L": rot((0, -20)), "shin_L": rot((0, 30)), "thigh_R": rot((0, -8)), "shin_R": rot((0, 22))}))
    a["walk"] = anim(0.7, walk(0.7, 20))
    a["walkBack"] = anim(0.8, walk(0.8, 16, back=True))
    a["run"] = anim(0.5, gs.run_in_place(0.5, 30, 25, 0.05), [(0.125, "step"), (0.375, "step")])
    a["fall"] = anim(0.4, {"upperArm_R": rot((0, 70), (0.2, 85), (0.4, 70)), "upperArm_L": rot((0, -70), (0.2, -85), (0.4, -70)),
                           "thigh_R": rot((0, 20)), "shin_R": rot((0, 30)), "thigh_L": rot((0, -15)), "shin_L": rot((0, 20))})
    a["die"] = anim(1.0, {"hip": tr((0, 0, 0), (0.5, 0, -0.5), (1.0, 0, -0.72)), "torso": rot((0, 0), (0.5, 25), (1.0, 70)),
                          "thigh_L": rot((0, 0), (0.5, -80)), "shin_L": rot((0, 0), (0.5, 110)),
                          "thigh_R": rot((0, 0), (0.5, -60)), "shin_R": rot((0, 0), (0.5, 90))})
    a["hitReaction"] = anim(stagger, guard_pose({"torso": rot((0, 0), (stagger * 0.3, 18), (stagger, 0)),
                                                 "head_": rot((0, 0), (stagger * 0.3, 20), (stagger, 0)),
                                                 "hip": tr((0, 0, 0), (stagger * 0.3, 0.08, -0.04), (stagger, 0, 0))}))
    a["recoil"] = anim(0.45, guard_pose({"upperArm_R": rot((0, G["upperArm_R"]), (0.15, 120), (0.45, G["upperArm_R"])),
                                          "torso": rot((0, 0), (0.15, 14), (0.45, 0))}))
    a["backJump"] = anim(0.6, guard_pose({"hip": tr((0, 0, 0), (0.3, 0, 0.2), (0.6, 0, 0)),
                                           "thigh_L": rot((0, 0), (0.3, -40), (0.6, 0)), "shin_L": rot((0, 0), (0.3, 60), (0.6, 0)),
                                           "thigh_R": rot((0, 0), (0.3, -30), (0.6, 0)), "shin_R": rot((0, 0), (0.3, 50), (0.6, 0))}))
    for name, lean in (("leapForward", -12), ("leapBack", 12)):
        a[name] = anim(0.5, guard_pose({"torso": rot((0, 0), (0.25, lean), (0.5, 0)), "hip": tr((0, 0, 0), (0.25, 0, 0.15), (0.5, 0, 0)),
                                         "thigh_L": rot((0, 0), (0.25, -35), (0.5, 0)), "shin_L": rot((0, 0), (0.25, 50), (0.5, 0))}))
    crouch = {"torso": 24, "thigh_L": -70, "shin_L": 100, "thigh_R": -60, "shin_R": 95}

    def sit(t0, v0, t1, v1):  # from standing (v 0) to crouched (v 1) or back
        b = {k: rot((t0, a * v0), (t1, a * v1)) for k, a in crouch.items()}
        b["hip"] = tr((t0, 0, -0.38 * v0), (t1, 0, -0.38 * v1))
        return guard_pose(b)

    a["dodgeDown"] = anim(0.3, sit(0, 0, 0.3, 1))
    a["dodgeDownRise"] = anim(0.35, sit(0, 1, 0.35, 0))
    slump = {"torso": rot((0, 22), (0.8, 26), (1.6, 22)), "head_": rot((0, 25)), "upperArm_R": rot((0, 10)),
             "upperArm_L": rot((0, -10)), "hip": tr((0, 0, -0.05))}
    a["breakIdle"] = anim(1.6, slump)
    a["breakedWalkBack"] = anim(0.9, dict(gs.run_in_place(0.9, 12, 6, 0.02), torso=rot((0, 22)), head_=rot((0, 25))))
    a["breakedWalkForward"] = anim(0.9, dict(gs.run_in_place(0.9, 14, 6, 0.02), torso=rot((0, 22)), head_=rot((0, 25))))
    return a


def hand_over(duration, arm_from, arm_to):
    """The sword drawn (or sheathed) at the hand-over between the walking knight and the fighter."""
    return anim(duration, {"upperArm_R": rot((0, arm_from), (duration, arm_to)),
                           "torso": rot((0, 0), (duration * 0.5, 8), (duration, 0))})


def knight_animations():
    a = moves(0.5)
    a["toWalk"] = hand_over(0.35, G["upperArm_R"], 20)
    a["fromWalk"] = hand_over(0.3, 20, G["upperArm_R"])
    a["slash"] = swing(0.5, -180, -35, 0.2, 0.32)
    a["slash2"] = swing(0.5, -35, -180, 0.2, 0.32, torso=(0, 12, -10))
    a["thrust"] = swing(0.6, -125, -125, 0.22, 0.4, torso=(0, -4, -14), lunge=0.6)
    a["overhead"] = swing(0.7, -220, -30, 0.32, 0.45, torso=(0, -14, 20))
    a["backSlash"] = swing(0.55, -20, 160, 0.22, 0.36, torso=(0, 10, -16))
    a["lunge"] = swing(0.7, -125, -125, 0.3, 0.5, torso=(0, -6, -18), lunge=0.4)
    a["bow"] = swing(0.8, 95, 95, 0.5, 0.5, torso=(0, -4, -4), event="arrow")
    return a


def enemy_animations():
    a = moves(0.45)
    a["chop"] = swing(0.6, -180, -35, 0.26, 0.38)
    a["stab"] = swing(0.7, -125, -125, 0.3, 0.48, torso=(0, -4, -16), lunge=0.8)
    a["smash"] = swing(0.8, -220, -30, 0.38, 0.52, torso=(0, -14, 22))
    a["backSlash"] = swing(0.55, -20, 160, 0.22, 0.36, torso=(0, 10, -16))
    return a


def rig():
    with open(os.path.join(RES, "Skeletons", "Knight.json")) as f:
        bones = json.load(f)["bones"]
    return bones + [{"name": "motion", "x": 0, "y": 0, "rotation": 0, "length": 0, "parent": "root"}]


def stars():
    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "length": 0},
             {"name": "ring", "x": 0, "y": 0, "rotation": 0, "length": 0, "parent": "root"}]
    slots, skin = [], {}
    for i, (x, y) in enumerate(((0.35, 0), (-0.18, 0.3), (-0.18, -0.3))):
        name = "star%d" % (i + 1)
        bones.append({"name": name, "x": x, "y": y, "rotation": 0, "length": 0, "parent": "ring"})
        slots.append({"name": name, "bone": name, "attachment": "star"})
        skin[name] = {"star": gs.img("art/props/stun_star.svg", 0.28, 0.28)}
    spin = {"ring": rot((0, 0), (0.5, -180), (1.0, -360))}
    spin.update({"star%d" % i: rot((0, 0), (0.5, 180), (1.0, 360)) for i in (1, 2, 3)})
    return {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots, "skins": {"default": skin},
            "ik": [], "animations": {"spin": anim(1.0, spin)}}


# ---------------------------------------------------------------- templates
def strike(name, folder, damage, direction=(0, 0), **extra):
    s = {"strikeName": name, "strikeAnimation": "Animations/%s/%s" % (folder, name), "damage": damage,
         "inputDirrection": list(direction)}
    s.update(extra)
    return s


KNIGHT_STRIKES = [
    # The plain cut cannot be ducked: it is the answer to an enemy that sits down.
    strike("slash", "DuelKnight", 5, comboStrikeName="slash2", canBeDodged=False),
    strike("slash2", "DuelKnight", 6, disabled=True),
    strike("thrust", "DuelKnight", 6, (1, 0)),
    strike("overhead", "DuelKnight", 8, (0, 1), breakHand=True),
    strike("backSlash", "DuelKnight", 5, (-1, 0)),
    strike("lunge", "DuelKnight", 7, doubleTap=True),
]
# Hit points: the player's fighter falls to two of the enemy's block-breaking smashes after a
# break, the enemy to a few of the knight's strikes.
PLAYER_HP = 30
ENEMY_HP = 30
# The enemy of the duel level: it walks in and strikes, answers a cut that can reach it by dodging
# back and striking (1 in 4), sitting down (3 in 10 of the rest) or backing off, and a thrust by
# dodging back and striking or holding its block. A player who only waits or only blocks loses; one
# who walks in and strikes wins quickly, one who strikes and lets it come wins slowly.
ENEMY_AI = {"ai_keepDistanceFromEnemy": False, "strikeDistance": 0.8, "ai_dodgeBackThenStrikeChance": 0.25,
            "ai_chanceToDoubleBackDodge": 0, "ai_chanceToDownDodge": 0.3, "ai_basicBlockChance": 0.5}
ENEMY_STRIKES = [
    strike("chop", "DuelEnemy", 4),
    strike("stab", "DuelEnemy", 5, (1, 0), strikeGuesssDistance=0.6),
    strike("smash", "DuelEnemy", 6, (0, 1), breakHand=True),
    strike("backSlash", "DuelEnemy", 4, (-1, 0)),
]


def hit_box(name, bone, dy, w, h):
    """A trigger box on the fighter's body that follows one bone of the animation, `dy` above it
    (so a duck lowers the head and the body under a high strike)."""
    return {"name": name, "components": [
        {"type": "BoneFollower", "skeletonAnimation": ref(10), "boneName": bone, "followBoneRotation": False,
         "followSkeletonFlip": False},
        {"type": "BoxCollider2D", "id": 40 + len(name), "size": [w, h], "offset": [0, dy], "isTrigger": True},
        {"type": "KnightCombat::CombatHitBox", "m_health": ref(20), "m_collider": ref(40 + len(name))}]}


FIGHTER_TYPES = {"player": "KnightCombat::CombatCharacter_Controller", "enemy": "KnightCombat::CombatCharacter_AI",
                 "plain": "KnightCombat::CombatCharacter"}


def fighter(name, folder, layer, strikes, facing_right, skin, kind="plain", hp=4):
    """A duel fighter: body, capsule, fighter, skeleton and animation set, root-motion bone, sword.
    The player's and the enemies' fighters add their health and hit boxes (head, body, legs); the
    player's adds the bow, the shield as its own object with its pieces, and a death ragdoll."""
    A = "Animations/%s/" % folder
    fighter_fields = {
        "type": FIGHTER_TYPES[kind], "id": 3, "m_rigidbody": ref(1), "m_capsuleCollider": ref(2),
        "m_creatureAnimator": ref(11), "creatureType": 0 if layer == "Player" else 1,
        "lookDirrection": 1 if facing_right else -1, "motionSpeed": 3,
        "rootMotionBones": [ref(12)], "rootMotionAnims": [A + ("thrust" if folder == "DuelKnight" else "stab")]
        + ([A + "lunge"] if folder == "DuelKnight" else []),
        "m_weapon": ref(15),
        "dodgeDown": {"chainName": "dodgeDown", "chainAnimations": [
            {"animationReference": A + "dodgeDown", "isLoop": False},
            {"animationReference": A + "dodgeDownRise", "isLoop": False}]},
        "backJump": A + "backJump", "hitReaction": A + "hitReaction", "breakedWalkBack": A + "breakedWalkBack",
        "breakedWalkForward": A + "breakedWalkForward", "leapBack": A + "leapBack", "leapForward": A + "leapForward",
        "breakIdle": A + "breakIdle", "recoil": A + "recoil", "strikes": strikes,
    }
    animator = {"type": "KnightCombat::CreatureSkeletonAnimator", "id": 11, "skeletonAnimation": ref(10),
                "flipDirrection": 1 if facing_right else -1, "motionType": 1}
    for field in ("idle", "idleCombat", "walk", "walkBack", "run", "fall", "die"):
        animator[field] = A + field
    children = [
        {"name": "RootMotion", "components": [{"type": "BoneTransform", "id": 12, "skeletonAnimation": ref(10),
                                                "boneName": "motion", "followRotation": False}]},
        {"name": "Sword", "layer": layer, "components": [
            {"type": "BoneTransform", "skeletonAnimation": ref(10), "boneName": "weapon"},
            {"type": "Rigidbody2D", "id": 14, "bodyType": 1},
            {"type": "BoxCollider2D", "id": 13, "size": [2.0, 0.3], "offset": [1.0, 0], "isTrigger": True},
            {"type": "KnightCombat::CombatWeapon", "id": 15, "m_owner": ref(3), "m_collider": ref(13), "m_body": ref(14)}]},
    ]
    visual_components = [
        {"type": "SkeletonAnimation", "id": 10, "skeletonData": "Skeletons/" + folder, "initialFlipX": facing_right,
         "initialSkinName": skin, "sortingOrder": 5},
        animator]
    root_components = [
        {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 1, "sleepingAllowed": False},
        {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 0.4},
        fighter_fields]
    body_children = []
    if kind == "enemy":
        # Tuned for the duel level (ENEMY_AI).
        fighter_fields.update(ENEMY_AI)
    if kind != "plain":
        health = {"type": "KnightCombat::Health", "id": 20, "creature": ref(3), "health": hp,
                  "onHitMeshRenderer": ref(10), "onHitParticles": "Templates/DuelHit"}
        root_components.append(health)
        # Standing, the head box spans 0.85..1.15 above the feet, the body 0.51..0.85, the legs 0..0.5.
        body_children += [hit_box("Head", "head_", 0.09, 0.36, 0.3), hit_box("Body", "torso", 0.13, 0.5, 0.34),
                          hit_box("Legs", "hip", -0.27, 0.5, 0.5)]
    if folder == "DuelKnight":
        # The arrow is kept hidden: every shot is a copy of it, flying along its x axis.
        children.append({"name": "Bow", "layer": layer, "components": [
            {"type": "KnightCombat::CombatWeaponShoot", "id": 16, "m_owner": ref(3), "arrow": ref(17)}], "children": [
            {"name": "Arrow", "layer": layer, "position": [0.7, 1.3, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": 1},
                {"type": "BoxCollider2D", "size": [1.0, 0.12], "isTrigger": True},
                {"type": "SpriteRenderer", "id": 18, "shape": 2, "sprite": "art/props/bow_arrow.svg", "size": [1.1, 0.2],
                 "sortingOrder": 8},
                {"type": "EnvironmentProjectile", "id": 17, "speed": 9, "m_renderer": ref(18)}]}]})
        fighter_fields["strikes"] = strikes + [dict(strike("bow", folder, 1), strikeName="Bow", disabled=True,
                                                    customWeapon=ref(16), nextStrikeDelay=0.7)]
    if kind == "player":
        # The shield rides the left hand as an object of its own, hidden when the block breaks; its
        # pieces fly off in its place. At death the fighter's skeleton falls as a ragdoll.
        body_children.append({"name": "Shield", "id": 32, "layer": layer, "components": [
            {"type": "BoneFollower", "skeletonAnimation": ref(10), "boneName": "Hand_left3", "followBoneRotation": True,
             "followSkeletonFlip": True}], "children": [
            {"name": "Sprite", "position": [0.0165, 0, 0], "rotation": 130, "components": [
                {"type": "SpriteRenderer", "shape": 2, "sprite": "art/knight/shield.svg", "size": [0.198, 0.275],
                 "sortingOrder": 7}]}]})
        body_children.append({"name": "ShieldPieces", "layer": layer, "position": [0.22, 0.62, 0], "components": [
            {"type": "SkeletonAnimation", "id": 33, "skeletonData": "Skeletons/ShieldPieces", "sortingOrder": 7,
             "initialFlipX": facing_right},
            {"type": "SkeletonRagdoll2D", "thickness": 0.1, "gravityScale": 1, "linearDrag": 0.15},
            {"type": "CombatRagdollController", "id": 31, "disconnectAllRigidbody": True}]})
        fighter_fields["onBreakRagdolls"] = [ref(31)]
        fighter_fields["onBreakHide"] = [ref(32)]

    if kind != "plain":
        # At death the fighter's skeleton falls as a ragdoll whose bones pass through the living.
        visual_components += [{"type": "SkeletonRagdoll2D", "thickness": 0.12, "gravityScale": 1},
                              {"type": "CombatRagdollController", "id": 30}]
        health["ragdollController"] = [ref(30)]
    return {"root": {
        "name": name, "layer": layer,
        "components": root_components,
        "children": [{"name": "Visual", "layer": layer, "scale": 0.55, "components": visual_components,
                      "children": children}] + body_children}}


def shield_pieces():
    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "length": 0}]
    slots, skin = [], {}
    for i, (x, y, r) in enumerate(((-0.07, 0.1, 10), (0.08, 0.09, -80), (-0.06, -0.09, 170), (0.07, -0.1, 250))):
        name = "piece%d" % (i + 1)
        bones.append({"name": name, "x": x, "y": y, "rotation": r, "length": 0, "parent": "root"})
        slots.append({"name": name, "bone": name, "attachment": "piece"})
        skin[name] = {"piece": gs.img("art/props/shield_piece.svg", 0.16, 0.16)}
    return {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots, "skins": {"default": skin},
            "ik": [], "animations": {"still": anim(1.0, {})}}


def burst(name, sprite, count, speed, size, color, end):
    return {"root": {"name": name, "components": [
        {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "duration": 0.1, "burstCount": count,
         "emissionRate": 0, "startLifetime": 0.35, "startSpeed": speed, "startSize": size, "endSizeScale": 0.2,
         "gravityModifier": 0.3, "shapeRadius": 0.05, "sprite": sprite, "startColor": color, "endColor": end,
         "sortingOrder": 12, "stopAction": 1}]}}


def walk_knight_hand_over():
    """The walking knight's hand-over pair, added to the level knight's skeleton."""
    path = os.path.join(RES, "Skeletons", "Knight.json")
    with open(path) as f:
        knight = json.load(f)
    knight["animations"]["toDuel"] = hand_over(0.4, 0, 150)
    knight["animations"]["fromDuel"] = hand_over(0.3, 150, 0)
    gs.write_json(path, knight)
    gs.write_references("Knight", "Skeletons/Knight", {"toDuel": 1, "fromDuel": 1})


def stars_template():
    return {"root": {"name": "Stars", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Stars", "animationName": "spin", "loop": True,
         "sortingOrder": 8}]}}


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def label(text, size=34):
    return {"name": "Label", "layer": "UI", "components": [
        rect((0.5, 0.5), (0, 4), (200, 60)),
        {"type": "Text", "text": text, "fontSize": size, "fontStyle": 1, "alignment": 4, "color": "#FFF8EA",
         "raycastTarget": False},
        {"type": "Shadow", "effectColor": "#2A1B12B0", "effectDistance": [0, -4]}]}


def move_button(name, key, pos, size, sprite, text, dev=False):
    comps = [rect((1, 0), pos, (size, size)),
             {"type": "Image", "raycastTarget": True, "sprite": "art/ui/%s.svg" % sprite},
             {"type": "UI_MoveButton", "inputKey": name, "keyCode": key}]
    if dev:
        comps.append({"type": "DevOnly"})
    return {"name": name, "layer": "UI", "components": comps, "children": [label(text)]}


# The level screen's own buttons (restart and hint bottom left, skip bottom right, its reminder
# bubble above skip) fill the bottom 195 units of the 1080 x 1920 canvas, and the bubble reaches up
# to 385 on the right; the duel controls stand above them, clear of every one, and below the floor
# line of the duel camera.
STICK_POS, STICK_SIZE, KNOB_SIZE, JOY_DISTANCE = (230, 440), 320, 140, 110


def duel_controls():
    # Screen canvas scaled from 1080 x 1920: the stick bottom left, the strike buttons bottom right.
    # The whole drawn base of the stick takes the press (the knob jumps under the finger); a press
    # JOY_DISTANCE from its centre, well inside the base, is full tilt. The canvas draws below the
    # level screen's, so any of its panels covers the controls.
    stick = {"name": "Stick", "layer": "UI", "components": [
        rect((0, 0), STICK_POS, (STICK_SIZE, STICK_SIZE)),
        {"type": "Image", "raycastTarget": True, "sprite": "art/ui/round_grey.svg", "color": "#FFFFFFA0"},
        {"type": "UI_MoveJoystick", "joyName": "move", "joyDistance": JOY_DISTANCE, "m_rect": ref(9001)}],
        "children": [{"name": "Knob", "layer": "UI", "components": [
            dict(rect((0.5, 0.5), (0, 0), (KNOB_SIZE, KNOB_SIZE)), id=9001),
            {"type": "Image", "raycastTarget": False, "sprite": "art/ui/round_blue.svg"}]}]}
    return {"root": {"name": "DuelControls", "layer": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}, {"type": "KnightCombat::CombatControls"}],
        "children": [stick,
                     move_button("strike_a", "Space", (-160, 500), 200, "round_blue", "HIT"),
                     move_button("Bow", "B", (-390, 470), 170, "round_wood", "BOW"),
                     move_button("strike_c", "C", (-160, 720), 170, "round_grey", "C", dev=True),
                     {"name": "DuelTimers", "layer": "UI", "components": [
                         rect((0, 1), (30, -260), (520, 260), (0, 1)),
                         {"type": "Text", "text": "", "fontSize": 26, "alignment": 0, "color": "#FFF8EA", "raycastTarget": False},
                         {"type": "DevOnly"}]}]}}


# ---------------------------------------------------------------- the fixture scene
FLOOR_TOP = -2.0


def box(name, x, y, w, h, color, layer="Floor", order=3):
    return {"name": name, "layer": layer, "position": [x, y, 0], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "friction": 1.0},
        {"type": "SpriteRenderer", "size": [w, h], "color": color, "sortingOrder": order}],
        "children": [{"name": "Edge", "position": [0, h / 2 - 0.04, 0], "components": [
            {"type": "SpriteRenderer", "size": [w, 0.08], "color": "#8C7A62", "sortingOrder": order + 1}]}]}


def ui_button(name, call, pos, sprite, text):
    return {"name": name, "layer": "UI", "components": [
        rect((1, 1), pos, (260, 110)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/%s.svg" % sprite, "id": 9100 + len(name)},
        {"type": "Button", "targetGraphic": ref(9100 + len(name)),
         "onClick": [{"target": ref(501), "component": "KnightCombat::CombatCharacter", "method": call}]}],
        "children": [label(text, 30)]}


def renumbered(node, offset):
    """A template tree with its ids and references moved by `offset` (two trees in one scene)."""
    if isinstance(node, list):
        return [renumbered(n, offset) for n in node]
    if not isinstance(node, dict):
        return node
    out = {}
    for k, v in node.items():
        if k in ("id", "ref") and isinstance(v, int):
            out[k] = v + offset
        else:
            out[k] = renumbered(v, offset)
    return out


def duel_yard():
    """The strikes-and-moves yard: two plain duel fighters (no health, no hit boxes, no AI)."""
    stones = []
    for row in range(11):
        for col in range(7):
            stones.append({"name": "Stone", "position": [-3.6 + col * 1.2 + (0.6 if row % 2 else 0), -1.55 + row * 0.9, 5],
                           "components": [{"type": "SpriteRenderer", "size": [1.12, 0.82], "color": "#33404F",
                                           "sortingOrder": -10}]})
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.6, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.6, "backgroundColor": "#3D4A5C"}]},
        {"name": "TimeController", "components": [{"type": "TimeController", "useSlowMo": False}]},
        {"name": "FarWall", "children": stones},
        box("Floor", 0, FLOOR_TOP - 1.5, 12, 3, "#6B5A4A"),
        box("Wall", -4.5, FLOOR_TOP + 3, 3, 6, "#54463A"),
        box("Kerb", -2.85, FLOOR_TOP + 0.08, 0.7, 0.16, "#6B5A4A", order=4),
        dict(fighter("DuelKnight", "DuelKnight", "Player", KNIGHT_STRIKES, True, "default")["root"], id=501,
             position=[-1.5, FLOOR_TOP, 0]),
        dict(renumbered(fighter("DuelEnemy", "DuelEnemy", "Enemy", ENEMY_STRIKES, False, "default")["root"], 100),
             position=[1.5, FLOOR_TOP, 0]),
        {"name": "DuelControls", "template": "UI/DuelControls"},
        {"name": "YardButtons", "layer": "UI", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 21},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
            {"type": "GraphicRaycaster"}],
         "children": [ui_button("Dash", "DoubleForwardStrike", (-170, -120), "button_green", "DASH"),
                      ui_button("Back strike", "DoubleBackStrike", (-170, -250), "button_red", "BACK")]},
    ]
    return {"name": "DuelYard", "objects": objects}


def holder(root_id, folder, give, take):
    """A knight of the switch: its root; the rest is found under the root."""
    return {"root": ref(root_id), "switchAnimation": "Animations/%s/%s" % (folder, give),
            "switchToMeAnimation": "Animations/%s/%s" % (folder, take)}


def knight_switch(walk_id, fighter_id):
    return {"name": "KnightSwitch", "components": [{"type": "KnightDungeonController",
                                                     "combatKnight": holder(fighter_id, "DuelKnight", "toWalk", "fromWalk"),
                                                     "walkKnight": holder(walk_id, "Knight", "toDuel", "fromDuel")}]}


def zone(name, left, right, floor_top):
    """Scene objects shown during one fight: the arena's walls."""
    return {"name": name, "components": [{"type": "CombatZone"}], "children": [
        box("WallL", left - 0.25, floor_top + 1.5, 0.5, 3, "#54463A", order=2),
        box("WallR", right + 0.25, floor_top + 1.5, 0.5, 3, "#54463A", order=2)]}


def combat_camera(left_id, right_id, y, size):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, y, -10], "components": [
        {"type": "Camera", "orthographicSize": size, "backgroundColor": "#3D4A5C"},
        {"type": "CombatCamera", "characterLeft": ref(left_id), "characterRight": ref(right_id), "moveSpeed": 3}]}


def duel_arena():
    """The switch, both knights on one spot (x -4), two enemies side by side (x 2 and 3, beyond the
    start distance), two zones, slow motion on."""
    objects = [
        combat_camera(601, 602, 0.6, 5.6),
        # The controls before the fighters: the stick publishes its direction before they read it.
        {"name": "DuelControls", "template": "UI/DuelControls"},
        {"name": "TimeController", "components": [{"type": "TimeController", "useSlowMo": True}]},
        box("Floor", 0, FLOOR_TOP - 1.5, 44, 3, "#6B5A4A"),
        {"name": "Knight", "template": "Templates/Knight", "id": 600, "position": [-4, FLOOR_TOP, 0]},
        {"name": "DuelKnight", "template": "Templates/DuelKnight", "id": 601, "position": [-4, FLOOR_TOP, 0]},
        knight_switch(600, 601),
        {"name": "DuelEnemy", "template": "Templates/DuelEnemy", "id": 602, "position": [2, FLOOR_TOP, 0]},
        {"name": "DuelEnemy2", "template": "Templates/DuelEnemy", "position": [3, FLOOR_TOP, 0]},
        zone("Zone1", -7, 5, FLOOR_TOP),
        zone("Zone2", -7, 9, FLOOR_TOP),
    ]
    return {"name": "DuelArena", "objects": objects}


def main():
    walk_knight_hand_over()
    bones = rig()
    knight = {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": gs.slots(gs.KNIGHT_SLOTS),
              "skins": {"default": gs.knight_skin()}, "ik": [], "animations": knight_animations()}
    enemy = {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": gs.slots(gs.ENEMY_SLOTS),
             "skins": {"default": gs.enemy_skin()}, "ik": [], "animations": enemy_animations()}
    # The fighter's shield is an object of its own (hidden when the block breaks).
    knight["slots"] = [sl for sl in knight["slots"] if sl["name"] != "shield"]
    knight["skins"]["default"].pop("shield", None)
    for name, data in (("DuelKnight", knight), ("DuelEnemy", enemy), ("Stars", stars()), ("ShieldPieces", shield_pieces())):
        gs.write_json(os.path.join(RES, "Skeletons", name + ".json"), data)
        gs.write_references(name, "Skeletons/" + name, data["animations"])
    gs.write_json(os.path.join(RES, "Stars.json"), stars_template())
    gs.write_json(os.path.join(RES, "Templates", "DuelKnight.json"),
                  fighter("DuelKnight", "DuelKnight", "Player", KNIGHT_STRIKES, True, "default", "player", PLAYER_HP))
    gs.write_json(os.path.join(RES, "Templates", "DuelEnemy.json"),
                  fighter("DuelEnemy", "DuelEnemy", "Enemy", ENEMY_STRIKES, False, "default", "enemy", ENEMY_HP))
    gs.write_json(os.path.join(RES, "Hit_FX.json"),
                  burst("Hit_FX", "art/props/hit_spark.svg", 10, 2.4, 0.14, [1, 1, 0.85, 1], [1, 0.6, 0.1, 0]))
    gs.write_json(os.path.join(RES, "Templates", "DuelHit.json"),
                  burst("DuelHit", "art/props/hit_spark.svg", 8, 1.6, 0.12, [1, 0.35, 0.3, 1], [0.6, 0.05, 0.05, 0]))
    gs.write_json(os.path.join(RES, "UI", "DuelControls.json"), duel_controls())
    gs.write_json(os.path.join(SCENES, "DuelYard.json"), duel_yard())
    gs.write_json(os.path.join(SCENES, "DuelArena.json"), duel_arena())


if __name__ == "__main__":
    main()
