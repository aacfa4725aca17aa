/*
 * Builds the pick-a-box round as one hidden panel and a separate opener object that starts it from
 * the events bar. A tap on a box goes to its OnPick, and the boxes share one CoinsReward, which
 * also holds the labels and receives the watch and collect taps. A watched video comes back to
 * that same CoinsReward through the payer set on AdsManager. The UI, ad and video-button
 * singletons are looked up once during the build, so they must exist by then; an absent one is
 * skipped and its wiring is left out. The timings come from content, with the opener's own values
 * as the fallback.
 */
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/UIManager.h"
#include "game/events/EventsOrderUI.h"
#include "game/minigames/PickABoxMinigame.h"
#include "game/scene/AlbumScene.h"
#include "game/scene/MinigamesArt.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;
using json = nlohmann::json;
namespace pab = PickABoxMinigame;

const Color kWhite{1, 1, 1, 1};
constexpr int kBoxes = 3;

// The opener's timings from <contentDir>/minigames.json ("PickABox": {"firstSeconds", "everySeconds"}).
void ReadTimings(const std::filesystem::path& contentDir, pab::Opener& opener) {
    // An empty path means no content was given, so the opener keeps its values and nothing is
    // logged.
    if (contentDir.empty()) return;
    std::ifstream in(contentDir / "minigames.json");
    // Parsing runs with exceptions off: a missing file gives a null value and malformed text a
    // discarded one. Neither is an object, so both leave through the return below with the timings
    // untouched.
    json j = in ? json::parse(in, nullptr, false) : json();
    auto section = j.is_object() ? j.find("PickABox") : j.end();
    if (!j.is_object() || section == j.end()) return;
    if (!section->is_object()) {
        Log::Line("minigames content: \"PickABox\" is not an object; the built-in timings are used");
        return;
    }
    // Each key is paired with the address of the field it fills, so a missing or bad value affects
    // that field alone and the other is still read.
    for (auto [key, field] :
         {std::pair{"firstSeconds", &opener.firstSeconds}, {"everySeconds", &opener.everySeconds}}) {
        auto v = section->find(key);
        if (v == section->end()) continue;
        // The type is tested first because get would throw on a string. Both ends are allowed: 1
        // and 86400 (24 * 60 * 60, one day) are stored, while 0.5 or 90000 is logged and the field
        // stays as it was.
        if (v->is_number() && v->get<double>() >= 1 && v->get<double>() <= 86400)
            *field = v->get<float>();
        else
            Log::Write("minigames content: \"PickABox.", key,
                       "\" is not a number of seconds from 1 to 86400; the built-in value is kept");
    }
}

}  // namespace

