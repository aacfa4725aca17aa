/*
 * Spawns pieces into cells, pays their production on a timer, handles merges and runs the
 * new-piece screen. SpawnMinionExecute checks a request, then the SpawnMinion coroutine reserves
 * the cell, waits and builds the piece; the double drop and the stored board end in the same
 * coroutine. OnMinionMerged adjusts the income rate and, for a new top tier, raises
 * LastUnlockedMinion and starts StartDiscoveredEffect. The screen is closed by
 * OnClick_NewMinionDiscovered, from a tap or a timer, which also starts the follow-up events.
 * _canStartDiscoveredEffect and _canTapToContinue coordinate those two. Tiers are 0-based here,
 * while the numbers shown to the player start at 1.
 */
#include "game/board/MinionsManager.h"
#include "game/progression/Achievements.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/AnalyticsSdk.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/SoundManager.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DailyReward.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/For_Coins/MoreGems.h"
#include "game/progression/GoldPrestige.h"
#include "game/progression/MinionsCollection.h"
#include "game/progression/UpgradesManager.h"
#include "game/shell/RateMeBoxSpawner.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

void Trigger(Animator* anim, std::string_view trigger) {
    if (anim) anim->SetTrigger(trigger);
}

// Without a tutorial manager the step reads as Finished. Callers that compare with another step
// may therefore use TutorialManager::Instance without a null check once the comparison holds.
TutorialStep CurrentStep() {
    return TutorialManager::Instance ? TutorialManager::Instance->currentStep : TutorialStep::Finished;
}

}  // namespace

// The position is the tier, and the text starts with that tier plus one. The dot after the number
// matters, since FillRenumbered cuts there. The strings are also handed to Localize as terms, so a
// changed spelling changes the lookup.
const std::array<std::string_view, 101> MinionsManager::namesArray = {"1. Cold Cobra",
                                                                      "2. Revolver",
                                                                      "3. 044 Magnum",
                                                                      "4. Silent Shot",
                                                                      "5. Machine Gun",
                                                                      "6. Pump Gun",
                                                                      "7. M16",
                                                                      "8. Uzzi",
                                                                      "9. Single Boom",
                                                                      "10. Storm Gun",
                                                                      "11. Tactical Shot Gun",
                                                                      "12. Boom Launcher",
                                                                      "13. M4",
                                                                      "14. Thermal Sight Gun",
                                                                      "15. Ak-47",
                                                                      "16. FAS",
                                                                      "17. Sniper Rifle",
                                                                      "18. White Sight Rifle",
                                                                      "19. Russian Rifle Shot",
                                                                      "20. Minigun",
                                                                      "21. Heavy Machine Gun",
                                                                      "22. Rocket Launcher",
                                                                      "23. Doom Bringer",
                                                                      "24. Baretta",
                                                                      "25. AKM 7",
                                                                      "26. Power Gun",
                                                                      "27. Grenade Gun",
                                                                      "28. Snake Machine",
                                                                      "29. Destroyer",
                                                                      "30. Plasm Gun",
                                                                      "31. Killergun",
                                                                      "32. Beam Cooler",
                                                                      "33. Bullet Thucker",
                                                                      "34. Pumpkin Palooza",
                                                                      "35. SMG 3000",
                                                                      "36. String Sniper",
                                                                      "37. Green Grande",
                                                                      "38. Srurmgewehr",
                                                                      "39. Grease Gun",
                                                                      "40. Tomy Gun",
                                                                      "41. Mosin Nagant",
                                                                      "42. Shell Breaker",
                                                                      "43. Burst Buster",
                                                                      "44. M1 Carbine",
                                                                      "45. Ausf E",
                                                                      "46. AVS-36",
                                                                      "47. Double Barrel",
                                                                      "48. Magnum Basher",
                                                                      "49. Thompson M1",
                                                                      "50. Triple Action",
                                                                      "51. Amber Gun",
                                                                      "52. Aqua Marine",
                                                                      "53. Beam Driller",
                                                                      "54. Black Mamba",
                                                                      "55. Bumble Bomber",
                                                                      "56. Ember Gund",
                                                                      "57. Frost Cannon",
                                                                      "58. Green Assault",
                                                                      "59. Hornet Boomer",
                                                                      "60. Hulk Buster",
                                                                      "61. Neon Zapper",
                                                                      "62. Poison Nova",
                                                                      "63. Red Assault",
                                                                      "64. Red Flanker",
                                                                      "65. Slime Bomber",
                                                                      "66. Arma Gedon",
                                                                      "67. Bamboo Zooka",
                                                                      "68. Blue Spada",
                                                                      "69. Boom Lagoon",
                                                                      "70. Clamp Buster",
                                                                      "71. Cog Flanker",
                                                                      "72. Dragon Dogma",
                                                                      "73. Drill Panzer",
                                                                      "74. Ever Green",
                                                                      "75. Ex Battalion",
                                                                      "76. Ex Nova",
                                                                      "77. Frost Grappler",
                                                                      "78. Galax Maniac",
                                                                      "79. Glooming Emerald",
                                                                      "80. Grim Gunner",
                                                                      "81. Hornet boomer",
                                                                      "82. Hornet Strella",
                                                                      "83. Hydro Pump",
                                                                      "84. Kaiju Explosion",
                                                                      "85. Kraken Bomber",
                                                                      "86. Lava Explodia",
                                                                      "87. Mino Buster",
                                                                      "88. Predator Buster",
                                                                      "89. Raging Horn",
                                                                      "90. Raoring Tiger",
                                                                      "91. Seering Manta",
                                                                      "92. Skelletor X",
                                                                      "93. Solaire Shard",
                                                                      "94. Star Conda",
                                                                      "95. Symbiote Gunner",
                                                                      "96. Tenta Gamera",
                                                                      "97. Tera Toise",
                                                                      "98. Terra Forza",
                                                                      "99. Tri Gun",
                                                                      "100. Xeno Gunner",
                                                                      "101. Yellow Grande"};

