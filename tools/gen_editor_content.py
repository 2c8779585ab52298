#!/usr/bin/env python3
"""Writes the level editor's content: the scenes "EditorMenu" (the local level list and a New button),
"Editor" (the builder, palette, backdrop and castle choices, settings panels, way drawing, the name
dialog, save and play-test) and "EditorEmpty" (the play-test: HUD, result screen, the play-test's
panels and its builder), the level asset LevelData/EditorEmpty, the two castles (Castles/*), the two
backdrops and the editor variants of the placeable templates (Editor/Placed/*), the editor's art
(content/art/editor) and its words (content/lang/<code>/editor.json). Run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_services_ui import image, node  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = "art/editor/"

BODY, FRAME, TEXT, DIM = "#2B2F36", "#1E2126", "#E8E8E8", "#15171BCC"
GO, NEUTRAL, DANGER = "#5FB548", "#4A8FD6", "#D9534F"

# ---------------------------------------------------------------- words

# term -> text in de en es fr it ja ko pt ru tr zh-CN
LANGS = ["de", "en", "es", "fr", "it", "ja", "ko", "pt", "ru", "tr", "zh-CN"]
WORDS = {
    "Editor/title": ["Level-Editor", "Level editor", "Editor de niveles", "Éditeur de niveaux", "Editor di livelli",
                     "レベルエディター", "레벨 편집기", "Editor de níveis", "Редактор уровней", "Bölüm düzenleyici", "关卡编辑器"],
    "Editor/new": ["Neu", "New", "Nuevo", "Nouveau", "Nuovo", "新規", "새로 만들기", "Novo", "Новый", "Yeni", "新建"],
    "Editor/myLevels": ["Meine Level", "My levels", "Mis niveles", "Mes niveaux", "I miei livelli", "マイレベル", "내 레벨",
                        "Meus níveis", "Мои уровни", "Bölümlerim", "我的关卡"],
    "Editor/exit": ["Beenden", "Exit", "Salir", "Quitter", "Esci", "終了", "종료", "Sair", "Выход", "Çıkış", "退出"],
    "Editor/stepStart": ["Start", "Start", "Inicio", "Début", "Inizio", "開始", "시작", "Início", "Старт", "Başla", "开始"],
    "Editor/stepCastle": ["Burg", "Castle", "Castillo", "Château", "Castello", "城", "성", "Castelo", "Замок", "Kale", "城堡"],
    "Editor/stepPuzzle": ["Rätsel", "Puzzle", "Puzle", "Énigme", "Enigma", "パズル", "퍼즐", "Quebra-cabeça", "Головоломка",
                          "Bulmaca", "谜题"],
    "Editor/stepCheck": ["Weg", "Way", "Camino", "Chemin", "Percorso", "道", "길", "Caminho", "Путь", "Yol", "路线"],
    "Editor/next": ["Weiter", "Next", "Siguiente", "Suivant", "Avanti", "次へ", "다음", "Próximo", "Далее", "İleri", "下一步"],
    "Editor/generate": ["Punkte setzen", "Make points", "Crear puntos", "Créer les points", "Crea punti", "ポイント作成",
                        "지점 만들기", "Criar pontos", "Создать точки", "Nokta oluştur", "生成路点"],
    "Editor/menu": ["Menü", "Menu", "Menú", "Menu", "Menu", "メニュー", "메뉴", "Menu", "Меню", "Menü", "菜单"],
    "Editor/backdrop": ["Hintergrund: wischen oder Pfeile", "Backdrop: swipe or use the arrows", "Fondo: desliza o usa las flechas",
                        "Décor : glissez ou utilisez les flèches", "Sfondo: scorri o usa le frecce", "背景:スワイプか矢印で選択",
                        "배경: 밀거나 화살표를 누르세요", "Fundo: deslize ou use as setas", "Фон: листайте или жмите стрелки",
                        "Arka plan: kaydırın ya da okları kullanın", "背景:滑动或点箭头"],
    "Editor/castle": ["Burg: wischen oder Pfeile", "Castle: swipe or use the arrows", "Castillo: desliza o usa las flechas",
                      "Château : glissez ou utilisez les flèches", "Castello: scorri o usa le frecce", "城:スワイプか矢印で選択",
                      "성: 밀거나 화살표를 누르세요", "Castelo: deslize ou use as setas", "Замок: листайте или жмите стрелки",
                      "Kale: kaydırın ya da okları kullanın", "城堡:滑动或点箭头"],
    "Editor/palette": ["Teile in die Burg ziehen", "Drag pieces into the castle", "Arrastra piezas al castillo",
                       "Glissez les pièces dans le château", "Trascina i pezzi nel castello", "部品を城へドラッグ",
                       "부품을 성 안으로 끌어 놓으세요", "Arraste peças para o castelo", "Перетащите детали в замок",
                       "Parçaları kaleye sürükleyin", "把部件拖进城堡"],
    "Editor/addKnight": ["Zuerst die Rittertür setzen", "Place the knight's door first", "Coloca primero la puerta del caballero",
                         "Placez d'abord la porte du chevalier", "Prima metti la porta del cavaliere", "先に騎士の扉を置いてください",
                         "먼저 기사의 문을 놓으세요", "Coloque primeiro a porta do cavaleiro", "Сначала поставьте дверь рыцаря",
                         "Önce şövalyenin kapısını koyun", "请先放置骑士之门"],
    "Editor/drawWay": ["Zeichne den Weg des Ritters", "Draw the knight's way", "Dibuja el camino del caballero",
                       "Tracez le chemin du chevalier", "Disegna il percorso del cavaliere", "騎士の道を描いてください",
                       "기사의 길을 그리세요", "Desenhe o caminho do cavaleiro", "Нарисуйте путь рыцаря", "Şövalyenin yolunu çizin",
                       "画出骑士的路线"],
    "Editor/nameTitle": ["Level benennen", "Name the level", "Nombra el nivel", "Nommez le niveau", "Dai un nome al livello",
                         "レベル名", "레벨 이름", "Nomeie o nível", "Название уровня", "Bölüme ad verin", "关卡名称"],
    "Editor/nameTaken": ["Name nicht erlaubt oder vergeben", "Name not allowed or taken", "Nombre no válido o usado",
                         "Nom refusé ou déjà pris", "Nome non valido o già usato", "使えない名前か使用済みです",
                         "쓸 수 없거나 이미 있는 이름", "Nome inválido ou já usado", "Имя недопустимо или занято",
                         "Ad geçersiz ya da kullanılıyor", "名称无效或已被使用"],
    "Editor/save": ["Speichern", "Save", "Guardar", "Enregistrer", "Salva", "保存", "저장", "Salvar", "Сохранить", "Kaydet", "保存"],
    "Editor/sureTitle": ["Editor verlassen?", "Leave the editor?", "¿Salir del editor?", "Quitter l'éditeur ?", "Uscire dall'editor?",
                         "エディターを終了しますか?", "편집기를 나갈까요?", "Sair do editor?", "Выйти из редактора?",
                         "Düzenleyiciden çıkılsın mı?", "退出编辑器?"],
    "Editor/yes": ["Ja", "Yes", "Sí", "Oui", "Sì", "はい", "예", "Sim", "Да", "Evet", "是"],
    "Editor/no": ["Nein", "No", "No", "Non", "No", "いいえ", "아니요", "Não", "Нет", "Hayır", "否"],
    "Editor/backToCreate": ["Weiterbauen", "Back to building", "Seguir construyendo", "Reprendre la construction",
                            "Torna a costruire", "作成に戻る", "계속 만들기", "Voltar a construir", "К постройке", "Yapmaya dön",
                            "继续搭建"],
    "Editor/remove": ["Entfernen", "Remove", "Quitar", "Retirer", "Rimuovi", "削除", "제거", "Remover", "Убрать", "Kaldır", "移除"],
    "Editor/pinLength": ["Stiftlänge", "Pin length", "Largo del pasador", "Longueur de la goupille", "Lunghezza perno", "ピンの長さ",
                         "핀 길이", "Comprimento do pino", "Длина штыря", "Pim uzunluğu", "插销长度"],
    "Editor/amount": ["Menge", "Amount", "Cantidad", "Quantité", "Quantità", "量", "양", "Quantidade", "Количество", "Miktar", "数量"],
    "Editor/backToEditor": ["Zum Editor", "Back to editor", "Volver al editor", "Retour à l'éditeur", "Torna all'editor",
                            "エディターに戻る", "편집기로", "Voltar ao editor", "В редактор", "Düzenleyiciye dön", "返回编辑器"],
    "Editor/toMenu": ["Zum Menü", "To the menu", "Al menú", "Au menu", "Al menu", "メニューへ", "메뉴로", "Ao menu", "В меню",
                      "Menüye", "回到菜单"],
    "Editor/rating": ["Bewertung", "Rating", "Valoración", "Note", "Valutazione", "評価", "평점", "Avaliação", "Оценка", "Puan", "评分"],
    "Editor/like": ["Gefällt mir", "Like", "Me gusta", "J'aime", "Mi piace", "いいね", "좋아요", "Curtir", "Нравится", "Beğen", "赞"],
    "Editor/dislike": ["Gefällt nicht", "Dislike", "No me gusta", "J'aime pas", "Non mi piace", "よくない", "별로예요", "Não curtir",
                       "Не нравится", "Beğenme", "踩"],
}


def write_words():
    for i, code in enumerate(LANGS):
        folder = os.path.join(ROOT, "lang", code)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "editor.json"), "w", encoding="utf-8") as f:
            json.dump({"terms": {k: v[i] for k, v in WORDS.items()}}, f, indent=2, ensure_ascii=False)
            f.write("\n")


def en(term):
    return WORDS[term][1]

# ---------------------------------------------------------------- art


def svg(w, h, body):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n' % (w, h, w, h, body)


def button_svg(base, shade):
    return svg(240, 96, (
        '<rect x="3" y="3" width="234" height="90" rx="18" fill="%s" stroke="#2a1b12" stroke-width="4"/>\n'
        '<rect x="3" y="3" width="234" height="76" rx="18" fill="%s" stroke="#2a1b12" stroke-width="4"/>\n'
        '<rect x="18" y="10" width="204" height="14" rx="7" fill="#ffffff" opacity="0.18"/>') % (shade, base))


def star_svg(fill, half=None):
    """A star; with `half`, its right half in that colour (the rasteriser has no clipping)."""
    pts = "50,6 62,38 96,38 68,58 79,92 50,72 21,92 32,58 4,38 38,38"
    left = "50,6 38,38 4,38 32,58 21,92 50,72"
    body = '<polygon points="%s" fill="%s"/>\n' % (pts, half or fill)
    if half:
        body += '<polygon points="%s" fill="%s"/>\n' % (left, fill)
    body += '<polygon points="%s" fill="none" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round"/>' % pts
    return svg(100, 100, body)


def tower_svg(stone, shadow, lit):
    """Stone courses with staggered joints inside the tower's outline, and a battlement on top."""
    rows = []
    for r in range(12):
        y = 40 + r * 40
        off = 0 if r % 2 == 0 else 30
        for c in range(-1, 5):
            x0, x1 = max(10, 10 + off + c * 60), min(250, 10 + off + c * 60 + 56)
            if x1 - x0 > 4:
                rows.append('<rect x="%d" y="%d" width="%d" height="36" rx="4" fill="%s"/>' % (x0, y, x1 - x0, stone if (r + c) % 3 else shadow))
    return svg(260, 560, (
        '<rect x="6" y="36" width="248" height="508" fill="%s" stroke="#2a1b12" stroke-width="4"/>\n%s\n'
        '<path d="M6 36 v-28 h40 v20 h36 v-20 h40 v20 h36 v-20 h40 v20 h30 v-20 h20 v28 z" fill="%s" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round"/>')
        % (shadow, "\n".join(rows), lit))


