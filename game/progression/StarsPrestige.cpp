/*
 * Sells the tanks of a fixed list for gold, each purchase wiping the run. TotalStars is both the
 * number of tanks owned and the position in the list: entry stars - 1 is the tank owned last,
 * entry stars the next one. The labels, the button and the purchase all go through NextTank, so
 * they agree on the tank offered.
 */
#include "game/progression/StarsPrestige.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/core/Utilities.h"
#include "game/progression/PrestigeEffect.h"

namespace mf::Prestige {
namespace {

std::int32_t Stars() {
    return GameManager::Instance ? GameManager::Instance->TotalStars : 0;
}

}  // namespace

void StarsPrestige::OnDestroy() {
    PrestigeWipe::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

double StarsPrestige::GetXFactor() const {
    std::int32_t stars = Stars();
    if (stars < 1 || tankPrestigesList.empty()) return 1.0;
    // With 7 stars and 5 tanks listed, min(7, 5) - 1 gives row 4, the last. The check above keeps
    // the subtraction from going below 0.
    std::size_t row = std::min(static_cast<std::size_t>(stars), tankPrestigesList.size()) - 1;
    return tankPrestigesList[row].Xfactor;
}

double StarsPrestige::GetGunsPartsCost() const {
    std::int32_t stars = Stars();
    if (stars < 1 || tankPrestigesList.empty()) return 0;
    std::size_t row = std::min(static_cast<std::size_t>(stars), tankPrestigesList.size()) - 1;
    return tankPrestigesList[row].GunsPartCost;
}

const TankPrestige* StarsPrestige::NextTank() const {
    std::int32_t stars = Stars();
    if (stars < 0 || static_cast<std::size_t>(stars) >= tankPrestigesList.size()) return nullptr;
    return &tankPrestigesList[static_cast<std::size_t>(stars)];
}

bool StarsPrestige::CanBuildTank() const {
    const TankPrestige* next = NextTank();
    GameManager* gm = GameManager::Instance;
    // WipeRunning is needed besides the flag: the button lock lasts 2 s, but the coin zeroing of a
    // wipe runs for 3 s.
    return next && gm && canClickPrestigeButtonFlag && !WipeRunning() && gm->TotalGold >= next->GunsPartCost;
}

void StarsPrestige::UpdateUI() {
    const TankPrestige* next = NextTank();
    if (costText) costText->SetText(next ? Utilities::NiceCurrencyFormat(next->GunsPartCost, 2) : "-");
    if (factorText) {
        std::string text = "X";
        if (next) {
            char digits[32];
            // to_chars writes the shortest exact form, 1.5 as "1.5" and 2 as "2", and no
            // terminating zero, hence the append up to end.
            auto end = std::to_chars(digits, digits + sizeof digits, next->Xfactor).ptr;
            text.append(digits, end);
        } else {
            text = Localization::Text(services().localization, "MAX");
        }
        factorText->SetText(text);
    }
    ShowButtonEnabled(buildButton, CanBuildTank());
}

void StarsPrestige::OnClick_CompletelyRestartGame() {
    if (!CanBuildTank()) {
        // Past the last tank, or short of gold: the gold never goes below 0.
        if (canClickPrestigeButtonFlag) Log::Line("StarsPrestige: no tank to build for the gold held");
        return;
    }
    GameManager* gm = GameManager::Instance;
    // Taken before the star count rises, after which NextTank would return the tank that follows.
    const TankPrestige next = *NextTank();
    canClickPrestigeButtonFlag = false;
    Invoke("UnlockPrestigeButton", kLockSeconds, [this] {
        canClickPrestigeButtonFlag = true;
        UpdateUI();
    });
    // Must come before gold and stars change, so that payment, star and wipe land in one save.
    BeginWipe();
    // The album keeps the best tier of every run, this one's too.
    StoreHighestMinionLevel();
    gm->TotalGold -= next.GunsPartCost;
    ZeroCoinsAndIncome();
    gm->TotalStars += 1;
    RemoveAllMinionsWithDelay();
    // Must follow StoreHighestMinionLevel, which needs the tier that is cleared here.
    ForgetHighestTier();
    ResetCoinsUpgrades();
    ResetDrops(nullptr);
    if (panel) panel->SetActive(false);
    if (PrestigeEffect::Instance) PrestigeEffect::Instance->ShowEffect(PrestigeType::Tanks, 0);
    UpdateUI();
}

}  // namespace mf::Prestige