void MinionsManager::FillNamesList1() {
    for (std::string_view n : namesArray) Names.emplace_back(n);
}

// Appends the same names again under new numbers, for tiers past the first set. With firstNumber
// 102, "1. Cold Cobra" is cut after its dot and becomes "102. Cold Cobra"; the space survives
// because it follows the dot. A name with no dot would be kept whole behind the new number.
void MinionsManager::FillRenumbered(int firstNumber) {
    int number = firstNumber;
    for (std::string_view n : namesArray) {
        std::size_t dot = n.find('.');
        std::string name = std::to_string(number++) + ".";
        name += n.substr(dot == std::string_view::npos ? 0 : dot + 1);
        Names.push_back(std::move(name));
    }
}

void MinionsManager::Awake() {
    Instance = this;
}

void MinionsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MinionsManager::Start() {
    if (UpgradesManager* upgrades = UpgradesManager::Instance)
        moreGemsUpgrade =
            dynamic_cast<Upgrades::For_Coins::MoreGems*>(upgrades->At(UpgradesManager::kCoinsMoreGems));
    // The two-second period is tied to GameManager::AddCoinsSec, which halves per-tick values to
    // get coins per second. Changing one without the other would make the displayed rate wrong.
    InvokeRepeating("ProduceCoins", 2.0f, 2.0f, [this] { ProduceCoins(); });
}

void MinionsManager::ProduceCoins() {
    // The handles of pieces merged or sold away go, in order: every reader skips them, and kept they
    // made each pass over the pieces (the production here, the same-tier count of the drops, the
    // bot) grow with every piece ever spawned. Nothing up the stack walks the list here.
    std::erase_if(Minions, [](const Ref<Minion>& ref) { return !ref; });
    // Goes by index and rereads the size, so an append to the list during a payout would not leave
    // the loop with an invalid iterator.
    for (std::size_t i = 0; i < Minions.size(); ++i)
        if (Minion* m = Minions[i].Get()) m->ProduceCoins();
}

const std::string& MinionsManager::GetNameByIndex(int index) const {
    // The result is a reference, so the empty name for an index out of range needs an object that
    // outlives the call. References to real names last only until Names next grows.
    static const std::string kNone;
    if (index < 0 || static_cast<std::size_t>(index) >= Names.size()) return kNone;
    return Names[static_cast<std::size_t>(index)];
}