def floor_svg(top, base):
    return svg(400, 40, ('<rect x="2" y="2" width="396" height="36" rx="4" fill="%s" stroke="#2a1b12" stroke-width="4"/>\n'
                         '<rect x="2" y="2" width="396" height="10" rx="4" fill="%s"/>') % (base, top))


def backdrop_svg(sky_top, sky_bottom, hill, hill2, snow):
    caps = ('<path d="M120 520 l60 -70 l60 70 z M520 480 l70 -80 l70 80 z" fill="#f2f4f6"/>' if snow else "")
    return svg(1080, 1920, (
        '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></linearGradient></defs>\n'
        '<rect width="1080" height="1920" fill="url(#s)"/>\n'
        '<path d="M0 900 L180 450 L360 900 L520 400 L760 900 L900 560 L1080 900 V1920 H0 Z" fill="%s"/>\n%s\n'
        '<path d="M0 1100 Q270 950 540 1080 T1080 1040 V1920 H0 Z" fill="%s"/>') % (sky_top, sky_bottom, hill, caps, hill2))


def outline_svg():
    return svg(200, 200, '<rect x="4" y="4" width="192" height="192" rx="6" fill="none" stroke="#e8e8e8" stroke-width="4" '
               'stroke-dasharray="16 10" opacity="0.55"/>')


