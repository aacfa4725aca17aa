/*
 * Reads the settings of the reward boxes from reward_boxes.json and builds the daily reward, the
 * shop's gift, and the mystery, coin and sharing boxes. The pictures are registered first and
 * handed to each builder, which puts its component under Managers, makes its panel, fills the
 * component's pointers and leaves the panel hidden. Boxes on the board are not made here: each
 * dropper gets a template function that builds one on a given cell when called. The shop must
 * exist before this runs, or the gift gets no button; the same goes for the video button state, or
 * the video buttons stay unregistered.
 */
#include "game/scene/RewardBoxesScene.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/Crate.h"
#include "game/board/UIManager.h"
#include "game/events/CoinsBox.h"
#include "game/events/CratesOwed.h"
#include "game/events/DailyReward.h"
#include "game/events/GiftBox.h"
#include "game/events/MysteryBox.h"
#include "game/events/SharingBoxSpawner.h"
#include "game/progression/Shop.h"
#include "game/scene/Paint.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"

namespace mf {
namespace {

using namespace widgets;
using json = nlohmann::json;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
const Color kShade = Color::Hex(0x000000, 0.78f);
// Box objects are drawn at this size and scaled down on their cell (0.3 gives a crate's size).
constexpr Vec2 kBoxDrawSize{380, 380};

// --- pictures ------------------------------------------------------------------------------------

// A wrapped box with a ribbon: `mark` 0 plain, 1 a question mark, 2 a stack of coins, 3 a
// calendar leaf (the daily button).
SpritePixels BoxPicture(Color body, Color ribbon, int mark) {
    Paint p(128, 128);
    // The dark shade is painted first and the coloured shape over it, inset by 5 on each side (12
    // to 116 against 17 to 111), which leaves the dark one visible as an outline.
    const Color dark{body.r * 0.62f, body.g * 0.62f, body.b * 0.62f, 1};
    // The calendar leaf is a picture of its own and returns early, so neither the lid nor the
    // ribbon's bow is painted over it.
    if (mark == 3) {
        p.RoundRect(12, 18, 116, 120, 14, dark);
        p.RoundRect(17, 40, 111, 114, 10, Color{1, 1, 1, 1});
        p.RoundRect(17, 23, 111, 48, 8, body);
        p.Disc(40, 20, 7, ribbon);
        p.Disc(88, 20, 7, ribbon);
        // Three rows of four days. The day in row 1, column 2 covers x 69 to 83 and y 74 to 86 and
        // takes the body colour, so it stands out as the marked one.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.Rect(27 + c * 21, 56 + r * 18, 41 + c * 21, 68 + r * 18,
                       r == 1 && c == 2 ? body : Color::Hex(0xbdc3c7));
        return p.px;
    }
    p.RoundRect(12, 36, 116, 122, 12, dark);
    p.RoundRect(17, 41, 111, 117, 9, body);
    p.RoundRect(8, 22, 120, 48, 8, dark);
    p.RoundRect(12, 25, 116, 45, 6, Color{body.r * 1.12f, body.g * 1.12f, body.b * 1.12f, 1});
    // Painted after the lid so that the ribbon runs over it. It is centred on x 64, the middle of
    // the picture, with the two discs of the bow 14 to each side.
    p.Rect(57, 22, 71, 122, ribbon);
    p.Disc(50, 15, 10, ribbon);
    p.Disc(78, 15, 10, ribbon);
    if (mark == 1) {
        const Color q = Color::Hex(0xffffff);
        p.Line(38, 68, 44, 58, 9, q);
        p.Line(44, 58, 84, 58, 9, q);
        p.Line(88, 62, 88, 74, 9, q);
        p.Line(88, 76, 64, 88, 9, q);
        p.Line(64, 88, 64, 96, 9, q);
        p.Disc(64, 108, 5.5f, q);
    } else if (mark == 2) {
        // Builds both stacks from the bottom up, with coins at y 104, 90 and 76, so each coin
        // covers part of the one below. The lighter disc is smaller and 2 higher than the dark
        // one, which leaves a rim that is thicker at the bottom.
        for (int i = 0; i < 3; ++i) {
            p.Disc(42, 104 - i * 14.0f, 15, Color::Hex(0xb9821e));
            p.Disc(42, 102 - i * 14.0f, 12, Color::Hex(0xf6c343));
            p.Disc(86, 104 - i * 14.0f, 15, Color::Hex(0xb9821e));
            p.Disc(86, 102 - i * 14.0f, 12, Color::Hex(0xf6c343));
        }
    }
    return p.px;
}

// The same strokes as the mark on the mystery box, on a canvas of half the size and in gold. It is
// a sprite of its own because each day slot has it as a separate object that can be hidden.
SpritePixels QuestionMark() {
    Paint p(64, 64);
    const Color q = Color::Hex(0xf6c343);
    p.Line(16, 20, 22, 10, 7, q);
    p.Line(22, 10, 42, 10, 7, q);
    p.Line(46, 14, 46, 24, 7, q);
    p.Line(46, 26, 32, 36, 7, q);
    p.Line(32, 36, 32, 44, 7, q);
    p.Disc(32, 54, 4.5f, q);
    return p.px;
}

// The sprite ids that the builders share. RegisterArt fills them once; a builder reads them and
// copies an id into a local where a template function needs it later.
struct Art {
    SpriteId gift = 0, mystery = 0, coins = 0, sharing = 0, calendar = 0, question = 0, panel = 0, slot = 0;
    SpriteId green = 0, grey = 0, orange = 0, red = 0, dot = 0;
};

Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    Art a;
    auto box = [&reg](const char* name, std::uint32_t body, std::uint32_t ribbon, int mark) {
        Color b = Color::Hex(body), r = Color::Hex(ribbon);
        // The colours and the mark are captured by value, so the painting function stays valid
        // after this helper has returned.
        return reg.Add(name, [b, r, mark] { return BoxPicture(b, r, mark); });
    };
    a.gift = box("GiftBoxPicture", 0xe74c3c, 0xf6c343, 0);
    a.mystery = box("MysteryBoxPicture", 0x6c3483, 0xf6c343, 1);
    a.coins = box("CoinsBoxCratePicture", 0x1e8449, 0xf6c343, 2);
    a.sharing = box("SharingBoxPicture", 0x2e86c1, 0xffffff, 0);
    a.calendar = box("DailyRewardPicture", 0xe74c3c, 0x7f8c8d, 3);
    a.question = reg.Add("DailyQuestionMark", [] { return QuestionMark(); });
    // Drawn at the daily panel's size, 640 by 900. The other reward panels use the same sprite on
    // smaller boxes, down to 600 by 520.
    a.panel = reg.Add("RewardPanelBox", [] {
        return WeaponArt::RoundedRect(640, 900, Color::Hex(0x2c3e50), Color::Hex(0x1a252f), 30, 8, false);
    });
    a.slot = reg.Add("DailySlotFrame", [] {
        return WeaponArt::RoundedRect(80, 120, Color::Hex(0x34495e), Color::Hex(0x1a252f), 12, 4, false);
    });
    // The sprites have one size each, while the buttons that show them vary: the green one is
    // drawn at 240 by 90 and also serves the 280 by 100 claim button.
    a.green = shopui::ButtonSprite(scene, "RewardButtonGreen", 0x27ae60, 240, 90);
    a.grey = shopui::ButtonSprite(scene, "RewardButtonGrey", 0x95a5a6, 240, 90);
    a.orange = shopui::ButtonSprite(scene, "RewardButtonOrange", 0xe67e22, 240, 90);
    a.red = shopui::ButtonSprite(scene, "RewardButtonRed", 0xc0392b, 72, 72);
    a.dot = reg.Add("RewardMarkerDot",
                    [] { return WeaponArt::Disc(Color::Hex(0xe74c3c), Color::Hex(0xffffff)); });
    return a;
}