void MinionsManager::SpawnMinionExecute(Cell* cell, Cell* cellTransform, int index, float delay,
                                        bool onStart) {
    Cell* target = cell ? cell : cellTransform;
    // A stored piece comes back onto a locked cell too, and waits there under the cover.
    bool restoring = onStart && target && target->Locked() && target->CanRestorePiece();
    if (!target || (!target->IsReallyEmpty() && !restoring)) return;
    // SpawnMinion indexes Sprites with this tier without a check of its own, so tiers outside the
    // roster have to stop here.
    if (index < 0 || index >= RosterSize()) {
        Log::Write("MinionsManager: no tier ", index, " in a roster of ", RosterSize(), "; nothing spawned");
        return;
    }
    StartCoroutine(SpawnMinion(cell, cellTransform, index, delay, onStart));
}

// Holds a cell for a piece that is still to come: the cell is marked reserved and the pending list
// records which tier will land there. Id 0 means that nothing is held, which is the state for a
// null cell and after Release.
MinionsManager::SpawnReservation::SpawnReservation(MinionsManager& manager, Cell* cell, int tier)
    : manager_(&manager), cell_(cell), id_(manager.nextSpawnId_++) {
    if (!cell) {
        id_ = 0;
        return;
    }
    cell->Reserve();
    manager.pendingSpawns_.push_back({cell, tier, id_});
}

// Can be called repeatedly, as the id drops to 0 after the first time. The cell and the manager
// are looked up separately because either may be gone by then. Erasing by id removes just this
// reservation, even if another entry has the same cell and tier.
void MinionsManager::SpawnReservation::Release() {
    if (id_ == 0) return;
    if (Cell* cell = cell_.Get()) cell->Unreserve();
    if (MinionsManager* manager = manager_.Get())
        std::erase_if(manager->pendingSpawns_, [this](const PendingSpawn& p) { return p.id == id_; });
    id_ = 0;
}

// The cells come in as Refs because the scene can change during the delay; a raw pointer could
// dangle by the time the coroutine resumes.
Routine MinionsManager::SpawnMinion(Ref<Cell> crateCell, Ref<Cell> cellTransform, int index, float delay,
                                    bool onStart) {
    // Cleared before the wait, so that the free-cell queries on the board pass over this cell
    // while the piece is on its way.
    if (crateCell) crateCell->IsEmpty = false;
    SpawnReservation reservation(*this, cellTransform ? cellTransform.Get() : crateCell.Get(), index);
    co_await WaitForSeconds{delay};
    // Looked up again after the wait. The piece lands on cellTransform if that is still there,
    // otherwise on the crate's own cell, and nothing is spawned when both are gone.
    Cell* cell = cellTransform ? cellTransform.Get() : crateCell.Get();
    if (!cell || !minionTemplate) co_return;

    Minion* m = minionTemplate(&cell->gameObject());
    // Held through the wait and the build, then given up: from here the piece itself stands for
    // the cell, and a pending entry left behind would describe it a second time.
    reservation.Release();
    if (!m) co_return;
    Minions.emplace_back(m);

    TutorialStep step = CurrentStep();
    if (step == TutorialStep::TapToOpenCrates) {
        TutorialManager::Instance->OnFirstCrateUnlock();
        // The tutorial's first piece stays fixed after its crate opens, as does the second one
        // below, which is recognised by its crate being on cell 2.
        m->CanDrag = false;
    } else if (step == TutorialStep::LetsDoItAgain && crateCell && crateCell->CellIndex == 2) {
        TutorialManager::Instance->OnSecondCrateUnlock();
        m->CanDrag = false;
    }
    // Tier 0 needs no change, as Index starts at 0 and the template's own picture is kept.
    if (index > 0) {
        m->Index = index;
        if (m->picture) m->picture->sprite = Sprites[static_cast<std::size_t>(index)];
    }
    // This is the base value without gold, stars or boosts. A tier 0 piece makes 3.5 per tick, so
    // CoinsSec rises by 1.75.
    if (GameManager::Instance)
        GameManager::Instance->AddCoinsSec(Engine::GameMath::GetCoinsAmountMinionProduce(index));

    cell->IsEmpty = false;
    cell->DisplayNumber(index);
    GameObject& o = m->gameObject();
    o.rect.anchoredPosition = {0, 60};
    // The same scale as MapSettings::GetMinionScale returns; the two should change together.
    o.rect.scale = {0.28f, 0.28f};
    // Has to come before ProduceCoins below, which shows the amount on the piece's cell and skips
    // the label while no cell is set.
    m->SetCell(cell);
    // The drop-in: from 60 down to 15 in half a second.
    scene().tweens().MoveAnchoredY(&o, 15, 0.5f);
    m->PlayBounceAnimation();
    o.SetSiblingIndex(Cell::kOccupantSlot);
    // A new piece pays once on landing instead of waiting for the next two-second tick.
    m->ProduceCoins();

    // A piece the save puts back is no drop: a double drop running at start must not copy the board.
    if (!onStart && CardsEventManager::Instance && CardsEventManager::Instance->CanDropDouble() &&
        !isSecondDrop)
        StartCoroutine(SpawnSecondMinionIfAvailable(index, 0.1f));
}