def write_art():
    folder = os.path.join(ROOT, "art", "editor")
    os.makedirs(folder, exist_ok=True)
    files = {
        "panel.svg": svg(200, 200, '<rect x="3" y="3" width="194" height="194" rx="16" fill="%s" stroke="%s" stroke-width="5"/>' % (BODY, FRAME)),
        "bar.svg": svg(200, 60, '<rect x="0" y="0" width="200" height="60" fill="%s"/><rect x="0" y="56" width="200" height="4" fill="%s"/>' % (BODY, FRAME)),
        "button_go.svg": button_svg(GO, "#478836"),
        "button_neutral.svg": button_svg(NEUTRAL, "#376ba0"),
        "button_danger.svg": button_svg(DANGER, "#a33e3b"),
        "button_plain.svg": button_svg("#4b525c", "#383d45"),
        "slot.svg": svg(160, 160, '<rect x="4" y="4" width="152" height="152" rx="14" fill="#3a4049" stroke="%s" stroke-width="5"/>' % FRAME),
        "field.svg": svg(300, 80, '<rect x="3" y="3" width="294" height="74" rx="10" fill="#1b1e23" stroke="#5a616b" stroke-width="4"/>'),
        "track.svg": svg(300, 24, '<rect x="2" y="2" width="296" height="20" rx="10" fill="#1b1e23" stroke="#5a616b" stroke-width="3"/>'),
        "fill.svg": svg(300, 24, '<rect x="2" y="2" width="296" height="20" rx="10" fill="%s"/>' % NEUTRAL),
        "handle.svg": svg(60, 60, '<circle cx="30" cy="30" r="26" fill="#e8e8e8" stroke="#2a1b12" stroke-width="4"/>'),
        "mark.svg": svg(200, 20, '<rect x="0" y="0" width="200" height="20" rx="10" fill="#ffcf3f"/>'),
        "arrow_left.svg": svg(100, 100, '<circle cx="50" cy="50" r="46" fill="#4b525c" stroke="#2a1b12" stroke-width="4"/>'
                              '<path d="M62 24 L32 50 L62 76 Z" fill="#e8e8e8"/>'),
        "arrow_right.svg": svg(100, 100, '<circle cx="50" cy="50" r="46" fill="#4b525c" stroke="#2a1b12" stroke-width="4"/>'
                               '<path d="M38 24 L68 50 L38 76 Z" fill="#e8e8e8"/>'),
        "star.svg": star_svg("#ffcf3f"),
        "star_half.svg": star_svg("#ffcf3f", "#4b525c"),
        "star_empty.svg": star_svg("#4b525c"),
        "tower_grey.svg": tower_svg("#8a8f96", "#6a6e74", "#a4a9b0"),
        "tower_sand.svg": tower_svg("#b59a6e", "#8f7853", "#cdb487"),
        "floor_grey.svg": floor_svg("#a4a9b0", "#6a6e74"),
        "floor_sand.svg": floor_svg("#cdb487", "#8f7853"),
        "drop_area.svg": outline_svg(),
        "backdrop_summer.svg": backdrop_svg("#7fb7e0", "#cde6f2", "#5f8a4c", "#4c7a3d", False),
        "backdrop_winter.svg": backdrop_svg("#9fb3c8", "#e3ebf2", "#8896a6", "#dfe6ee", True),
    }
    for name, (base, shade) in DROPS.items():
        files["drop_%s.svg" % name] = drop_svg(base, shade)
    for name, (base, shade) in GASES.items():
        files["gas_%s.svg" % name] = gas_svg(base, shade)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)

# ---------------------------------------------------------------- scene nodes

_ids = [1000]


def nid():
    _ids[0] += 1
    return _ids[0]


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


FULL = ((0, 0), (1, 1), (0, 0), (0, 0))


def label(term, size=40, color=TEXT, bold=True, r=None, cid=None, free=None):
    """A text node filling its parent (or at `r`): a term of the editor's table, or free text."""
    t = {"type": "Text", "text": free if free is not None else en(term), "fontSize": size, "fontStyle": 1 if bold else 0,
         "alignment": 4, "color": color, "raycastTarget": False}
    if cid is not None:
        t["id"] = cid
    comps = [rect(*FULL) if r is None else r, t]
    if term:
        comps.append({"type": "Localize", "term": term})
    return node("Label", comps)


def click(target, method, component):
    return {"target": {"ref": target}, "method": method, "component": component}


def _top_left():
    """The bottom bar's line of words, left of its Next button."""
    return rect((0, 1), (1, 1), (-170, -80), (-380, 70))


def button(name, pos, size, term, calls=(), sprite="button_plain.svg", amin=(0.5, 0.5), amax=(0.5, 0.5), active=True,
           oid=None, bid=None, size_text=40, free=None, extra=()):
    img = nid()
    b = {"type": "Button", "targetGraphic": {"ref": img}, "onClick": list(calls)}
    if bid is not None:
        b["id"] = bid
    kids = [label(term, size_text, free=free)] if (term or free is not None) else []
    return node(name, [rect(amin, amax, pos, size), image(ART + sprite, ray=True, cid=img), b] + list(extra), kids,
                active=active, oid=oid)


def panel(name, pos, size, children, amin=(0.5, 0.5), amax=(0.5, 0.5), active=True, oid=None, comps=(), sprite="panel.svg"):
    return node(name, [rect(amin, amax, pos, size), image(ART + sprite, ray=True)] + list(comps), children, active=active, oid=oid)


def canvas(name, order, comps, children, oid=None):
    n = node(name, [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": 0, "sortingOrder": order},
                    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                    {"type": "GraphicRaycaster"}] + comps, children, oid=oid)
    return n


def camera(color):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": color}]}


def carrier():
    return {"name": "EditorHelper", "components": [{"type": "EditorHelper"}]}


def list_button_template():
    """A local level's button: a Button with the level's name in a Text below it."""
    img = nid()
    root = node("LevelButton", [rect(size=(860, 120)), image(ART + "button_neutral.svg", ray=True, cid=img),
                                {"type": "Button", "targetGraphic": {"ref": img}},
                                {"type": "LayoutElement", "preferredHeight": 120, "preferredWidth": 860}],
                [label(None, 44, free="")])
    write_json("resources/Editor/LevelButton.json", {"root": root})


def level_list(name, pos, size, choice=None, controller=None, active=True, oid=None, close_calls=None, opener=None):
    """A scrolled list of the local levels, a button each, filled from the level store."""
    levels, content, view = nid(), nid(), nid()
    fields = {"type": "LocalLevelList", "buttonTemplate": "Editor/LevelButton", "content": {"ref": content},
              "localLevels": {"ref": levels}}
    if choice:
        fields["choice"] = {"ref": choice}
    if controller:
        fields["controller"] = {"ref": controller}
    kids = [
        node("Title", [rect((0, 1), (1, 1), (0, -60), (0, 90))] + label("Editor/myLevels", 52)["components"][1:]),
        node("ScrollView", [rect((0, 0), (1, 1), (0, -40), (-60, -300)), image(color="#00000000", ray=True),
                            {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": {"ref": content}, "horizontal": False, "vertical": True}], [
            node("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                             {"type": "VerticalLayoutGroup", "spacing": 24, "childForceExpandWidth": False,
                              "childForceExpandHeight": False},
                             {"type": "ContentSizeFitter", "verticalFit": 2}], oid=content)], oid=view),
    ]
    if close_calls is not None:
        kids.append(button("Close", (0, 90), (360, 110), "Editor/backToCreate", close_calls, amin=(0.5, 0), amax=(0.5, 0)))
    return panel(name, pos, size, kids, active=active, oid=oid,
                 comps=[{"type": "LoadLocalLevels", "id": levels}, fields] + ([opener] if opener else []))

