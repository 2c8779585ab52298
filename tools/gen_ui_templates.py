#!/usr/bin/env python3
"""Writes the level screens' templates (content/resources/UI/*.json): the level HUD canvas with its
start panel, lose panel, win-streak offer and advertisement-not-ready panel, the result screen, the
notification-reward window with its rows and tiles, the flying coin, the debug buttons, and the
animator controllers of panels, multiplier coins and counters.

Sizes are canvas units of the 1080 x 1920 reference screen (half of them are pixels on the
540 x 960 window). Art comes from content/art/ui (tools/gen_ui_art.py)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'resources', 'UI')
ART = 'art/ui/'

DARK_TEXT = '#4A3526'
LIGHT_TEXT = '#FFF8EA'
GOLD_TEXT = '#FFE07A'
SHADOW = {'type': 'Shadow', 'effectColor': '#2A1B12B0', 'effectDistance': [0, -4]}


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


ids = Ids()


def ref(i):
    return {'ref': i}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {'type': 'RectTransform', 'anchorMin': list(anchor), 'anchorMax': list(anchor_max or anchor),
            'anchoredPosition': list(pos), 'sizeDelta': list(size), 'pivot': list(pivot)}


def stretch(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def node(name, components, children=(), active=True, id=None):
    n = {'name': name, 'layer': 'UI'}
    if id is not None:
        n['id'] = id
    if not active:
        n['active'] = False
    n['components'] = components
    if children:
        n['children'] = list(children)
    return n


def image(sprite=None, color=None, raycast=False, id=None, preserve=False):
    c = {'type': 'Image', 'raycastTarget': raycast}
    if sprite:
        c['sprite'] = ART + sprite
    if color:
        c['color'] = color
    if preserve:
        c['preserveAspect'] = True
    if id is not None:
        c['id'] = id
    return c


def text(value, size, color, align=4, bold=True, shadow=False, term=None, params=None, fit=None, wrap=False, id=None,
         line=False):
    """A text; with `fit` it shrinks to fit its box, wrapping at word boundaries, or, as one `line`,
    shrinking until the whole line fits (a one-line caption never breaks inside a word)."""
    comps = [{'type': 'Text', 'text': value, 'fontSize': size, 'fontStyle': 1 if bold else 0, 'alignment': align,
              'color': color, 'raycastTarget': False, 'horizontalOverflow': 0 if wrap else 1}]
    if id is not None:
        comps[0]['id'] = id
    if fit:
        comps[0].update({'resizeTextForBestFit': True, 'resizeTextMinSize': fit, 'resizeTextMaxSize': size,
                         'horizontalOverflow': 1 if line else 0, 'verticalOverflow': 1})
    if shadow:
        comps.append(dict(SHADOW))
    if params is not None:
        comps.append({'type': 'LocalizationParams', 'parameters': params})
    if term is not None:
        comps.append({'type': 'Localize', 'term': term})
    return comps


def label(name, value, size, pos, box, color=LIGHT_TEXT, term=None, shadow=True, fit=None, align=4, id=None, params=None,
          wrap=False, active=True):
    return node(name, [rect(pos, box)] + text(value, size, color, align, True, shadow, term, params, fit, wrap,
                                              line=not wrap), active=active, id=id)


def calls(*pairs):
    out = []
    for target, method, *comp in pairs:
        c = {'target': ref(target), 'method': method}
        if comp:
            c['component'] = comp[0]
        if len(comp) > 1:
            c['arg'] = comp[1]
        out.append(c)
    return out


def button(name, colour, pos, size, children, on_click=(), extra=(), id=None, small=False, sprite=None, active=True,
           anchor=(0.5, 0.5)):
    """A button drawn from its colour's art, with its pressed and disabled looks."""
    graphic = ids()
    base = sprite or (f'button_{colour}_small' if small else f'button_{colour}')
    grey = 'round_grey' if base.startswith('round') else ('button_grey_small' if small else 'button_grey')
    comps = [rect(pos, size, anchor), image(base + '.svg', raycast=True, id=graphic),
             {'type': 'Button', 'transition': 2, 'targetGraphic': ref(graphic),
              'spriteState': {'pressedSprite': ART + base + '_pressed.svg', 'disabledSprite': ART + grey + '.svg'},
              'onClick': calls(*on_click)}]
    comps += list(extra)
    return node(name, comps, children, active=active, id=id)


def panel_animator():
    return {'type': 'Animator', 'controller': 'UI/PanelAnimator'}


def panel_pose(content, body):
    return {'type': 'AnimatorPose', 'group': ref(content), 'target': ref(body), 'poses': [
        {'state': 'Idle'}, {'state': 'Shown'},
        {'state': 'Show', 'fromAlpha': 0, 'toAlpha': 1, 'fromScale': 0.82, 'toScale': 1},
        {'state': 'Hide', 'fromAlpha': 1, 'toAlpha': 0, 'fromScale': 1, 'toScale': 0.9}]}


def modal(name, root_components, body_sprite, body_size, header_sprite, title_term, title, body_children, id=None,
          active=False, body_pos=(0, 0), title_id=None):
    """A panel over a dimmed backdrop: a framed body with a header band, popping in and out. `title_id`
    names the title's localiser."""
    content, body = ids(), ids()
    w, h = body_size
    title_label = label('Title', title, 64, (0, 16), (w - 240, 100), term=title_term, fit=36)
    if title_id is not None:
        title_label['components'][-1]['id'] = title_id
    header = node('Header', [rect((0, h / 2 - 20), (w - 40, (w - 40) * 95 / 410)), image(header_sprite)], [title_label])
    tree = node('Content', [stretch(), {'type': 'CanvasGroup', 'id': content}], [
        node('Backdrop', [stretch(), image(color='#120A06B8', raycast=True)]),
        node('Body', [rect(body_pos, body_size), image(body_sprite)], list(body_children) + [header], id=body)])
    comps = [stretch(), {'type': 'UI_Panel', 'isBlockPanel': True}, panel_animator(), panel_pose(content, body)]
    return node(name, comps + list(root_components), [tree], active=active, id=id)


def caption_with_icon(icon, term, value, icon_size=64, font=44, box=(300, 80), gap=12):
    """Children of a button: an icon at the left and a label beside it."""
    w = box[0]
    return [node('Icon', [rect((-w / 2 + icon_size / 2 + 24, 4), (icon_size, icon_size)), image(icon)]),
            label('Label', value, font, (icon_size / 2 + gap, 6), (w - icon_size - 48 - gap, box[1]), term=term,
                  fit=28)]


def write(name, data):
    path = os.path.join(ROOT, name + '.json')
    with open(path, 'w') as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write('\n')


# ---------------------------------------------------------------- animator controllers
write('PanelAnimator', {
    'type': 'AnimatorController', 'defaultState': 'Idle',
    'states': [
        {'name': 'Idle'},
        {'name': 'Show', 'duration': 0.25, 'next': 'Shown', 'events': [{'time': 0.25, 'function': 'EndShowAnimation'}]},
        {'name': 'Shown'},
        {'name': 'Hide', 'duration': 0.2, 'events': [{'time': 0, 'function': 'StartHideAnimation'},
                                                      {'time': 0.2, 'function': 'EndHideAnimation'},
                                                      {'time': 0.2, 'function': 'DeactiveSelf'}]}],
    'transitions': [{'from': 'Any', 'to': 'Show', 'trigger': 'Show'}, {'from': 'Any', 'to': 'Hide', 'trigger': 'Hide'}]})

