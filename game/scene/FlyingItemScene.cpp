/*
 * Builds the flying item that pays out through a video, and wires it up in one pass. A timer and a
 * reward component sit on a root object of their own. The visible item, with its mover and tap
 * handler, hangs on a layer under the panels. Mover, handler and reward all share that one timer.
 * The managers are looked up once, while this runs, so they must exist beforehand for the item to
 * be connected to them.
 */
#include "game/scene/ScreenBonusesScene.h"

#include "game/scene/SceneWidgets.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/FlyingItemButtonHandler.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemReward.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/ScreenBonusesArt.h"
#include "game/scene/ShopWidgets.h"
#include "game/shell/RewardEffect.h"

namespace mf {

using namespace widgets;

// settings.flyingItemWaypoints must hold at least one point, since the first one places the start
// marker and the item.
void BuildFlyingItem(Scene& scene, GameObject& canvas, const ScreenBonusesSettings& settings,
                     ScreenBonusesObjects& out) {
    // The timer and the reward are kept off the item itself, which is switched off at the end of
    // the build.
    GameObject* root = scene.CreateObject("FlyingItem");
    auto* timer = root->AddComponent<Features::FlyingItem::Timer>();
    timer->flying_item_enabled = settings.flyingItemEnabled;
    timer->SetTimer(settings.flyingItemFrequency);
    auto* reward = root->AddComponent<Features::FlyingItem::Reward>();

    // The item flies in its band over the board and under every panel; the path is in the band's
    // units, from its centre.
    GameObject* layer = MakeInSlot(scene, canvas, "FlyingItemLayer", slots::FlightBand);
    PlaceUnderPanels(layer);
    GameObject* start =
        Make(scene, "startPos", layer, {0.5f, 0.5f}, settings.flyingItemWaypoints.front(), {10, 10});
    GameObject* item =
        Make(scene, "flyingItem", layer, {0.5f, 0.5f}, start->rect.anchoredPosition, {110, 110});
    // The whole square takes the tap, not only the chest's pixels.
    AddImage(item, Color{0, 0, 0, 0}, true);
    GameObject* rays = Make(scene, "Rays", item, {0.5f, 0.5f}, {}, {170, 170});
    AddImage(rays, bonusart::Rays(scene), Color{1, 1, 1, 0.7f}, false);
    // One turn of 360 degrees takes 6 seconds, or 60 degrees a second. Linear easing keeps that
    // speed even where one turn joins the next.
    scene.tweens().Rotate(rays, -360, 6).SetEase(Ease::Linear).SetLoops(-1);
    shopui::AddImage(Make(scene, "Chest", item, {0.5f, 0.5f}, {}, {100, 100}), Color{}, false,
                     bonusart::Chest(scene));
    AddLabel(Make(scene, "VideoMark", item, {0.5f, 0}, {0, 4}, {110, 30}), Localized(scene, "VIDEO"), 22,
             Color::Hex(0xffffff))
        ->bold = true;
    auto* anim = item->AddComponent<Animator>();
    // The scale drops to 0.3 at once and grows back to full size. The tween's 0.4 seconds match
    // the clip's length, so change both together.
    anim->AddClip("Start", 0.4f, [](GameObject& g) {
        g.rect.scale = {0.3f, 0.3f};
        g.scene().tweens().Scale(&g, {1, 1}, 0.4f).SetEase(Ease::OutBack);
    });
    auto* move = item->AddComponent<Features::FlyingItem::Move>();
    move->waypoints = settings.flyingItemWaypoints;
    move->SetSpeed(settings.flyingItemSpeed);
    move->timer = timer;
    auto* handler = item->AddComponent<Features::FlyingItem::ButtonHandler>();
    handler->timer = timer;
    item->AddComponent<Button>()->Bind("Features.FlyingItem.ButtonHandler.OnClick",
                                       [handler] { handler->OnClick(); });
    item->SetActive(false);
    timer->flyingItem = item;
    timer->startPos = start;

    reward->flyingItem = item;
    reward->timer = timer;
    reward->rewardSprite = bonusart::Chest(scene);
    // The manager, the upgrade and its UIItem can each be null. The one check below covers all
    // three cases.
    if (UpgradesManager* upgrades = UpgradesManager::Instance)
        if (UpgradeBase* weaponTier = upgrades->At(UpgradesManager::kBetterBoxes))
            reward->weaponTierUpgrade = weaponTier->UIItem;
    if (!reward->weaponTierUpgrade)
        Log::Line("flying item: no weapon-tier upgrade in the scene; it pays nothing");
    // The coin takes off from the confirmation panel's icon.
    reward->coinsRewardEffect =
        BuildRewardEffect(scene, &canvas, "flyingItemRewardEffect", {0, 130}, {-250, 600});
    reward->coinsRewardEffectText =
        AddLabel(reward->coinsRewardEffect->rewardCoinGO, "", 26, Color::Hex(0x5a3b00));

    if (MinionsManager::Instance) MinionsManager::Instance->flyingItemTimer = timer;
    if (RewardsOwed::Instance) RewardsOwed::Instance->SetDelivererOf(reward);
    if (AdsManager* ads = AdsManager::Instance) {
        // The ad service keeps this callback, so it holds a Ref and tests it before paying, in
        // case the reward has gone by then.
        Ref<Features::FlyingItem::Reward> self = reward;
        ads->SetPayer(VideoType::FlyingItem, [self] {
            if (self) self->OnVideoWatched();
        });
    } else {
        Log::Line("flying item: no ad service in the scene; its video pays nothing");
    }
    // The caller gets plain pointers to objects that were made through the scene.
    out.flyingItemTimer = timer;
    out.flyingItemReward = reward;
    out.flyingItem = item;
}

}  // namespace mf
