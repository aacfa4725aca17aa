#include "game/scene/BoostsScene.h"

#include "game/scene/SceneWidgets.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/Clicker.h"
#include "game/board/UIManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/progression/Shop.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);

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
    static SpriteRegistry fallbackSprites;
    SpriteRegistry& reg = scene.services().sprites ? *scene.services().sprites : fallbackSprites;
    auto square = [&reg](const char* name, std::uint32_t fill, std::uint32_t border) {
        Color f = Color::Hex(fill), b = Color::Hex(border);
        return reg.Add(name, [f, b] { return WeaponArt::RoundedSquare(f, b, 6); });
    };
    Art a;
    a.on = square("BoostButtonOn", 0x27ae60, 0xf6c343);
    a.off = square("BoostButtonOff", 0x6c5ce7, 0x4834b4);
    a.plate = square("BoostTimerPlate", 0x1a252f, 0x1a252f);
    a.box = square("BoostPanelBox", 0x2c3e50, 0x1a252f);
    a.watch = square("BoostWatch", 0xe67e22, 0xb9651b);
    a.watchGrey = square("BoostWatchGrey", 0x95a5a6, 0x717d7e);
    // The main scene registers the rays; the same name gives the same picture.
    a.rays = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    return a;
}

// One look of the boost button: its plate with the "x2" mark.
GameObject* MakeLook(Scene& scene, const char* name, GameObject* button, SpriteId sprite) {
    GameObject* look = MakeStretched(scene, name, button);
    AddImage(look, sprite, kWhite, false);
    Label* mark = AddLabel(Make(scene, "Text", look, {0.5f, 0.5f}, {0, 12}, {140, 60}), "x2", 48, kWhite);
    mark->bold = true;
    return look;
}

GameObject* BuildButton(Scene& scene, GameObject& canvas, DoubleCoinsProduction* boost, const Art& art) {
    GameObject* button = Make(scene, "DoubleCoinsProductionButton", &canvas, {0, 0}, {90, 150}, {140, 110});
    // The whole button takes the tap; its looks are pictures only.
    AddImage(button, Color{0, 0, 0, 0}, true);
    button->AddComponent<Button>()->Bind("DoubleCoinsProduction.OnClick_OpenHUD",
                                         [boost] { boost->OnClick_OpenHUD(); });

    GameObject* shine = Make(scene, "ButtonShine", button, {0.5f, 0.5f}, {0, 0}, {230, 230});
    AddImage(shine, art.rays, kWhite, false);
    scene.tweens().Rotate(shine, -360, 6).SetEase(Ease::Linear).SetLoops(-1);
    shine->SetActive(false);
    boost->ButtonShine = shine;

    boost->AvatarEffectDisabled = MakeLook(scene, "AvatarEffectDisabled", button, art.off);
    boost->AvatarEffectEnabled = MakeLook(scene, "AvatarEffectEnabled", button, art.on);
    boost->AvatarEffectEnabled->SetActive(false);

    GameObject* plate = Make(scene, "timerIndicator", button, {0.5f, 0}, {0, 22}, {128, 36});
    AddImage(plate, art.plate, kWhite, false);
    boost->BoostText = AddLabel(MakeStretched(scene, "BoostText", plate), "00:00", 26, Color::Hex(0x7dff7a));
    boost->BoostText->bold = true;
    plate->SetActive(false);
    boost->timerIndicator = plate;
    return button;
}