Routine MinionsManager::SpawnSecondMinionIfAvailable(int minionIndex, float delay) {
    // Stops the copy from being copied in turn. The copy lands about 0.2 s from now, 0.1 s of
    // waiting here plus its own delay, while AllowSecondDrop is not due until 1 s. Other drops
    // that land within that second are not doubled either.
    isSecondDrop = true;
    Invoke("AllowSecondDrop", 1.0f, [this] { AllowSecondDrop(); });
    co_await WaitForSeconds{0.1f};
    Map* map = Map::Instance;
    // Checked after the wait because the board can fill up or go away meanwhile.
    // IsFreeCellAvailable looks at the free flag alone, whereas GetRndFreeCellTransform also wants
    // no occupant, so it can still return null when this test passes.
    if (!map || !map->IsFreeCellAvailable() || !TutorialManager::TutorialFinished()) co_return;
    if (!map->GetRndFreeCellTransform()) co_return;
    Cell* cell = map->GetRndFreeCellTransform();
    if (!cell) co_return;
    // Starts the coroutine directly, without SpawnMinionExecute: the tier comes from a piece that
    // has already been spawned and the cell has just been picked as free.
    StartCoroutine(SpawnMinion(cell, nullptr, minionIndex, delay, false));
    if (WeaponBoxManager::Instance) WeaponBoxManager::Instance->IncreaseSpawnedWeaponCounterFromDoubleBox();
}

// Expects m to carry the tier that was merged, not the result: the new tier is written as tier + 1
// throughout, and Index is not raised here. Calling it after the piece has levelled up would count
// one tier too many.
void MinionsManager::OnMinionMerged(Minion* m) {
    if (!m) {
        Log::Line("MINION NULL!!!");
        return;
    }
    int tier = m->Index;
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::NoviceMerger);
    // With LastUnlockedMinion at 4, merging two tier 4 pieces makes tier 5 and counts as a
    // discovery; merging two of tier 3 does not.
    if (tier >= LastUnlockedMinion) NewMinionDiscovered(m);
    if (GameManager* gm = GameManager::Instance) {
        double old = Engine::GameMath::GetCoinsAmountMinionProduce(tier);
        // Two old pieces leave the rate and one of the next tier joins it. For two tier 0 pieces
        // that is -1.75 twice and about +5.6 (3.5 * 3.2 / 2), so the pair's 3.5 per second becomes
        // roughly 5.6.
        gm->AddCoinsSec(-old);
        gm->AddCoinsSec(-old);
        gm->AddCoinsSec(Engine::GameMath::GetCoinsAmountMinionProduce(tier + 1));
    }
    if (Clicker::Instance) Clicker::Instance->StartTimer();
    if (tier == 2 && CurrentStep() == TutorialStep::WaitingBeforeShop)
        TutorialManager::Instance->DisplayShopMessage();
    if (Cell* cell = m->GetCell()) cell->DisplayNumber(tier + 1);
    PlayCue(Sounds::MinionMerge);
    m->PlayBounceAnimation();
    // Pays for m->Index, which this method leaves as it was.
    m->ProduceCoins();
    m->gameObject().SetSiblingIndex(Cell::kOccupantSlot);
}

