/*
 * Drops a box on a free board cell after a connectivity check, then turns a tap on it into a coin
 * reward. Spawn asks the device first and the web address second; both answers end in
 * OnConnectivity, which places the box or schedules another Spawn. SharingBox hands the reward to
 * ShareReward and removes itself. ShareReward opens its panel after a delay, and the panel's
 * button pays.
 */
#include "game/events/SharingBoxSpawner.h"

#include "engine/Device.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Utilities.h"
#include "game/minigames/BoardBox.h"

namespace mf {

void SharingBoxSpawner::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // The id is nonzero only while a check is under way, so a finished request is not cancelled.
    if (request_ != 0 && services().http) services().http->Cancel(request_);
}

void SharingBoxSpawner::AllowToSpawnWithDelay() {
    Invoke("AllowToSpawn", kAllowDelay, [this] { AllowToSpawn(); });
}

void SharingBoxSpawner::AllowToSpawn() {
    if (featureEnabled) spawnBoxIfFreeCellAvailable = true;
}

void SharingBoxSpawner::Spawn() {
    // Two guards apply: canCheckConnection spaces the checks at least 5 s apart, and checking_
    // keeps a second request from starting while one is open.
    if (!featureEnabled || !canCheckConnection || checking_) return;
    canCheckConnection = false;
    Invoke("ResetCanCheckConnectionFlag", kCheckAgainDelay, [this] { ResetCanCheckConnectionFlag(); });
    const DeviceInfo* device = services().device;
    if (device && !device->IsReachable()) {
        OnConnectivity(false);
        return;
    }
    HttpClient* http = services().http;
    // With no address or no HTTP client, a device that got past the test above counts as
    // connected; with no device either, the answer is offline.
    if (checkUrl.empty() || !http) {
        OnConnectivity(device != nullptr);
        return;
    }
    HttpRequest request;
    request.url = checkUrl;
    request.timeoutSeconds = 5;
    request.maxResponseBytes = 64 * 1024;
    checking_ = true;
    // The callback holds a Ref instead of the bare pointer, because the answer may come after this
    // component is gone.
    Ref<SharingBoxSpawner> self(this);
    request_ = http->Send(std::move(request), [self](const HttpResponse& response) {
        SharingBoxSpawner* spawner = self.Get();
        if (!spawner) return;
        spawner->checking_ = false;
        spawner->request_ = 0;
        spawner->OnConnectivity(response.error.empty());
    });
}

void SharingBoxSpawner::OnConnectivity(bool connected) {
    // Offline: nothing is said, as the check fails silently.
    if (!connected || !featureEnabled) return;
    spawnBoxIfFreeCellAvailable = false;
    GameObject* box = BoardBox::Place(BoardBox::PickFreeCell(), sharingBoxTemplate);
    if (!box) {
        // The retry comes after 6 s, later than the 5 s throttle, so canCheckConnection is set
        // again when Spawn runs.
        Invoke("Spawn", kRetryDelay, [this] { Spawn(); });
        return;
    }
    box->rect.anchoredPosition = {0, 0};
    box->rect.scale = {0.35f, 0.35f};
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DropBox);
    box_ = box;
}

void ShareReward::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShareReward::ShowRewardPanelWithDelay(double reward) {
    shareReward = reward;
    // Owed from the moment it is given; the panel's button pays it.
    if (RewardsOwed* owed = RewardsOwed::Instance; owed && grant_ == 0 && reward > 0)
        grant_ = owed->Grant(kSource, Reward{RewardKind::Coins, reward, 0, ""});
    Invoke("ShowRewardPanel", 5.0f, [this] { ShowRewardPanel(); });
}

void ShareReward::ShowRewardPanel() {
    if (rewardPanel) rewardPanel->SetActive(true);
    if (rewardCoin) rewardCoin->SetActive(true);
    if (rewardText) rewardText->SetText(Utilities::NiceCurrencyFormat(shareReward, 2));
}

void ShareReward::OnClick_GetReward() {
    // Paying needs an open panel, and the payment closes it, so a second tap pays nothing.
    if (!rewardPanel || !rewardPanel->activeSelf()) return;
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::AchievementGetReward);
    if (rewardCoin) rewardCoin->SetActive(false);
    rewardPanel->SetActive(false);
    // Pays through the record of rewards owed when a grant was made, otherwise straight to the
    // balance, but not both.
    if (RewardsOwed* owed = RewardsOwed::Instance; owed && grant_ != 0)
        owed->Deliver(grant_);
    else if (shareReward > 0 && GameManager::Instance)
        GameManager::Instance->AddCoins(shareReward);
    grant_ = 0;
    shareReward = 0;
}

void SharingBox::OnClick_Unbox() {
    if (gameObject().destroyPending()) return;
    if (ShareReward* reward = ShareReward::Instance)
        reward->ShowRewardPanelWithDelay(GameManager::Instance ? GameManager::Instance->CoinsSec * 40 : 0);
    BoardBox::Remove(&gameObject());
}

}  // namespace mf