GameObject* BuildPanel(Scene& scene, GameObject& canvas, DoubleCoinsProduction* boost, const Art& art) {
    GameObject* panel = MakeStretched(scene, "DoubleProductionHUD", &canvas);
    // The backdrop takes every tap while the panel is up.
    AddImage(panel, Color::Hex(0x000000, 0.75f), true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {0, 0}, {620, 760});
    AddImage(box, art.box, kWhite, true);
    AddLabel(Make(scene, "Title", box, {0.5f, 1}, {0, -70}, {560, 80}), Localized(scene, "X2 COINS"), 56,
             kGold)
        ->bold = true;
    GameObject* icon = Make(scene, "Icon", box, {0.5f, 1}, {0, -210}, {170, 140});
    AddImage(icon, art.on, kWhite, false);
    AddLabel(MakeStretched(scene, "Text", icon), "x2", 72, kWhite)->bold = true;
    boost->Description =
        AddLabel(Make(scene, "Description", box, {0.5f, 0.5f}, {0, 20}, {580, 100}), "", 32, kWhite);

    GameObject* bar = Make(scene, "TimerBar", box, {0.5f, 0.5f}, {0, -90}, {500, 56});
    AddImage(bar, Color::Hex(0x1a252f), false);
    GameObject* fill = Make(scene, "TimerSliderImg", bar, {0.5f, 0.5f}, {0, 0}, {488, 44});
    boost->TimerSliderImg = AddImage(fill, Color::Hex(0x27ae60), false);
    boost->TimerSliderImg->fillMethod = Image::FillMethod::Horizontal;
    boost->TimerSliderImg->fillAmount = 0;
    boost->TimerText = AddLabel(MakeStretched(scene, "TimerText", bar), "0h:00m", 34, kWhite);
    boost->TimerText->bold = true;

    GameObject* watch = Make(scene, "WatchBtnGO", box, {0.5f, 0}, {0, 130}, {380, 120});
    AddImage(watch, art.watch, kWhite, true);
    watch->AddComponent<Button>()->Bind("DoubleCoinsProduction.OnClick_Watch",
                                        [boost] { boost->OnClick_Watch(); });
    AddLabel(Make(scene, "Text", watch, {0.5f, 0.5f}, {30, 0}, {300, 70}), Localized(scene, "WATCH"), 40,
             kWhite)
        ->bold = true;
    // A play mark on the left of the button.
    AddLabel(Make(scene, "PlayMark", watch, {0, 0.5f}, {60, 0}, {70, 70}), ">", 52, kWhite)->bold = true;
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

// The bottom controls move as one group: a stretched copy of the canvas, so each control keeps its
// own anchors and the group only adds its height.
GameObject* GatherBottomElements(Scene& scene, GameObject& canvas,
                                 std::initializer_list<GameObject*> controls) {
    GameObject* group = MakeStretched(scene, "bottomElementsRT", &canvas);
    PlaceUnderPanels(group);
    for (GameObject* control : controls)
        if (control) control->SetParent(group);
    return group;
}

}  // namespace

BoostsObjects BuildBoostsScene(Scene& scene, GameObject& canvas) {
    BoostsObjects out;
    DoubleCoinsProduction* boost = DoubleCoinsProduction::Instance;
    if (!boost) {
        Log::Line("boosts: the scene has no DoubleCoinsProduction; the boost is not built");
        return out;
    }
    out.doubleCoinsProduction = boost;
    Art art = RegisterArt(scene);
    out.boostButton = BuildButton(scene, canvas, boost, art);
    PlaceUnderPanels(out.boostButton);
    out.panel = BuildPanel(scene, canvas, boost, art);
    if (UIManager* ui = UIManager::Instance) ui->allPanels.push_back(out.panel);

    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance) {
        Ads::VideoButton entry;
        entry.Image = boost->WatchBtnGO->GetComponent<Image>();
        entry.Button = boost->WatchBtnGO->GetComponent<Button>();
        entry.ColorfulSprite = art.watch;
        entry.GraySprite = art.watchGrey;
        buttons->Buttons.push_back(entry);
    }
    if (GameObject* badge = scene.FindByName("VideoNotAvailableBadge"))
        boost->VideoNotAvailableBadge = badge->GetComponent<Features::VideoNotAvailableBadge>();

    // The drop timer rises with the buttons: left behind, the raised buttons would cover its ends.
    GameObject* dropTimer = Clicker::Instance ? &Clicker::Instance->gameObject() : nullptr;
    out.bottomElements =
        GatherBottomElements(scene, canvas, {dropTimer, scene.FindByName("ShopButton"), out.boostButton});
    if (AdsManager* ads = AdsManager::Instance) {
        ads->bottomElementsRT = out.bottomElements;
        ads->ShopPanel = Shop::Instance ? Shop::Instance->ShopHUD : nullptr;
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
