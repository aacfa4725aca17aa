/*
 * Small makers for pictures, labels and clips shared by the scene builders, and helpers that fit a
 * feature into a scene whose other parts may or may not exist yet. Pictures are drawn pixel by
 * pixel or by WeaponArt and go into the scene's sprite registry under a name; without a registry
 * the makers return 0, which AddImage treats as a flat colour. The helpers look up the UI manager
 * and the ad singletons when called, so the build order decides what they find.
 */
#include "game/scene/ShopWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/UIManager.h"
#include "game/progression/MinionItem.h"
#include "game/scene/WeaponArt.h"
#include "game/shell/RewardEffect.h"

namespace mf {
namespace shopui {
namespace {

// Draws a filled circle with a rim on transparent ground. The centre lies between pixels for an
// even size: at 64 it is 31.5, which is also the radius, and pixels farther out than 0.8 of it
// (25.2) take the rim colour. Pixels beyond the radius keep alpha 0.
SpritePixels Disc(int size, std::uint32_t inner, std::uint32_t rim) {
    SpritePixels px;
    px.width = px.height = size;
    px.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c);
            if (d > c) continue;
            std::uint32_t rgb = d > c * 0.8f ? rim : inner;
            std::uint8_t* p = &px.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
            p[3] = 255;
        }
    return px;
}

// A closed grey box with a lighter lid band and a question mark made of blocks.
SpritePixels UnknownBox(int size) {
    SpritePixels px;
    px.width = px.height = size;
    px.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    // Writes one opaque pixel without a bounds check, so callers must stay within 0 to size - 1.
    // Row 0 is the top of the picture.
    auto put = [&](int x, int y, std::uint32_t rgb) {
        std::uint8_t* p = &px.rgba[static_cast<std::size_t>((y * size + x) * 4)];
        p[0] = static_cast<std::uint8_t>(rgb >> 16);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb);
        p[3] = 255;
    };
    int m = size / 10;
    for (int y = m; y < size - m; ++y)
        for (int x = m; x < size - m; ++x) put(x, y, y < size / 3 ? 0x8a8f98 : 0x5d626b);
    // The question mark on a 5 x 7 grid of blocks in the middle.
    static constexpr const char* kMark[7] = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
    // Whole-number layout: at size 112 a block is 8 pixels, the mark starts at x 36 and y 28 and
    // covers 40 x 56 pixels around the middle. Below size 14 a block shrinks to 0 and no mark is
    // drawn.
    int cell = size / 14;
    int left = size / 2 - cell * 5 / 2;
    int top = size / 2 - cell * 7 / 2;
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
            if (kMark[r][col] == '#')
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < cell; ++x) put(left + col * cell + x, top + r * cell + y, 0xf0f0f0);
    return px;
}

}  // namespace

Image* AddImage(GameObject* o, Color color, bool raycastTarget, SpriteId sprite) {
    Image* image = widgets::AddImage(o, sprite, color, raycastTarget);
    // A picture keeps its proportions inside the rect, while a flat colour has to fill the rect
    // whole, so the flag follows the sprite id.
    image->preserveAspect = sprite != 0;
    return image;
}

Label* AddChildLabel(Scene& scene, GameObject* o, std::string_view text, float fontSize, Color color) {
    GameObject* t = MakeStretched(scene, "Text", o);
    return AddLabel(t, text, fontSize, color);
}

Animator* AddStartPunch(GameObject* o) {
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("Start", 0.3f, [](GameObject& g) {
        // Tweens still running on the object are ended first, so a quick replay does not stack a
        // second punch on the first.
        g.scene().tweens().Kill(&g, true);
        g.scene().tweens().PunchScale(&g, {0.15f, 0.15f}, 0.3f);
    });
    return anim;
}

SpriteId CoinSprite(Scene& scene) {
    SpriteRegistry* sprites = scene.services().sprites;
    if (!sprites) return 0;
    return sprites->Add("coin", [] { return Disc(64, 0xf6c343, 0xd99a1e); });
}

