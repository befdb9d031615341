#!/usr/bin/env python3
"""Writes data/scenes/PetsScene.json, the pets scene's layout, from the description below.
Edit here and run: python3 tools/scenes/build_pets_scene.py"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
INK = '#1d2b3a'


def rt(amin, pos, size, amax=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax or amin, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch(inset=(0, 0)):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [-inset[0], -inset[1]]}


def text(t, size, color='#ffffff', align='MiddleCenter', outline=True, wrap=False, style='Bold'):
    out = [{"type": "Text", "text": t, "font": "Dosis", "fontSize": size, "fontStyle": style, "color": color,
            "alignment": align, "horizontalOverflow": "Wrap" if wrap else "Overflow"}]
    if outline:
        out.append({"type": "Outline", "effectColor": INK, "effectDistance": 3})
    return out


def label(name, amin, pos, size, t, fsize, **kw):
    return {"name": name, "components": [rt(amin, pos, size)] + text(t, fsize, **kw)}


def button(name, amin, pos, size, sprite, method, children=(), shortcuts=(), **extra):
    b = {"type": "Button", "onClick": {"target": "/Canvas", "component": "PetsSceneUI", "method": method}}
    if shortcuts:
        b["shortcuts"] = list(shortcuts)
    o = {"name": name, "components": [rt(amin, pos, size), {"type": "Image", "sprite": sprite, "preserveAspect": True}, b],
         "children": list(children)}
    o.update(extra)
    return o


def badge(name, t, colour='#ef5350'):
    return {"name": name, "components": [rt([1, 1], [-14, -14], [64, 64]),
                                         {"type": "Image", "sprite": "art/ui/ring.svg", "color": colour, "raycastTarget": False}],
            "children": [{"name": "Text", "components": [stretch()] + text(t, 36)}]}


def pet_panel():
    return {"name": "PanelPetInfo", "components": [stretch()], "children": [
        {"name": "Level", "components": [rt([0, 1], [120, -190], [136, 136]),
                                         {"type": "Image", "sprite": "art/ui/ring.svg", "color": "#ffca28", "raycastTarget": False}],
         "children": [label("Caption", [0.5, 1], [0, 18], [200, 40], "LEVEL", 28, color=INK, outline=False),
                      {"name": "Number", "components": [stretch()] + text("1", 64)}]},
        {"name": "XPBar", "components": [rt([0, 1], [500, -190], [560, 56]),
                                         {"type": "Image", "color": "#1d2b3acc", "raycastTarget": False}],
         "children": [{"name": "Fill", "components": [stretch((8, 8)),
                                                      {"type": "Image", "sprite": "art/ui/bar.svg", "imageType": "Filled",
                                                       "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}]},
                      {"name": "Text", "components": [stretch()] + text("0 / 0", 34)}]},
        {"name": "AbilityIcon", "components": [rt([0, 1], [120, -330], [128, 128]),
                                               {"type": "Image", "sprite": "art/pets/ability_key.svg", "raycastTarget": False}]},
        {"name": "Ability", "components": [rt([0, 1], [500, -330], [560, 140])] +
         text("", 30, color=INK, align='MiddleLeft', outline=False, wrap=True, style='Normal')},
        label("MealCaption", [0, 1], [250, -450], [300, 50], "Full meal:", 32, color=INK, outline=False, align='MiddleRight'),
        label("AbilityCurrent", [0, 1], [470, -450], [140, 50], "0 min", 36, color='#2e7d32', outline=False),
        label("Arrow", [0, 1], [560, -450], [60, 50], ">", 36, color=INK, outline=False),
        label("AbilityNext", [0, 1], [650, -450], [140, 50], "0 min", 36, color='#1565c0', outline=False),
        label("AwakeCaption", [0, 1], [250, -510], [300, 50], "Awake for:", 32, color=INK, outline=False, align='MiddleRight'),
        label("AwakeTimer", [0, 1], [520, -510], [240, 50], "00:00", 40, color='#ef6c00', outline=False),
        button("Select", [0.5, 0], [0, 70], [320, 110], "art/ui/button.svg", "OnSelectPetClick",
               [{"name": "Text", "components": [stretch()] + text("SELECT", 48)}]),
    ]}


def egg_panel():
    return {"name": "PanelEggInfo", "active": False, "components": [stretch()], "children": [
        {"name": "Egg", "components": [rt([0.5, 0.5], [0, 110], [150, 150]),
                                       {"type": "Image", "sprite": "art/map/egg.svg", "preserveAspect": True, "raycastTarget": False}]},
        {"name": "Hint", "components": [rt([0.5, 0.5], [0, -90], [680, 220])] +
         text("", 40, color=INK, outline=False, wrap=True)},
    ]}


def scene():
    ui = {"type": "PetsSceneUI",
          "petName": "/Canvas/Info/Name", "petLevel": "/Canvas/Info/PanelPetInfo/Level/Number",
          "currentXP": "/Canvas/Info/PanelPetInfo/XPBar/Text", "unhatcedDescription": "/Canvas/Info/PanelEggInfo/Hint",
          "abilityDescription": "/Canvas/Info/PanelPetInfo/Ability", "abilityCurrent": "/Canvas/Info/PanelPetInfo/AbilityCurrent",
          "abilityNext": "/Canvas/Info/PanelPetInfo/AbilityNext", "totalAbilityTimer": "/Canvas/Info/PanelPetInfo/AwakeTimer",
          "totalFullMeals": "/Canvas/Actions/FullMeal/Count/Text", "unusedXP": "/Canvas/Actions/UseXP/Pool/Text",
          "freeMealCounter": "/Canvas/Actions/FreeMeal/Count/Text", "freeMealTimer": "/Canvas/Actions/FreeMeal/Timer",
          "previousPetButton": "/Canvas/Stage/Previous", "nextPetButton": "/Canvas/Stage/Next",
          "selectPetButton": "/Canvas/Info/PanelPetInfo/Select", "fullMealsButton": "/Canvas/Actions/FullMeal",
          "freeMealsButton": "/Canvas/Actions/FreeMeal", "levelProgressImage": "/Canvas/Info/PanelPetInfo/XPBar/Fill",
          "petAbilityImage": "/Canvas/Info/PanelPetInfo/AbilityIcon", "panelPetInfo": "/Canvas/Info/PanelPetInfo",
          "panelEggInfo": "/Canvas/Info/PanelEggInfo", "petContainer": "/Canvas/Stage/PetContainer",
          "eggContainer": "/Canvas/Stage/EggContainer", "panelPetEggInfo": "/Canvas/Info",
          "toastMessagePrifab": "prefabs/ui/level/Toast.json", "feedArrow": "/Canvas/Actions/FeedArrow",
          "shopSmallPrifab": "prefabs/ui/meta/ShopSmall.json",
          "petsDefaultData": "catalogues/pets.json"}
    free_timer = {"name": "Timer", "active": False, "components": [rt([0.5, 0], [0, -34], [260, 50])] + text("00:00:00", 34)}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}, ui],
              "children": [
        {"name": "Sky", "components": [stretch(), {"type": "Image", "sprite": "art/backdrop/sky.svg", "raycastTarget": False}]},
        {"name": "Hills", "components": [rt([0, 0], [0, 0], [0, 520], amax=[1, 0], pivot=[0.5, 0]),
                                         {"type": "Image", "sprite": "art/backdrop/hills.svg", "raycastTarget": False}]},
        {"name": "Top", "components": [rt([0, 1], [0, 0], [0, 150], amax=[1, 1], pivot=[0.5, 1])], "children": [
            button("Back", [0, 1], [100, -80], [128, 134], "art/hud/button_left.svg", "OnBackArrowClick",
                   shortcuts=["Cancel"]),
            label("Title", [0.5, 1], [0, -78], [600, 110], "PETS", 80),
        ]},
        {"name": "Stage", "components": [rt([0.27, 0.5], [0, 20], [760, 640])], "children": [
            {"name": "Floor", "components": [rt([0.5, 0.5], [0, -200], [520, 120]),
                                             {"type": "Image", "sprite": "art/pets/figures/stage.svg", "raycastTarget": False}]},
            {"name": "EggContainer", "components": [rt([0.5, 0.5], [0, 0], [480, 440])]},
            {"name": "PetContainer", "components": [rt([0.5, 0.5], [0, 0], [480, 440])]},
            {"name": "EggButton", "components": [rt([0.5, 0.5], [0, 0], [380, 380]), {"type": "Image", "color": "#00000000"},
                                                 {"type": "Button", "transition": "None",
                                                  "onClick": {"target": "/Canvas", "component": "PetsSceneUI", "method": "OnUnhatchedEggClick"}}]},
            button("Previous", [0, 0.5], [70, 0], [128, 134], "art/hud/button_left.svg", "OnPreviousPetClick"),
            button("Next", [1, 0.5], [-70, 0], [128, 134], "art/hud/button_right.svg", "OnNextPetClick"),
        ]},
        {"name": "Info", "components": [rt([0.74, 0.5], [0, 30], [860, 700]), {"type": "Image", "sprite": "art/hud/panel.svg"},
                                        {"type": "CanvasGroup", "alpha": 1},
                                        {"type": "Animator", "controller": "anim/pets/PetInfoPanel.json"}],
         "children": [
            {"name": "Ribbon", "components": [rt([0.5, 1], [0, -10], [720, 168]),
                                              {"type": "Image", "sprite": "art/hud/ribbon.svg", "raycastTarget": False}]},
            {"name": "Name", "components": [rt([0.5, 1], [0, -40], [680, 100])] + text("", 60)},
            pet_panel(), egg_panel(),
        ]},
        {"name": "Actions", "components": [rt([0.27, 0], [0, 120], [760, 190])], "children": [
            button("UseXP", [0.5, 0.5], [-240, 0], [160, 160], "art/shop/xp_1.svg", "OnUseXPClick", [
                {"name": "Pool", "components": [rt([0.5, 0], [0, -20], [240, 60]),
                                                {"type": "Image", "sprite": "art/hud/counter_panel.svg", "raycastTarget": False}],
                 "children": [{"name": "Text", "components": [stretch()] + text("0 XP", 34)}]}]),
            button("FreeMeal", [0.5, 0.5], [0, 0], [160, 160], "art/rewards/pet_snack.svg", "OnUseFreeMealClick",
                   [badge("Count", "0", '#66bb6a'), free_timer]),
            button("FullMeal", [0.5, 0.5], [240, 0], [160, 160], "art/shop/meal_1.svg", "OnUseFullMealClick",
                   [badge("Count", "0")]),
            {"name": "FeedArrow", "active": False, "components": [rt([0.5, 0.5], [0, 170], [96, 128]),
                                                                 {"type": "Image", "sprite": "art/pets/figures/feed_arrow.svg", "raycastTarget": False},
                                                                 {"type": "Animator", "controller": "anim/pets/FeedArrow.json"}]},
        ]},
    ]}
    return {"comment": "The pets scene: eggs and pets one at a time on the stage, their card on the right, feeding and "
                       "experience below. Written by tools/scenes/build_pets_scene.py.",
            "settings": {},
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                 "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#8fd3ff"}]},
                {"prefab": "prefabs/core/SoundManager.json"},
                canvas]}


def anims():
    info = {"comment": "The pets scene's info card: it pops in with each pet shown and fades out while paging.",
            "defaultState": "PanelPetInfoInAnim",
            "states": [
                {"name": "PanelPetInfoInAnim", "length": 0.25, "tracks": [
                    {"property": "CanvasGroup.alpha", "keys": [[0, 0], [0.15, 1]]},
                    {"property": "localScale", "tangents": "smooth", "keys": [[0, [0.92, 0.92, 1]], [0.18, [1.02, 1.02, 1]], [0.25, [1, 1, 1]]]}]},
                {"name": "Shown", "loop": True, "length": 1, "tracks": [{"property": "CanvasGroup.alpha", "keys": [[0, 1]]}]},
                {"name": "PanelPetInfoOutAnim", "length": 0.15, "tracks": [
                    {"property": "CanvasGroup.alpha", "keys": [[0, 1], [0.15, 0]]},
                    {"property": "localScale", "keys": [[0, [1, 1, 1]], [0.15, [0.95, 0.95, 1]]]}]},
                {"name": "Out", "loop": True, "length": 1, "tracks": [{"property": "CanvasGroup.alpha", "keys": [[0, 0]]}]}],
            "transitions": [{"from": "PanelPetInfoInAnim", "to": "Shown", "exitTime": 1},
                            {"from": "PanelPetInfoOutAnim", "to": "Out", "exitTime": 1}]}
    arrow = {"comment": "The first-visit hint bobbing over the free meal button.",
             "states": [{"name": "Bob", "loop": True, "length": 0.9, "tracks": [
                 {"property": "RectTransform.anchoredPosition.y", "tangents": "smooth", "keys": [[0, 170], [0.45, 196], [0.9, 170]]}]}]}
    return {"data/anim/pets/PetInfoPanel.json": info, "data/anim/pets/FeedArrow.json": arrow}


def main():
    out = {"data/scenes/PetsScene.json": scene()}
    out.update(anims())
    for rel, doc in out.items():
        with open(os.path.join(ROOT, rel), 'w', encoding='utf-8') as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write('\n')
    print('wrote', ', '.join(out))


if __name__ == '__main__':
    main()