void MinionsManager::NewMinionDiscovered(Minion* m) {
    LastUnlockedMinion = m->Index + 1;
    if (Achievements::Instance) Achievements::Instance->Increase(AchievementsEnum::MergeExplorer);
    if (TutorialManager::Instance) TutorialManager::Instance->HideStepMessage(TutorialManager::kMergeMessage);
    StartCoroutine(StartDiscoveredEffect());
}

// The way in for tiers gained without a merge. It can raise the top tier but not lower it, and
// unlike NewMinionDiscovered it counts no achievement and leaves the tutorial message alone.
void MinionsManager::OnMinionsUpgraded(int minionLevel) {
    if (LastUnlockedMinion >= minionLevel) return;
    LastUnlockedMinion = minionLevel;
    StartCoroutine(StartDiscoveredEffect());
}

bool MinionsManager::IsKnown() const {
    KeyValueStore* store = services().store;
    if (!store) return false;
    // The stored record counts from 1 while LastUnlockedMinion counts from 0, hence the + 1: tier
    // 7 is known once the record is 8 or more. The player must also have switched the hiding
    // option on.
    return store->GetInt("HideKnownWeapon") == 1 &&
           store->GetInt("HighestMinionLevelEvenReached") >= LastUnlockedMinion + 1;
}

Routine MinionsManager::StartDiscoveredEffect() {
    // One effect at a time. A discovery made while another is being presented still raises
    // LastUnlockedMinion, but gets no presentation of its own.
    if (!_canStartDiscoveredEffect) co_return;
    _canStartDiscoveredEffect = false;
    PlayCue(Sounds::NewMinionDiscovered);
    _newMinionDiscoveredActivated = true;
    // Copied so that the picture, the name and the record check after it agree on one tier,
    // whatever is unlocked during the waits.
    const int L = LastUnlockedMinion;
    bool known = IsKnown();
    if (known) {
        OnClick_NewMinionDiscovered();
        co_await WaitForSeconds{1.5f};
    } else {
        if (NewMinionDiscGO) NewMinionDiscGO->SetActive(true);
        Trigger(TitleAnim, "Start");
        if (minionImage && L >= 0 && L < RosterSize())
            minionImage->sprite = Sprites[static_cast<std::size_t>(L)];
        Trigger(MinionAnim, "Start");
        if (nameText) {
            std::string name = std::to_string(L + 1) + ". ";
            Localization* l10n = services().localization;
            const std::string& term = GetNameByIndex(L);
            name += l10n ? l10n->Localize(term) : term;
            nameText->SetText(name);
        }
        Trigger(NameAnim, "Start");
        Trigger(RaysAnim, "Forward");
        Trigger(MediumCircleAnim, "Medium");
        Trigger(SmallSircleAnim, "Forward");
        // The hint stays hidden for the 1.5 s in which taps are ignored, and comes back just
        // before _canTapToContinue is set.
        if (TapToContinueAnim) TapToContinueAnim->gameObject().SetActive(false);
        GameManager* gm = GameManager::Instance;
        // The hiding option is offered to players who own gold, as long as it is not switched on
        // yet and the full version is running.
        if (gm && gm->TotalGold > 0 && hideKnowsWeapon) {
            KeyValueStore* store = services().store;
            bool hidden = store && store->GetInt("HideKnownWeapon") == 1;
            if (hidden)
                hideKnowsWeapon->SetActive(false);
            else
                hideKnowsWeapon->SetActive(!SimpleVersion::IsEnabled());
        }
        KeyValueStore* store = services().store;
        // The event is sent for tiers above the stored record, which counts from 1: tier 7 is
        // reported while the record is below 8. Without a store there is no record, so the tier
        // counts as new.
        if ((!store || store->GetInt("HighestMinionLevelEvenReached") < L + 1) &&
            EventAnalyticsManager::Instance)
            EventAnalyticsManager::Instance->TrackEvent("level_achieved");
        co_await WaitForSeconds{1.5f};
        if (TapToContinueAnim) {
            TapToContinueAnim->gameObject().SetActive(true);
            TapToContinueAnim->SetTrigger("Start");
        }
        _canTapToContinue = true;
    }
    if (discoveredCloseButton) discoveredCloseButton->SetActive(true);
    // Closes the screen for a player who does not tap. A tap that comes first cancels this call.
    Invoke("OnClick_NewMinionDiscovered", 5.0f, [this] { OnClick_NewMinionDiscovered(); });
    _canStartDiscoveredEffect = true;
}

