/*
 * Builds the double-production boost's button and panel in code and stores pointers to their parts
 * in the DoubleCoinsProduction instance, whose methods the buttons call. BuildBoostsScene
 * registers the pictures first, makes the button and the panel from them, then connects the result
 * to the panel list, the video buttons, the badge and the ad service. Those partners are found
 * through their Instance or by object name, so they must exist before the call. A missing partner
 * is passed over and the widgets still get built; only a missing boost manager stops the build.
 */
#include "game/scene/BoostsScene.h"

#include "game/scene/SceneWidgets.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/UIManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/progression/Shop.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;

const Color kWhite{1, 1, 1, 1};
// These sizes serve both as the widget's rect and as the size its picture is drawn at, so one edit
// changes the two together.
constexpr Vec2 kPlateSize{124, 24};
constexpr Vec2 kBoxSize{620, 760};
constexpr Vec2 kWatchSize{380, 120};
const Color kGold = Color::Hex(0xf6c343);

// Ids shared by the two builders: the "on" plate, for instance, is a look of the main-screen
// button and also the icon in the panel.
struct Art {
    SpriteId on = 0;
    SpriteId off = 0;
    SpriteId plate = 0;
    SpriteId box = 0;
    SpriteId watch = 0;
    SpriteId watchGrey = 0;
    SpriteId rays = 0;
};

Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    // Each picture is drawn at the size it is shown at, so its corners and rim stay even.
    auto box = [&reg](const char* name, Vec2 size, std::uint32_t fill, std::uint32_t border, int radius,
                      int rim, bool lit) {
        // The colours and whole-number sizes are worked out before the drawing function is made
        // and captured by value, so it keeps no reference to this call's locals and can run after
        // RegisterArt has returned.
        Color f = Color::Hex(fill), b = Color::Hex(border);
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        return reg.Add(name, [=] { return WeaponArt::RoundedRect(w, h, f, b, radius, rim, lit); });
    };
    // Taken from the slot, so the button's pictures follow any change to the slot's size.
    const Vec2 button{slots::BoostButton.rect.w, slots::BoostButton.rect.h};
    Art a;
    a.on = box("BoostButtonOn", button, 0x27ae60, 0xf6c343, 16, 4, true);
    a.off = box("BoostButtonOff", button, 0x6c5ce7, 0x4834b4, 16, 4, true);
    a.plate = box("BoostTimerPlate", kPlateSize, 0x1a252f, 0x1a252f, 8, 0, false);
    a.box = box("BoostPanelBox", kBoxSize, 0x2c3e50, 0x1a252f, 32, 8, false);
    a.watch = box("BoostWatch", kWatchSize, 0xe67e22, 0xb9651b, 30, 5, true);
    a.watchGrey = box("BoostWatchGrey", kWatchSize, 0x95a5a6, 0x717d7e, 30, 5, true);
    // The main scene registers the rays; the same name gives the same picture.
    a.rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    return a;
}

// One look of the boost button: its plate with the "x2" mark.
GameObject* MakeLook(Scene& scene, const char* name, GameObject* button, SpriteId sprite) {
    // The look fills the button and its image ignores taps. The mark sits 13 units above the
    // centre, which leaves the lower edge to the timer plate.
    GameObject* look = MakeStretched(scene, name, button);
    AddImage(look, sprite, kWhite, false);
    Label* mark = AddLabel(Make(scene, "Text", look, {0.5f, 0.5f}, {0, 13}, {140, 44}), "x2", 36, kWhite);
    mark->bold = true;
    return look;
}

// Children are made back to front: the shine, the two looks, then the timer plate. The button
// starts in its idle state, with only the "off" look showing; the shine, the "on" look and the
// plate are hidden.
GameObject* BuildButton(Scene& scene, GameObject& canvas, DoubleCoinsProduction* boost, const Art& art) {
    GameObject* button = MakeInSlot(scene, canvas, "DoubleCoinsProductionButton", slots::BoostButton);
    // The whole button takes the tap; its looks are pictures only.
    AddImage(button, Color{0, 0, 0, 0}, true);
    // The handler holds a bare pointer, so the boost component must live as long as this button
    // can be tapped.
    button->AddComponent<Button>()->Bind("DoubleCoinsProduction.OnClick_OpenHUD",
                                         [boost] { boost->OnClick_OpenHUD(); });

    GameObject* shine = Make(scene, "ButtonShine", button, {0.5f, 0.5f}, {0, 0}, {170, 170});
    AddImage(shine, art.rays, kWhite, false);
    // A turn of 360 degrees in 6 seconds is 60 degrees a second; the linear ease keeps that speed
    // constant, so no pause shows where one loop meets the next.
    scene.tweens().Rotate(shine, -360, 6).SetEase(Ease::Linear).SetLoops(-1);
    shine->SetActive(false);
    boost->ButtonShine = shine;

    boost->AvatarEffectDisabled = MakeLook(scene, "AvatarEffectDisabled", button, art.off);
    boost->AvatarEffectEnabled = MakeLook(scene, "AvatarEffectEnabled", button, art.on);
    boost->AvatarEffectEnabled->SetActive(false);

    GameObject* plate = Make(scene, "timerIndicator", button, {0.5f, 0}, {0, 15}, kPlateSize);
    AddImage(plate, art.plate, kWhite, false);
    // The text is a child of the plate, so switching timerIndicator on or off takes the countdown
    // with it.
    boost->BoostText = AddLabel(MakeStretched(scene, "BoostText", plate), "00:00", 22, Color::Hex(0x7dff7a));
    boost->BoostText->bold = true;
    plate->SetActive(false);
    boost->timerIndicator = plate;
    return button;
}