# ---------------------------------------------------------------- scenes


def editor_menu():
    _ids[0] = 1000
    ctrl, mm = nid(), nid()
    ui = canvas("MenuCanvas", 10, [{"type": "LoadEditorControler", "id": ctrl}], [
        node("Title", [rect((0, 1), (1, 1), (0, -140), (0, 140)), {"type": "Text", "text": en("Editor/title"), "fontSize": 72,
                                                                      "fontStyle": 1, "alignment": 4, "color": TEXT,
                                                                      "raycastTarget": False},
                       {"type": "Localize", "term": "Editor/title"}]),
        level_list("LocalLevels", (0, 60), (960, 1300), controller=ctrl),
        button("New", (0, 200), (520, 150), "Editor/new", [click(ctrl, "LoadCreateNewLevel", "LoadEditorControler")],
               sprite="button_go.svg", amin=(0.5, 0), amax=(0.5, 0), size_text=52),
        button("Exit", (-120, -80), (200, 96), "Editor/exit", [click(mm, "ExitEditor", "MainMenuUI")],
               sprite="button_danger.svg", amin=(1, 1), amax=(1, 1), extra=[{"type": "MainMenuUI", "id": mm}], size_text=36),
    ])
    return {"name": "EditorMenu", "objects": [camera(BODY), carrier(), ui]}


def step(name, term, x, top, bot, state, choice, fader_ids):
    """A step of the top bar: its fader (dim until reached), its selection mark and its button."""
    img, txt, btn, fader, mark = nid(), nid(), nid(), nid(), nid()
    fader_ids[name] = (fader, mark)
    return node(name, [rect((0.5, 0), (0.5, 0), (x, 65), (240, 110)),
                       image(ART + "button_plain.svg", ray=True, cid=img),
                       {"type": "Button", "id": btn, "targetGraphic": {"ref": img}},
                       {"type": "NewUITransparency", "id": fader, "image": {"ref": img}, "text1": {"ref": txt},
                        "button": {"ref": btn}},
                       {"type": "ChangeStateTopUI", "state": state, "stateChoice": choice, "button": {"ref": btn},
                        "UiTop": {"ref": top}, "UiBot": {"ref": bot}}],
                [label(term, 36, cid=txt),
                 node("Select", [rect((0, 0), (1, 0), (0, -12), (-40, 14)), image(ART + "mark.svg")], active=False, oid=mark)])