write('MultiplierCoinAnimator', {
    'type': 'AnimatorController', 'defaultState': 'Off',
    'states': [{'name': 'Off'}, {'name': 'On', 'duration': 0.25},
               {'name': 'Blow', 'duration': 0.35, 'next': 'Gone'}, {'name': 'Gone'}],
    'transitions': [{'from': 'Off', 'to': 'On', 'bool': 'On', 'value': True},
                    {'from': 'On', 'to': 'Off', 'bool': 'On', 'value': False},
                    {'from': 'Any', 'to': 'Blow', 'trigger': 'Blow'}]})

write('PulseAnimator', {
    'type': 'AnimatorController', 'defaultState': 'Idle',
    'states': [{'name': 'Idle'}, {'name': 'Tap', 'duration': 0.35, 'next': 'Idle'},
               {'name': 'Add', 'duration': 0.3, 'next': 'Idle'}, {'name': 'Sub', 'duration': 0.3, 'next': 'Idle'},
               {'name': 'Take', 'duration': 0.25, 'next': 'Idle'}]})


def pulse_pose(grow=1.3):
    return {'type': 'AnimatorPose', 'poses': [{'state': 'Idle'},
                                             {'state': 'Tap', 'fromScale': 1.6, 'toScale': 1},
                                             {'state': 'Add', 'fromScale': grow, 'toScale': 1},
                                             {'state': 'Sub', 'fromScale': 0.85, 'toScale': 1},
                                             {'state': 'Take', 'fromScale': grow, 'toScale': 1}]}


# ---------------------------------------------------------------- flying coin
write('FlyCoin', {'root': node('FlyCoin', [rect((0, 0), (10, 10)), {'type': 'UI_FlyCoin_Container', 'UI_FlyCoin': ref(2)}],
                               [node('Coin', [rect((0, 0), (72, 72)), image('coin.svg')], id=2)])})

# ---------------------------------------------------------------- debug buttons
dev = []
for name, term, value in (('Dev_WinEvent', 'Dev/win', 'WIN'), ('Dev_LoseEvent', 'Dev/lose', 'LOSE'),
                          ('Dev_Reload', 'Dev/reload', 'RELOAD'), ('Dev_Next', 'Dev/next', 'NEXT'),
                          ('Dev_Prev', 'Dev/prev', 'PREV'), ('ShowHideUI', 'Dev/hud', 'HUD')):
    dev.append(button(name, 'dev', (0, 0), (165, 76), [label('Label', value, 30, (0, 4), (145, 52), term=term, fit=28)],
                      sprite='button_dev'))
# A row above the HUD's bottom buttons and below the result screen.
write('DevButtons', {'root': node('DevButtons', [
    rect((0, 300), (6 * 165 + 5 * 10, 76), (0.5, 0)),
    {'type': 'HorizontalLayoutGroup', 'spacing': 10, 'childAlignment': 4, 'childForceExpandWidth': False,
     'childForceExpandHeight': False}], dev)})

# ---------------------------------------------------------------- notification window
write('NR_Tile', {'root': node('NR_Tile', [rect((0, 0), (200, 210)), image('tile.svg'),
                                           {'type': 'NR_Tile', 'count': ref(3), 'icon': ref(2)}], [
    node('Icon', [rect((0, 28), (110, 110)), image('coin.svg', id=2)]),
    node('Count', [rect((0, -62), (180, 60))] + text('0', 46, DARK_TEXT, id=3))])})
write('NR_Row', {'root': node('NR_Row', [rect((0, 0), (780, 210)),
                                         {'type': 'HorizontalLayoutGroup', 'spacing': 24, 'childAlignment': 4,
                                          'childForceExpandWidth': False, 'childForceExpandHeight': False},
                                         {'type': 'NR_Row', 'tileTemplate': 'UI/NR_Tile'}])})
ids.n = 10
window = ids()
rows = ids()
gift_children = [
    node('Rows', [rect((0, 40), (800, 680)),
                  {'type': 'VerticalLayoutGroup', 'spacing': 20, 'childAlignment': 4, 'childForceExpandWidth': False,
                   'childForceExpandHeight': False}], id=rows),
    button('Take', 'green', (0, -430), (560, 140), [label('Label', 'TAKE', 50, (0, 8), (480, 90), term='Gifts/take', fit=30)],
           on_click=[(window, 'Use', 'NR_Panel')])]
gifts = modal('NotificationWindow', [{'type': 'NR_Panel', 'panel': ref(window), 'rowsParent': ref(rows),
                                      'rowTemplate': 'UI/NR_Row', 'quantityInTheRow': 3}],
              'panel_gifts.svg', (900, 1120), 'header_blue.svg', 'Gifts/title', 'GIFTS FOR YOU', gift_children,
              id=window, active=True)