void MinionsManager::OnClick_NewMinionDiscovered() {
    // Lets a tap, the close button or the timer run the steps below once per screen, as the flag
    // is cleared further down.
    if (!_canTapToContinue) return;
    CancelInvoke("OnClick_NewMinionDiscovered");
    const int L = LastUnlockedMinion;
    KeyValueStore* store = services().store;
    // A known tier never opened the panel, so there is nothing to play back. IsKnown is evaluated
    // afresh here, so the stored option must not change between opening and closing.
    if (!IsKnown()) {
        for (Animator* a : {TitleAnim, MinionAnim, NameAnim, RaysAnim, MediumCircleAnim, SmallSircleAnim})
            Trigger(a, "Back");
        // The half second gives the Back animations time to play before the panel is switched off.
        Invoke("DeactivateNewMinionPanelWithDelay", 0.5f, [this] { DeactivateNewMinionPanelWithDelay(); });
        _newMinionDiscoveredActivated = false;
    }
    // A missing store is treated like a stored 0, that is, as a prestige that has not happened
    // yet.
    bool goldPrestigeNever = !store || store->GetInt("GoldPrestigeWasActivated") == 0;
    if ((L == 5 || L == 12 || L == 18 || L == 24 || L == 30 || L == 40 || L == 55) && goldPrestigeNever &&
        rateMeBoxSpawner)
        rateMeBoxSpawner->AllowToSpawnWithDelay(L);
    if (L == 7 && (!store || store->GetInt("UpgradePrestigesCounter") == 0) && CardsEventManager::Instance)
        CardsEventManager::Instance->SpawnCardBox();
    GameManager* gm = GameManager::Instance;
    // First steps of a fresh game, started at the fourth piece (tier 3). Gold or stars in the
    // wallet mean that the player has been through this before, and the spawners are not started
    // from here.
    if (L == 3 && gm && gm->TotalGold == 0 && gm->TotalStars == 0) {
        if (weaponsBoxSpawner) weaponsBoxSpawner->FirstDrop();
        if (discoBombSpawner) discoBombSpawner->StartTimer();
        if (boxesSpawner) boxesSpawner->StartTimer();
    }
    if (L == 2 && SimpleVersion::IsEnabled() && flyingItemTimer) flyingItemTimer->StartTimer();
    if (L > 3 && minionsCollection) minionsCollection->OnMinionDiscovered();
    if (CurrentStep() == TutorialStep::IdenticalCanBeMerged) TutorialManager::Instance->OnMinionsMerged();
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->SendMinionEvent(L);
    if (TapToContinueAnim) TapToContinueAnim->gameObject().SetActive(false);
    _canTapToContinue = false;
    PlayCue(Sounds::GotNewMinion);
    if (goldPrestige) goldPrestige->OnMinionDiscovered();
    if (tickets) tickets->OnMinionDiscovered();
    if (discoveredCloseButton) discoveredCloseButton->SetActive(false);
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_NewMinionDiscovered();
    _canStartDiscoveredEffect = true;
    if (ThrowingKnifesBoxSpawner::Instance) ThrowingKnifesBoxSpawner::Instance->OnNewMinionDiscovered();
    if (DailyReward::DailyReward::Instance) DailyReward::DailyReward::Instance->OnMinionDiscovered();
    if (AnalyticsSdk* ads = services().adAnalytics)
        ads->Track("skin_unlock", {{"skin_type", std::string("hero")},
                                   {"skin_name", std::to_string(L) + "_vorpin"},
                                   {"skin_rarity", std::string("common")}});
}