// --- widgets -------------------------------------------------------------------------------------

// The reward panels' buttons name their captions by term.
GameObject* ButtonAt(Scene& scene, GameObject* parent, const char* name, Vec2 pos, Vec2 size, SpriteId sprite,
                     const char* action, std::function<void()> fn, std::string_view caption,
                     float font = 34) {
    // An empty caption is passed on as it is and not looked up as a term.
    return widgets::PanelButton(scene, parent, name, pos, size, sprite, action, std::move(fn),
                                caption.empty() ? std::string() : Localized(scene, caption), font);
}

// Does nothing when the scene has no video button state, so that object has to exist before the
// panels are built. The button object must already carry its Button component.
void RegisterVideoButton(GameObject* button, const Art& art) {
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(button->GetComponent<Button>(), nullptr, art.green, art.grey);
}

// Gives a panel's box its opening and closing clips. "Open" sets the scale to 0.6 before the tween
// starts, so each opening begins from the same size; the OutBack ease goes a little past 1 and
// settles there. "Close" has no length and only puts the scale back to 1, so a box closed in
// mid-tween does not keep an odd size.
Animator* AddPopIn(GameObject* o) {
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("Open", 0.25f, [](GameObject& g) {
        g.rect.scale = {0.6f, 0.6f};
        g.scene().tweens().Scale(&g, {1, 1}, 0.25f).SetEase(Ease::OutBack);
    });
    anim->AddClip("Close", 0.0f, [](GameObject& g) { g.rect.scale = {1, 1}; });
    return anim;
}