gifts['components'] = [{'type': 'RectTransform'}, {'type': 'Canvas', 'sortingOrder': 30},
                       {'type': 'CanvasScaler', 'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0},
                       {'type': 'GraphicRaycaster'}] + gifts['components'][1:]
write('NotificationWindow', {'root': gifts})

# ---------------------------------------------------------------- result screen
ids.n = 100
win = ids()
reward_text, coin_icon, clone = ids(), ids(), ids()
coins = [ids(), ids(), ids()]
collect_layer, collect_group, x2, x2_group = ids(), ids(), ids(), ids()
leave_layer, next_group, castle_badge = ids(), ids(), ids()
castle_button, tutor_block, tutor_character, tutor_focus, tutor_finger = ids(), ids(), ids(), ids(), ids()
streak_params, streak_image = ids(), ids()


def mult_coin(i, x):
    return node(f'Coin{i + 1}', [rect((x, 70), (100, 100)), image('coin.svg'), {'type': 'CanvasGroup', 'id': coins[i] + 1000},
                                 {'type': 'Animator', 'controller': 'UI/MultiplierCoinAnimator'},
                                 {'type': 'AnimatorPose', 'group': ref(coins[i] + 1000), 'poses': [
                                     {'state': 'Off', 'fromAlpha': 0.35, 'toAlpha': 0.35, 'fromScale': 0.85, 'toScale': 0.85},
                                     {'state': 'On', 'fromAlpha': 0.35, 'toAlpha': 1, 'fromScale': 0.85, 'toScale': 1},
                                     {'state': 'Blow', 'fromAlpha': 1, 'toAlpha': 0, 'fromScale': 1, 'toScale': 1.9},
                                     {'state': 'Gone', 'fromAlpha': 0, 'toAlpha': 0}]}], id=coins[i])


result_children = [
    label('RewardCaption', 'YOUR REWARD', 46, (0, 420), (760, 70), DARK_TEXT, 'Result/reward', shadow=False, fit=30),
    node('RewardCoin', [rect((-170, 300), (124, 124)), image('coin.svg')], id=coin_icon),
    node('RewardAmount', [rect((70, 300), (360, 130))] + text('0', 104, '#6B4423', align=3, id=reward_text)),
    node('Streak', [rect((0, 175), (620, 70)),
                    {'type': 'RewardMultiplyer', 'collectParams': ref(streak_params), 'ButtonImage': ref(streak_image),
                     'x2': ART + 'streak_x2.svg', 'x3': ART + 'streak_x3.svg', 'x4': ART + 'streak_x4.svg',
                     'x5': ART + 'streak_x5.svg'}], [
        node('Flame', [rect((-250, 0), (70, 70)), image('streak_x2.svg', id=streak_image)]),
        node('Caption', [rect((40, 2), (480, 64))] + [
            {'type': 'Text', 'text': 'WIN STREAK X1', 'fontSize': 40, 'fontStyle': 1, 'alignment': 4, 'color': '#8A2F2A',
             'raycastTarget': False, 'horizontalOverflow': 0, 'resizeTextForBestFit': True, 'resizeTextMinSize': 28,
             'resizeTextMaxSize': 40},
            {'type': 'LocalizationParams', 'id': streak_params, 'parameters': [{'name': 'mult', 'value': 'X1'}]},
            {'type': 'Localize', 'term': 'Result/streak'}])]),
    mult_coin(0, -130), mult_coin(1, 0), mult_coin(2, 130),
    node('CollectButtons', [rect((0, -150), (600, 300)), {'type': 'CanvasGroup', 'alpha': 0, 'blocksRaycasts': False, 'id': collect_layer},
                            {'type': 'VerticalLayoutGroup', 'spacing': 20, 'childAlignment': 1, 'id': collect_group,
                             'childForceExpandWidth': False, 'childForceExpandHeight': False}], [
        button('Collect', 'green', (0, 0), (560, 140), [label('Label', 'COLLECT', 52, (0, 8), (480, 90), term='Result/collect', fit=30)],
               on_click=[(win, 'Collect', 'RewardTaker')]),
        button('CollectX2', 'blue', (0, 0), (560, 140), caption_with_icon('icon_video.svg', 'Result/collectX2', 'COLLECT X2',
                                                                           76, 48, (560, 90)),
               on_click=[(win, 'CollectX2', 'RewardTaker')], extra=[{'type': 'CanvasGroup', 'id': x2_group}], id=x2)]),
    node('LeaveButtons', [rect((0, -420), (820, 140)), {'type': 'CanvasGroup', 'alpha': 0, 'blocksRaycasts': False, 'id': leave_layer}], [
        button('Castle', 'blue', (-205, 0), (380, 130),
               [label('Label', 'CASTLE', 44, (0, 6), (320, 80), term='Result/castle', fit=28),
                node('Notification', [rect((170, 50), (60, 60)), image('warning.svg')], active=False, id=castle_badge)],
               on_click=[(win, 'GoToCastle', 'RewardTaker')], small=True, id=castle_button),
        button('Next', 'green', (205, 0), (380, 130), [label('Label', 'NEXT LEVEL', 44, (0, 6), (320, 80), term='Result/next', fit=28)],
               on_click=[(win, 'GoNext', 'RewardTaker')], small=True, extra=[{'type': 'CanvasGroup', 'id': next_group}])]),
    node('Burst', [rect((0, 0), (10, 10)), {'type': 'Animator', 'defaultState': 'Fly',
                                           'states': [{'name': 'Fly', 'events': [{'time': 0, 'function': 'FlyToTarget'}]}]},
                   {'type': 'UI_FlyCoin_Container', 'UI_FlyCoin': ref(clone + 2000), 'StartTarget': ref(coin_icon)}],
         [node('Coin', [rect((0, 0), (80, 80)), image('coin.svg')], id=clone + 2000)], active=False, id=clone),
]
# The castle tutorial announced on the result screen: a blocker, a character with a speech plate, a
# frame around the castle button and a pointing finger that follows it.
win_tutor = node('WinScreenTutor', [stretch()], [
    node('BlockPress', [stretch(), image(color='#00000001', raycast=True)], active=False, id=tutor_block),
    node('Character', [rect((0, -640), (860, 200)), image('panel_goal.svg'), {'type': 'UI_Panel'}, panel_animator()], [
        node('Face', [rect((-330, 0), (150, 150)), image('goal_princess.svg')]),
        node('Speech', [rect((80, 0), (600, 150))] + text('Visit the castle!', 44, DARK_TEXT, fit=28, wrap=True, term='Tutor/castle')),
        node('CastleFocus', [rect((-205, 220), (420, 170)), image('tile.svg', color='#FFE07A38'), {'type': 'UI_Panel'}], id=tutor_focus),
        node('Finger', [rect((0, 0), (110, 110)), image('hint.svg'), {'type': 'UI_FocusOnUIObject', 'id': tutor_finger,
                                                                       'addVector': [60, -60, 0]}])],
         active=False, id=tutor_character)])
result_children.append(win_tutor)

result = modal('WinPanel', [
    {'type': 'RewardTaker', 'tRewardAmount': ref(reward_text), 'speed': 1, 'Coin1': ref(coins[0]), 'Coin2': ref(coins[1]),
     'Coin3': ref(coins[2]), 'publicClone': ref(win), 'buttonsLayer': ref(collect_layer), 'cGX2Button': ref(x2_group),
     'castleNotification': ref(castle_badge), 'x2Button': ref(x2), 'buttonsVerticalGroup': ref(collect_group),
     'maxBannerSizeBeforeMoveButtons': 200, 'goOutLayer': ref(leave_layer), 'next': ref(next_group)},
    {'type': 'UI_PublicClone', 'clone': ref(clone), 'delay': 0.06, 'count': 6},
    {'type': 'UI_WinScreenTutor', 'tutorType': 0, 'BlockPress': ref(tutor_block), 'CharacterPanel': ref(tutor_character),
     'CastleButtonFocusPanel': ref(tutor_focus), 'fingerObject': ref(tutor_finger), 'castleB': ref(castle_button)}],
    'panel_result.svg', (900, 1180), 'header_green.svg', 'Result/title', 'VICTORY!', result_children, id=win,
    body_pos=(0, 40))
write('WinPanel', {'root': result})

# ---------------------------------------------------------------- the level HUD
ids.n = 200
canvas = ids()
start_panel, countdown, objective, complexity, badge_img = ids(), ids(), ids(), ids(), ids()
goal_icons = {k: ids() for k in ('gold', 'enemy', 'princess', 'escape')}
level_number, level_text, chapter = ids(), ids(), ids()
menu, reload_button, skip_button, coins_text, coins_icon, hud = ids(), ids(), ids(), ids(), ids(), ids()
win_panel, lose_panel, streak_panel, not_ready = ids(), ids(), ids(), ids()
lose_phrase, status_text, loading_dots, warning_icon, coin_button = ids(), ids(), ids(), ids(), ids()
not_ready_contents = ids()
lives, life_count, life_timer, life_timer_panel, refill, refill_window = ids(), ids(), ids(), ids(), ids(), ids()
menu_panel, menu_logic, sound_params, music_params, notif_params, contact = ids(), ids(), ids(), ids(), ids(), ids()
restart_panel, restart_logic, got_item, got_window, got_name, got_glow = ids(), ids(), ids(), ids(), ids(), ids()
got_frog, got_princess = ids(), ids()

def counter(pos, d, box, lift, size, plus_size, anim, quantity, add):
    """A round counter on a button: the number, which pops ("add") or shrinks ("sub") as it changes,
    and a "+" over it shown while there are none left."""
    return node('Counter', [rect(pos, (d, d)), image('round_blue.svg'),
                            {'type': 'Animator', 'id': anim, 'defaultState': 'Idle', 'states': [
                                {'name': 'Idle'}, {'name': 'add', 'duration': 0.3, 'next': 'Idle'},
                                {'name': 'sub', 'duration': 0.3, 'next': 'Idle'}]},
                            {'type': 'AnimatorPose', 'poses': [{'state': 'Idle'}, {'state': 'add', 'fromScale': 1.3, 'toScale': 1},
                                                              {'state': 'sub', 'fromScale': 0.85, 'toScale': 1}]}], [
        node('Quantity', [rect((0, lift), box)] + text('0', size, LIGHT_TEXT, shadow=True, id=quantity)),
        node('Add', [stretch(), image('round_wood.svg')], [
            node('Plus', [rect((0, lift), box)] + text('+', plus_size, GOLD_TEXT, shadow=True))], active=False, id=add)])


top_bar = node('TopBar', [rect((0, 0), (0, 220), (0, 1), (1, 1), (0.5, 1))], [
    button('MenuButton', 'blue', (100, -105), (130, 130), [node('Icon', [rect((0, 6), (72, 72)), image('icon_menu.svg')])],
           sprite='round_wood', anchor=(0, 1), on_click=[(menu_panel, 'Show', 'UI_Panel')],
           extra=[{'type': 'UI_Panel'}, panel_animator(), {'type': 'AnimatorPose', 'poses': [
               {'state': 'Show', 'fromScale': 0.6, 'toScale': 1}, {'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]}], id=menu),
    node('LevelNumber', [rect((0, -110), (400, 150), (0.5, 1)), image('plate_level.svg'), {'type': 'UI_Panel'}, panel_animator(),
                         {'type': 'AnimatorPose', 'poses': [{'state': 'Show', 'fromScale': 0.6, 'toScale': 1},
                                                           {'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]}], [
        node('LevelText', [rect((0, 24), (350, 70))] + text('\u2014 0 \u2014', 56, GOLD_TEXT, shadow=True, id=level_text)),
        node('Chapter', [rect((0, -36), (350, 44))] + text('', 32, LIGHT_TEXT, shadow=True, term='', id=chapter))], id=level_number),
    node('Coins', [rect((-165, -105), (280, 96), (1, 1)), image('plate_counter.svg'),
                   {'type': 'CoinsUpdater', 'textCoinsQuantity': ref(coins_text), 'addingSpeed': 1.5, 'anim': ref(coins_text + 5000)}], [
        node('CoinIcon', [rect((-104, 0), (92, 92)), image('coin.svg')], id=coins_icon),
        node('CoinsText', [rect((34, 2), (180, 76))] + text('0', 46, GOLD_TEXT, shadow=True, id=coins_text) +
             [{'type': 'Animator', 'controller': 'UI/PulseAnimator', 'id': coins_text + 5000}, pulse_pose(1.3)])]),
    button('Lives', 'blue', (-165, -215), (280, 96), [
        node('Heart', [rect((-104, 0), (92, 92)),
                       {'type': 'CanvasSkeletonAnimation', 'id': lives + 9510, 'skeletonData': 'Skeletons/Heart',
                        'animationName': 'idle_slow', 'loop': True}], [
            node('Count', [rect((0, 2), (80, 70))] + text('5', 40, LIGHT_TEXT, shadow=True, id=life_count))]),
        node('LifeCountdown', [rect((34, 2), (180, 76))], [
            node('LifeTimer', [stretch()] + text('', 40, GOLD_TEXT, shadow=True, id=life_timer))], id=life_timer_panel)],
           sprite='plate_counter', anchor=(1, 1), id=lives,
           on_click=[(lives + 9500, 'ShowHealthBuyPanel')],
           extra=[{'type': 'LifeUpdater', 'id': lives + 9500, 'skeletonGraphic': ref(lives + 9510), 'currentLifeCountText': ref(life_count),
                   'currentLifeCountPanel': ref(life_timer_panel), 'nextLifeTimerText': ref(life_timer),
                   'lifePanel': ref(refill_window)}])])

bottom = [
    button('RestartButton', 'blue', (110, 120), (150, 150), [node('Icon', [rect((0, 8), (84, 84)), image('icon_restart.svg')])],
           sprite='round_blue', anchor=(0, 0), id=reload_button, on_click=[(canvas, 'ShowRestartPanel', 'UI_GameCanvas')],
           extra=[{'type': 'UI_Panel'}, panel_animator(), {'type': 'AnimatorPose', 'poses': [
               {'state': 'Show', 'fromScale': 0.6, 'toScale': 1}, {'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]}]),
    button('SkipButton', 'green', (-220, 120), (380, 130), caption_with_icon('icon_skip.svg', 'HUD/skip', 'SKIP', 64, 46, (380, 80)) + [
        # The skips left, with a "+" over it while there are none (a press then opens the skip shop).
        counter((170, 55), 84, (70, 60), 4, 38, 46, skip_button + 9801, skip_button + 9802, skip_button + 9803),
        # Shown on a level reloaded from the refill window; the next touch hides it.
        node('SkipReminder', [rect((-40, 190), (460, 150)), image('panel_notice.svg'), {'type': 'UI_Panel'},
                              {'type': 'Animator', 'controller': 'UI/PanelAnimator', 'id': skip_button + 9804},
                              {'type': 'AnimatorPose', 'poses': [{'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]}], [
            node('Text', [rect((0, 4), (400, 110))] + text('Stuck? Skip this level!', 36, DARK_TEXT, fit=24, wrap=True,
                                                          term='HUD/skipReminder'))], active=False)],
           small=True, anchor=(1, 0), id=skip_button, on_click=[(skip_button + 9800, 'TryToSkip')],
           extra=[{'type': 'UI_Panel'}, panel_animator(), {'type': 'AnimatorPose', 'poses': [
               {'state': 'Show', 'fromScale': 0.6, 'toScale': 1}, {'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]},
               {'type': 'UI_SkipButton', 'id': skip_button + 9800, 'T_Quantity': ref(skip_button + 9802),
                'counterAnim': ref(skip_button + 9801), 'reminderBubble': ref(skip_button + 9804),
                'addObject': ref(skip_button + 9803)},
               {'type': 'UI_SkipReminderBubble', 'reminderBubble': ref(skip_button + 9804)}])]

goal_banner = node('GoalBanner', [rect((0, -420), (820, 300), (0.5, 1)), image('panel_goal.svg')], [
    node('GoalHeader', [rect((0, 132), (440, 108)), image('header_small.svg')], [
        label('Title', 'GOAL', 40, (0, 12), (300, 60), term='HUD/goal', fit=28)]),
    node('GoalIcons', [rect((-300, -18), (120, 120))], [
        node('Gold', [stretch(), image('goal_gold.svg')], active=False, id=goal_icons['gold']),
        node('Enemy', [stretch(), image('goal_enemy.svg')], active=False, id=goal_icons['enemy']),
        node('Princess', [stretch(), image('goal_princess.svg')], active=False, id=goal_icons['princess']),
        node('Escape', [stretch(), image('goal_escape.svg')], active=False, id=goal_icons['escape'])]),
    node('Objective', [rect((10, -18), (440, 150))] + text('', 46, DARK_TEXT, fit=30, params=[{'name': 'num', 'value': '0'}],
                                                          term='', id=objective)),
    node('Badge', [rect((300, 6), (84, 84)), image('badge_normal.svg', id=badge_img)]),
    node('Complexity', [rect((300, -72), (160, 44))] + text('NORMAL', 30, DARK_TEXT, fit=28, term='', id=complexity))])

start = node('StartPanel', [stretch(), {'type': 'UI_Panel'}, panel_animator(),
                            {'type': 'CanvasGroup', 'id': start_panel + 6000, 'blocksRaycasts': False},
                            {'type': 'AnimatorPose', 'group': ref(start_panel + 6000), 'poses': [
                                {'state': 'Hide', 'fromAlpha': 1, 'toAlpha': 0}]}], [
    goal_banner,
    node('CountdownPlate', [rect((0, 60), (600, 204)), image('plate_level.svg')], [
        node('Countdown', [rect((0, 4), (540, 170))] +
             [{'type': 'Text', 'text': '3', 'fontSize': 150, 'fontStyle': 1, 'alignment': 4, 'color': '#FFCF3F', 'raycastTarget': False,
               'horizontalOverflow': 0, 'resizeTextForBestFit': True, 'resizeTextMinSize': 56, 'resizeTextMaxSize': 150},
              {'type': 'Shadow', 'effectColor': '#2A1B12C8', 'effectDistance': [0, -6]},
              {'type': 'Localize', 'term': 'HUD/go', 'id': countdown + 7000},
              {'type': 'Animator', 'controller': 'UI/PulseAnimator', 'id': countdown + 7001}, pulse_pose(),
              {'type': 'UI_GoPanel', 'localizeScript': ref(countdown + 7000), 'text': ref(countdown), 'textAnimator': ref(countdown + 7001),
               'ui_Panel': ref(start_panel)}], id=countdown)])], id=start_panel)

lose = modal('LosePanel', [], 'panel_lose.svg', (860, 820), 'header_red.svg', 'Lose/title', 'LEVEL FAILED', [
    node('Heart', [rect((0, 180), (170, 170)), image('heart_broken.svg')]),
    node('Phrase', [rect((0, 10), (720, 130))] + text('', 46, DARK_TEXT, fit=30, wrap=True, term='', id=lose_phrase)),
    button('TryAgain', 'green', (-200, -250), (380, 130), [label('Label', 'TRY AGAIN', 44, (0, 6), (320, 80), term='Lose/tryAgain', fit=28)],
           small=True, on_click=[(refill, 'TryToReload', 'UI_HealthUpPanelContainer')]),
    button('Castle', 'blue', (200, -250), (380, 130), [label('Label', 'CASTLE', 44, (0, 6), (320, 80), term='Result/castle', fit=28)],
           small=True, extra=[{'type': 'GoToCastleButton', 'id': lose_panel + 8000}], on_click=[(lose_panel + 8000, 'GoToCastle')])],
    id=lose_panel)

offer = modal('WinStreakPanel', [], 'panel_offer.svg', (860, 900), 'header_blue.svg', 'Streak/title', 'WIN STREAK', [
    node('Flame', [rect((0, 200), (190, 190)), image('streak_x5.svg')]),
    node('Offer', [rect((0, -10), (720, 170))] + text('Keep your win streak?', 42, DARK_TEXT, fit=30, wrap=True, term='Streak/offer')),
    button('Keep', 'green', (-200, -290), (380, 130), caption_with_icon('icon_video.svg', 'Streak/keep', 'KEEP', 64, 44, (380, 80)),
           small=True, on_click=[(canvas, 'SaveWinstreak', 'UI_GameCanvas')]),
    button('Refuse', 'red', (200, -290), (380, 130), [label('Label', 'NO, THANKS', 40, (0, 6), (320, 80), term='Streak/refuse', fit=28)],
           small=True, on_click=[(canvas, 'ClearWinstreak', 'UI_GameCanvas')])], id=streak_panel)

notice = modal('AdNotReadyPanel', [{'type': 'CanvasGroup', 'id': not_ready + 9000}], 'panel_notice.svg', (860, 700), 'header_blue.svg',
               'NotReady/title', 'VIDEO', [
    node('Loading', [rect((0, 120), (240, 80)), image('loading.svg')], id=loading_dots),
    node('Error', [rect((0, 120), (120, 120)), image('warning.svg')], active=False, id=warning_icon),
    node('StatusPlate', [rect((0, -10), (740, 100)), image('plate_counter.svg')], [
        node('Status', [rect((0, 2), (700, 80))] + text('', 40, '#FFFFFF', fit=28, term='loadingAd', id=status_text))]),
    button('Close', 'red', (-200, -210), (380, 130), [label('Label', 'CLOSE', 44, (0, 6), (320, 80), term='NotReady/close', fit=28)],
           small=True, on_click=[(not_ready_contents, 'ClosePanel', 'UIAdNotReady')]),
    button('GetCoin', 'green', (200, -210), (380, 130), caption_with_icon('coin.svg', None, '+5', 72, 48, (380, 80)),
           small=True, on_click=[(not_ready_contents, 'GetCoin', 'UIAdNotReady')], id=coin_button)], id=not_ready)
notice['components'].append({'type': 'UIAdNotReady', 'id': not_ready_contents, 'getCoinBtn': ref(coin_button),
                             'uiPanel': ref(not_ready), 'adStatusText': ref(status_text), 'adStatusLocalize': ref(status_text),
                             'circlesAnimationObject': ref(loading_dots), 'errorAnimationObject': ref(warning_icon),
                             'panelLoadingTime': 2, 'panelErrorTime': 2})

def switch(name, term, params_id, method):
    return button(name, 'blue', (0, 0), (620, 120), [
        node('Label', [rect((0, 6), (560, 80))] + text('', 44, LIGHT_TEXT, shadow=True, fit=28, line=True) +
             [{'type': 'LocalizationParams', 'id': params_id, 'parameters': [{'name': 'state', 'value': 'Menu/on'}]},
              {'type': 'Localize', 'term': term}])], on_click=[(menu_logic, method, 'UI_MenuPanel')])


menu_modal = modal('MenuPanel', [{'type': 'UI_MenuPanel', 'id': menu_logic, 'menuPanel': ref(menu_panel),
                                  'soundState': ref(sound_params), 'musicState': ref(music_params),
                                  'notificationsState': ref(notif_params), 'customerData': ref(contact)}],
                   'panel_notice.svg', (860, 1180), 'header_blue.svg', 'Menu/title', 'SETTINGS', [
    node('Switches', [rect((0, 130), (620, 420)),
                      {'type': 'VerticalLayoutGroup', 'spacing': 20, 'childAlignment': 1, 'childForceExpandWidth': False,
                       'childForceExpandHeight': False}], [
        switch('Sound', 'Menu/sound', sound_params, 'SwitchSound'),
        switch('Music', 'Menu/music', music_params, 'SwitchMusic'),
        switch('Notifications', 'Menu/notifications', notif_params, 'SwitchNotifications')]),
    node('Contact', [rect((0, -150), (700, 60))] + text('', 32, DARK_TEXT, fit=24, id=contact), active=False),
    button('Privacy', 'blue', (-200, -280), (380, 120), [label('Label', 'PRIVACY', 40, (0, 6), (352, 80), term='Menu/privacy', fit=28)],
           small=True, on_click=[(menu_logic, 'ShowPrivacyPolicy', 'UI_MenuPanel')]),
    button('Language', 'blue', (200, -280), (380, 120), [label('Label', 'LANGUAGE', 40, (0, 6), (352, 80), term='Menu/language', fit=28)],
           small=True, on_click=[(menu_logic + 9600, 'NextLanguage', 'SwitchLanguage')],
           extra=[{'type': 'SwitchLanguage', 'id': menu_logic + 9600}]),
    button('ToCastle', 'green', (-200, -430), (380, 120), [label('Label', 'CASTLE', 40, (0, 6), (320, 80), term='Result/castle', fit=26)],
           small=True, on_click=[(menu_logic, 'SetCastleLocation', 'UI_MenuPanel'), (menu_logic, 'LeftFromLevelForLife', 'UI_MenuPanel')]),
    button('Close', 'red', (200, -430), (380, 120), [label('Label', 'CLOSE', 40, (0, 6), (320, 80), term='NotReady/close', fit=26)],
           small=True, on_click=[(menu_panel, 'Hide', 'UI_Panel')])], id=menu_panel)

# The menu stops play while it is open: its fades run on real time.
for c in menu_modal['components']:
    if c.get('type') == 'Animator':
        c['updateMode'] = 2

restart_modal = modal('RestartPanel', [{'type': 'UI_Restart', 'id': restart_logic, 'panel': ref(restart_panel)}],
                      'panel_notice.svg', (860, 700), 'header_blue.svg', 'Restart/title', 'RESTART', [
    node('Heart', [rect((-250, 90), (120, 120)), image('heart.svg')]),
    node('Question', [rect((70, 90), (500, 150))] + text('Restart the level for a life?', 40, DARK_TEXT, fit=26, wrap=True,
                                                         term='Restart/question')),
    button('Yes', 'green', (-200, -200), (380, 130), [label('Label', 'YES', 44, (0, 6), (320, 80), term='Restart/yes', fit=28)],
           small=True, on_click=[(restart_logic, 'Yes', 'UI_Restart')]),
    button('No', 'red', (200, -200), (380, 130), [label('Label', 'NO', 44, (0, 6), (320, 80), term='Restart/no', fit=28)],
           small=True, on_click=[(restart_logic, 'No', 'UI_Restart')])], id=restart_panel)

refill_modal = modal('HealthUpPanel', [], 'panel_offer.svg', (860, 900), 'header_red.svg', 'Lives/title', 'OUT OF LIVES', [
    node('Heart', [rect((0, 220), (170, 170)), image('heart_broken.svg')]),
    node('Offer', [rect((0, 60), (720, 110))] + text('Get more lives and play on!', 40, DARK_TEXT, fit=26, wrap=True, term='Lives/offer')),
    button('ForCoins', 'green', (-200, -120), (380, 130), [
        node('Lives', [rect((-110, 6), (120, 70))] + text('+3', 44, LIGHT_TEXT, shadow=True, id=refill + 9700)),
        node('Coin', [rect((0, 4), (60, 60)), image('coin.svg')]),
        node('Price', [rect((100, 6), (150, 70))] + text('1000', 40, GOLD_TEXT, shadow=True, id=refill + 9701))],
           small=True, on_click=[(refill + 9702, 'HealthUpForCoins', 'UI_HealthUpButton', 200)],
           extra=[{'type': 'UI_HealthUpButton', 'id': refill + 9702, 'healthText': ref(refill + 9700), 'coinsText': ref(refill + 9701)}]),
    button('ForVideo', 'blue', (200, -120), (380, 130), caption_with_icon('icon_video.svg', None, '+3', 64, 44, (380, 80)),
           small=True, on_click=[(refill + 9703, 'HealthUpForAdd', 'UI_HealthUpButton')], id=refill + 9704,
           extra=[{'type': 'UI_HealthUpButton', 'id': refill + 9703}]),
    button('Close', 'red', (0, -300), (380, 120), [label('Label', 'CLOSE', 40, (0, 6), (320, 80), term='NotReady/close', fit=26)],
           small=True, on_click=[(refill, 'Close', 'UI_HealthUpPanelContainer')])], id=refill_window, title_id=refill + 9705)
# The window's title reads "out of lives" at 0 lives and its own title with lives left; forced open
# at 0 lives, its Close leaves the level for the castle.
refill_holder = node('Refill', [stretch(), {'type': 'UI_HealthUpPanelContainer', 'id': refill, 'HealthUpPanel': ref(refill_window),
                                            'panel': ref(refill_window), 'adObjects': [ref(refill + 9704)],
                                            'title': ref(refill + 9705)}],
                     [refill_modal])

got_modal = modal('GetPanel', [], 'panel_offer.svg', (860, 800), 'header_green.svg', 'Got/title', 'NEW FRIEND!', [
    node('Glow', [rect((0, 110), (320, 320)), image('tile.svg', color='#FFE07A', id=got_glow)]),
    node('Frog', [rect((0, 110), (220, 220)), image('goal_princess.svg', color='#7CC46A')], active=False, id=got_frog),
    node('Princess', [rect((0, 110), (220, 220)), image('goal_princess.svg')], active=False, id=got_princess),
    node('Name', [rect((0, -110), (720, 90))] + text('', 48, DARK_TEXT, fit=28, term='', id=got_name)),
    button('Ok', 'green', (0, -260), (380, 130), [label('Label', 'OK', 44, (0, 6), (320, 80), term='Got/ok', fit=28)],
           small=True, on_click=[(got_window, 'Hide', 'UI_Panel'), (got_item, 'GetPanel_Closed', 'UI_GetPanelContainer')])],
    id=got_window)
got_holder = node('GotItem', [stretch(), {'type': 'UI_GetPanelContainer', 'id': got_item, 'UI_GetPanel': ref(got_window),
                                          'itemLocalize': ref(got_name), 'ItemGlow': ref(got_glow), 'itemsSettings': [
    {'name': 'Got/frog', 'itemSceneObject': ref(got_frog), 'item': 1, 'glowColor': '#9BE07A'},
    {'name': 'Got/princess', 'itemSceneObject': ref(got_princess), 'item': 2, 'glowColor': '#FFB0D8'},
    {'name': 'Got/princess2', 'itemSceneObject': ref(got_princess), 'item': 3, 'glowColor': '#B8C8FF'}]}], [got_modal])

# The store panels of the HUD: the hint store (the hints left, with the shop's video offers named while
# advertisements are on), the skip store (shown by the skip service with no skips left) and the coin
# store (shown when an offer costs more coins than the player has). Their ids come after every other
# id of the canvas (see store_ids below), so theirs stay put.
store_ids = 700
tips_panel, tips_count, tips_video, skip_shop, gold_panel = (store_ids + i for i in range(5))


def store_panel(name, title_term, title, icon, term, value, extra_children=(), root_components=(), id=None):
    return modal(name, list(root_components), 'panel_offer.svg', (860, 820), 'header_blue.svg', title_term, title, [
        node('Icon', [rect((0, 170), (190, 190)), image(icon)]),
        node('Offer', [rect((0, -20), (720, 130))] + text(value, 42, DARK_TEXT, fit=28, wrap=True, term=term))] +
        list(extra_children) + [
        button('Close', 'red', (0, -300), (380, 120), [label('Label', 'CLOSE', 40, (0, 6), (320, 80), term='NotReady/close', fit=26)],
               small=True, on_click=[(id, 'Hide', 'UI_Panel')])], id=id)


tips_modal = store_panel('TipsPanel', 'Tips/title', 'HINTS', 'hint.svg', 'Tips/offer', 'A hint shows the next right move.', [
    node('CountPlate', [rect((210, 230), (150, 110)), image('plate_counter.svg')], [
        node('Count', [rect((0, 2), (130, 90))] + text('0', 64, GOLD_TEXT, shadow=True, id=tips_count))]),
    node('VideoOffer', [rect((0, -150), (720, 96)), image('plate_counter.svg')], [
        node('Icon', [rect((-300, 2), (72, 72)), image('icon_video.svg')]),
        label('Label', 'Free hints for videos in the shop!', 34, (40, 4), (560, 80), term='Tips/video', fit=22)],
         id=tips_video)],
    root_components=[{'type': 'UITipsPanel', 'tipsCount': ref(tips_count), 'adObjects': [ref(tips_video)]}], id=tips_panel)
skip_modal = store_panel('SkipShopPanel', 'Skips/title', 'SKIPS', 'icon_skip.svg', 'Skips/offer',
                         'No skips left. Get more in the shop!', id=skip_shop)
gold_modal = store_panel('GoldPanel', 'Gold/title', 'COINS', 'coin.svg', 'Gold/offer', 'Not enough coins. Get more in the shop!',
                         id=gold_panel)

# Drawing order, bottom to top: a panel opened from another is drawn above it. The result, lose and
# win-streak panels come first; the restart question and the menu over them; the refill window over
# the restart question it may replace; the stores over the refill window and the HUD buttons that
# open them; the got-item popup; and the advertisement-not-ready notice over every panel that can ask
# for a video (the result screen, the win-streak offer, the refill window).
panels = node('Panels', [stretch()], [
    {'template': 'UI/WinPanel', 'name': 'WinPanel', 'id': win_panel, 'active': False}, lose, offer, restart_modal,
    menu_modal, refill_holder, tips_modal, skip_modal, gold_modal, got_holder, notice])

hud_node = node('HUD', [stretch(), {'type': 'UI_SafeArea'},
                       {'type': 'MoveObjectsWithBanner', 'startPositions': [
                           {'offsetBeforeStartMove': 100, 'rT': ref(reload_button)},
                           {'offsetBeforeStartMove': 100, 'rT': ref(skip_button)}]}], [top_bar] + bottom, id=hud)

# The beetle: a see-through button under the menu button that the HUD beetle rests on, with the
# count of beetles owned; a press sends the beetle to the nearest hidden reward (BeetleController on
# the canvas). Its ids come after every other id of the canvas, so theirs stay put.
beetle_button, beetle_count = ids(), ids()
top_bar.setdefault('children', []).append(button(
    'BeetleButton', 'blue', (100, -260), (130, 130), [
        node('BeetleCount', [rect((42, -42), (60, 50))] + text('0', 34, LIGHT_TEXT, shadow=True, id=beetle_count))],
    sprite='round_wood', anchor=(0, 1), id=beetle_button, on_click=[(canvas, 'FlyToHiddenReward', 'BeetleController')]))
# The hint button beside the restart button: a press marks the next step's mechanism (UI_Hints), its
# counter shows the hints left with a "+" over it while there are none. Shown only in standard levels
# with a solution. Its ids come after the beetle's.
hint_button = ids()
hud_node['children'].append(button(
    'HintButton', 'blue', (290, 120), (150, 150), [
        node('Icon', [rect((0, 8), (96, 96)), image('hint.svg'),
                      {'type': 'Animator', 'id': hint_button + 9901, 'defaultState': 'Idle', 'states': [
                          {'name': 'Idle'}, {'name': 'Use', 'duration': 0.35, 'next': 'Idle'},
                          {'name': 'CantUse', 'duration': 0.35, 'next': 'Idle'}]},
                      {'type': 'AnimatorPose', 'poses': [{'state': 'Idle'}, {'state': 'Use', 'fromScale': 1.35, 'toScale': 1},
                                                        {'state': 'CantUse', 'fromScale': 0.8, 'toScale': 1}]}]),
        counter((55, 55), 72, (60, 52), 3, 34, 40, hint_button + 9902, hint_button + 9903, hint_button + 9904)],
    sprite='round_wood', anchor=(0, 0), id=hint_button, active=False, on_click=[(hint_button + 9900, 'UseHint')],
    extra=[{'type': 'UI_Panel', 'id': hint_button + 9905}, panel_animator(), {'type': 'AnimatorPose', 'poses': [
        {'state': 'Show', 'fromScale': 0.6, 'toScale': 1}, {'state': 'Hide', 'fromScale': 1, 'toScale': 0.6}]},
        {'type': 'UI_Hints', 'id': hint_button + 9900, 'hintPanel': ref(hint_button + 9905), 'hintsCount': ref(hint_button + 9903),
         'panelAnim': ref(hint_button + 9901), 'counterAnim': ref(hint_button + 9902), 'addObject': ref(hint_button + 9904)}]))
next(c for c in hud_node['components'] if c['type'] == 'MoveObjectsWithBanner')['startPositions'].append(
    {'offsetBeforeStartMove': 100, 'rT': ref(hint_button)})
# The hint tutorial: at the start of its level the frog points at the hint button and says what it
# does; the first hint request ends it. It takes no taps, so the hint button stays pressable under it.
hint_tutor, frog_panel, frog_group, hint_speech, frog_pointer = (store_ids + 10 + i for i in range(5))
hud_node['children'].append(node('HintTutor', [stretch(), {'type': 'UI_HintTutor', 'tutorType': 6, 'FrogPanel': ref(frog_panel),
                                                             'HintPanel': ref(hint_speech)}], [
    node('FrogPanel', [stretch(), {'type': 'UI_Panel'}, panel_animator(),
                       {'type': 'CanvasGroup', 'id': frog_group, 'blocksRaycasts': False},
                       {'type': 'AnimatorPose', 'group': ref(frog_group), 'poses': [
                           {'state': 'Show', 'fromAlpha': 0, 'toAlpha': 1}, {'state': 'Hide', 'fromAlpha': 1, 'toAlpha': 0}]}], [
        # The frog beside the hint button, its words under the top bar, clear of the level's play.
        node('Frog', [rect((505, 125), (130, 130), (0, 0)), image('frog.svg')]),
        node('Speech', [rect((0, -470), (760, 170), (0.5, 1)), image('panel_notice.svg'), {'type': 'UI_Panel'}], [
            node('Text', [rect((0, 4), (680, 130))] + text('Stuck? Tap the hint button!', 44, DARK_TEXT, fit=28, wrap=True,
                                                          term='Tutor/hint'))], id=hint_speech),
        node('Pointer', [rect((0, 0), (120, 120), (0, 0)), image('pointer.svg'),
                         {'type': 'UI_FocusOnUIObject', 'FocusUIObject': ref(hint_button), 'addVector': [0, 75, 0]}],
             id=frog_pointer)], active=False, id=frog_panel)], id=hint_tutor))
beetle_fields = {'type': 'BeetleController', 'beetleTemplate': 'UI/Beetle', 'beetleCountText': ref(beetle_count),
                 'idle': 'Animations/Beetle/idle', 'walk': 'Animations/Beetle/walk', 'tap': 'Animations/Beetle/tap',
                 'beetlepathNoise': {'keys': [[0, 0], [0.25, 1], [0.5, 0], [0.75, -1], [1, 0]]}}

canvas_fields = {
    'type': 'UI_GameCanvas', 'StartPanel': ref(start_panel), 'looseBuble': ref(lose_phrase),
    'ObjetivePanel_ComplexityText': ref(complexity), 'ObjetivePanel_ObjectiveText': ref(objective),
    'ComplexityColors': [{'Name': 'Complexity/Normal', '_complexity': 0, 'sprite': ART + 'badge_normal.svg'},
                         {'Name': 'Complexity/Medium', '_complexity': 1, 'sprite': ART + 'badge_medium.svg'},
                         {'Name': 'Complexity/Hard', '_complexity': 2, 'sprite': ART + 'badge_hard.svg'}],
    'winStructs': [{'condition': 2, 'spriteObject': ref(goal_icons['gold'])}, {'condition': 4, 'spriteObject': ref(goal_icons['enemy'])},
                   {'condition': 5, 'spriteObject': ref(goal_icons['princess'])}, {'condition': 7, 'spriteObject': ref(goal_icons['escape'])}],
    'objective': ref(badge_img), 'startLevelText': ref(level_text), 'chapterText': ref(chapter),
    'skipButton': ref(skip_button), 'reloadButton': ref(reload_button), 'menuButton': ref(menu), 'levelNumber': ref(level_number),
    'saveWinStreakPanel': ref(streak_panel), 'rewardAdNotReady': ref(not_ready),
    'rewardAdNotReadyCanvasGroup': ref(not_ready + 9000), 'uIAdNotReady': ref(not_ready_contents),
    'losePhrases': [{'text': 'Lose/PLAYER_DIE', 'condition': 0}, {'text': 'Lose/GOLD_MELTED', 'condition': 1},
                    {'text': 'Lose/PRINCESS_DIED', 'condition': 6}, {'text': 'Lose/PLAYER_STUCK', 'condition': 8}],
    'panelActivators': [{'argType': 1, 'gameEvent': 1, 'mode': 2, 'activation': 0, 'panel': ref(win_panel)},
                        {'argType': 1, 'gameEvent': 0, 'mode': 2, 'activation': 0, 'panel': ref(lose_panel)}],
    'suckPoint': ref(coins_icon), 'coinsFlyTargetPos': ref(coins_icon), 'clone': 'UI/FlyCoin', 'delay': 0.1, 'count': 5,
    'hideableObject': [ref(hud)], 'devButtons': 'UI/DevButtons', 'restartLevelPanel': ref(restart_panel),
    'menuPanel': ref(menu_panel), 'beetleButton': ref(beetle_button), 'hintFrog': ref(hint_button + 9900),
    'skipShopPanel': ref(skip_shop), 'getTipsPanel': ref(tips_panel), 'goldPanel': ref(gold_panel)}

write('GameCanvas', {'root': node('GameCanvas', [
    {'type': 'RectTransform'}, {'type': 'Canvas', 'sortingOrder': 10},
    {'type': 'CanvasScaler', 'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0},
    {'type': 'GraphicRaycaster'}, canvas_fields, beetle_fields], [hud_node, start, panels], id=canvas)})
# The HUD beetle's figure (one unit of its skeleton is 100 canvas pixels).
write('Beetle', {'root': node('Beetle', [rect((0, 0), (100, 100)),
    {'type': 'CanvasSkeletonAnimation', 'id': 2, 'skeletonData': 'Skeletons/Beetle', 'animationName': 'idle', 'loop': True},
    {'type': 'SkeletonAnimator', 'ui_SkeletonAnimation': ref(2)}])})
# ---------------------------------------------------------------- the rats level's canvas
# The princess explains the round while play stands still (her canvas holds a time stop until "PLAY"),
# and the rats lose panel offers a retry for a watched video or the way back to the castle; the round
# opens that panel.
ids.n = 400
rats_canvas, princess_1, princess_2, rats_lose, rats_reload, rats_castle = ids(), ids(), ids(), ids(), ids(), ids()


def princess_panel(name, term, speech, button_name, button_term, button_value, on_click, id):
    return modal(name, [], 'panel_notice.svg', (860, 760), 'header_blue.svg', 'RatsTutor/title', 'THE RATS!', [
        node('Princess', [rect((-250, 90), (200, 200)), image('goal_princess.svg')]),
        node('Speech', [rect((110, 90), (480, 260))] + text(speech, 40, DARK_TEXT, fit=26, wrap=True, term=term)),
        button(button_name, 'green', (0, -220), (380, 130), [label('Label', button_value, 44, (0, 6), (320, 80), term=button_term,
                                                                     fit=28)], small=True, on_click=on_click)], id=id)


rats_children = [
    princess_panel('PrincessPanel_1', 'RatsTutor/1', 'Rats are after our gold! Swipe across them to slice them.', 'Next',
                   'RatsTutor/next', 'NEXT', [(princess_1, 'Hide', 'UI_Panel'), (princess_2, 'Show', 'UI_Panel')], princess_1),
    princess_panel('PrincessPanel_2', 'RatsTutor/2', 'Keep them from the bag until their boss comes. Good luck!', 'Play',
                   'RatsTutor/play', 'PLAY', [(princess_2, 'Hide', 'UI_Panel'), (rats_canvas, 'UnpauseTime', 'UI_RatsTutorialCanvas')],
                   princess_2),
    modal('RatsLosePanel', [{'type': 'UI_LosePanel', 'reload': ref(rats_reload), 'backToCastle': ref(rats_castle)}],
          'panel_lose.svg', (860, 820), 'header_red.svg', 'Lose/title', 'LEVEL FAILED', [
        node('Heart', [rect((0, 180), (170, 170)), image('heart_broken.svg')]),
        button('TryAgain', 'green', (-200, -250), (380, 130), caption_with_icon('icon_video.svg', 'Lose/tryAgain', 'TRY AGAIN', 64, 40,
                                                                               (380, 80)),
               small=True, on_click=[(rats_lose, 'TryAgainWithAd', 'UI_LosePanel')], id=rats_reload),
        button('Castle', 'blue', (200, -250), (380, 130), [label('Label', 'CASTLE', 44, (0, 6), (320, 80), term='Result/castle', fit=28)],
               small=True, on_click=[(rats_lose, 'LoadCastle', 'UI_LosePanel')], id=rats_castle)], id=rats_lose)]

# Play stands still under the princess's panels: their fades run on real time.
for panel in rats_children:
    for c in panel['components']:
        if c.get('type') == 'Animator':
            c['updateMode'] = 2

write('RatsCanvas', {'root': node('RatsCanvas', [
    {'type': 'RectTransform'}, {'type': 'Canvas', 'sortingOrder': 20},
    {'type': 'CanvasScaler', 'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0},
    {'type': 'GraphicRaycaster'},
    {'type': 'UI_RatsTutorialCanvas', 'id': rats_canvas, 'PrincessPanel_1': ref(princess_1), 'PrincessPanel_2': ref(princess_2)}],
    rats_children)})
print('ok')