void MinionsManager::OnClick_HideKnownWeapon() {
    if (!canClickHideKnownWeapon) return;
    // Opens the guard in OnClick_NewMinionDiscovered, so the checkbox closes the screen even
    // during the first 1.5 s.
    _canTapToContinue = true;
    canClickHideKnownWeapon = false;
    // Has to run before the option is stored below. Once the option is on, IsKnown could turn true
    // for this tier, and the close would then skip the Back animations and leave the panel open.
    OnClick_NewMinionDiscovered();
    Invoke("ResetCanClickHideKnownWeaponFlag", 4.0f, [this] { ResetCanClickHideKnownWeaponFlag(); });
    if (KeyValueStore* store = services().store) {
        // A stored 1 becomes 0 and any other value, including an unset one, becomes 1.
        int now = store->GetInt("HideKnownWeapon") == 1 ? 0 : 1;
        store->SetInt("HideKnownWeapon", now);
        if (knownWeaponCheckbox) knownWeaponCheckbox->SetActive(now == 1);
    }
    PlayCue(Sounds::ButtonClick);
}

void MinionsManager::DeactivateNewMinionPanelWithDelay() {
    if (NewMinionDiscGO) NewMinionDiscGO->SetActive(false);
}

// Rebuilds the stored board from two parallel lists: entry i of the first is the tier of the piece
// on the cell in entry i of the second. Needs the map to exist already; without it nothing is
// restored.
void MinionsManager::LoadMinionsOnStart(const std::vector<int>& indexes,
                                        const std::vector<int>& cellsIndexes) {
    Map* map = Map::Instance;
    if (!map) return;
    if (indexes.size() != cellsIndexes.size())
        Log::Write("MinionsManager: stored board has ", static_cast<int>(indexes.size()), " tiers for ",
                   static_cast<int>(cellsIndexes.size()), " cells; the extra entries are skipped");
    // Pairs up as far as both lists reach: five tiers with four cells restore four pieces.
    std::size_t n = std::min(indexes.size(), cellsIndexes.size());
    for (std::size_t i = 0; i < n; ++i) {
        int tier = indexes[i];
        int cellIndex = cellsIndexes[i];
        if (cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= map->Cells.size()) {
            Log::Write("MinionsManager: stored piece on cell ", cellIndex,
                       " which the board does not have; skipped");
            // One bad entry costs that piece alone; the rest of the board is still restored.
            continue;
        }
        if (cellIndex >= 12) {
            // The cell waits for its stored piece: reserved (and saved as that piece) until it is
            // rebuilt, so no drop or trial lands there first and takes its place.
            Cell* cell = map->Cells[static_cast<std::size_t>(cellIndex)];
            // Shared with the callback, so the hold on the cell outlasts this pass of the loop and
            // stays until the callback has run.
            auto reservation = std::make_shared<SpawnReservation>(*this, cell, tier);
            cell->IsEmpty = false;
            Invoke("SpawnMinionWithDelay", 1.0f, [this, tier, cellIndex, reservation] {
                // Given up first, because the spawn below makes its own reservation for the same
                // cell.
                reservation->Release();
                if (!Map::Instance) return;
                // The weapon-tier upgrade raised the board at start; a piece rebuilt late is raised
                // as it comes.
                int raised = tier;
                // The upgrade level is capped at the last tier of the roster and can lift a piece
                // but not lower it. With level 6, a stored tier 4 comes back as 6 and a stored 9
                // stays 9.
                if (BetterBoxes* better = BetterBoxes::Instance)
                    raised = std::max(tier, std::min(better->CurrentLevel, RosterSize() - 1));
                SpawnMinionExecute(Map::Instance->Cells[static_cast<std::size_t>(cellIndex)], nullptr, raised,
                                   0, true);
            });
        } else {
            // The final true marks a restored piece: it may land on a locked cell that accepts
            // one, and it does not set off a double drop.
            SpawnMinionExecute(map->Cells[static_cast<std::size_t>(cellIndex)], nullptr, tier, 0, true);
        }
    }
}

}  // namespace mf