// Builds the panel with its children while it is active and hides it as the last step. The
// description is left empty and the timer shows a placeholder; the boost gets pointers to both.
GameObject* BuildPanel(Scene& scene, GameObject& canvas, DoubleCoinsProduction* boost, const Art& art) {
    GameObject* panel = MakeStretched(scene, "DoubleProductionHUD", &canvas);
    // The backdrop takes every tap while the panel is up.
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, kBoxSize);
    AddImage(box, art.box, kWhite, true);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80}), Localized(scene, "X2 COINS"), 56,
             kGold)
        ->bold = true;
    // The button's own look, at its proportions.
    GameObject* icon = Make(scene, "Icon", box, {0.5f, 1}, {0, -210}, {200, 100});
    AddImage(icon, art.on, kWhite, false);
    AddLabel(MakeStretched(scene, "Text", icon), "x2", 72, kWhite)->bold = true;
    boost->Description =
        AddLabel(Make(scene, "Description", box, {0.5f, 0.5f}, {0, 20}, {580, 100}), "", 32, kWhite);

    GameObject* bar = Make(scene, "TimerBar", box, {0.5f, 0.5f}, {0, -90}, {500, 56});
    AddImage(bar, Color::Hex(0x1a252f), false);
    // The fill is 12 units smaller than the bar each way, 488 x 44 inside 500 x 56, which leaves
    // an even border of 6 units around it.
    GameObject* fill = Make(scene, "TimerSliderImg", bar, {0.5f, 0.5f}, {0, 0}, {488, 44});
    boost->TimerSliderImg = AddImage(fill, Color::Hex(0x27ae60), false);
    // Horizontal fill shows a fraction of the width: 0 shows nothing, and 0.5 would show 244 of
    // the 488 units.
    boost->TimerSliderImg->fillMethod = Image::FillMethod::Horizontal;
    boost->TimerSliderImg->fillAmount = 0;
    boost->TimerText = AddLabel(MakeStretched(scene, "TimerText", bar), "0h:00m", 34, kWhite);
    boost->TimerText->bold = true;

    GameObject* watch = Make(scene, "WatchBtnGO", box, {0.5f, 0}, {0, 130}, kWatchSize);
    AddImage(watch, art.watch, kWhite, true);
    watch->AddComponent<Button>()->Bind("DoubleCoinsProduction.OnClick_Watch",
                                        [boost] { boost->OnClick_Watch(); });
    AddLabel(Make(scene, "Text", watch, {0.5f, 0.5f}, {30, 0}, {300, 70}), Localized(scene, "WATCH"), 40,
             kWhite)
        ->bold = true;
    // A play mark on the left of the button.
    AddLabel(Make(scene, "PlayMark", watch, {0, 0.5f}, {60, 0}, {70, 70}), ">", 52, kWhite)->bold = true;
    // BuildBoostsScene reads this pointer without a null check when it registers the video button,
    // so it must be set before the panel builder returns.
    boost->WatchBtnGO = watch;

    GameObject* close = Make(scene, "CloseButton", box, {1, 1}, {-40, -40}, {80, 80});
    AddImage(close, Color::Hex(0xc0392b), true);
    close->AddComponent<Button>()->Bind("DoubleCoinsProduction.OnClick_CloseHUD",
                                        [boost] { boost->OnClick_CloseHUD(); });
    AddLabel(MakeStretched(scene, "Text", close), "X", 44, kWhite)->bold = true;

    panel->SetActive(false);
    boost->DoubleProductionHUD = panel;
    return panel;
}

}  // namespace

BoostsObjects BuildBoostsScene(Scene& scene, GameObject& canvas) {
    BoostsObjects out;
    DoubleCoinsProduction* boost = DoubleCoinsProduction::Instance;
    // Without the manager the caller gets four null pointers; the bottom controls are not gathered
    // here and no payer is set.
    if (!boost) {
        Log::Line("boosts: the scene has no DoubleCoinsProduction; the boost is not built");
        return out;
    }
    out.doubleCoinsProduction = boost;
    Art art = RegisterArt(scene);
    out.boostButton = BuildButton(scene, canvas, boost, art);
    out.panel = BuildPanel(scene, canvas, boost, art);
    if (UIManager* ui = UIManager::Instance) ui->allPanels.push_back(out.panel);

    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(boost->WatchBtnGO->GetComponent<Button>(), nullptr, art.watch, art.watchGrey);
    // The badge is found by its object name. If that name changes, the boost is left without a
    // badge and nothing is logged.
    if (GameObject* badge = scene.FindByName("VideoNotAvailableBadge"))
        boost->VideoNotAvailableBadge = badge->GetComponent<Features::VideoNotAvailableBadge>();

    // Every control of a rising slot (the drop timer, the shortcuts, the shop, upgrades and boost
    // buttons) is already in the group.
    out.bottomElements = &BottomElements(scene, canvas);
    if (AdsManager* ads = AdsManager::Instance) {
        ads->bottomElementsRT = out.bottomElements;
        // With no shop in the scene this writes null over whatever the ad service held.
        ads->ShopPanel = Shop::Instance ? Shop::Instance->ShopHUD : nullptr;
        // The payer is kept by the ad service, so it holds a Ref and asks it again at each
        // payment; if the boost is gone by then, the callback does nothing.
        Ref<DoubleCoinsProduction> self = boost;
        ads->SetPayer(VideoType::DoubleCoinsProduction, [self] {
            if (DoubleCoinsProduction* b = self.Get()) b->VideoWatchedCallback();
        });
    } else {
        Log::Line("boosts: no ad service in the scene; the boost video pays nothing");
    }
    return out;
}

}  // namespace mf