def slider(sid, name="Slider", pos=(0, 20), lo=0, hi=9, whole=True, value=0):
    fill, handle = nid(), nid()
    return node(name, [rect(pos=pos, size=(560, 60)), image(ART + "track.svg", ray=True),
                       {"type": "Slider", "id": sid, "minValue": lo, "maxValue": hi, "wholeNumbers": whole, "value": value,
                        "fillRect": {"ref": fill}, "handleRect": {"ref": handle}}],
                [node("Fill", [{"type": "RectTransform", "id": fill, "anchorMin": [0, 0], "anchorMax": [0, 1],
                                "sizeDelta": [0, -20], "pivot": [0, 0.5]}, image(ART + "fill.svg")]),
                 node("Handle", [{"type": "RectTransform", "id": handle, "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                  "sizeDelta": [60, 60]}, image(ART + "handle.svg")])])


def settings_panel(name, kind, title, links, comp, sid=None, steps=True, bounds=(0, 9, True)):
    kids = [label(title, 36, r=rect((0, 1), (1, 1), (0, -40), (0, 60)))] if title else []
    if sid is not None:
        lo, hi, whole = bounds
        kids.append(slider(sid, lo=lo, hi=hi, whole=whole))
    if steps:
        kids += [button("Minus", (-340, 20), (100, 100), None, [click(comp, "Minus", kind)], free="-", size_text=56),
                 button("Plus", (340, 20), (100, 100), None, [click(comp, "Plus", kind)], free="+", size_text=56)]
    kids.append(button("Remove", (0, -70), (300, 90), "Editor/remove", [click(comp, "OffGameOject", kind)],
                       sprite="button_danger.svg", size_text=34))
    c = {"type": kind, "id": comp, "links": {"ref": links}}
    if sid is not None:
        c["slider"] = {"ref": sid}
    return panel(name, (0, 520), (860, 260 if sid is not None else 150), kids, amin=(0.5, 0), amax=(0.5, 0), active=False,
                 comps=[c])


PALETTE = [("Pin", "Templates/Pin", "DoorSettings"), ("PinTwoWay", "Templates/PinTwoWay", "DoorSettings"),
           ("WallDoor", "Templates/WallDoor", "OtherSettings"), ("Coins", "Templates/Coins", "CoinsSettings"),
           ("Chest", "Templates/Chest", "ChestSettings"), ("Enemy", "Templates/Enemy", "EnemySettings"),
           ("Rat", "Editor/EnemyRat", "EnemyRatSettings"), ("DeathBall", "Templates/DeathBall", "DeathballSettings"),
           ("Cargo", "Templates/Cargo", "CargoSettings"),
           ("Water", "Templates/Placeholder Water", "EmittersSettings"), ("Lava", "Templates/Placeholder Lava", "EmittersSettings"),
           ("Acid", "Templates/Placeholder Acid", "EmittersSettings"), ("Oil", "Templates/Placeholder Oil", "EmittersSettings"),
           ("GreenGas", "Templates/Acid Gas Cloud", "OtherSettings"), ("FrozenGas", "Templates/Frozen Gas Cloud", "OtherSettings")]
# A gas cloud is particles only: its editor variant carries its marker and a small held body, so the
# castle's drop area senses it and the mover can pick it.
GAS_BODY = [{"type": "Rigidbody2D", "bodyType": 1}, {"type": "CircleCollider2D", "radius": 0.5}]
PLACED_EXTRA = {"GreenGas": [{"type": "GreenGazEditor"}] + GAS_BODY, "FrozenGas": [{"type": "FrozenGazEditor"}] + GAS_BODY}
ICONS = {"Pin": "art/mechanics/pin_handle.svg", "PinTwoWay": "art/mechanics/pin_arrow.svg",
         "WallDoor": "art/mechanics/wall_door_dark.svg", "Coins": "art/props/gold_coin.svg", "Chest": "art/ui/goal_chest.svg",
         "Enemy": "art/enemies/skull.svg", "Rat": "art/rats/rat.svg", "DeathBall": "art/props/deathball.svg",
         "Cargo": "art/props/cargo.svg", "Water": ART + "drop_water.svg", "Lava": ART + "drop_lava.svg",
         "Acid": ART + "drop_acid.svg", "Oil": ART + "drop_oil.svg", "GreenGas": ART + "gas_green.svg",
         "FrozenGas": ART + "gas_frozen.svg"}
DROPS = {"water": ("#3F8FD9", "#2C6AA6"), "lava": ("#E8561F", "#B23D12"), "acid": ("#7BD12E", "#58A11C"),
         "oil": ("#5A4632", "#3E3022")}


def drop_svg(base, shade):
    return svg(100, 100, ('<path d="M50 6 C50 6 16 48 16 64 A34 34 0 0 0 84 64 C84 48 50 6 50 6 Z" fill="%s" stroke="#2a1b12" '
                          'stroke-width="4" stroke-linejoin="round"/>\n<path d="M24 70 A28 28 0 0 0 76 70 Z" fill="%s"/>\n'
                          '<ellipse cx="38" cy="56" rx="6" ry="10" fill="#ffffff" opacity="0.35"/>') % (base, shade))


GASES = {"green": ("#9ad84a", "#5c9a2a"), "frozen": ("#b8def5", "#6a9fc4")}


def gas_svg(base, shade):
    return svg(100, 100, ('<path d="M18 70 C6 64 9 44 27 44 C27 26 48 20 57 32 C69 20 90 32 81 50 C93 56 87 74 72 74 Z" '
                          'fill="%s" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round"/>\n'
                          '<circle cx="40" cy="52" r="7" fill="%s"/><circle cx="62" cy="58" r="5" fill="%s"/>') % (base, shade, shade))


def icon(name):
    path = ICONS[name]
    return path if os.path.exists(os.path.join(ROOT, path)) else ART + "slot.svg"


def palette_item_template():
    img, main = nid(), nid()
    root = node("PaletteItem", [rect(size=(150, 150)), image(ART + "slot.svg", ray=True, cid=img)], [
        node("Icon", [rect(size=(110, 110)), image(ART + "slot.svg", ray=True, cid=main),
                      {"type": "DragElement", "mainImage": {"ref": main}}])])
    write_json("resources/Editor/PaletteItem.json", {"root": root})


def editor_scene():
    _ids[0] = 2000
    top, bot, main_ui, greed, save, links, choice, helper = (nid() for _ in range(8))
    door_ui, emit_ui, other_ui, door_sl, emit_sl = (nid() for _ in range(5))
    sure, sure_yes, sure_no, sure_text = nid(), nid(), nid(), nid()
    nxt, gen, c_bg, c_fg, c_list, c_puzzle, c_name, h_gen, add_knight, h_puzzle = (nid() for _ in range(10))
    draw, mover, local_levels, field, accept, reject, castle_name, menu = (nid() for _ in range(8))
    faders = {}
    steps = [step("Start", "Editor/stepStart", -390, top, bot, 0, 0, faders),
             step("Castle", "Editor/stepCastle", -130, top, bot, 1, 1, faders),
             step("Puzzle", "Editor/stepPuzzle", 130, top, bot, 3, 2, faders),
             step("Way", "Editor/stepCheck", 390, top, bot, 5, 3, faders)]
    top_bar = node("TopBar", [rect((0, 1), (1, 1), (0, -120), (0, 240)), image(ART + "bar.svg", ray=True),
                              {"type": "NewUITop", "id": top,
                               "startTransparency": {"ref": faders["Start"][0]}, "castleTransparency": {"ref": faders["Castle"][0]},
                               "puzzleTransparency": {"ref": faders["Puzzle"][0]}, "checkTransparency": {"ref": faders["Way"][0]},
                               "startSelect": {"ref": faders["Start"][1]}, "castleSelect": {"ref": faders["Castle"][1]},
                               "puzzleSelect": {"ref": faders["Puzzle"][1]}, "checkSelect": {"ref": faders["Way"][1]},
                               "newUiBot": {"ref": bot}, "mainEditorUi": {"ref": main_ui}, "generateGreed": {"ref": greed},
                               "sureWindow": {"ref": sure}, "sureYes": {"ref": sure_yes}, "sureNo": {"ref": sure_no},
                               "sureText": {"ref": sure_text}}],
                    steps + [
                        button("Menu", (-120, -55), (200, 84), "Editor/menu", [], amin=(1, 1), amax=(1, 1), size_text=32,
                               oid=nid()),
                        button("Close", (120, -55), (200, 84), "Editor/exit", [click(top, "CallDialogMenu", "NewUITop")],
                               sprite="button_danger.svg", amin=(0, 1), amax=(0, 1), size_text=32),
                    ])
    # The menu button opens the in-editor menu through its fold-out control.
    menu_btn = top_bar["children"][-2]
    unhide = nid()
    menu_btn["components"].append({"type": "UnhideButton", "id": unhide, "dragPanel": {"ref": menu}})
    menu_btn["components"][2]["onClick"] = [click(unhide, "UnhideDragPanel", "UnhideButton")]

    def hint(name, term, oid, active=False):
        return node(name, [rect((0, 1), (1, 1), (0, 40), (-60, 60)), {"type": "Text", "text": en(term), "fontSize": 36,
                                                                        "alignment": 4, "color": "#FFCF3F", "raycastTarget": False},
                           {"type": "Localize", "term": term}], active=active, oid=oid)

    def chooser(name, term, oid, comp, cid, active, extra_kids=()):
        return node(name, [rect(*FULL), dict(comp, id=cid)], [
            label(term, 36, r=_top_left()),
            button("Previous", (110, -50), (140, 140), None, [click(cid, "Previous", comp["type"])], sprite="arrow_left.svg",
                   amin=(0, 0.5), amax=(0, 0.5)),
            button("Next", (-110, -50), (140, 140), None, [click(cid, "Next", comp["type"])], sprite="arrow_right.svg",
                   amin=(1, 0.5), amax=(1, 0.5))] + list(extra_kids), active=active, oid=oid)

    bg_choice, fg_choice = nid(), nid()
    items_content, scroll = nid(), nid()
    puzzle = node("ChoicePuzzle", [rect(*FULL), {"type": "DragPanel", "dragTemplate": "Editor/PaletteItem",
                                                 "scrollViewContent": {"ref": items_content},
                                                 "templates": ["Editor/Placed/" + n for n, _, _ in PALETTE],
                                                 "images": [icon(n) for n, _, _ in PALETTE], "ScrollView": {"ref": scroll}}], [
        label("Editor/palette", 34, r=_top_left()),
        node("ScrollView", [rect((0, 0), (1, 0), (0, 100), (-40, 170)), image(color="#00000000", ray=True), {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": {"ref": items_content}, "horizontal": True, "vertical": False}], [
            node("Content", [rect((0, 0), (0, 1), (0, 0), (len(PALETTE) * 170, 0), (0, 0.5)),
                             {"type": "HorizontalLayoutGroup", "spacing": 20, "childForceExpandWidth": False,
                              "childForceExpandHeight": False}], oid=items_content)], oid=scroll)], active=False, oid=c_puzzle)
    bottom = node("BottomBar", [rect((0, 0), (1, 0), (0, 170), (0, 340)), image(ART + "bar.svg", ray=True),
                                {"type": "NewUIBot", "id": bot, "Next": {"ref": nxt}, "Generate": {"ref": gen},
                                 "choiceBackground": {"ref": c_bg}, "choiceForeground": {"ref": c_fg},
                                 "choiceLocalLevel": {"ref": c_list}, "choicePuzzle": {"ref": c_puzzle},
                                 "choiceSetLevelName": {"ref": c_name}, "helperGenerate": {"ref": h_gen},
                                 "drawLine": {"ref": draw}, "addKnight": {"ref": add_knight}, "helpPuzzle": {"ref": h_puzzle}}], [
        chooser("ChoiceBackground", "Editor/backdrop", c_bg,
                {"type": "ChoiceBackgroundUI", "Background1": "Editor/BackgroundSummer", "Background2": "Editor/BackgroundWinter"},
                bg_choice, True),
        chooser("ChoiceForeground", "Editor/castle", c_fg, {"type": "ChoiceForegroundUI"}, fg_choice, False),
        puzzle,
        node("HelperGenerate", [rect(*FULL)], [label("Editor/drawWay", 38, color="#FFCF3F", r=rect((0, 0), (1, 0), (0, 110), (-60, 70)))], active=False, oid=h_gen),
        hint("AddKnight", "Editor/addKnight", add_knight),
        hint("HelpPuzzle", "Editor/palette", h_puzzle),
        button("Generate", (-420, -80), (300, 110), "Editor/generate", [], sprite="button_neutral.svg", amin=(1, 1), amax=(1, 1),
               active=False, oid=gen, bid=gen + 100000, size_text=34),
        button("Next", (-140, -80), (220, 110), "Editor/next", [], sprite="button_go.svg", amin=(1, 1), amax=(1, 1), size_text=38),
    ], oid=None)
    # The step buttons listen on the Next button component: give it the id the bar refers to.
    bottom["id"] = BOTTOM_BAR_ID
    next_node = bottom["children"][-1]
    next_node["components"][2]["id"] = nxt
    gen_node = bottom["children"][-2]
    gen_node["components"][2]["id"] = gen
    gen_node["id"] = nid()

    # A pin's bar size moves in tenths (Plus and Minus step 0.1) over the sizes the levels use.
    door_panel = settings_panel("DoorSettings", "DoorSettingsUI", "Editor/pinLength", links, door_ui, door_sl,
                                bounds=(0.3, 3.0, False))
    emit_panel = settings_panel("EmitterSettings", "EmitterSettingsUI", "Editor/amount", links, emit_ui, emit_sl)
    other_panel = settings_panel("OtherSettings", "BaseSettingsUI", None, links, other_ui, steps=False)
    settings = node("Settings", [rect(*FULL), {"type": "LinkSettingsUI", "id": links, "doorSettingsUI": {"ref": door_ui},
                                               "emitterSettingsUI": {"ref": emit_ui}, "otherSettingsUI": {"ref": other_ui}}],
                    [door_panel, emit_panel, other_panel])

    main_canvas = canvas("EditorCanvas", 10, [{"type": "MainEditorUI", "id": main_ui}],
                         [top_bar, bottom, settings], oid=None)
    # The name dialog, the leave dialog, the local list and the in-editor menu stay outside the
    # canvas whose children the name step hides.
    name_dialog = panel("ChoiceSetLevelName", (0, 0), (900, 560), [
        label("Editor/nameTitle", 52, r=rect((0, 1), (1, 1), (0, -70), (0, 90))),
        node("InputField", [rect(pos=(0, 60), size=(760, 110)), image(ART + "field.svg", ray=True),
                            {"type": "InputField", "id": field, "characterLimit": 64, "textComponent": {"ref": field + 100000},
                             "placeholder": {"ref": field + 200000}},
                            {"type": "InputFieldStandardText", "inputField": {"ref": field}, "localLevels": {"ref": local_levels},
                             "acceptButton": {"ref": accept}, "notAcceptButton": {"ref": reject}}], [
            node("Placeholder", [rect((0, 0), (1, 1), (0, 0), (-40, 0)), {"type": "Text", "id": field + 200000, "text": "MyLevel",
                                                                            "fontSize": 42, "alignment": 3, "color": "#7D848D",
                                                                            "raycastTarget": False}]),
            node("Text", [rect((0, 0), (1, 1), (0, 0), (-40, 0)), {"type": "Text", "id": field + 100000, "text": "", "fontSize": 42,
                                                                     "alignment": 3, "color": TEXT, "raycastTarget": False}])]),
        button("Save", (0, -140), (360, 120), "Editor/save", [click(save, "SaveLevelToJson", "SaveLevel")], sprite="button_go.svg",
               oid=accept, size_text=44),
        node("Rejected", [rect(pos=(0, -140), size=(760, 110)), {"type": "Text", "text": en("Editor/nameTaken"), "fontSize": 36,
                                                                    "alignment": 4, "color": DANGER, "raycastTarget": False},
                          {"type": "Localize", "term": "Editor/nameTaken"}], active=False, oid=reject),
    ], active=False, oid=c_name, comps=[{"type": "LoadLocalLevels", "id": local_levels}])
    sure_dialog = node("SureWindow", [rect(*FULL), image(color=DIM, ray=True)], [
        panel("Card", (0, 0), (820, 420), [
            node("Text", [rect(pos=(0, 80), size=(740, 120)), {"type": "Text", "id": sure_text, "text": en("Editor/sureTitle"),
                                                               "fontSize": 46, "fontStyle": 1, "alignment": 4, "color": TEXT,
                                                               "raycastTarget": False}]),
            button("Yes", (-180, -90), (300, 120), "Editor/yes", [], sprite="button_danger.svg", bid=sure_yes),
            button("No", (180, -90), (300, 120), "Editor/no", [], sprite="button_neutral.svg", bid=sure_no)])],
        active=False, oid=sure)
    menu_panel = node("EditorMenuPanel", [rect(*FULL), image(color=DIM, ray=True), {"type": "MainMenuUI", "id": menu + 100000,
                                                                                    "choiceLocalLevel": {"ref": c_list}}], [
        panel("Card", (0, 0), (700, 620), [
            button("BackToCreate", (0, 170), (520, 120), "Editor/backToCreate", [click(menu + 100000, "BackToCreate", "MainMenuUI")],
                   sprite="button_go.svg"),
            button("MyLevels", (0, 20), (520, 120), "Editor/myLevels", [click(menu + 100000, "BackToCreatingRoom", "MainMenuUI")],
                   sprite="button_neutral.svg"),
            button("Exit", (0, -200), (520, 120), "Editor/exit", [click(top, "CloseEditor", "NewUITop")], sprite="button_danger.svg")])],
        active=False, oid=menu)
    # Opening a level hides the list (the opener sits on it) and shows the bottom bar again.
    local = level_list("ChoiceLocalLevel", (0, 0), (960, 1400), choice=choice, active=False, oid=c_list,
                       close_calls=[click(menu + 100000, "BackToCreate", "MainMenuUI")],
                       opener={"type": "ChoiceLocalLevelUI", "id": choice, "MainScrollView": {"ref": BOTTOM_BAR_ID},
                               "newUiTop": {"ref": top}})
    dialogs = canvas("DialogCanvas", 20, [], [name_dialog, local, menu_panel, sure_dialog])

    world = [
        camera("#22262C"),
        carrier(),
        {"name": "EditorHelperTools", "components": [
            {"type": "SaveLevel", "id": save, "ChoiceLevelName": {"ref": c_name}},
            {"type": "SwipeManager"},
            {"type": "MoveRotateEditor", "id": mover},
            {"type": "GreedScene", "id": greed, "pathPoint": "Editor/PathPoint"}]},
        {"name": "LevelBuilderEditor", "template": "Editor/LevelBuilderEditor",
         "fields": [{"type": "LoadLevelEditor", "links": {"ref": links}, "newUiTop": {"ref": top}}]},
        {"name": "DrawLine", "id": draw, "active": False, "components": [
            {"type": "LineRenderer", "startWidth": 0.08, "endWidth": 0.08, "startColor": "#C8C8C8", "endColor": "#C8C8C8",
             "sortingOrder": 50},
            {"type": "DrawLine"}]},
        main_canvas,
        dialogs,
    ]
    return {"name": "Editor", "objects": world}


def editor_empty():
    _ids[0] = 3000
    helper_ui = nid()
    back, like, dislike, upload, from_editor, rating, rating_text, stars = (nid() for _ in range(8))
    rating_panel = panel("RatingPanel", (0, 0), (860, 560), [
        label("Editor/rating", 52, r=rect((0, 1), (1, 1), (0, -70), (0, 90))),
        node("Stars", [rect(pos=(0, 60), size=(600, 120)), {"type": "HorizontalLayoutGroup", "spacing": 10,
                                                            "childForceExpandWidth": False, "childForceExpandHeight": False}],
             oid=stars),
        node("RatingText", [rect(pos=(0, -40), size=(600, 70)), {"type": "Text", "id": rating_text, "text": "", "fontSize": 40,
                                                                  "alignment": 4, "color": TEXT, "raycastTarget": False}]),
        button("Dislike", (-200, -180), (320, 120), "Editor/dislike", [], sprite="button_danger.svg", bid=dislike, size_text=36),
        button("Like", (200, -180), (320, 120), "Editor/like", [], sprite="button_go.svg", bid=like, size_text=36),
    ], active=False, oid=rating, comps=[{"type": "RatingAverage", "text": {"ref": rating_text}, "Star": "Editor/Star",
                                         "halfStar": "Editor/HalfStar", "emptyStar": "Editor/EmptyStar",
                                         "groupStar": {"ref": stars}}])
    from_panel = node("FromEditorPanel", [rect((0, 0), (1, 0), (0, 90), (0, 150))], [
        button("BackToEditor", (200, 0), (340, 110), "Editor/backToEditor", [], sprite="button_neutral.svg", amin=(0, 0.5),
               amax=(0, 0.5), bid=back, size_text=34)], active=False, oid=from_editor)
    to_menu = button("ToMenu", (0, 260), (420, 130), "Editor/toMenu", [], sprite="button_go.svg", amin=(0.5, 0), amax=(0.5, 0),
                     active=False, bid=upload)
    panels = canvas("PlayTestCanvas", 40, [{"type": "MainUIHelper", "id": helper_ui, "RatingPanel": {"ref": rating},
                                            "FromEditorPanel": {"ref": from_editor}, "buttonBackToEditor": {"ref": back},
                                            "uploadButton": {"ref": upload}, "Dislike": {"ref": dislike}, "Like": {"ref": like}}],
                    [from_panel, to_menu, rating_panel])
    # Like leads back to the menu once shown; the rating panel starts with it hidden.
    rating_panel["children"][-1]["active"] = False
    level = {"name": "Level", "components": [
        {"type": "EventsController"}, {"type": "LevelsController"}, {"type": "GameplayController"},
        dict({"type": "WinLooseCondition", "winDelay": 2.0}, **CONDITIONS), {"type": "ActionsController"}, {"type": "CoinsController"},
        {"type": "PlayTestStart"}]}
    cam = {"name": "Main Camera", "template": "Templates/CameraRig",
           "fields": [{"type": "CameraController", "limitCemera": True, "worldHeigh": 5, "orthSize": 5, "screenSize": [540, 960]}]}
    objects = [cam, carrier(), level, {"name": "LevelBuilder", "template": "Editor/LevelBuilder"},
               {"name": "GameCanvas", "template": "UI/GameCanvas",
                "fields": [{"type": "UI_GameCanvas", "lightTunnel": {"ref": LIGHT_TUNNEL_ID}}]},
               light_tunnel(), panels]
    return {"name": "EditorEmpty", "objects": objects}

LIGHT_TUNNEL_ID = 7300
BOTTOM_BAR_ID = 7400


def light_tunnel():
    """The result screen's light tunnel (as the levels carry it): a win raises the play-test's win
    notice through it."""
    def beam(name, rid, size, color=None, art="art/ui/light_tunnel.svg"):
        img = {"type": "Image", "sprite": art, "raycastTarget": False}
        if color:
            img["color"] = color
        return {"name": name, "layer": "UI", "components": [
            {"type": "RectTransform", "id": rid, "sizeDelta": size, "anchoredPosition": [0, 4000]}, img]}
    return {"name": "LightTunnel", "layer": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 9},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "LightTunnelActivator", "id": LIGHT_TUNNEL_ID, "winTunnel": {"ref": 7301}, "looseTunnel": {"ref": 7302},
         "bigBubble": {"ref": 7303}, "tunnelOffsetWin": [0, 0], "tunnelOffset": [0, 0], "bubbleOffset": [0, 640],
         "tunnelOffsetGhost": [0, 160], "bubbleOffsetGhost": [0, 700]}], "children": [
        beam("WinTunnel", 7301, [760, 1900], "#FFFFFF"), beam("LooseTunnel", 7302, [760, 1900], "#C9D6E6"),
        beam("BigBubble", 7303, [300, 300], art="art/ui/ghost_bubble.svg")]}

# ---------------------------------------------------------------- templates


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def castle(name, tower, floor):
    """Stone towers standing either side of a hall with two floors; the child "Background" holds the
    outline of the area objects may be dropped in (a switched-off polygon collider)."""
    def sprite(n, pos, size, art, order):
        return {"name": n, "position": list(pos), "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": ART + art, "size": list(size), "sortingOrder": order}]}

    def solid(n, pos, size, art):
        s = sprite(n, pos, size, art, 2)
        s["components"].append({"type": "BoxCollider2D", "size": list(size)})
        return s
    half_w, low, high = 2.2, -2.75, 3.5
    kids = [
        {"name": "Background", "position": [0, 0, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": ART + "drop_area.svg", "size": [2 * half_w, high - low], "sortingOrder": -5},
            {"type": "PolygonCollider2D", "enabled": False, "isTrigger": True,
             "points": [[-half_w, low], [half_w, low], [half_w, high], [-half_w, high]]}]},
        sprite("TowerLeft", (-2.55, 0.35, 0), (0.9, 7.4), tower, 1),
        sprite("TowerRight", (2.55, 0.35, 0), (0.9, 7.4), tower, 1),
        solid("Ground", (0, -3.0, 0), (4.6, 0.5), floor),
        solid("MiddleFloor", (-1.1, 0.6, 0), (2.0, 0.2), floor),
        solid("WallLeft", (-2.3, 0.4, 0), (0.2, 6.3), floor),
        solid("WallRight", (2.3, 0.4, 0), (0.2, 6.3), floor),
    ]
    write_json("resources/Castles/%s.json" % name, {"root": {"name": name, "children": kids}})


def backdrop(name, art):
    write_json("resources/Editor/%s.json" % name, {"root": {"name": name, "position": [0, 0, 10], "components": [
        {"type": "SpriteRenderer", "shape": 2, "sprite": ART + art, "size": [5.625, 10], "sortingOrder": -20}]}})


def stars():
    for name, art in (("Star", "star.svg"), ("HalfStar", "star_half.svg"), ("EmptyStar", "star_empty.svg")):
        write_json("resources/Editor/%s.json" % name, {"root": node(name, [rect(size=(100, 100)), image(ART + art),
                                                                             {"type": "LayoutElement", "preferredWidth": 100,
                                                                              "preferredHeight": 100}])})


def placed_variants():
    for name, tmpl, kind in PALETTE:
        write_json("resources/Editor/Placed/%s.json" % name,
                   {"root": {"name": name, "template": tmpl, "components": [{"type": kind}] + PLACED_EXTRA.get(name, [])}})


def enemy_rat():
    """The rats' enemy: a fighting `Enemy` whose look is the rat's skeleton (none ships)."""
    enemy = json.load(open(os.path.join(ROOT, "resources/Templates/Enemy.json")))
    rat = json.load(open(os.path.join(ROOT, "resources/Templates/Rat.json")))
    root = enemy["root"]
    root["name"] = "EnemyRat"
    visual = next(c for c in root["children"] if c["name"] == "Visual")
    rat_visual = next(c for c in rat["root"]["children"] if c["name"] == "Visual")
    anim = "Animations/Rat/"
    if "scale" in rat_visual:
        visual["scale"] = rat_visual["scale"]
    else:
        visual.pop("scale", None)  # the rat's skeleton is drawn at its own size
    for comp in visual["components"]:
        if comp["type"] == "SkeletonAnimation":
            comp["skeletonData"] = "Skeletons/Rat"
        elif comp["type"] == "CreatureSkeletonAnimator":
            for key in ("idle", "run", "fall", "grounded", "weaponOn", "attack", "weaponOff", "die", "happy"):
                comp[key] = anim + {"run": "run", "die": "die", "attack": "hit"}.get(key, "idle")
            comp["flipDirrection"] = next(c for c in rat_visual["components"]
                                          if c["type"] == "CreatureSkeletonAnimator").get("flipDirrection", 1)
    write_json("resources/Editor/EnemyRat.json", enemy)


def builder_variants():
    base = json.load(open(os.path.join(ROOT, "resources/Editor/LevelBuilder.json")))
    comp = base["root"]["components"][0]
    comp.update(backgroundSummer="Editor/BackgroundSummer", backgroundWinter="Editor/BackgroundWinter",
                mixingTemplate="Templates/Liquid Rig", greenGaz="Templates/Acid Gas Cloud", enemyRat="Editor/EnemyRat")
    write_json("resources/Editor/LevelBuilder.json", base)
    ed = dict(comp, type="LoadLevelEditor", isEditor=True, backgroundSummer="Editor/BackgroundSummer",
              backgroundWinter="Editor/BackgroundWinter")
    by_tmpl = {t: "Editor/Placed/" + n for n, t, _ in PALETTE}
    for k, v in list(ed.items()):
        if isinstance(v, str) and v in by_tmpl:
            ed[k] = by_tmpl[v]
    write_json("resources/Editor/LevelBuilderEditor.json", {"root": {"name": "LevelBuilderEditor", "components": [ed]}})


# The play-test's rules: gold wins; the usual losses. Uncatalogued levels get no level data from the
# catalogue, so the scene's rule component carries them as well.
CONDITIONS = {"winConditions": [{"condition": 2, "quantity": 1}],
              "looseConditions": [{"condition": 0, "quantity": 1}, {"condition": 1, "quantity": 1},
                                  {"condition": 8, "quantity": 1}]}


def level_data():
    write_json("resources/LevelData/EditorEmpty.json", {
        "type": "LevelData", "solutions": [], "_chapterName": 0, "_complexity": 0,
        **CONDITIONS,
        "minReward": 0, "maxReward": 0, "fixedReward": 0, "levelType": 0})


def main():
    write_words()
    write_art()
    list_button_template()
    palette_item_template()
    for name, tower, floor in (("Grey Keep", "tower_grey.svg", "floor_grey.svg"), ("Sand Keep", "tower_sand.svg", "floor_sand.svg")):
        castle(name, tower, floor)
    backdrop("BackgroundSummer", "backdrop_summer.svg")
    backdrop("BackgroundWinter", "backdrop_winter.svg")
    stars()
    enemy_rat()
    placed_variants()
    builder_variants()
    level_data()
    write_json("scenes/EditorMenu.json", editor_menu())
    write_json("scenes/Editor.json", editor_scene())
    write_json("scenes/EditorEmpty.json", editor_empty())


if __name__ == "__main__":
    main()