SpriteId ButtonSprite(Scene& scene, const char* name, std::uint32_t rgb, int w, int h) {
    SpriteRegistry* sprites = scene.services().sprites;
    if (!sprites) return 0;
    Color fill = Color::Hex(rgb);
    Color rim{fill.r * 0.65f, fill.g * 0.65f, fill.b * 0.65f, 1};
    // The name is the key in the registry, so a different colour or size needs a name of its own.
    // The maker captures its values by copy and does not depend on this call's locals. The corner
    // radius is a quarter of the height: 20 for a height of 80.
    return sprites->Add(
        name, [w, h, fill, rim] { return WeaponArt::RoundedRect(w, h, fill, rim, h / 4, 3, true); });
}

SpriteId UnknownBoxSprite(Scene& scene) {
    SpriteRegistry* sprites = scene.services().sprites;
    if (!sprites) return 0;
    // The name comes from MinionItem, so the picture registered here and the name used there
    // cannot drift apart.
    return sprites->Add(std::string(MinionItem::kUnknownSpriteName), [] { return UnknownBox(112); });
}

}  // namespace shopui

void PlaceUnderPanels(GameObject* widget) {
    UIManager* ui = UIManager::Instance;
    GameObject* parent = widget ? widget->parent() : nullptr;
    if (!ui || !parent) return;
    // Starting from the widget's own index means it can move down but never up. With panels at 3
    // and 5, a widget at 7 goes to 3 and the panels shift to 4 and 6; a widget at 2 stays. Panels
    // on other parents are skipped, as their indices count in another list.
    int lowest = widget->GetSiblingIndex();
    for (GameObject* panel : ui->allPanels)
        if (panel && panel->parent() == parent) lowest = std::min(lowest, panel->GetSiblingIndex());
    widget->SetSiblingIndex(lowest);
}

void WhenAdsReady(Component* owner, std::function<void()> wire) {
    // Both singletons must exist for the immediate call. The delayed call runs `wire` even if they
    // are still missing, so `wire` has to test for them itself.
    if (AdsManager::Instance && Ads::VideoButtonsState::Instance) {
        wire();
        return;
    }
    owner->Invoke("WireVideos", 0, [wire = std::move(wire)] {
        if (!AdsManager::Instance)
            Log::Line("no ad service in the scene: videos of this feature pay nothing");
        wire();
    });
}

void PayVideosWith(std::string_view feature, VideoType vt, std::function<void()> payer) {
    if (AdsManager* ads = AdsManager::Instance)
        ads->SetPayer(vt, std::move(payer));
    else
        Log::Write(feature, ": no ad service in the scene; ", VideoTypeName(vt), " videos pay nothing");
}

void AddPanel(GameObject* panel, std::function<void()> onBack) {
    if (UIManager* ui = UIManager::Instance) ui->AddPanel(panel, std::move(onBack));
}

RewardEffect* BuildRewardEffect(Scene& scene, GameObject* parent, const char* name, Vec2 start, Vec2 end) {
    using namespace shopui;
    GameObject* root = MakeStretched(scene, name, parent);
    auto* effect = root->AddComponent<RewardEffect>();
    UIManager* ui = UIManager::Instance;
    if (ui && ui->TotalCoinsGO) {
        // The counter's place on screen, from the centre of the full-screen effect.
        Vec2 counter = ui->TotalCoinsGO->WorldPosition();
        Rect screen = root->WorldRect();
        // Replaces the caller's `end`. With the screen centre at (360, 640) and the counter at
        // (600, 1200), the coin flies to (240, 560). The position is read once here, so a counter
        // that moves later does not shift this end point.
        end = {counter.x - screen.Center().x, counter.y - screen.Center().y};
        effect->totalCoinsParent = ui->TotalCoinsGO;
    }
    effect->startPos = Make(scene, "startPos", root, {0.5f, 0.5f}, start, {10, 10});
    effect->endPos = Make(scene, "endPos", root, {0.5f, 0.5f}, end, {10, 10});
    GameObject* coin = Make(scene, "rewardCoinGO", root, {0.5f, 0.5f}, start, {90, 90});
    AddImage(coin, Color{}, false, CoinSprite(scene));
    coin->SetActive(false);
    effect->rewardCoinGO = coin;
    return effect;
}

}  // namespace mf
