/*
 * Builds the objects of the three minigames, the pinata, the choice of cards and the knife duel,
 * and wires them to the components that run them. The sprites are registered first, because the
 * builders take their ids from the resulting Art. Each builder then creates its component, makes a
 * hidden panel under the canvas, stores pointers to the widgets in the component's fields and
 * binds the buttons back to its methods. Movement lives in named Animator clips that play when
 * their trigger is set. Button callbacks hold plain pointers, so the components must live as long
 * as their panels, while video payouts go through a Ref that is checked first.
 */
#include "game/scene/MinigamesScene.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/minigames/Card.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/Pinata.h"
#include "game/minigames/PinataHeadBox.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "game/minigames/ThrowingKnifesManager.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/EffectsWidgets.h"
#include "game/scene/MinigamesArt.h"
#include "game/scene/SceneWidgets.h"
#include "game/scene/ShopWidgets.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/ShineEffect.h"

namespace mf {
namespace {

using namespace widgets;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xf6c343);
// Shared by the pinata head, the card box and the fight box, so the three kinds fill a board cell
// alike.
constexpr Vec2 kBoxSize{112, 112};

// Holds sprite ids only, not pixels. The struct is a local of BuildMinigamesScene, so a callback
// that runs later must copy the id it needs instead of keeping a reference to the struct.
struct Art {
    // Indexed by how broken the pinata is: 0 is whole, 6 is the last stage.
    std::vector<SpriteId> pinata;
    SpriteId head = 0, cardBack = 0, cardCoins = 0, cardTime = 0, cardBox = 0, fightBox = 0, burst = 0;
    SpriteId knife = 0, knifeStuck1 = 0, knifeStuck2 = 0, button = 0, buttonGrey = 0, panelBox = 0, bar = 0;
    std::vector<SpriteId> confetti;
    // The order matters: the list is handed to the cards event as it stands, and BuildCards picks
    // entries 3 and 4 for the two bonus indicators.
    std::vector<SpriteId> rewards;
};

// Pairs each name with a function that draws the picture. Those functions capture their inputs by
// value, so they stay valid whenever the registry calls them.
Art RegisterArt(Scene& scene) {
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    Art a;
    // Seven pictures, for stages 0 to 6, which is the range MinigamesArt::Pinata accepts.
    for (int i = 0; i < 7; ++i)
        a.pinata.push_back(reg.Add("Pinata_" + std::to_string(i), [i] { return MinigamesArt::Pinata(i); }));
    a.head = reg.Add("PinataHead", [] { return MinigamesArt::PinataHead(); });
    // The outer lambda may hold the registry by reference because it is used only inside this
    // function. The inner one is handed to the registry, so it copies the colour and the symbol.
    auto card = [&reg](const std::string& name, std::uint32_t fill, int symbol) {
        Color c = Color::Hex(fill);
        return reg.Add(name, [c, symbol] { return MinigamesArt::Card(c, symbol); });
    };
    // The last argument is the symbol number listed at MinigamesArt::Card; 0 draws the back.
    a.cardBack = card("CardBack", 0x5b3fa8, 0);
    a.cardCoins = card("PinataCardCoins", 0xe67e22, 1);
    a.cardTime = card("PinataCardX2Time", 0x2980b9, 2);
    // The reward cards are known by these names.
    a.rewards = {card("auto merge", 0x2c82c9, 3), card("card x2", 0xd4a017, 4),
                 card("card x10", 0xe67e22, 5),   card("double drop", 0x27ae60, 6),
                 card("power up", 0xc0392b, 7),   card("prestige", 0x8e44ad, 8)};
    a.cardBox = reg.Add("CardBoxPicture", [] { return MinigamesArt::CardBox(); });
    a.fightBox = reg.Add("FightBoxPicture", [] { return MinigamesArt::FightBox(); });
    a.burst = reg.Add("Rays", [] { return WeaponArt::Burst(Color::Hex(0xffe680), 16); });
    a.knife = reg.Add("Knife", [] { return MinigamesArt::Knife(0); });
    a.knifeStuck1 = reg.Add("KnifeStuck1", [] { return MinigamesArt::Knife(1); });
    a.knifeStuck2 = reg.Add("KnifeStuck2", [] { return MinigamesArt::Knife(2); });
    // The name is built before the push, so the size is the index of the new entry: Confetti_0 to
    // Confetti_5. BuildPinata has six places to match the six colours.
    for (std::uint32_t c : {0xff5e8au, 0xffd23cu, 0x36d6e7u, 0x8be05au, 0xc38bffu, 0xff9f1au})
        a.confetti.push_back(reg.Add("Confetti_" + std::to_string(a.confetti.size()),
                                     [col = Color::Hex(c)] { return MinigamesArt::Confetti(col); }));
    a.button = reg.Add("MinigameButton", [] {
        return WeaponArt::RoundedRect(300, 100, Color::Hex(0x27ae60), Color::Hex(0x1e8449), 26, 5, true);
    });
    a.buttonGrey = reg.Add("MinigameButtonGrey", [] {
        return WeaponArt::RoundedRect(300, 100, Color::Hex(0x95a5a6), Color::Hex(0x717d7e), 26, 5, true);
    });
    a.panelBox = reg.Add("MinigamePanelBox", [] {
        return WeaponArt::RoundedRect(640, 420, Color::Hex(0x2c3e50), Color::Hex(0x1a252f), 30, 8, false);
    });
    a.bar = reg.Add("MinigameBar", [] {
        return WeaponArt::RoundedRect(200, 28, Color::Hex(0x36e05a), Color::Hex(0x1e8449), 12, 3, false);
    });
    return a;
}

Label* Text(Scene& scene, GameObject* parent, const char* name, Vec2 pos, Vec2 size, std::string_view term,
            float fontSize, Color color = kWhite, bool bold = true) {
    // The position is an offset from the parent's centre. The term goes through Localized, so
    // callers pass the untranslated text.
    Label* l =
        AddLabel(Make(scene, name, parent, {0.5f, 0.5f}, pos, size), Localized(scene, term), fontSize, color);
    l->bold = bold;
    return l;
}

GameObject* ButtonAt(Scene& scene, GameObject* parent, const char* name, Vec2 pos, Vec2 size, SpriteId sprite,
                     const char* action, std::function<void()> fn, std::string_view caption) {
    // Returns the object, not the Button, because callers mostly store it to show or hide the
    // whole thing. The action name need not be unique: two pinata buttons share one.
    GameObject* b = Make(scene, name, parent, {0.5f, 0.5f}, pos, size);
    // Sprite 0 means no picture: the button becomes a flat red rectangle. The X buttons rely on
    // this.
    AddImage(b, sprite, sprite ? kWhite : Color::Hex(0xc0392b), true);
    b->AddComponent<Button>()->Bind(action, std::move(fn));
    // With an empty caption no label object is made at all.
    if (!caption.empty())
        AddLabel(MakeStretched(scene, "Text", b), Localized(scene, caption), 36, kWhite)->bold = true;
    return b;
}

// A pop-in clip: from nothing to full size.
void AddPopIn(Animator* anim, const char* trigger, float length, Vec2 to = {1, 1}) {
    // The scale is put to zero at every play, so a replay grows from nothing again. The target can
    // be other than full size: the reward cards stop at 0.9.
    anim->AddClip(trigger, length, [length, to](GameObject& o) {
        o.rect.scale = {0, 0};
        o.scene().tweens().Scale(&o, to, length).SetEase(Ease::OutBack);
    });
}

// A pulse that loops while the object shows.
void AddPulse(Animator* anim, const char* trigger) {
    // The running pulse must go before a new one starts, or two endless tweens would fight over
    // the scale. The reset to 1 matters too: a pulse killed at 1.05 would otherwise make 1.05 the
    // small end of the next one.
    anim->AddClip(trigger, 0.5f, [](GameObject& o) {
        o.scene().tweens().Kill(&o);
        o.rect.scale = {1, 1};
        o.scene().tweens().Scale(&o, {1.08f, 1.08f}, 0.5f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
}

// A video button with its shine, which sweeps while a video is ready and hides while none is.
void RegisterVideoButton(Scene& scene, GameObject* button, const Art& art) {
    // The shine can be null, and then the button is registered without one. The last two sprites
    // are the looks for a ready and a missing video.
    ShineEffect* shine = AddShineBand(scene, button, false, true);
    // Without a VideoButtonsState the button simply keeps the picture it was built with, so that
    // object has to exist before this scene is built for the switching to work.
    if (Ads::VideoButtonsState* buttons = Ads::VideoButtonsState::Instance)
        buttons->Register(button->GetComponent<Button>(), shine ? &shine->gameObject() : nullptr, art.button,
                          art.buttonGrey);
}

// --- the pinata -----------------------------------------------------------------------------------

PinataHeadBox* MakeHeadBox(GameObject* cell, SpriteId picture) {
    // Called through pinataHeadTemplate for a board cell, possibly long after the scene is built.
    // The button's callback may keep the plain box pointer because the box and the button sit on
    // the same object.
    Scene& scene = cell->scene();
    GameObject* o = Make(scene, "PinataHeadBox", cell, {0.5f, 0.5f}, {0, 6}, kBoxSize);
    AddImage(o, picture, kWhite, true);
    auto* box = o->AddComponent<PinataHeadBox>();
    o->AddComponent<Button>()->Bind("PinataHeadBox.OnClick_Unbox", [box] { box->OnClick_Unbox(); });
    auto* wiggle = o->AddComponent<Animator>();
    // Starting at -6 and turning to 6 makes the swing even on both sides of upright; starting from
    // 0 would lean it to one side.
    wiggle->AddClip("PinataHeadWiggle", 0.6f, [](GameObject& g) {
        g.rect.rotation = -6;
        g.scene().tweens().Rotate(&g, 6, 0.6f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    GameObject* frame = Make(scene, "ProgressFrame", o, {0.5f, 0}, {0, 4}, {96, 14});
    AddImage(frame, Color::Hex(0x1a252f), false);
    // The fill is 92 by 10 inside a frame of 96 by 14, which leaves a dark edge of 2 on every
    // side.
    GameObject* fill = Make(scene, "progressbar", frame, {0.5f, 0.5f}, {}, {92, 10});
    box->progressbar = AddImage(fill, Color::Hex(0xffd23c), false);
    // Progress is shown by how much of the image is filled from the side, so the bar's rectangle
    // keeps its size.
    box->progressbar->fillMethod = Image::FillMethod::Horizontal;
    return box;
}

// Makes a face-down card with three clips: Start pops it in, Flip turns it over and Floating keeps
// it moving. It begins inactive and is placed by its offset from the parent's centre.
GameObject* MakeRewardCard(Scene& scene, GameObject* parent, const char* name, Vec2 pos, SpriteId back) {
    GameObject* card = Make(scene, name, parent, {0.5f, 0.5f}, pos, {210, 285});
    AddImage(card, back, kWhite, false);
    auto* anim = card->AddComponent<Animator>();
    AddPopIn(anim, "Start", 0.4f, {0.9f, 0.9f});
    // The card narrows to zero width in 0.33 s and widens again in 0.33 s, which together make the
    // 0.66 s of the clip. The clip does not change the picture; a swap is unseen only around the
    // halfway point. The scale to return to is read when the flip starts, so the pop-in should be
    // over by then.
    anim->AddClip("Flip", 0.66f, [](GameObject& o) {
        Vec2 s = o.rect.scale;
        o.scene().tweens().Scale(&o, {0, s.y}, 0.33f).OnComplete([&o, s] {
            o.scene().tweens().Scale(&o, s, 0.33f);
        });
    });
    // One float at a time: each showing of the cards started one more endless float from wherever the
    // last one had lifted the card, so they piled up and the card crept upwards. The float of the
    // last showing goes, and the card comes back to where it floated from.
    struct Float {
        // The float that is running now, kept so that the next showing can stop exactly this tween
        // and leave others on the card alone.
        TweenHandle tween;
        float fromY = 0;
    };
    // The clip's function has to remember this between plays, after MakeRewardCard has returned,
    // hence the shared pointer. Every call makes a new one, so the two cards do not disturb each
    // other.
    auto floating = std::make_shared<Float>();
    anim->AddClip("Floating", 1.0f, [floating](GameObject& o) {
        // Example: a card resting at 60 is stopped while it stands at 67. It is put back to 60,
        // and the new float runs between 60 and 70 instead of 67 and 77. On the first play there
        // is no active tween and the block is skipped.
        if (floating->tween.IsActive()) {
            floating->tween.Kill();
            o.rect.anchoredPosition.y = floating->fromY;
        }
        floating->fromY = o.rect.anchoredPosition.y;
        floating->tween = o.scene()
                              .tweens()
                              .MoveAnchoredY(&o, floating->fromY + 10, 1.0f)
                              .SetLoops(-1, true)
                              .SetEase(Ease::InOutSine);
    });
    card->SetActive(false);
    return card;
}

Pinata* BuildPinata(Scene& scene, GameObject& canvas, const Art& art) {
    // The host lies outside pinataParent, so hiding the panel at the end of this function does not
    // switch off the countdown or the other components on it.
    GameObject* host = scene.CreateObject("Pinata");
    auto* pinata = host->AddComponent<Pinata>();
    auto* countdown = host->AddComponent<Pinata::Timer>();
    auto* flourish = host->AddComponent<Pinata::VideoWatchedEffect>();
    // The three components refer to each other, so the links are set in both directions before any
    // widget is made.
    countdown->pinata = pinata;
    flourish->pinata = pinata;
    pinata->countdown = countdown;
    pinata->videoWatchedEffect = flourish;

    GameObject* root = MakeStretched(scene, "pinataParent", &canvas);
    pinata->pinataParent = root;
    GameObject* backdrop = MakeStretched(scene, "Backdrop", root);
    AddImage(backdrop, Color::Hex(0x000000, 0.78f), true);
    pinata->backdrop = backdrop;

    auto* caption =
        Make(scene, "PinataCaption", root, {0.5f, 0.5f}, {0, 420}, {680, 90})->AddComponent<Animator>();
    AddLabel(&caption->gameObject(), Localized(scene, "PINATA!"), 72, kGold)->bold = true;
    AddPopIn(caption, "Start", 0.4f);
    pinata->pinataCaption = caption;

    // Two layers: this root carries the swing, the drop and the shrinking, while the image inside
    // it holds the picture and takes the taps. Its resting height of 80 is repeated in the Start
    // and Stop clips below, so change all of them together.
    GameObject* pinataRoot = Make(scene, "PinataRoot", root, {0.5f, 0.5f}, {0, 80}, {440, 440});
    pinata->pinataRoot = pinataRoot;
    GameObject* image = MakeStretched(scene, "pinataImage", pinataRoot);
    pinata->pinataImage = AddImage(image, art.pinata.front(), kWhite, true);
    pinata->pinataImage->preserveAspect = true;
    pinata->pinataSprites = art.pinata;
    auto* sparks = image->AddComponent<Pinata::ClickEffects>();
    sparks->parent = pinataRoot;
    // The id is copied out because the spark function runs on later taps, when the Art struct is
    // gone.
    SpriteId sparkPicture = art.confetti.front();
    sparks->clickEffect = [sparkPicture](GameObject* parent) {
        GameObject* s = Make(parent->scene(), "Spark", parent, {0.5f, 0.5f}, {}, {48, 48});
        AddImage(s, sparkPicture, kWhite, false);
        return s;
    };
    image->AddComponent<Button>()->Bind("Pinata.OnTap_Pinata", [pinata, sparks] {
        // Read before the tap is handled, since handling it may change canTap. This way a tap that
        // was accepted gets its spark even if it was the last one, and a tap that came too early
        // gets none.
        bool tapping = pinata->canTap;
        pinata->OnTap_Pinata();
        if (tapping) sparks->SpawnEffect();
    });
    auto* idle = pinataRoot->AddComponent<Animator>();
    idle->AddClip("Idle", 1.2f, [](GameObject& o) {
        o.rect.rotation = -4;
        o.scene().tweens().Rotate(&o, 4, 1.2f).SetLoops(-1, true).SetEase(Ease::InOutSine);
    });
    // The pinata is lifted to 700 and falls to its resting height, bouncing there. Only the height
    // is touched, so the swing can be triggered apart from it.
    idle->AddClip("Start", 0.5f, [](GameObject& o) {
        o.rect.anchoredPosition.y = 700;
        o.scene().tweens().MoveAnchoredY(&o, 80, 0.5f).SetEase(Ease::OutBounce);
    });
    // Killing a tween leaves the object wherever it was, perhaps tilted by 3 degrees, so the pose
    // is set back by hand. The length is 0 because nothing is left to play.
    idle->AddClip("Stop", 0, [](GameObject& o) {
        o.scene().tweens().Kill(&o);
        o.rect.rotation = 0;
        o.rect.anchoredPosition.y = 80;
    });
    // Stops the swing and shrinks the pinata to nothing. None of the clips here sets the scale
    // back, so that is left to the code that shows the pinata again.
    idle->AddClip("SmoothEnd", 0.4f, [](GameObject& o) {
        o.scene().tweens().Kill(&o);
        o.scene().tweens().Scale(&o, {0, 0}, 0.4f).SetEase(Ease::InBack);
    });
    pinata->pinataAnimator = idle;

    auto* tapCaption =
        Make(scene, "TapCaption", root, {0.5f, 0.5f}, {0, -220}, {600, 70})->AddComponent<Animator>();
    AddLabel(&tapCaption->gameObject(), Localized(scene, "TAP IT 7 TIMES!"), 44, kWhite)->bold = true;
    AddPulse(tapCaption, "Start");
    pinata->tapCaption = tapCaption;

    GameObject* finger = Make(scene, "finger", root, {0.5f, 0.5f}, {120, -60}, {80, 80});
    AddImage(finger, Color::Hex(0xffffff, 0.85f), false);
    AddLabel(MakeStretched(scene, "Text", finger), Localized(scene, "TAP"), 24, Color::Hex(0x2c3e50))->bold =
        true;
    AddPulse(finger->AddComponent<Animator>(), "Start");
    // The pulse is triggered here because the pinata gets the finger as a plain object, to show
    // and hide; the caption above is handed over as an Animator instead.
    finger->GetComponent<Animator>()->SetTrigger("Start");
    pinata->finger = finger;

    auto* explosion =
        Make(scene, "explosion", root, {0.5f, 0.5f}, {0, 80}, {600, 600})->AddComponent<Animator>();
    AddImage(&explosion->gameObject(), art.burst, kWhite, false);
    // A play ends large and fully transparent, so both the scale and the alpha must be reset
    // first, or the second explosion would not be seen.
    explosion->AddClip("Start", 0.6f, [](GameObject& o) {
        o.rect.scale = {0.2f, 0.2f};
        if (auto* img = o.GetComponent<Image>()) img->color.a = 1;
        o.scene().tweens().Scale(&o, {1.3f, 1.3f}, 0.6f);
        o.scene().tweens().Fade(&o, 0, 0.6f);
    });
    explosion->gameObject().SetActive(false);
    pinata->explosion = explosion;

    // Three mirrored pairs around the pinata. The index wraps at 6, so a seventh colour would
    // share the first place rather than read past the array.
    const Vec2 confettiAt[] = {{-220, 260}, {220, 260}, {-260, 20}, {260, 20}, {-180, -140}, {180, -140}};
    for (std::size_t i = 0; i < art.confetti.size(); ++i) {
        GameObject* c =
            Make(scene, "Confetti_" + std::to_string(i), root, {0.5f, 0.5f}, confettiAt[i % 6], {140, 140});
        AddImage(c, art.confetti[i], kWhite, false);
        auto* anim = c->AddComponent<Animator>();
        // The turn is relative and is not reset: the first play goes from 0 to 90 degrees, the
        // next from 90 to 180. The scale does start over each time.
        anim->AddClip("Start", 0.5f, [](GameObject& o) {
            o.rect.scale = {0.3f, 0.3f};
            o.scene().tweens().Scale(&o, {1.2f, 1.2f}, 0.5f);
            o.scene().tweens().Rotate(&o, o.rect.rotation + 90, 0.5f);
        });
        c->SetActive(false);
        pinata->confettiAnimators.push_back(anim);
    }

    pinata->backCardSpr = art.cardBack;
    pinata->cardCoins = art.cardCoins;
    pinata->x2TimeSpr = art.cardTime;
    // The centres are 260 apart and a card is 210 wide, which leaves 50 between them, or 71 once
    // they have settled at 0.9 of their size.
    pinata->card1 = MakeRewardCard(scene, root, "card1", {-130, 60}, art.cardBack);
    pinata->card2 = MakeRewardCard(scene, root, "card2", {130, 60}, art.cardBack);
    pinata->card1AmountText =
        AddLabel(Make(scene, "Amount", pinata->card1, {0.5f, 0}, {0, 40}, {200, 50}), "0", 34, kWhite);
    pinata->card1AmountText->bold = true;
    pinata->card1AmountText->gameObject().SetAsFirstSibling();
    // This text is fixed, so no pointer to it is kept. The amount on the first card is only a
    // placeholder until the real sum is known.
    AddLabel(Make(scene, "Amount", pinata->card2, {0.5f, 0}, {0, 40}, {200, 50}),
             Localized(scene, "X2 SPEED"), 30, kWhite)
        ->bold = true;
    pinata->coinsCardTitle =
        &Text(scene, root, "coinsCardTitle", {-130, 240}, {260, 50}, "COINS", 38, kGold)->gameObject();
    pinata->eventCardTitle =
        &Text(scene, root, "eventCardTitle", {130, 240}, {260, 50}, "EVENT", 38, kGold)->gameObject();
    pinata->eventCardDescription = &Text(scene, root, "eventCardDescription", {0, -130}, {640, 50},
                                         "Double game speed for 20 seconds", 30)
                                        ->gameObject();
    pinata->tapToContinue = &Text(scene, root, "tapToContinue", {0, -380}, {600, 50}, "Tap to collect", 34,
                                  Color{1, 1, 1, 0.85f}, false)
                                 ->gameObject();

    // A transparent button over the whole panel, so a tap anywhere collects. The watch and close
    // buttons lie inside its area, so keep them after it in the order of creation.
    GameObject* collect = MakeStretched(scene, "collectButton", root);
    AddImage(collect, Color{0, 0, 0, 0}, true);
    collect->AddComponent<Button>()->Bind("Pinata.OnClick_TapToContinue",
                                          [pinata] { pinata->OnClick_TapToContinue(); });
    pinata->collectButton = collect;
    pinata->watchVideoButton = ButtonAt(
        scene, root, "WatchVideoToDoublePinata", {0, -260}, {300, 100}, art.button,
        "Pinata.OnClick_WatchVideoToDoublePinata", [pinata] { pinata->OnClick_WatchVideoToDoublePinata(); },
        "x2 WATCH");
    RegisterVideoButton(scene, pinata->watchVideoButton, art);
    // Does the same as a tap on the panel, so collecting and closing share one path.
    pinata->closeButton = ButtonAt(
        scene, root, "closeButton", {300, 560}, {80, 80}, 0, "Pinata.OnClick_TapToContinue",
        [pinata] { pinata->OnClick_TapToContinue(); }, "X");
    for (GameObject* o : {pinata->coinsCardTitle, pinata->eventCardTitle, pinata->eventCardDescription,
                          pinata->tapToContinue, collect, pinata->watchVideoButton, pinata->closeButton})
        o->SetActive(false);

    // The doubled reward's flourish.
    GameObject* flourishPanel = MakeStretched(scene, "PinataVideoWatchedEffect", root);
    flourishPanel->AddComponent<Button>()->Bind("Pinata.VideoWatchedEffect.OnClick_CloseEffect",
                                                [flourish] { flourish->OnClick_CloseEffect(); });
    AddImage(flourishPanel, Color{0, 0, 0, 0.4f}, true);
    // The font size is chosen by the first letter of the untranslated term: "x2" gets 140, "+20
    // GEMS" gets 56. Testing the term and not the translation keeps the sizes the same in every
    // language.
    for (auto [name, pos, text] : {std::tuple{"DoubledTitle", Vec2{0, 120}, "x2"},
                                   std::tuple{"DoubledGems", Vec2{0, -20}, "+20 GEMS"}}) {
        auto* anim =
            Make(scene, name, flourishPanel, {0.5f, 0.5f}, pos, {600, 140})->AddComponent<Animator>();
        AddLabel(&anim->gameObject(), Localized(scene, text), text[0] == 'x' ? 140 : 56, kGold)->bold = true;
        AddPopIn(anim, "Appear", 0.4f);
        // The title goes in first, then the gems line; keep that order if more lines are added.
        flourish->objectsList.push_back(anim);
    }
    flourishPanel->SetActive(false);
    flourish->panel = flourishPanel;
    root->SetActive(false);

    // The banner of the started speed-up, over the board for 3 s.
    GameObject* banner = MakeInSlot(scene, canvas, "eventStartedAnimator", slots::Notice);
    AddImage(banner, Color::Hex(0x1a252f, 0.9f), false);
    AddLabel(MakeStretched(scene, "Text", banner), Localized(scene, "X2 SPEED STARTED!"), 40, kGold)->bold =
        true;
    auto* bannerAnim = banner->AddComponent<Animator>();
    AddPopIn(bannerAnim, "Start", 0.3f);
    banner->SetActive(false);
    // The banner hangs on the canvas and not on the pinata's panel, so it can still be seen after
    // that panel has closed.
    pinata->eventStartedAnimator = bannerAnim;

    // Looked up by name, so the badge must have been built before this scene. If it is not there,
    // the field is left as it was.
    if (GameObject* badge = scene.FindByName("VideoNotAvailableBadge"))
        pinata->videoNotAvailableBadge = badge->GetComponent<Features::VideoNotAvailableBadge>();
    SpriteId head = art.head;
    pinata->pinataHeadTemplate = [head](GameObject* parent) { return MakeHeadBox(parent, head); };

    // The closing action given with the panel obeys canCloseEffect, so it cannot cut the show
    // short before there is something to collect. The panels of the other two games pass their
    // closing method without such a check.
    AddPanel(root, [pinata] {
        if (pinata->canCloseEffect) pinata->OnClick_TapToContinue();
    });
    // The payout callbacks are handed out of this scene and may outlive the pinata. They ask the
    // Ref each time and do nothing if it has gone.
    Ref<Pinata> self = pinata;
    PayVideosWith("minigames", VideoType::DoublePinata, [self] {
        if (Pinata* p = self.Get()) p->VideoWatched();
    });
    PayVideosWith("minigames", VideoType::PinataHead, [self] {
        if (Pinata* p = self.Get()) p->OnPinataHeadVideoWatched();
    });
    return pinata;
}

// --- the cards event -----------------------------------------------------------------------------

CardsEventManager* BuildCards(Scene& scene, GameObject& canvas, const Art& art) {
    auto* cards = scene.CreateObject("CardsEventManager")->AddComponent<CardsEventManager>();
    cards->sprites = &widgets::SpritesOf(scene);
    cards->backCardSpr = art.cardBack;
    // Copied in the order of the rewards list, so an index into it means the same reward in both
    // places.
    cards->cardSprites = art.rewards;
    SpriteId boxPicture = art.cardBox;
    cards->cardTemplate = [boxPicture](GameObject* parent) {
        GameObject* o = Make(parent->scene(), "CardBox", parent, {0.5f, 0.5f}, {0, 6}, kBoxSize);
        AddImage(o, boxPicture, kWhite, true);
        auto* box = o->AddComponent<CardBox>();
        o->AddComponent<Button>()->Bind("CardBox.OnClick_Open", [box] { box->OnClick_Open(); });
        return box;
    };

    // Opaque: the board behind would show through the revealed cards' texts.
    GameObject* panel = MakeStretched(scene, "CardsEventPanel", &canvas);
    AddImage(panel, Color::Hex(0x0b0f14), true);
    cards->panel = panel;
    cards->chooseACardLabel =
        &Text(scene, panel, "chooseACardLabel", {0, 420}, {680, 80}, "CHOOSE A CARD", 56, kGold)
             ->gameObject();
    GameObject* table = Make(scene, "Cards", panel, {0.5f, 0.5f}, {0, 40}, {500, 600});
    // All cards are made at the centre of the table; their places are not set here. The index i
    // ties a card together: its name, its click callback and its entry in cardImages must agree.
    for (int i = 0; i < CardsEventManager::kCards; ++i) {
        GameObject* o = Make(scene, "Card_" + std::to_string(i), table, {0.5f, 0.5f}, {},
                             {CardsEventManager::kCardWidth, CardsEventManager::kCardHeight});
        auto* card = o->AddComponent<Card>();
        card->image = AddImage(o, art.cardBack, kWhite, true);
        // The index is captured by value, so each button reports its own card and not the final
        // value of the loop.
        o->AddComponent<Button>()->Bind("CardsEventManager.OnClick_Card",
                                        [cards, i] { cards->OnClick_Card(i); });
        card->titleText = AddLabel(Make(scene, "Title", o, {0.5f, 1}, {0, -16}, {136, 28}), "", 20, kWhite);
        card->titleText->bold = true;
        // The description on a dark band, so the kind's colour reads on a card of the same hue.
        GameObject* description = Make(scene, "Description", o, {0.5f, 0}, {0, 29}, {128, 46});
        AddImage(description, Color::Hex(0x1a252f), false);
        card->descriptionText = AddLabel(description, "", 14, kWhite);
        card->descriptionText->bold = true;
        // Called once both labels are assigned, so a face-down card starts with no text showing.
        card->HideText();
        cards->cardImages[static_cast<std::size_t>(i)] = card;
    }
    cards->niceBtn = ButtonAt(
        scene, panel, "niceBtn", {0, -420}, {300, 100}, art.button, "CardsEventManager.OnClick_Nice",
        [cards] { cards->OnClick_Nice(); }, "NICE");
    // Hidden at first along with the panel, so the button is not offered before a card has been
    // chosen.
    cards->niceBtn->SetActive(false);
    panel->SetActive(false);
    // Closing the panel takes the same route as the NICE button, so there is one way out of the
    // event to maintain.
    AddPanel(panel, [cards] { cards->OnClick_Nice(); });

    // The two running bonuses in the column right of the board, each its picture over its clock
    // (the row under the level bar holds the storm's bar).
    auto indicator = [&](const char* name, const widgets::Slot& slot, SpriteId picture, Label*& timerText) {
        // Builds one indicator and hands its clock label back through the reference parameter,
        // straight into the manager's field. The time written here is a placeholder.
        GameObject* o = MakeInSlot(scene, canvas, name, slot);
        AddImage(o, Color::Hex(0x1a252f, 0.85f), false);
        AddImage(Make(scene, "Icon", o, {0.5f, 1}, {0, -34}, {48, 64}), picture, kWhite, false);
        timerText = AddLabel(Make(scene, "Timer", o, {0.5f, 0}, {0, 18}, {72, 30}), "20:00", 19, kWhite);
        timerText->bold = true;
        o->SetActive(false);
        return o;
    };
    // Entries 3 and 4 of the rewards are "double drop" and "power up"; a change to the order of
    // that list must be followed here.
    cards->doubleDropIndicator =
        indicator("doubleDropIndicator", slots::RightColumn5, art.rewards[3], cards->doubleDropTimerText);
    cards->strongerMinionIndicator = indicator("strongerMinionIndicator", slots::RightColumn6, art.rewards[4],
                                               cards->strongerMinionTimerText);
    return cards;
}

// --- the throwing knives ----------------------------------------------------------------------------

// A fighter: its picture with the hit flash, its health bar and its name and level, the bar and the
// texts on the side away from the other fighter (`labelsAbove`), so the two never cover each other.
GameObject* Fighter(Scene& scene, GameObject* arena, const char* name, Vec2 pos, bool labelsAbove,
                    Image*& picture, Image*& bar, Label*& hp, Label*& nameText, Label*& level,
                    GameObject*& flash, const Art& art) {
    // Fills the manager's fields through the reference parameters, so one function serves both
    // fighters. The returned object is the one to move when the whole fighter, bars and texts
    // included, should move.
    GameObject* f = Make(scene, name, arena, {0.5f, 0.5f}, pos, {150, 150});
    GameObject* pic = MakeStretched(scene, "Picture", f);
    // No picture yet: the fighters are not known when the scene is built.
    picture = AddImage(pic, 0, kWhite, false);
    picture->preserveAspect = true;
    // Larger than the fighter, 190 against 150, so the flash sticks out by 20 on every side.
    GameObject* fl = Make(scene, "SliceFlash", f, {0.5f, 0.5f}, {}, {190, 190});
    AddImage(fl, art.burst, Color::Hex(0xff4040, 0.8f), false);
    fl->SetActive(false);
    flash = fl;
    // Turns the offsets up or down. With labels above, the bar is centred at 92 and is 28 high, so
    // it starts at 78, just clear of the picture's edge at 75; the name follows at 126 and the
    // level at 156.
    const float side = labelsAbove ? 1 : -1;
    GameObject* frame = Make(scene, "HealthBar", f, {0.5f, 0.5f}, {0, side * 92}, {200, 28});
    AddImage(frame, Color::Hex(0x1a252f), false);
    bar = AddImage(MakeStretched(scene, "Fill", frame), art.bar, kWhite, false);
    bar->fillMethod = Image::FillMethod::Horizontal;
    hp = AddLabel(MakeStretched(scene, "HpText", frame), "0/0", 20, kWhite);
    hp->bold = true;
    nameText = AddLabel(Make(scene, "Name", f, {0.5f, 0.5f}, {0, side * 126}, {320, 34}), "", 26, kWhite);
    nameText->bold = true;
    level = AddLabel(Make(scene, "Level", f, {0.5f, 0.5f}, {0, side * 156}, {200, 28}), "LVL 1", 22, kGold);
    return f;
}

ThrowingKnifesManager* BuildKnives(Scene& scene, GameObject& canvas, const Art& art,
                                   const EffectsContent& effects) {
    auto* knives = scene.CreateObject("ThrowingKnifesManager")->AddComponent<ThrowingKnifesManager>();
    // The spawner gets an object of its own, outside the panel, so hiding the duel does not switch
    // it off.
    auto* spawner = scene.CreateObject("ThrowingKnifesBoxSpawner")->AddComponent<ThrowingKnifesBoxSpawner>();
    SpriteId boxPicture = art.fightBox;
    spawner->boxTemplate = [boxPicture](GameObject* parent) {
        GameObject* o = Make(parent->scene(), "ThrowingKnifesBox", parent, {0.5f, 0.5f}, {0, 6}, kBoxSize);
        AddImage(o, boxPicture, kWhite, true);
        auto* box = o->AddComponent<ThrowingKnifesBox>();
        o->AddComponent<Button>()->Bind("ThrowingKnifesBox.OnClick_OpenPanel",
                                        [box] { box->OnClick_OpenPanel(); });
        // Turns from the present angle to 8 and back, so this box leans to one side only, unlike
        // the pinata's head.
        o->AddComponent<Animator>()->AddClip(
            "Wiggle", 0.5f, [](GameObject& g) { g.scene().tweens().Rotate(&g, 8, 0.5f).SetLoops(-1, true); });
        return box;
    };
    knives->normalKnifeSprite = art.knife;
    knives->halfKnifeSprite1 = art.knifeStuck1;
    knives->halfKnifeSprite2 = art.knifeStuck2;
    // Needs the upgrades to exist already. The size is tested before the index is used, and an
    // empty entry is skipped, so a missing row leaves the field unset and leads to the log line
    // below, not to a crash.
    if (UpgradesManager* upgrades = UpgradesManager::Instance;
        upgrades && upgrades->Upgrades.size() > UpgradesManager::kBetterBoxes)
        if (UpgradeBase* weaponTier = upgrades->Upgrades[UpgradesManager::kBetterBoxes])
            knives->betterBoxesUpgrade = weaponTier->UIItem;
    if (!knives->betterBoxesUpgrade) Log::Line("minigames: no weapon-tier upgrade row; fights pay nothing");

    // Opaque, so the board never shows through the duel's texts.
    GameObject* panel = MakeStretched(scene, "ThrowingKnifesPanel", &canvas);
    AddImage(panel, Color::Hex(0x101820), true);
    knives->panel = panel;
    knives->fightImg =
        &Text(scene, panel, "fightImg", {0, 520}, {600, 100}, "FIGHT!", 84, kGold)->gameObject();
    GameObject* arena = Make(scene, "Arena", panel, {0.5f, 0.5f}, {0, 80}, {720, 800});
    // The player stands low on the left with its labels below, the enemy high on the right with
    // its labels above, so the bars point away from the middle.
    knives->playerTransform = Fighter(scene, arena, "playerTransform", {-130, 40}, false, knives->playerImage,
                                      knives->playerHealthImg, knives->playerHpText, knives->playerNameTxt,
                                      knives->playerLvlText, knives->playerSliceAnimator, art);
    knives->enemyTransform = Fighter(scene, arena, "enemyTransform", {130, 200}, true, knives->enemyImage,
                                     knives->enemyHealthImg, knives->enemyHpText, knives->enemyNameTxt,
                                     knives->enemyLvlText, knives->enemySliceAnimator, art);

    // The holders fill the arena, so a knife in them uses the same coordinates as the fighters.
    // They are made after the fighters for the knives to lie over them.
    knives->playerKnifesParent = MakeStretched(scene, "playerKnifesParent", arena);
    knives->enemyKnifesParent = MakeStretched(scene, "enemyKnifesParent", arena);
    // Each start is a position and an angle. The enemy's 150 is the player's -30 turned by 180, so
    // the two sides throw in opposite directions.
    knives->initialPlayerKnifesPos = {{-130, -150}, -30};
    knives->initialEnemyKnifesPos = {{130, 360}, 150};
    for (int i = 0; i < ThrowingKnifesManager::kThrows; ++i) {
        // Landing spots spread over the other fighter, a few degrees apart.
        float a = static_cast<float>(i) * 2.4f;
        // Each knife goes 2.4 radians, about 137.5 degrees, further round, so neighbours in time
        // do not land side by side. For i = 5 the reach is 30 across and 40 up, giving about (25,
        // -21). The reach is at most 54 and 40, inside the fighter's half size of 75.
        Vec2 spread{std::cos(a) * static_cast<float>(18 + (i % 4) * 12),
                    std::sin(a) * static_cast<float>(16 + (i % 3) * 12)};
        // The player's knives land around the enemy's centre at (130, 200). The angle changes by
        // -16 to 16 in steps of 8: i = 5 gives -30 - 16 = -46.
        knives->playerKnifesPos.push_back({Vec2{130, 200} + spread, -30 + (i % 5 - 2) * 8});
        knives->enemiesKnifesPos.push_back({Vec2{-130, 0} + spread, 150 + (i % 5 - 2) * 8});
        // Makes all knives for both sides in advance and hidden, one per throw. Knife i belongs to
        // landing spot i, so the lists must be filled in the same order.
        for (auto [holder, list, name] :
             {std::tuple{knives->playerKnifesParent, &knives->playerKnifes, "PlayerKnife_"},
              std::tuple{knives->enemyKnifesParent, &knives->enemyKnifes, "EnemyKnife_"}}) {
            GameObject* k = Make(scene, name + std::to_string(i), holder, {0.5f, 0.5f}, {}, {32, 96});
            AddImage(k, art.knife, kWhite, false);
            k->SetActive(false);
            list->push_back(k);
        }
    }

    knives->tapToSlice =
        &Text(scene, panel, "tapToSlice", {0, -330}, {600, 50}, "Tap to throw!", 36)->gameObject();
    knives->tapsCounterText = Text(scene, panel, "tapsCounterText", {-250, -430}, {120, 60}, "15", 48, kGold);
    // The caption is a child of the counter, so it moves and hides with it.
    Text(scene, &knives->tapsCounterText->gameObject(), "Caption", {0, -40}, {160, 30}, "throws left", 20,
         kWhite, false);
    knives->tapButton = ButtonAt(
        scene, panel, "tapButton", {40, -430}, {300, 110}, art.button, "ThrowingKnifesManager.Tap",
        [knives] { knives->Tap(); }, "THROW!");
    knives->closeButton = ButtonAt(
        scene, panel, "closeButton", {300, 560}, {80, 80}, 0, "ThrowingKnifesManager.ClosePanel",
        [knives] { knives->ClosePanel(); }, "X");

    GameObject* win = Make(scene, "winPanel", panel, {0.5f, 0.5f}, {0, -300}, {640, 420});
    AddImage(win, art.panelBox, kWhite, true);
    Text(scene, win, "Title", {0, 150}, {560, 80}, "YOU WIN!", 64, kGold);
    Text(scene, win, "RewardCaption", {0, 80}, {560, 40}, "Reward", 30, kWhite, false);
    knives->rewardAmountText = Text(scene, win, "rewardAmountText", {0, 30}, {560, 60}, "0", 48, kGold);
    // Calls OpenPanel while the panel is still open and the win box is showing, so OpenPanel also
    // has to work as a restart and not only from a closed state.
    knives->nextFightBtn = ButtonAt(
        scene, win, "nextFightBtn", {-150, -120}, {280, 100}, art.button, "ThrowingKnifesManager.OpenPanel",
        [knives] { knives->OpenPanel(); }, "NEXT FIGHT");
    // The grey picture only makes leaving the quieter choice here; this button works and is not
    // tied to the state of the videos.
    knives->exitButton = ButtonAt(
        scene, win, "exitButton", {150, -120}, {280, 100}, art.buttonGrey, "ThrowingKnifesManager.ClosePanel",
        [knives] { knives->ClosePanel(); }, "EXIT");
    win->SetActive(false);
    knives->winPanel = win;

    GameObject* loose = Make(scene, "loosePanel", panel, {0.5f, 0.5f}, {0, -260}, {640, 600});
    AddImage(loose, art.panelBox, kWhite, true);
    Text(scene, loose, "Title", {0, 250}, {560, 70}, "YOU LOST", 60, Color::Hex(0xff5e5e));
    Text(scene, loose, "RewardCaption", {0, 195}, {560, 40}, "Watch a video to get", 28, kWhite, false);
    knives->rewardTxt = Text(scene, loose, "rewardTxt", {0, 145}, {520, 60}, "0", 44, kGold);
    // The needle swings over the 2X, 3X and 4X zones; the video pays the zone it stops in.
    ArrowCollect* arrow = MakeMultiplierArrow(scene, loose, {0.5f, 0.5f}, {0, 25}, 110, effects);
    // The label is the one made with the arrow, not a second one, so the arrow and the manager
    // write to the same text.
    knives->arrowCollect = arrow;
    knives->arrowText = arrow->label;
    GameObject* watch = ButtonAt(
        scene, loose, "watchBtn", {0, -130}, {300, 100}, art.button, "ThrowingKnifesManager.OnClick_Watch",
        [knives] { knives->OnClick_Watch(); }, "WATCH");
    knives->watchBtn = watch->GetComponent<Button>();
    // Comes after the button is complete, as it looks up the Button component and adds the shine
    // to it.
    RegisterVideoButton(scene, watch, art);
    knives->looseCoolBtn = ButtonAt(
        scene, loose, "looseCoolBtn", {0, -240}, {260, 60}, 0, "ThrowingKnifesManager.ClosePanel",
        [knives] { knives->ClosePanel(); }, "No, thanks");
    // With sprite 0 the button would be a red box. Making the image transparent leaves only the
    // words, which have a label of their own, while the button keeps its full area.
    knives->looseCoolBtn->GetComponent<Image>()->color = Color{0, 0, 0, 0};
    loose->SetActive(false);
    knives->loosePanel = loose;
    panel->SetActive(false);
    AddPanel(panel, [knives] { knives->ClosePanel(); });

    // As with the pinata, the payout may come after the manager has gone, so it is reached through
    // a Ref.
    Ref<ThrowingKnifesManager> self = knives;
    PayVideosWith("minigames", VideoType::KnifesMinigame, [self] {
        if (ThrowingKnifesManager* k = self.Get()) k->OnVideoWatched();
    });
    return knives;
}

// The defeated look of every tier, for the fights.
void RegisterDefeatedPictures(Scene& scene) {
    MinionsManager* roster = MinionsManager::Instance;
    // Does nothing without a roster or when the list is already filled, so building the scene
    // again does not add the pictures twice. The roster must therefore exist before this runs.
    if (!roster || !roster->DeadMinionSprites.empty()) return;
    SpriteRegistry& reg = widgets::SpritesOf(scene);
    roster->DeadMinionSprites.reserve(roster->Sprites.size());
    // One picture per tier in rising order, so the tier is the index into the list. The tier is
    // captured by value for the drawing function.
    for (int t = 0; t < roster->RosterSize(); ++t)
        roster->DeadMinionSprites.push_back(
            reg.Add("DeadWeapon_" + std::to_string(t), [t] { return WeaponArt::DefeatedWeapon(t); }));
}

// The designer's numbers from <contentDir>/minigames.json.
void ReadContent(const std::filesystem::path& contentDir, Pinata& pinata) {
    // No content folder is a normal case and is not logged, unlike a file that cannot be read.
    if (contentDir.empty()) return;
    std::filesystem::path file = contentDir / "minigames.json";
    std::ifstream in(file);
    if (!in) {
        Log::Write("minigames content: ", file.string(), " cannot be read; the built-in values are used");
        return;
    }
    // The last argument turns exceptions off: broken text gives a discarded value, which the next
    // test catches along with valid JSON that is not an object.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("minigames content: minigames.json is not a JSON object; the built-in values are used");
        return;
    }
    auto section = j.find("Pinata");
    if (section == j.end()) return;
    // Looking up a key is only done on an object. For any other type the iterator is a mere
    // filler, and the next line returns before it is used. A missing section or timer is accepted
    // silently.
    auto timer = section->is_object() ? section->find("timer") : section->end();
    if (!section->is_object() || timer == section->end()) return;
    // The type is tested first, because reading a number from a string would throw. Both ends are
    // allowed, so 1 and 86400, a full day, pass, while 0.5 and 86401 are logged and the built-in
    // value stays.
    if (timer->is_number() && timer->get<double>() >= 1 && timer->get<double>() <= 86400) {
        if (pinata.countdown) pinata.countdown->timer = timer->get<float>();
    } else {
        Log::Line(
            "minigames content: \"Pinata.timer\" is not a number of seconds from 1 to 86400; the "
            "built-in value is kept");
    }
}

}  // namespace

// The order counts: the art comes before all the builders, and the content is read after
// BuildPinata because it writes into the countdown made there. The upgrades, the roster and the
// video objects are expected to exist already; where one is missing, the part that needs it is
// skipped.
MinigamesObjects BuildMinigamesScene(Scene& scene, GameObject& canvas,
                                     const std::filesystem::path& contentDir, const EffectsContent& effects) {
    MinigamesObjects out;
    Art art = RegisterArt(scene);
    RegisterDefeatedPictures(scene);
    out.pinata = BuildPinata(scene, canvas, art);
    ReadContent(contentDir, *out.pinata);
    out.cards = BuildCards(scene, canvas, art);
    out.knives = BuildKnives(scene, canvas, art, effects);
    // The spawner is created inside BuildKnives, which does not return it, so it is fetched here
    // through its Instance and only after that call.
    out.knifeBoxes = ThrowingKnifesBoxSpawner::Instance;
    return out;
}

}  // namespace mf
