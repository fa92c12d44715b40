#!/usr/bin/env python3
"""Writes the user interface of the main scene: the "Canvas" object with the touch surface and the screens.

The layout is made here and the Canvas object of assets/scenes/main.json is replaced by it, leaving the
rest of the file as it is. Lengths are canvas units of the 1080x1920 reference (half of that in pixels of
the 540x960 surface). Keep buttons out of the band from 760 to 1560 units below the top (y 380 to 780 of
the surface): a tap there always reaches the touch surface.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
SCENE = "scenes/main.json"

WHITE = [1, 1, 1, 1]
INK = [0.13, 0.14, 0.22, 1]
ACCENT = [1.0, 0.55, 0.18, 1]       # the current level, the progress
GOLD = [1.0, 0.84, 0.25, 1]
GO = [0.22, 0.78, 0.40, 1]          # continue
SHARE = [0.27, 0.56, 1.0, 1]
STORE = [1.0, 0.42, 0.62, 1]        # the store's buttons
POWER = [0.36, 0.86, 1.0, 1]        # the hole's growth meter
POWER_DEEP = [0.07, 0.36, 0.72, 1]  # its message, over the light road
GIFT = [1.0, 0.36, 0.42, 1]         # the daily reward
CARD = [0.94, 0.95, 0.99, 1]        # day cells, settings controls
MUTED = [0.45, 0.47, 0.58, 1]
CLOSE = [0.93, 0.33, 0.36, 1]
DIM = [0.05, 0.04, 0.12, 0.62]
SHADOW = {"shadowColor": [0, 0, 0, 0.4], "shadowOffset": [0, -5]}

TOP = ([0.5, 1], [0.5, 1])
TOP_RIGHT = ([1, 1], [1, 1])
TOP_LEFT = ([0, 1], [0, 1])
BOTTOM_LEFT = ([0, 0], [0, 0])
BOTTOM = ([0.5, 0], [0.5, 0])
CENTER = ([0.5, 0.5], [0.5, 0.5])
FULL = ([0, 0], [1, 1])

def rect(anchors, position=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": anchors[0], "anchorMax": anchors[1], "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def image(sprite=None, color=WHITE, hit=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": hit}
    if sprite:
        c["sprite"] = f"ui/{sprite}.png"
    c.update(extra)
    return c


def text(value="", size=64, color=WHITE, align="MiddleCenter", shadow=True, bold=False, fit=False,
         kind="RichText"):
    c = {"type": kind, "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["bold"] = True
    if fit:
        c["bestFit"] = True
    if shadow:
        c.update(SHADOW)
    return c


def obj(name, components, children=(), id=None, active=True):
    o = {"name": name}
    if id:
        o["id"] = id
    o["layer"] = "UI"
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = list(children)
    return o


def ref(id):
    return {"ref": id}


def label(name, key, anchors, position, size, font, color=WHITE, id=None, components=(), shadow=True,
          bold=False, align="MiddleCenter"):
    """A static text shown in the current language."""
    return obj(name, [rect(anchors, position, size), text(size=font, color=color, shadow=shadow, bold=bold, fit=True,
                                                          align=align),
                      {"type": "LocalizedText", "key": key}, *components], id=id)


def icon_and_label(size, icon, key, font):
    """A button's icon at its left and its label in the room to the right of it, a gap apart, so that a
    long translation shrinks before it reaches the icon."""
    w, h = size
    icon_size = h * 0.56
    icon_x = -w / 2 + h * 0.55
    left = icon_x + icon_size / 2 + h * 0.12
    right = w / 2 - h * 0.3
    return [obj("Icon", [rect(CENTER, (icon_x, 0), (icon_size, icon_size)), image(f"icon_{icon}")]),
            label("Label", key, CENTER, ((left + right) / 2, 0), (right - left, h), font, bold=True)]


def button(name, id, anchors, position, size, color, icon, key, action_target, operation):
    return obj(name, [
        rect(anchors, position, size),
        image("button", color, hit=True, border=[48, 48, 48, 48]),
        {"type": "BaseButtonScale", "onClick": [{"target": ref(action_target), "operation": operation}]},
    ], icon_and_label(size, icon, key, 56), id=id)


def round_button(name, id, anchors, position, diameter, color, icon, action_target, operation, icon_color=WHITE,
                 children=()):
    """A round icon button: a tinted disc with the icon on it."""
    return obj(name, [
        rect(anchors, position, (diameter, diameter)),
        image("circle", color, hit=True),
        {"type": "BaseButtonScale", "onClick": [{"target": ref(action_target), "operation": operation}]},
    ], [
        obj("Icon", [rect(CENTER, (0, 0), (diameter * 0.6, diameter * 0.6)), image(f"icon_{icon}", icon_color)]),
        *children,
    ], id=id)


def panel(size, position=(0, 0)):
    """The white card a screen of its own stands on, over a dimmed, touch-blocking backdrop."""
    return [obj("Dim", [rect(FULL, size=(0, 0)), image(color=DIM, hit=True)]),
            obj("Panel", [rect(CENTER, position, size), image("button", WHITE, border=[48, 48, 48, 48])])]


def touchpad():
    return obj("Touchpad", [rect(FULL, size=(0, 0)), image(color=[1, 1, 1, 0], hit=True),
                            {"type": "Touchpad", "sensitivity": 8}], id="touchpad")


FLYING_COINS = 8


def coin_counter(id, anchors=TOP_LEFT, position=(190, -90), source=None):
    """The coin balance in a pill, the same on every screen that shows it; earned coins fly into it (kept
    inactive until they do) and the number counts up as they land."""
    component = {"type": "CoinCounter", "amountText": ref(id + "Amount"), "icon": ref(id + "Icon"),
                 "coins": [ref(f"{id}Flying{k}") for k in range(FLYING_COINS)]}
    if source:
        component["source"] = ref(source)
    return obj("Balance", [rect(anchors, position, (300, 96)),
                               image("button", [0, 0, 0, 0.3], border=[48, 48, 48, 48]), component], [
        obj("Coin", [rect(CENTER, (-100, 0), (72, 72)), image("coin"), {"type": "Base"}], id=id + "Icon"),
        obj("Amount", [rect(CENTER, (45, 0), (190, 96)), text(size=64, color=GOLD, align="MiddleLeft", fit=True),
                       {"type": "BaseText"}], id=id + "Amount"),
        *[obj(f"Flying{k}", [rect(CENTER, (-100, 0), (72, 72)), image("coin"), {"type": "Base"}],
              id=f"{id}Flying{k}", active=False) for k in range(FLYING_COINS)],
    ], id=id)


def start_store_button():
    """The round button that opens the skin store, with its name under it."""
    return obj("StoreButton", [
        rect(TOP, (-330, -600), (150, 150)),
        image("circle", STORE, hit=True),
        {"type": "BaseButtonScale", "onClick": [{"target": ref("start"), "operation": "OnShowStore"}]},
    ], [
        obj("Icon", [rect(CENTER, (0, 4), (96, 96)), image("icon_store")]),
        label("Label", "Start/Store", CENTER, (0, -112), (300, 60), 44, color=INK, shadow=False, bold=True),
    ])


def save_notice(position):
    """Says, in the current language, that the game cannot save; empty while saving works."""
    return obj("SaveNotice", [rect(TOP, position, (900, 56)),
                              text(size=40, color=CLOSE, shadow=False, bold=True, fit=True),
                              {"type": "SaveNotice"}])


def start_screen():
    return obj("Start", [rect(FULL, size=(0, 0)), {"type": "Start", "showTime": 0.5, "hideTime": 0,
                                                  "logo": ref("logo"), "finger": ref("finger")}], [
        obj("Logo", [rect(TOP, (0, 300), (860, 300)), image("logo"), {"type": "Base"}], id="logo"),
        obj("DragTrack", [rect(BOTTOM, (35, 480), (560, 14)), image("bar_back", [1, 1, 1, 0.35])]),
        obj("Finger", [rect(BOTTOM, (-140, 480), (236, 280), pivot=(0.356, 0.943)), image("finger"),
                       {"type": "Base"}], id="finger"),
        label("Hint", "Start/Hint", BOTTOM, (0, 170), (1000, 90), 56, color=INK, shadow=False, bold=True),
        start_store_button(),
        round_button("DailyButton", None, TOP, (330, -600), 150, GIFT, "daily", "start", "OnShowDaily", children=[
            label("Label", "Start/Daily", CENTER, (0, -112), (300, 60), 44, color=INK, shadow=False, bold=True),
        ]),
        round_button("SettingsButton", None, TOP_RIGHT, (-90, -90), 120, [0, 0, 0, 0.28], "settings", "start",
                     "OnShowSettings"),
        save_notice((0, -470)),
        coin_counter("startCoins"),
    ], id="start", active=False)


def level_badge(name, id, x, fill, digits):
    return obj(name, [rect(CENTER, (x, 0), (124, 124)), image("circle", fill)], [
        obj("Number", [rect(FULL, size=(0, 0)), text(size=60, color=digits, shadow=False, bold=True),
                       {"type": "BaseText"}], id=id),
    ])


def power_meter():
    """The hole's growth meter: fills as obstacles drop in, runs down while the hole is enlarged. Its hole
    icon grows with it, and a line says so when it is full."""
    return obj("PowerMeter", [rect(TOP, (0, -262), (520, 60)),
                              {"type": "GrowthMeter", "increaser": ref("hole"), "icon": ref("powerHole"),
                               "fullMessage": ref("holeFull")}], [
        obj("Icon", [rect(CENTER, (-232, 0), (72, 72)), image("circle", POWER)], [
            obj("HoleIcon", [rect(CENTER, (0, 0), (60, 60)), image("icon_hole"), {"type": "Base"}], id="powerHole"),
        ]),
        obj("PowerBack", [rect(CENTER, (28, 0), (400, 30)), image("bar_back", [0, 0, 0, 0.28])]),
        obj("PowerFill", [rect(CENTER, (28, 0), (400, 30)), image("bar_fill", POWER, fillAmount=0)],
            id="powerFill"),
    ])


COUNTDOWN_DOTS = 12


def continue_countdown():
    """A ring of dots over the ball that empties, clockwise from the top, over the wait after a continue;
    the holder stays active with the in-game display, the ring only while it counts."""
    import math
    radius = 114
    dots = []
    for k in range(COUNTDOWN_DOTS):
        a = math.pi / 2 - 2 * math.pi * k / COUNTDOWN_DOTS
        dots.append(obj(f"Dot{k}", [rect(CENTER, (round(radius * math.cos(a), 2), round(radius * math.sin(a), 2)),
                                         (34, 34)), image("circle", WHITE)], id=f"countdownDot{k}"))
    return obj("ContinueCountdown", [rect(FULL, size=(0, 0)),
                                     {"type": "ContinueCountdown", "ring": ref("countdownRing"),
                                      "dots": [ref(f"countdownDot{k}") for k in range(COUNTDOWN_DOTS)]}], [
        obj("Ring", [rect(CENTER, (0, 0), (250, 250)), image("ring", [0.13, 0.14, 0.22, 0.3]), {"type": "Base"}], dots,
            id="countdownRing", active=False),
    ])


def game_screen():
    return obj("Game", [rect(FULL, size=(0, 0)), {"type": "Game", "showTime": 0.3, "hideTime": 0,
                                                 "currentLevelText": ref("currentLevel"),
                                                 "nextLevelText": ref("nextLevel"),
                                                 "progressBar": ref("progressFill")}], [
        obj("LevelBar", [rect(TOP, (0, -150), (760, 124))], [
            obj("ProgressBack", [rect(CENTER, (0, 0), (500, 44)), image("bar_back", [0, 0, 0, 0.28])]),
            obj("ProgressFill", [rect(CENTER, (0, 0), (500, 44)),
                                 image("bar_fill", ACCENT, fillAmount=0)], id="progressFill"),
            level_badge("CurrentLevel", "currentLevel", -320, ACCENT, WHITE),
            level_badge("NextLevel", "nextLevel", 320, [1, 1, 1, 0.92], INK),
        ]),
        power_meter(),
        obj("HoleFull", [rect(TOP, (0, -450), (1000, 120)),
                         dict(text(size=88, color=POWER_DEEP, bold=True, fit=True), shadowColor=[1, 1, 1, 0.95],
                              shadowOffset=[0, -6]),
                         {"type": "LocalizedText", "key": "Game/HoleFull"}, {"type": "Base"}],
            id="holeFull", active=False),
        save_notice((0, -340)),
        continue_countdown(),
    ], id="game", active=False)


def fail_screen():
    return obj("Fail", [rect(FULL, size=(0, 0)), {"type": "Fail", "showTime": 0.7, "hideTime": 0,
                                                 "background": ref("failBackground"),
                                                 "crashedText": ref("crashed"),
                                                 "tapToRestartText": ref("tapToRestart"),
                                                 "freeContinueButton": ref("continueButton")}], [
        obj("Background", [rect(FULL, size=(0, 0)), image(color=[0, 0, 0, 1]), {"type": "Base"}],
            id="failBackground"),
        label("Crashed", "Fail/Crashed", TOP, (0, -400), (1000, 170), 124, bold=True, components=[{"type": "Base"}],
              id="crashed"),
        button("ContinueButton", "continueButton", TOP, (0, -640), (560, 150), GO, "play", "Fail/Continue",
               "fail", "Continue"),
        label("TapToRestart", "Fail/TapToRestart", BOTTOM, (0, 230), (1000, 100), 60,
              components=[{"type": "Base"}], id="tapToRestart"),
    ], id="fail", active=False)


def toast(name, id, key, anchors, position):
    """A short note on a dark pill, inactive until shown."""
    return obj(name, [rect(anchors, position, (420, 110)), image("button", INK, border=[48, 48, 48, 48]),
                      {"type": "Toast", "key": key, "label": ref(id + "Label")}], [
        obj("Label", [rect(CENTER, (0, 0), (380, 110)), text(size=56, bold=True, fit=True), {"type": "BaseText"}],
            id=id + "Label"),
    ], id=id, active=False)


def succeed_screen():
    return obj("Succeed", [rect(FULL, size=(0, 0)), {"type": "Succeed", "showTime": 0.9, "hideTime": 0,
                                                    "passedLevel": ref("passedLevel"),
                                                    "earnedText": ref("earned"),
                                                    "tapToContinue": ref("tapToContinue"),
                                                    "screenShotButton": ref("shareButton"),
                                                    "coinCounter": ref("succeedCoins"),
                                                    "savedToast": ref("savedToast")}], [
        obj("Dim", [rect(FULL, size=(0, 0)), image("vignette", [1, 1, 1, 0.6])]),
        obj("PassedLevel", [rect(TOP, (0, -380), (1040, 140)), text(size=96, bold=True, fit=True), {"type": "BaseText"}],
            id="passedLevel"),
        obj("Earned", [rect(TOP, (0, -530), (700, 110)), {"type": "TextHolder", "info": ref("earnedInfo"),
                                                          "image": ref("earnedCoin")}], [
            obj("Info", [rect(CENTER, (0, 0), (600, 110)), text(size=92, color=GOLD, bold=True), {"type": "BaseText"}],
                id="earnedInfo"),
            obj("Coin", [rect(CENTER, (0, 0), (96, 96)), image("coin"), {"type": "Base"}], id="earnedCoin"),
        ], id="earned"),
        button("ShareButton", "shareButton", BOTTOM, (0, 280), (540, 130), SHARE, "share", "Succeed/Share",
               "succeed", "TakeScreenShotAndShare"),
        label("TapToContinue", "Succeed/TapToContinue", BOTTOM, (0, 110), (1000, 100), 56,
              components=[{"type": "Base"}], id="tapToContinue"),
        toast("SavedToast", "savedToast", "Succeed/Saved", BOTTOM, (0, 280)),
        coin_counter("succeedCoins"),
    ], id="succeed", active=False)


STORE_CELLS = 9          # at least as many as the longer skin list
STORE_COLUMNS = 3
CELL_SIZE = (300, 320)
CELL_STEP = (330, 350)
CELL_TOP = -720          # centre of the first row, below the top


def store_cell(k):
    """One cell: the skin's picture, its label (equip text or price), coin and lock markers, and a check
    badge on the worn skin."""
    col, row = k % STORE_COLUMNS, k // STORE_COLUMNS
    x = (col - (STORE_COLUMNS - 1) / 2) * CELL_STEP[0]
    y = CELL_TOP - row * CELL_STEP[1]
    cid = f"storeCell{k}"
    return obj(f"Cell{k}", [
        rect(TOP, (x, y), CELL_SIZE),
        image("button", [1, 1, 1, 0.96], hit=True, border=[48, 48, 48, 48]),
        {"type": "BaseButtonScale", "onClick": [{"target": ref(cid), "operation": "OnClick"}]},
        {"type": "StoreButton", "infoText": ref(cid + "Label"), "skinImage": ref(cid + "Icon"),
         "lockImage": ref(cid + "Lock"), "coinImage": ref(cid + "Coin"), "selectedMark": ref(cid + "Check"),
         "burst": ref("storeBurst")},
    ], [
        obj("Icon", [rect(CENTER, (0, 34), (200, 200)), image("skins/ball_sunny")], id=cid + "Icon"),
        obj("Label", [rect(CENTER, (0, -112), (280, 64)), text(size=48, color=INK, shadow=False)],
            id=cid + "Label"),
        obj("Coin", [rect(CENTER, (-96, -112), (52, 52)), image("coin")], id=cid + "Coin"),
        obj("Lock", [rect(CENTER, (-112, 122), (60, 60)), image("circle", INK)], [
            obj("Icon", [rect(CENTER, (0, 0), (40, 40)), image("icon_lock")]),
        ], id=cid + "Lock"),
        obj("Check", [rect(CENTER, (112, 122), (64, 64)), image("circle", GO)], [
            obj("Icon", [rect(CENTER, (0, 0), (44, 44)), image("icon_check")]),
        ], id=cid + "Check"),
    ], id=cid)


SPARKS = 10


def unlock_burst():
    """Played over a cell just bought: a soft flash and a ring of stars; placed like the cells."""
    return obj("Burst", [rect(TOP, (0, CELL_TOP), (10, 10)), {"type": "Burst", "glow": ref("storeBurstGlow"),
                                                            "sparks": [ref(f"storeSpark{k}") for k in range(SPARKS)]}], [
        obj("Glow", [rect(CENTER, (0, 0), (440, 440)), image("glow", [1.0, 0.84, 0.25, 0.6]), {"type": "Base"}], id="storeBurstGlow"),
        *[obj(f"Spark{k}", [rect(CENTER, (0, 0), (58, 58)), image("icon_star", GOLD), {"type": "Base"}],
              id=f"storeSpark{k}") for k in range(SPARKS)],
    ], id="storeBurst", active=False)


def store_tab(name, id, x, key, operation):
    return obj(name, [
        rect(TOP, (x, -470), (400, 118)),
        image("button", [0.55, 0.56, 0.68, 1], hit=True, border=[48, 48, 48, 48]),
        {"type": "BaseButtonScale", "onClick": [{"target": ref("store"), "operation": operation}]},
    ], [label("Label", key, CENTER, (0, 0), (380, 118), 54, bold=True)], id=id)


def store_screen():
    cells = [store_cell(k) for k in range(STORE_CELLS)]
    return obj("Store", [rect(FULL, size=(0, 0)), {
        "type": "Store", "showTime": 0.3, "hideTime": 0, "coinsText": ref("storeCoinsAmount"),
        "textInfo": ref("storeInfo"), "buttons": [ref(f"storeCell{k}") for k in range(STORE_CELLS)],
        "ballTab": ref("storeBallTab"), "holeTab": ref("storeHoleTab"),
        "openTabColor": ACCENT, "closedTabColor": [0.55, 0.56, 0.68, 1]}], [
        # Takes every press the cells and buttons leave, so that none reaches the touch surface.
        obj("Backdrop", [rect(FULL, size=(0, 0)), image(color=[0.11, 0.09, 0.24, 0.9], hit=True)]),
        label("Title", "Store/Title", TOP, (0, -215), (1000, 110), 76, bold=True),
        obj("CloseButton", [
            rect(TOP_RIGHT, (-90, -90), (120, 120)),
            image("circle", [0.93, 0.34, 0.44, 1], hit=True),
            {"type": "BaseButtonScale", "onClick": [{"target": ref("store"), "operation": "OnCloseStore"}]},
        ], [obj("Icon", [rect(CENTER, (0, 0), (78, 78)), image("icon_close")])]),
        coin_counter("storeCoins", TOP, (0, -335)),
        store_tab("BallTab", "storeBallTab", -215, "Store/Balls", "OnSelectBallSkins"),
        store_tab("HoleTab", "storeHoleTab", 215, "Store/Holes", "OnSelectHoleSkins"),
        obj("Cells", [rect(FULL, size=(0, 0))], cells),
        unlock_burst(),
        obj("Info", [rect(TOP, (0, -1700), (1000, 100)), text(size=64, color=GOLD),
                     {"type": "BaseText"}], id="storeInfo"),
    ], id="store", active=False)
DAILY_REWARDS = [50, 100, 150, 250, 500]
DAY_CELLS = [(-300, 215), (0, 215), (300, 215), (-150, -145), (150, -145)]


def day_cell(index, position):
    n = index + 1
    w, h = 270, 330
    return obj(f"Day{n}", [rect(CENTER, position, (w, h)), image("button", CARD, border=[48, 48, 48, 48]),
                           {"type": "ItemDaily", "current": ref(f"day{n}Current"), "amount": ref(f"day{n}Amount"),
                            "claimed": ref(f"day{n}Claimed")}], [
        obj("Current", [rect(CENTER, (0, 0), (w, h)), image("button", ACCENT, border=[48, 48, 48, 48])],
            id=f"day{n}Current", active=False),
        label("DayLabel", f"Daily/Day{n}", CENTER, (0, 118), (w, 60), 44, color=INK, shadow=False),
        obj("Coin", [rect(CENTER, (0, 8), (120, 120)), image("coin")]),
        obj("Amount", [rect(CENTER, (0, -104), (w, 70)), text(str(DAILY_REWARDS[index]), size=60, color=INK,
                                                               shadow=False)], id=f"day{n}Amount"),
        obj("Claimed", [rect(CENTER, (0, 0), (w, h)), image("button", [0.22, 0.72, 0.40, 1],
                                                           border=[48, 48, 48, 48])], [
            obj("Check", [rect(CENTER, (0, 0), (150, 150)), image("icon_check")]),
        ], id=f"day{n}Claimed", active=False),
    ], id=f"day{n}")


def daily_screen():
    return obj("Daily", [rect(FULL, size=(0, 0)), {"type": "Daily", "showTime": 0.3, "hideTime": 0,
                                                  "items": [ref(f"day{i + 1}") for i in range(5)],
                                                  "rewards": DAILY_REWARDS, "btnClaim": ref("claimButton"),
                                                  "btnTimer": ref("rewardTimer"),
                                                  "notificationManage": ref("notifications")}], [
        *panel((980, 1300), (0, 20)),
        obj("Header", [rect(CENTER, (0, 560), (600, 170))], [
            obj("Icon", [rect(CENTER, (0, 105), (170, 170)), image("circle", GIFT)], [
                obj("Gift", [rect(CENTER, (0, 0), (104, 104)), image("icon_daily")]),
            ]),
        ]),
        label("Title", "Daily/Title", CENTER, (0, 520), (900, 100), 76, color=INK, shadow=False, bold=True),
        label("Subtitle", "Daily/Subtitle", CENTER, (0, 440), (900, 60), 40, color=MUTED, shadow=False),
        *[day_cell(i, p) for i, p in enumerate(DAY_CELLS)],
        obj("ClaimButton", [
            rect(CENTER, (0, -460), (560, 150)),
            image("button", GO, hit=True, border=[48, 48, 48, 48]),
            {"type": "BaseButtonScale", "onClick": [{"target": ref("daily"), "operation": "onClaim"}]},
        ], icon_and_label((560, 150), "check", "Daily/Claim", 64), id="claimButton", active=False),
        obj("Timer", [rect(CENTER, (0, -480), (560, 130)), image("button", CARD, border=[48, 48, 48, 48]),
                      text(" 00:00:00", size=72, color=INK, shadow=False)], [
            label("Caption", "Daily/NextReward", CENTER, (0, 105), (800, 60), 42, color=MUTED, shadow=False),
        ], id="rewardTimer"),
        round_button("CloseButton", None, CENTER, (440, 660), 104, CLOSE, "close", "daily", "OnCloseDaily"),
        coin_counter("dailyCoins", source="claimButton"),
    ], id="daily", active=False)


def settings_row(name, key, y, icon, control):
    return obj(name, [rect(CENTER, (0, y), (800, 140))], [
        obj("Icon", [rect(CENTER, (-340, 0), (96, 96)), image(f"icon_{icon}", INK)]),
        label("Label", key, CENTER, (-90, 0), (380, 100), 56, color=INK, shadow=False, align="MiddleLeft"),
        control,
    ])


def settings_screen():
    toggle = obj("SoundToggle", [rect(CENTER, (320, 0), (130, 130)),
                                 image("button", CARD, hit=True, border=[48, 48, 48, 48]),
                                 {"type": "Toggle", "isOn": True, "graphic": ref("soundCheck")}], [
        obj("Check", [rect(CENTER, (0, 0), (104, 104)), image("icon_check", GO)], id="soundCheck"),
    ], id="soundToggle")
    dropdown = obj("LanguageDropdown", [rect(CENTER, (230, 0), (330, 110)),
                                        image("button", CARD, hit=True, border=[48, 48, 48, 48]),
                                        {"type": "Dropdown", "options": ["Español", "English", "Português"],
                                         "value": 1, "captionText": ref("languageCaption"),
                                         "style": {"sprite": "ui/button.png", "border": [48, 48, 48, 48],
                                                   "listColor": WHITE, "chosenColor": [1.0, 0.55, 0.18, 0.22],
                                                   "textColor": INK, "boldChosen": True, "padding": 12,
                                                   "shadowSprite": "ui/button_shadow.png",
                                                   "shadowBorder": [68, 68, 68, 68], "shadowSpread": 22,
                                                   "shadowOffset": [0, -10]}}], [
        obj("Caption", [rect(CENTER, (-20, 0), (250, 100)), text(size=46, color=INK, shadow=False)],
            id="languageCaption"),
        obj("Arrow", [rect(CENTER, (130, 0), (50, 100)), text("▾", size=46, color=MUTED, shadow=False)]),
    ], id="languageDropdown")
    return obj("Settings", [rect(FULL, size=(0, 0)), {"type": "SettingsManager", "showTime": 0.3, "hideTime": 0,
                                                     "sm": ref("soundManager"), "dropDown": ref("languageDropdown"),
                                                     "tg": ref("soundToggle")}], [
        *panel((920, 900)),
        label("Title", "Settings/Title", CENTER, (0, 330), (760, 110), 76, color=INK, shadow=False, bold=True),
        settings_row("SoundRow", "Settings/Sound", 130, "sound_on", toggle),
        settings_row("LanguageRow", "Settings/Language", -50, "star", dropdown),
        button("PrivacyButton", None, CENTER, (0, -280), (700, 140), SHARE, "lock", "Settings/Privacy",
               "settings", "OnClickPrivacity"),
        round_button("CloseButton", None, CENTER, (400, 390), 110, CLOSE, "close", "settings", "OnCloseSettings"),
    ], id="settings", active=False)


def canvas():
    return obj("Canvas", [{"type": "Canvas"}, {"type": "CanvasManager"}], [
        touchpad(),
        game_screen(),
        start_screen(),
        fail_screen(),
        succeed_screen(),
        store_screen(),
        daily_screen(),
        settings_screen(),
        obj("FPSDisplay", [{"type": "FPSDisplay"}], active=False),
    ])


def main():
    full = os.path.join(ROOT, SCENE)
    with open(full) as f:
        text_ = f.read()
    scene = json.loads(text_)
    ui = canvas()
    names = [o["name"] for o in scene["objects"]]
    if names.count("Canvas") != 1:
        raise SystemExit(f"{SCENE}: expected one Canvas object, found {names.count('Canvas')}")
    scene["objects"][names.index("Canvas")] = ui
    with open(full, "w") as f:
        f.write(json.dumps(scene, indent=1) + ("\n" if text_.endswith("\n") else ""))
    print(f"wrote the Canvas of {SCENE}")


if __name__ == "__main__":
    main()
