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
SHADOW = {"shadowColor": [0, 0, 0, 0.4], "shadowOffset": [0, -5]}

TOP = ([0.5, 1], [0.5, 1])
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
          bold=False):
    """A static text shown in the current language."""
    return obj(name, [rect(anchors, position, size), text(size=font, color=color, shadow=shadow, bold=bold, fit=True),
                      {"type": "LocalizedText", "key": key}, *components], id=id)


def button(name, id, anchors, position, size, color, icon, key, action_target, operation):
    w, h = size
    return obj(name, [
        rect(anchors, position, size),
        image("button", color, hit=True, border=[48, 48, 48, 48]),
        {"type": "BaseButtonScale", "onClick": [{"target": ref(action_target), "operation": operation}]},
    ], [
        obj("Icon", [rect(CENTER, (-w / 2 + h * 0.55, 0), (h * 0.56, h * 0.56)), image(f"icon_{icon}")]),
        label("Label", key, CENTER, (h * 0.28, 0), (w - h * 0.9, h), 56, bold=True),
    ], id=id)


def touchpad():
    return obj("Touchpad", [rect(FULL, size=(0, 0)), image(color=[1, 1, 1, 0], hit=True),
                            {"type": "Touchpad", "sensitivity": 8}], id="touchpad")


def start_screen():
    return obj("Start", [rect(FULL, size=(0, 0)), {"type": "Start", "showTime": 0.5, "hideTime": 0,
                                                  "logo": ref("logo"), "finger": ref("finger")}], [
        obj("Logo", [rect(TOP, (0, 300), (860, 300)), image("logo"), {"type": "Base"}], id="logo"),
        obj("DragTrack", [rect(BOTTOM, (35, 430), (560, 14)), image("bar_back", [1, 1, 1, 0.35])]),
        obj("Finger", [rect(BOTTOM, (-140, 430), (236, 280), pivot=(0.356, 0.943)), image("finger"),
                       {"type": "Base"}], id="finger"),
        label("Hint", "Start/Hint", BOTTOM, (0, 170), (1000, 90), 56, color=INK, shadow=False, bold=True),
    ], id="start", active=False)


def level_badge(name, id, x, fill, digits):
    return obj(name, [rect(CENTER, (x, 0), (124, 124)), image("circle", fill)], [
        obj("Number", [rect(FULL, size=(0, 0)), text(size=60, color=digits, shadow=False, bold=True),
                       {"type": "BaseText"}], id=id),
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


def succeed_screen():
    return obj("Succeed", [rect(FULL, size=(0, 0)), {"type": "Succeed", "showTime": 0.9, "hideTime": 0,
                                                    "passedLevel": ref("passedLevel"),
                                                    "earnedText": ref("earned"),
                                                    "tapToContinue": ref("tapToContinue"),
                                                    "screenShotButton": ref("shareButton")}], [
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
    ], id="succeed", active=False)


def canvas():
    return obj("Canvas", [{"type": "Canvas"}, {"type": "CanvasManager"}], [
        touchpad(),
        game_screen(),
        start_screen(),
        fail_screen(),
        succeed_screen(),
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