PickABoxObjects BuildPickABoxScene(Scene& scene, GameObject& canvas,
                                   const std::filesystem::path& contentDir) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    SpriteId boxPicture = reg.Add("PickABoxPicture", [] { return MinigamesArt::CardBox(); });
    SpriteId coin = shopui::CoinSprite(scene);
    SpriteId glow = reg.Add("PickABoxGlowCoin",
                            [] { return WeaponArt::Disc(Color::Hex(0xfff59d), Color::Hex(0xff9f1a)); });
    SpriteId green = shopui::ButtonSprite(scene, "PickABoxWatchButton", 0x27ae60, 300, 96);
    SpriteId grey = shopui::ButtonSprite(scene, "PickABoxGreyButton", 0x95a5a6, 300, 96);
    SpriteId blue = shopui::ButtonSprite(scene, "PickABoxCloseButton", 0x2980b9, 300, 96);

    PickABoxObjects out;
    GameObject* panel = MakeStretched(scene, "PickABoxPanel", &canvas);
    AddImage(panel, Color::Hex(0x000000, 0.8f), true);
    // Made before the boxes because each of them stores this pointer. Its remaining fields are
    // filled further down, as the widgets they point to are created.
    auto* reward = panel->AddComponent<pab::CoinsReward>();
    reward->panel = panel;
    reward->defaultCoinsSpr = coin;
    reward->glowCoinsSpr = glow;
    AddLabel(Make(scene, "Title", panel, {0.5f, 0.5f}, {0, 330}, {640, 80}), Localized(scene, "PICK A BOX!"),
             52, Color::Hex(0xf6c343))
        ->bold = true;
    for (int i = 0; i < kBoxes; ++i) {
        // The centres fall at x = -220, 0 and 220. With boxes 190 wide that leaves a gap of 30
        // between neighbours.
        GameObject* o = Make(scene, "Box_" + std::to_string(i), panel, {0.5f, 0.5f},
                             {-220 + 220 * static_cast<float>(i), 120}, {190, 190});
        // This invisible image takes the taps for the whole 190 by 190 slot. The picture and the
        // reward inside it take none, so hiding or scaling them does not change the area that can
        // be tapped.
        AddImage(o, Color{0, 0, 0, 0}, true);
        auto* box = o->AddComponent<pab::Box>();
        box->reward = reward;
        box->boxGO = Make(scene, "BoxPicture", o, {0.5f, 0.5f}, {}, {180, 180});
        AddImage(box->boxGO, boxPicture, kWhite, false);
        box->animator = box->boxGO->AddComponent<Animator>();
        // The squash loops back and forth without end, so a replay first kills the running tween
        // and restores the scale. Otherwise a second loop would start on top of the first, from a
        // half-squashed size.
        box->animator->AddClip("Start", 0.5f, [](GameObject& g) {
            g.scene().tweens().Kill(&g);
            g.rect.scale = {1, 1};
            g.scene().tweens().Scale(&g, {1.08f, 0.94f}, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
        });
        // A sibling of the box picture, not its child, so either can be shown without the other
        // and the idle squash does not distort the coins.
        box->rewardGO = Make(scene, "Reward", o, {0.5f, 0.5f}, {}, {200, 200});
        box->rewardImage = AddImage(box->rewardGO, coin, kWhite, false);
        box->rewardText = AddLabel(Make(scene, "RewardText", box->rewardGO, {0.5f, 0}, {0, -40}, {300, 70}),
                                   "", 56, kWhite);
        box->rewardText->bold = true;
        o->AddComponent<Button>()->Bind("PickABoxMinigame.Box.OnPick", [box] { box->OnPick(); });
    }
    reward->_watchAdText =
        AddLabel(Make(scene, "_watchAdText", panel, {0.5f, 0.5f}, {0, -60}, {640, 60}), "", 34, kWhite);
    reward->_watchAdText->bold = true;
    reward->rewardCoinGO = Make(scene, "rewardCoinGO", panel, {0.5f, 0.5f}, {0, -150}, {400, 80});
    AddImage(Make(scene, "Coin", reward->rewardCoinGO, {0, 0.5f}, {60, 0}, {70, 70}), coin, kWhite, false);
    reward->rewardAmountText =
        AddLabel(Make(scene, "rewardAmountText", reward->rewardCoinGO, {0, 0.5f}, {240, 0}, {260, 70}), "",
                 48, Color::Hex(0xf6c343));
    reward->rewardAmountText->bold = true;
    GameObject* watch = Make(scene, "_watchBtnGo", panel, {0.5f, 0.5f}, {0, -270}, {300, 96});
    AddImage(watch, green, kWhite, true);
    watch->AddComponent<Button>()->Bind("PickABoxMinigame.CoinsReward.OnClick_Watch",
                                        [reward] { reward->OnClick_Watch(); });
    AddLabel(MakeStretched(scene, "Text", watch), Localized(scene, "TRIPLE"), 36, kWhite)->bold = true;
    reward->_watchBtnGo = watch;
    // The green and grey pictures are handed over with the button as its two looks.
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(watch->GetComponent<Button>(), nullptr, green, grey);
    GameObject* close = Make(scene, "_closeBtnGo", panel, {0.5f, 0.5f}, {0, -390}, {300, 96});
    AddImage(close, blue, kWhite, true);
    close->AddComponent<Button>()->Bind("PickABoxMinigame.CoinsReward.OnClick_Close",
                                        [reward] { reward->OnClick_Close(); });
    AddLabel(MakeStretched(scene, "Text", close), Localized(scene, "COLLECT"), 36, kWhite)->bold = true;
    reward->_closeBtnGo = close;
    panel->SetActive(false);
    // The round runs from the panel's showing: the game is added once the panel is hidden.
    auto* game = panel->AddComponent<pab::Game>();
    game->reward = reward;
    // The back action runs the same handler as the COLLECT button, so both ways out of the panel
    // end the round alike.
    if (UIManager* ui = UIManager::Instance) ui->AddPanel(panel, [reward] { reward->OnClick_Close(); });
    // The payer is stored in AdsManager and can be called after this scene's objects are gone. The
    // Ref is checked at that moment, where a raw pointer would dangle.
    Ref<pab::CoinsReward> keep = reward;
    if (AdsManager* ads = AdsManager::Instance)
        ads->SetPayer(VideoType::PickABoxMinigame, [keep] {
            if (pab::CoinsReward* r = keep.Get()) r->OnVideoWatched();
        });

    // The opener: an icon in the events bar.
    auto* opener = scene.CreateObject("PickABoxOpener")->AddComponent<pab::Opener>();
    opener->game = game;
    ReadTimings(contentDir, *opener);
    if (GameObject* bar = scene.FindByName("eventsUI")) {
        opener->eventsBar = bar;
        GameObject* icon = Make(scene, "PickABoxIcon", bar, {0, 1}, {}, {72, 72});
        AddImage(icon, boxPicture, kWhite, true);
        icon->AddComponent<Button>()->Bind("PickABoxMinigame.Opener.OnClick_Open",
                                           [opener] { opener->OnClick_Open(); });
        // The signal component is added only when the bar has an EventsOrderUI to point it at;
        // without one the icon still works as a button.
        if (auto* order = bar->GetComponent<EventsOrderUI>())
            icon->AddComponent<EventEnableSignal>()->eventsOrderUI = order;
        // Hidden last, once its button and signal are attached.
        icon->SetActive(false);
        opener->icon = icon;
    } else {
        // Here the opener's eventsBar and icon stay unset, but the opener and the game are still
        // built and returned.
        Log::Line("pick-a-box: the scene has no events bar; the round opens from the developer panel only");
    }
    out.game = game;
    out.reward = reward;
    out.opener = opener;
    return out;
}

}  // namespace mf