// A full-screen shade with a box in the middle; returns the box.
GameObject* PanelWithBox(Scene& scene, GameObject& canvas, const char* name, Vec2 boxSize, const Art& art,
                         GameObject*& panelOut) {
    // The panel and the box are separate so that the clips of AddPopIn scale only the box, while
    // the shade keeps covering the screen. Callers put their content in the returned box, and show
    // or hide the whole through panelOut.
    GameObject* panel = MakeStretched(scene, name, &canvas);
    AddImage(panel, kShade, true);
    GameObject* box = Make(scene, "Box", panel, {0.5f, 0.5f}, {}, boxSize);
    AddImage(box, art.panel, kWhite, true);
    panelOut = panel;
    return box;
}

// A box on a cell, drawn large and scaled down by its dropper.
GameObject* MakeBoardBox(GameObject* cell, const char* name, SpriteId picture) {
    Scene& scene = cell->scene();
    GameObject* o = scene.CreateObject(name, cell);
    // At the dropper's scale of 0.3, 380 comes to 114 on the board.
    o->rect.sizeDelta = kBoxDrawSize;
    AddImage(o, picture, kWhite, true);
    // Swings between -4 and 4 without end, as a loop count of -1 has no limit. It uses the
    // rotation and leaves the scale alone, since the dropper sets that on the same object.
    o->AddComponent<Animator>()->AddClip("Wiggle", 0.5f, [](GameObject& g) {
        g.rect.rotation = -4;
        g.scene().tweens().Rotate(&g, 4, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    // Started here, so a box wiggles from the moment a template makes it, with no call needed from
    // the dropper.
    o->GetComponent<Animator>()->SetTrigger("Wiggle");
    return o;
}

// --- the daily reward ----------------------------------------------------------------------------

void BuildDaily(Scene& scene, GameObject& canvas, const RewardBoxesContent& content, const Art& art) {
    GameObject* managers = scene.FindByPath("Managers");
    // The four daily components share this one object. Their widget pointers are filled further
    // down, so none of them may count on those pointers while it is being added.
    GameObject* holder = scene.CreateObject("DailyReward", managers);
    // The reward first: the wait's load may find the reward available.
    auto* reward = holder->AddComponent<DailyReward::DailyReward>();
    auto* timer = holder->AddComponent<DailyReward::Timer>();
    holder->AddComponent<DailyReward::MinionSpawner>();
    auto* open = holder->AddComponent<DailyReward::OpenDailyReward>();

    // The main screen's button, with its marker and its clock.
    GameObject* button = MakeInSlot(scene, canvas, "dailyRewardButton", slots::DailyRewardButton);
    GameObject* icon = Make(scene, "Icon", button, {0, 0.5f}, {29, 0}, {50, 50});
    AddImage(icon, art.calendar, kWhite, false);
    AddImage(button, Color::Hex(0x142030, 0.85f), true);
    button->AddComponent<Button>()->Bind("DailyReward.OpenDailyReward.OnClick_OpenPanel",
                                         [open] { open->OnClick_OpenPanel(); });
    widgets::PanelText(scene, button, "Caption", {25, 13}, {58, 26}, Localized(scene, "DAILY"), 16, kGold);
    Label* buttonClock = widgets::PanelText(scene, button, "timer2Text", {22, -14}, {64, 26}, "", 12, kWhite);
    GameObject* marker = Make(scene, "Marker", button, {0, 1}, {8, -8}, {20, 20});
    AddImage(marker, art.dot, kWhite, false);
    // The marker and the button itself start hidden. The reward component gets both pointers just
    // below and has to switch them on.
    marker->SetActive(false);
    button->SetActive(false);
    reward->dailyRewardButton = button;
    reward->availableMarker = marker;
    timer->timer2Text = buttonClock;

    // The panel.
    GameObject* panel = nullptr;
    GameObject* box = PanelWithBox(scene, canvas, "DailyRewardPanel", {640, 900}, art, panel);
    open->dailyRewardPanel = panel;
    // The animator sits on the box and not on the panel, so the open and close clips leave the
    // shade as it is.
    open->dailyRewardPanelAnimator = AddPopIn(box);
    widgets::PanelText(scene, box, "Title", {0, 385}, {560, 70}, Localized(scene, "DAILY REWARD"), 50, kGold);
    widgets::PanelText(scene, box, "DayCaption", {-40, 320}, {160, 44}, Localized(scene, "DAY"), 32, kWhite);
    reward->currentDayText1 =
        widgets::PanelText(scene, box, "currentDayText1", {50, 320}, {80, 44}, "1", 36, kGold);
    ButtonAt(
        scene, box, "CloseButton", {270, 390}, {72, 72}, art.red,
        "DailyReward.OpenDailyReward.OnClick_ClosePanel", [open] { open->OnClick_ClosePanel(); }, "X");

    // The row of day slots.
    const int slots = content.dailySlots;
    // The slots share a width of 600 around the middle. With 7 slots the step is about 85.7, so
    // the centres run from about -257 to 257, and the 6 taken off each slot's width is the gap
    // between neighbours. The count must be at least 1, which the loader's range keeps for values
    // from the file.
    const float step = 600.0f / static_cast<float>(slots);
    for (int i = 0; i < slots; ++i) {
        const float x = -300 + step * (static_cast<float>(i) + 0.5f);
        GameObject* slot = Make(scene, ("Reward_" + std::to_string(i)).c_str(), box, {0.5f, 0.5f}, {x, 200},
                                {step - 6, 120});
        AddImage(slot, art.slot, kWhite, false);
        auto* r = slot->AddComponent<DailyReward::Reward>();
        widgets::PanelText(scene, slot, "Day", {0, 44}, {step - 8, 24}, std::to_string(i + 1), 18,
                           Color::Hex(0xbdc3c7));
        // Sprite 0 is a placeholder: the component gets the image and has to set the picture. The
        // tint starts as black.
        r->minionImage = AddImage(Make(scene, "minionImage", slot, {0.5f, 0.5f}, {0, 0}, {62, 62}), 0,
                                  Color{0, 0, 0, 1}, false);
        r->question = Make(scene, "question", slot, {0.5f, 0.5f}, {0, 0}, {40, 40});
        AddImage(r->question, art.question, kWhite, false);
        r->numberText =
            widgets::PanelText(scene, slot, "numberText", {0, -44}, {step - 8, 24}, "", 18, kGold);
        // A slot starts with its question mark shown and its number hidden.
        r->numberText->gameObject().SetActive(false);
        // Added in day order, so entry 0 is the slot that shows "1". Keep the loop in this order,
        // since the position in the list is what ties a component to its day.
        reward->rewardsLst.push_back(r);
    }

    // Available: the tier, its number and the claim.
    GameObject* available = Make(scene, "rewardAvailable", box, {0.5f, 0.5f}, {0, -140}, {600, 500});
    // This group and the waiting group below have the same place and size in the box. Both start
    // hidden, and showing both would draw one over the other.
    reward->rewardAvailable = available;
    widgets::PanelText(scene, available, "Caption", {0, 200}, {560, 50},
                       Localized(scene, "Your reward today"), 32, kWhite);
    reward->rewardMinionImage = AddImage(
        Make(scene, "rewardMinionImage", available, {0.5f, 0.5f}, {0, 50}, {200, 200}), 0, kWhite, false);
    reward->rewardMinionNameText =
        widgets::PanelText(scene, available, "rewardMinionNameText", {0, -80}, {300, 50}, "#1", 40, kGold);
    ButtonAt(
        scene, available, "ClaimButton", {0, -180}, {280, 100}, art.green,
        "DailyReward.DailyReward.OnClick_Claim", [reward] { reward->OnClick_Claim(); }, "CLAIM", 40);
    available->SetActive(false);

    // Waiting: the two clocks (the panel's, the button's), the bar, the video.
    GameObject* waiting = Make(scene, "rewardNotAvailable", box, {0.5f, 0.5f}, {0, -140}, {600, 500});
    reward->rewardNotAvailable = waiting;
    widgets::PanelText(scene, waiting, "Caption", {0, 190}, {560, 50}, Localized(scene, "Next reward in"), 32,
                       kWhite);
    timer->timer1Text = widgets::PanelText(scene, waiting, "timer1Text", {0, 120}, {400, 70}, "", 56, kGold);
    GameObject* bar = Make(scene, "Slider", waiting, {0.5f, 0.5f}, {0, 50}, {500, 30});
    AddImage(bar, Color::Hex(0x1a252f), false);
    // The bar's fill is 492 by 22 inside a frame of 500 by 30, which leaves a border of 4 all
    // round.
    timer->timerSliderImage = AddImage(Make(scene, "timerSliderImage", bar, {0.5f, 0.5f}, {}, {492, 22}),
                                       Color::Hex(0xf6c343), false);
    // With a horizontal fill the component can show progress as a fraction of the image, without
    // changing its size or position.
    timer->timerSliderImage->fillMethod = Image::FillMethod::Horizontal;
    widgets::PanelText(scene, waiting, "NextDayCaption", {-40, -10}, {240, 40},
                       Localized(scene, "Days claimed:"), 26, Color::Hex(0xbdc3c7));
    reward->currentDayText2 =
        widgets::PanelText(scene, waiting, "currentDayText2", {110, -10}, {60, 40}, "1", 28, kWhite);
    // The "-4 h" here and the line below it are fixed texts. They do not follow the timer, so a
    // change to how much a video takes off needs new captions too.
    GameObject* video = ButtonAt(
        scene, waiting, "watchVideoBtn", {0, -110}, {240, 90}, art.green,
        "DailyReward.Timer.OnClick_WatchVideo", [timer] { timer->OnClick_WatchVideo(); }, "-4 h", 40);
    RegisterVideoButton(video, art);
    timer->watchVideoBtn = video;
    // The timer keeps the label's object rather than the label, because it switches the whole line
    // on and off and has no need to change its text.
    timer->reduceTimerLabel =
        &widgets::PanelText(scene, waiting, "reduceTimerLabel", {0, -190}, {560, 40},
                            Localized(scene, "Watch a video to wait 4 hours less"), 24, Color::Hex(0xbdc3c7))
             ->gameObject();
    video->SetActive(false);
    timer->reduceTimerLabel->SetActive(false);
    waiting->SetActive(false);
    panel->SetActive(false);
    // Registers the same close method that the X button calls, so the panel closes through its
    // component whichever way is used.
    AddPanel(panel, [open] { open->OnClick_ClosePanel(); });

    // The video callback is kept after this function returns, so it holds a Ref instead of a bare
    // pointer. Get() gives null once the timer is gone, and a video paid after that does nothing
    // here.
    Ref<DailyReward::Timer> self(timer);
    PayVideosWith("reward boxes", VideoType::ReduceDailyTimer, [self] {
        if (DailyReward::Timer* t = self.Get()) t->OnVideoWatched();
    });
}

// --- the gift in the shop ------------------------------------------------------------------------

void BuildGift(Scene& scene, GameObject& canvas, const RewardBoxesContent& content, const Art& art,
               GameObject* managers) {
    // Sets up the free gift: the component with its template, the button in the shop, and the
    // panel that tells the player that the gift is on the board. The template and the panel are
    // made even when there is no shop.
    auto* gift = scene.CreateObject("GiftBox", managers)->AddComponent<GiftBox>();
    gift->FeatureActivated = content.giftEnabled;
    // Copied into a local so that the template captures the id by value. The art belongs to the
    // caller's stack and is gone by the time a box is dropped.
    const SpriteId picture = art.gift;
    gift->GiftTemplate = [picture](GameObject* cell) {
        GameObject* o = MakeBoardBox(cell, "GiftBox", picture);
        // The gift carries a Crate next to its own tap component, unlike the other boxes built
        // here, so code that looks for crates on a cell finds it as well.
        o->AddComponent<Crate>();
        auto* tap = o->AddComponent<GiftBoxCrate>();
        o->AddComponent<Button>()->Bind("GiftBoxCrate.OnClick_Unbox", [tap] { tap->OnClick_Unbox(); });
        return o;
    };

    Shop* shop = Shop::Instance;
    // Without a shop or its HUD the gift's button pointers stay unset, and GiftLocked is not
    // called because it would have no widgets to work on.
    GameObject* hud = shop ? shop->ShopHUD : nullptr;
    if (hud) {
        GameObject* root = Make(scene, "GiftButton", hud, {1, 1}, {-100, -60}, {180, 84});
        gift->GiftImg =
            AddImage(Make(scene, "GiftImg", root, {0, 0.5f}, {38, 0}, {72, 72}), picture, kWhite, false);
        GameObject* b = Make(scene, "ButtonGO", root, {1, 0.5f}, {-52, 0}, {104, 76});
        AddImage(b, art.green, kWhite, true);
        b->AddComponent<Button>()->Bind("GiftBox.OnClick_GetGift", [gift] { gift->OnClick_GetGift(); });
        gift->ButtonGO = b;
        // The free label and the timer's clock are both children of the button and lie on the same
        // spot. The clock starts hidden, so the label shows first.
        gift->ButtonFreeGO =
            &widgets::PanelText(scene, b, "ButtonFreeGO", {}, {100, 70}, Localized(scene, "FREE"), 30)
                 ->gameObject();
        GameObject* clock = Make(scene, "ButtonTimerGO", b, {0.5f, 0.5f}, {}, {100, 70});
        AddImage(clock, art.grey, kWhite, false);
        gift->TimerText = AddLabel(MakeStretched(scene, "TimerText", clock), "1:30", 28, kWhite);
        gift->TimerText->bold = true;
        clock->SetActive(false);
        gift->ButtonTimerGO = clock;
        // In the button's place while locked, wrapped in two lines.
        GameObject* locked = Make(scene, "UnlockAtLevelTextGO", root, {1, 0.5f}, {-54, 0}, {108, 76});
        Label* lockedText =
            AddLabel(locked, Localized(scene, "Unlocks at weapon #6"), 17, Color::Hex(0xbdc3c7));
        lockedText->bold = true;
        // A sibling of the button and not its child, so it can stay visible while the button is
        // hidden. The weapon number in it is fixed text.
        gift->UnlockAtLevelTextGO = locked;
        // Comes after all the button's pointers are set, because it puts these widgets into their
        // locked state. New widgets for that state must be assigned above this call.
        gift->GiftLocked();
    } else {
        Log::Line("reward boxes: the scene has no shop; the gift has no button");
    }

    GameObject* panel = nullptr;
    GameObject* box = PanelWithBox(scene, canvas, "SuccessGiftPanel", {600, 560}, art, panel);
    AddPopIn(box);
    widgets::PanelText(scene, box, "Title", {0, 200}, {540, 70}, Localized(scene, "FREE GIFT!"), 50, kGold);
    AddImage(Make(scene, "GiftImg", box, {0.5f, 0.5f}, {0, 50}, {180, 180}), picture, kWhite, false);
    widgets::PanelText(scene, box, "DescriptionText", {0, -90}, {540, 80},
                       Localized(scene, "Your gift is on the board: tap it to open it!"), 26, kWhite);
    ButtonAt(
        scene, box, "CloseButton", {0, -190}, {240, 90}, art.green, "GiftBox.OnClick_CloseSuccess",
        [gift] { gift->OnClick_CloseSuccess(); }, "OK", 40);
    panel->SetActive(false);
    gift->SuccessGiftPanel = panel;
    AddPanel(panel, [gift] { gift->OnClick_CloseSuccess(); });
}

// --- the mystery box -----------------------------------------------------------------------------

void BuildMystery(Scene& scene, GameObject& canvas, const RewardBoxesContent& content, const Art& art,
                  GameObject* managers) {
    // Sets up the mystery box: the dropper's settings, the template for the board and the panel
    // that shows the weapon, with a video button for a better one. The dropper's three settings
    // come straight from the content, whose ranges the loader has checked.
    auto* mystery = scene.CreateObject("MysteryBox", managers)->AddComponent<MysteryBox>();
    mystery->Enable = content.mysteryEnabled;
    mystery->_timer = content.mysteryTimer;
    mystery->_chanceToDrop = content.mysteryChance;
    const SpriteId picture = art.mystery;
    mystery->MystebyBoxTemplate = [picture](GameObject* cell) {
        GameObject* o = MakeBoardBox(cell, "MysteryBox", picture);
        // Only the tap component is added and no Crate, so the state command reports this box by
        // its object name.
        auto* tap = o->AddComponent<MysteryBoxCrate>();
        o->AddComponent<Button>()->Bind("MysteryBoxCrate.OnClick_Unbox", [tap] { tap->OnClick_Unbox(); });
        return o;
    };

    GameObject* panel = nullptr;
    GameObject* box = PanelWithBox(scene, canvas, "MysteryBoxPanel", {620, 780}, art, panel);
    mystery->PanelGO = panel;
    mystery->PanelAnimator = AddPopIn(box);
    mystery->TitleText =
        widgets::PanelText(scene, box, "TitleText", {0, 320}, {540, 70}, "MYSTERY BOX", 50, kGold);
    // The title has an animator of its own, so its shrink from 1.3 to 1 can be triggered apart
    // from the box's opening clip.
    auto* titleAnim = mystery->TitleText->gameObject().AddComponent<Animator>();
    titleAnim->AddClip("Start", 0.4f, [](GameObject& g) {
        g.rect.scale = {1.3f, 1.3f};
        g.scene().tweens().Scale(&g, {1, 1}, 0.4f).SetEase(Ease::OutBack);
    });
    mystery->TitleAnimator = titleAnim;
    mystery->MinionImg =
        AddImage(Make(scene, "MinionImg", box, {0.5f, 0.5f}, {0, 120}, {240, 240}), 0, kWhite, false);
    mystery->MinionNameText =
        widgets::PanelText(scene, box, "MinionNameText", {0, -30}, {540, 50}, "", 34, kWhite);
    // This line covers y -130 to -70 and the upgrade button below covers -170 to -70, so only one
    // of the two can be shown at a time without overlap.
    mystery->UpgradedSuccesfulGO =
        &widgets::PanelText(scene, box, "UpgradedSuccesfulGO", {0, -100}, {540, 60},
                            Localized(scene, "BEST WEAPON!"), 40, Color::Hex(0x36e05a))
             ->gameObject();
    GameObject* upgrade = ButtonAt(
        scene, box, "UpgradeButtonGO", {0, -120}, {280, 100}, art.green, "MysteryBox.OnClick_Upgrade",
        [mystery] { mystery->OnClick_Upgrade(); }, "UPGRADE", 38);
    // Registered like the daily reward's video button, with the green and grey sprites as its two
    // looks.
    RegisterVideoButton(upgrade, art);
    mystery->UpgradeButtonGO = upgrade;
    mystery->WatchAdTextGO =
        &widgets::PanelText(scene, box, "WatchAdTextGO", {0, -200}, {560, 40},
                            Localized(scene, "Watch a video for a better weapon"), 24, Color::Hex(0xbdc3c7))
             ->gameObject();
    mystery->CloseButtonGO = ButtonAt(
        scene, box, "CloseButtonGO", {0, -300}, {240, 90}, art.orange, "MysteryBox.OnClick_Close",
        [mystery] { mystery->OnClick_Close(); }, "CLOSE", 36);
    panel->SetActive(false);
    AddPanel(panel, [mystery] { mystery->OnClick_Close(); });

    // Held by Ref for the same reason as the daily timer: the paid video may arrive when the box's
    // component no longer exists.
    Ref<MysteryBox> self(mystery);
    PayVideosWith("reward boxes", VideoType::MysteryBox, [self] {
        if (MysteryBox* m = self.Get()) m->VideoWatchedCallback();
    });
}

// --- the coin box --------------------------------------------------------------------------------

void BuildCoins(Scene& scene, GameObject& canvas, const RewardBoxesContent& content, const Art& art,
                GameObject* managers) {
    // Follows the same pattern as the mystery box, but with a single button and no video, so no
    // payment callback is registered.
    auto* coins = scene.CreateObject("CoinsBox", managers)->AddComponent<CoinsBox>();
    coins->Enable = content.coinsBoxEnabled;
    coins->_timer = content.coinsBoxTimer;
    coins->_chanceToDrop = content.coinsBoxChance;
    const SpriteId picture = art.coins;
    // The template returns the new object, so the dropper can go on to scale it on its cell.
    coins->CoinsBoxTemplate = [picture](GameObject* cell) {
        GameObject* o = MakeBoardBox(cell, "CoinsBox", picture);
        auto* tap = o->AddComponent<CoinsBoxCrate>();
        o->AddComponent<Button>()->Bind("CoinsBoxCrate.OnClick_Unbox", [tap] { tap->OnClick_Unbox(); });
        return o;
    };

    GameObject* panel = nullptr;
    GameObject* box = PanelWithBox(scene, canvas, "CoinsBoxPanel", {600, 600}, art, panel);
    coins->PanelGO = panel;
    coins->PanelAnimator = AddPopIn(box);
    widgets::PanelText(scene, box, "Title", {0, 220}, {540, 70}, Localized(scene, "COIN BOX"), 50, kGold);
    AddImage(Make(scene, "CoinsImg", box, {0.5f, 0.5f}, {0, 70}, {200, 200}), picture, kWhite, false);
    // Left empty here; the component has to write the amount before it shows the panel.
    coins->CoinsAmountText =
        widgets::PanelText(scene, box, "CoinsAmountText", {0, -90}, {560, 90}, "", 34, kWhite);
    coins->CloseButton = ButtonAt(
        scene, box, "CloseButton", {0, -210}, {260, 90}, art.green, "CoinsBox.OnClick_Close",
        [coins] { coins->OnClick_Close(); }, "COLLECT", 36);
    panel->SetActive(false);
    // The panel's registered close is the method behind the COLLECT button, so leaving the panel
    // another way takes the same path and does not skip its work.
    AddPanel(panel, [coins] { coins->OnClick_Close(); });
}

// --- the sharing box -----------------------------------------------------------------------------

void BuildSharing(Scene& scene, GameObject& canvas, const RewardBoxesContent& content, const Art& art,
                  GameObject* managers, bool networkRequests) {
    // One object holds two components: the spawner that puts the box on the board, and the reward
    // that owns the thanks panel.
    GameObject* holder = scene.CreateObject("SharingBoxSpawner", managers);
    auto* spawner = holder->AddComponent<SharingBoxSpawner>();
    auto* share = holder->AddComponent<ShareReward>();
    spawner->featureEnabled = content.sharingEnabled;
    // With network requests switched off the address from the content is not handed on, so the
    // setting in the file alone can't turn the check on.
    spawner->checkUrl = networkRequests ? content.sharingCheckUrl : std::string();
    const SpriteId picture = art.sharing;
    spawner->sharingBoxTemplate = [picture](GameObject* cell) {
        GameObject* o = MakeBoardBox(cell, "SharingBox", picture);
        // Replaces the common size of 380. At a scale of 0.3 this box comes to 99 on the board
        // instead of 114.
        o->rect.sizeDelta = {330, 330};
        auto* tap = o->AddComponent<SharingBox>();
        o->AddComponent<Button>()->Bind("SharingBox.OnClick_Unbox", [tap] { tap->OnClick_Unbox(); });
        return o;
    };
    GameObject* panel = nullptr;
    GameObject* box = PanelWithBox(scene, canvas, "ShareRewardPanel", {600, 520}, art, panel);
    widgets::PanelText(scene, box, "Title", {0, 180}, {540, 70}, Localized(scene, "THANKS FOR SHARING!"), 40,
                       kGold);
    share->rewardCoin = Make(scene, "rewardCoin", box, {0.5f, 0.5f}, {0, 50}, {140, 140});
    // Shows the coin box's picture, so no separate coin sprite is registered.
    AddImage(share->rewardCoin, art.coins, kWhite, false);
    share->rewardText = widgets::PanelText(scene, box, "rewardText", {0, -60}, {540, 60}, "", 40, kWhite);
    ButtonAt(
        scene, box, "GetRewardButton", {0, -170}, {240, 90}, art.green, "ShareReward.OnClick_GetReward",
        [share] { share->OnClick_GetReward(); }, "GET", 40);
    panel->SetActive(false);
    share->rewardPanel = panel;
    // The panel has no close apart from its claim: the registered close and the GET button both
    // run OnClick_GetReward, so the reward is not passed over by closing.
    AddPanel(panel, [share] { share->OnClick_GetReward(); });
}

// --- content -------------------------------------------------------------------------------------

template <class T>
void Read(const json& j, const char* group, const char* key, T& out, T low, T high) {
    // Changes out only when a good value is found. An absent group or key is silent and keeps the
    // built-in value; a wrong type or a number outside low to high is logged and keeps it too. The
    // limits count only for whole numbers and are ignored for bool and text.
    auto g = j.find(group);
    if (g == j.end() || !g->is_object()) return;
    auto v = g->find(key);
    if (v == g->end()) return;
    bool good = false;
    // Chosen at compile time, since the numeric branch would not compile for text.
    if constexpr (std::is_same_v<T, bool>) {
        good = v->is_boolean();
        if (good) out = v->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        good = v->is_string();
        if (good) out = v->get<std::string>();
    } else {
        // The type test comes first and stops the chain, because get on a text value would throw.
        // A chance of 100 passes, 101 fails the range, and 30.5 fails the type test.
        good = v->is_number_integer() && v->get<long long>() >= low && v->get<long long>() <= high;
        if (good) out = static_cast<T>(v->get<long long>());
    }
    if (!good)
        Log::Write("reward boxes content: \"", group, ".", key,
                   "\" is malformed; the built-in value is kept");
}

}  // namespace

// Starts from the struct's built-in values and overwrites them key by key, so one malformed entry
// costs only itself. A file that can't be read or is not a JSON object gives the built-in values
// unchanged.
RewardBoxesContent LoadRewardBoxesContent(const std::filesystem::path& contentDir) {
    RewardBoxesContent c;
    const std::filesystem::path file = contentDir / "reward_boxes.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("reward boxes content: ", file.string(), " cannot be read; the built-in values are used");
        return c;
    }
    // The last argument switches exceptions off: broken JSON comes back as a discarded value,
    // which the next test catches.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line(
            "reward boxes content: reward_boxes.json is not a JSON object; the built-in values are used");
        return c;
    }
    // The lower limit of 1 matters, as BuildDaily divides the row's width by this count.
    Read(j, "DailyReward", "slots", c.dailySlots, 1, 14);
    Read(j, "GiftBox", "FeatureActivated", c.giftEnabled, false, true);
    Read(j, "MysteryBox", "Enable", c.mysteryEnabled, false, true);
    Read(j, "MysteryBox", "timer", c.mysteryTimer, 1, 86400);
    Read(j, "MysteryBox", "chanceToDrop", c.mysteryChance, 0, 100);
    Read(j, "CoinsBox", "Enable", c.coinsBoxEnabled, false, true);
    Read(j, "CoinsBox", "timer", c.coinsBoxTimer, 1, 86400);
    Read(j, "CoinsBox", "chanceToDrop", c.coinsBoxChance, 0, 100);
    Read(j, "SharingBoxSpawner", "featureEnabled", c.sharingEnabled, false, true);
    // The two empty texts are there only because the template wants limits of the same type; they
    // are not compared with anything.
    Read(j, "SharingBoxSpawner", "checkUrl", c.sharingCheckUrl, std::string(), std::string());
    return c;
}

// Registers the art before any builder runs, as they all take their sprites from it. CratesOwed is
// added ahead of the boxes, so it is in the scene when their components are made. Only the sharing
// box needs to know whether network requests are allowed.
void BuildRewardBoxesScene(Scene& scene, GameObject& canvas, const RewardBoxesContent& content,
                           bool networkRequests) {
    const Art art = RegisterArt(scene);
    GameObject* managers = scene.FindByPath("Managers");
    scene.CreateObject("CratesOwed", managers)->AddComponent<CratesOwed>();
    BuildDaily(scene, canvas, content, art);
    BuildGift(scene, canvas, content, art, managers);
    BuildMystery(scene, canvas, content, art, managers);
    BuildCoins(scene, canvas, content, art, managers);
    BuildSharing(scene, canvas, content, art, managers, networkRequests);
}

}  // namespace mf
