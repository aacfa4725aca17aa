// The record of rewards owed: a reward granted is stored at once and delivered exactly once, at its
// panel's close or at the next start, whatever restarts and kills come between.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/KeyValueStore.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/core/RewardsOwed.h"
#include "game/core/Save.h"
#include "game/core/StoredNumber.h"
#include "game/events/BoxRewards.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/GameEvent.h"
#include "game/events/GameEvents.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/MagnetMerge.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/Pinata.h"
#include "game/minigames/PinataHeadBox.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "tests/game/GameAppWorld.h"
#include "tests/game/SaveWorld.h"

namespace mf {
namespace {

template <class T>
T& On() {
    T* found = GameEvents::Instance ? GameEvents::Instance->gameObject().GetComponent<T>() : nullptr;
    EXPECT_NE(found, nullptr);
    return *found;
}

// The reward of one confirmation panel, as the game grants it and as the player ends up with it.
struct PanelCase {
    const char* name;
    // Grants the reward and shows its panel (what the box's video pays).
    std::function<void()> grant;
    // What the reward has given so far, in its own unit (coins, pieces owed, a boost running).
    std::function<double()> received;
    // What one delivery gives.
    double once;
};

std::vector<PanelCase> Cases() {
    return {
        {"coins box", [] { On<CoinsBoxManager>().OnVideoWatched(); },
         [] { return GameManager::Instance->TotalCoins; }, 0 /* set from the board below */},
        {"weapons box", [] { WeaponBoxManager::Instance->OnVideoWatched(false); },
         [] {
             return static_cast<double>(WeaponBoxManager::Instance->Left() +
                                        WeaponBoxManager::Instance->spawnedWeaponCounter());
         },
         18},
        {"golden box", [] { GoldenBoxManager::Instance->OnVideoWatched(); },
         [] {
             return static_cast<double>(GoldenBoxManager::Instance->Left() +
                                        GoldenBoxManager::Instance->Delivered());
         },
         18},
        {"magnet box", [] { On<MagnetBoxManager>().OnVideoWatched(); },
         [] { return MagnetMerge::Instance->isActivated ? 1.0 : 0.0; }, 1},
        {"speed box", [] { On<SpeedBoostManager>().OnVideoWatched(); },
         [] { return On<SpeedBoostManager>().Running() ? 1.0 : 0.0; }, 1},
        {"disco bomb", [] { DiscoBombManager::Instance->OnVideoWatched(); },
         [] { return DiscoBombManager::Instance->EffectEnabled ? 1.0 : 0.0; }, 1},
    };
}

class RewardsOwedWorld : public test::SaveWorld {
  public:
    void Begin() {
        Start();
        Settle();
        // Production pays the coins box; no drops or merges change the board meanwhile.
        Spawn(5, 0);
        Spawn(6, 1);
    }
    void Settle() {
        if (Clicker::Instance) Clicker::Instance->SetEnabled(false);
    }
    RewardsOwed& owed() { return *RewardsOwed::Instance; }
    void Close() {
        Seconds(0.6);
        Features::VideoWatchedEffect::Instance->OnClick_Close();
        Frames(1);
    }
    // Past the start's delivery of what was left owed, and the coins' flight.
    void PastTheStart() { Seconds(RewardsOwed::kLeftoverDelaySeconds + 4); }
};

TEST(RewardsOwed, ARestartWithTheConfirmationOpenDeliversTheRewardOnceAtTheNextStart) {
    for (const PanelCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RewardsOwedWorld w;
        w.Begin();
        w.Seconds(4);
        const double before = c.received();
        const double once = c.once > 0 ? c.once : CoinsBoxManager::RewardNow();
        c.grant();
        w.Seconds(1);
        ASSERT_TRUE(Features::VideoWatchedEffect::Shown());
        ASSERT_EQ(w.owed().Owed().size(), 1u);
        // The grant is stored at once: a kill now loses nothing.
        EXPECT_NE(w.store().GetString(RewardsOwed::kStoreKey).find(w.owed().Owed()[0].source),
                  std::string::npos);
        EXPECT_EQ(c.received(), before);

        w.Restart();
        w.Settle();
        EXPECT_FALSE(Features::VideoWatchedEffect::Shown());
        ASSERT_EQ(w.owed().Owed().size(), 1u);
        w.PastTheStart();
        EXPECT_TRUE(w.owed().Owed().empty());
        EXPECT_EQ(w.owed().DeliveredCount(), 1);
        const double gotten = c.received() - before;
        if (c.once > 0) {
            EXPECT_EQ(gotten, once);
        } else {
            // The coins come once, and the board's production of the seconds waited on top.
            EXPECT_GE(gotten, once);
            EXPECT_LT(gotten, 2 * once);
        }

        // Saved once delivered: neither a restart nor a kill brings it again.
        w.Seconds(1);
        w.Restart();
        w.Settle();
        w.PastTheStart();
        EXPECT_EQ(w.owed().DeliveredCount(), 0);
        w.Crash();
        w.PastTheStart();
        EXPECT_EQ(w.owed().DeliveredCount(), 0);
    }
}

TEST(RewardsOwed, AKillAfterTheCloseAndBeforeTheSaveBringsTheRewardBackWithTheOlderWallet) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    w.Background();  // a save: the wallet before the box
    const std::string storedCoins = w.store().GetString("TotalCoins");
    const double reward = CoinsBoxManager::RewardNow();
    On<CoinsBoxManager>().OnVideoWatched();
    w.Close();
    w.Seconds(4);  // the coins have landed in the wallet
    EXPECT_TRUE(w.owed().Owed().empty());
    EXPECT_EQ(w.owed().UnsavedCount(), 1);
    // The store still owes it, beside the wallet it was not paid into.
    EXPECT_EQ(w.store().GetString("TotalCoins"), storedCoins);
    EXPECT_NE(w.store().GetString(RewardsOwed::kStoreKey).find("CoinsBox"), std::string::npos);

    w.Crash();
    w.Settle();
    const double start = w.gm().TotalCoins;
    w.PastTheStart();
    EXPECT_EQ(w.owed().DeliveredCount(), 1);
    // The production of the seconds waited comes on top of the reward.
    EXPECT_GE(w.gm().TotalCoins - start, reward);
    w.Background();
    EXPECT_FALSE(w.store().HasKey(RewardsOwed::kStoreKey));
    EXPECT_EQ(w.owed().UnsavedCount(), 0);
}

TEST(RewardsOwed, TicketsArePaidAndDroppedFromTheRecordInOneBatch) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    const int before = Tickets::Instance->GetTicketsCount();
    std::int64_t id = w.owed().Grant("TestTickets", {RewardKind::Tickets, 5});
    ASSERT_GT(id, 0);
    w.Crash();
    w.Settle();
    w.PastTheStart();
    EXPECT_EQ(Tickets::Instance->GetTicketsCount(), before + 5);
    // The balance stores itself: the record lets go of them at once, and a kill does not pay again.
    EXPECT_EQ(w.owed().UnsavedCount(), 0);
    w.Crash();
    w.PastTheStart();
    EXPECT_EQ(Tickets::Instance->GetTicketsCount(), before + 5);
    EXPECT_FALSE(w.owed().Deliver(id));
}

TEST(RewardsOwed, AGrantThatNoRewardCouldBeIsRefused) {
    RewardsOwedWorld w;
    w.Begin();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Refused {
        const char* source;
        Reward reward;
    };
    for (const Refused& r :
         {Refused{"X", {RewardKind::Coins, 0}}, Refused{"X", {RewardKind::Coins, -1}},
          Refused{"X", {RewardKind::Coins, nan}}, Refused{"X", {RewardKind::Coins, inf}},
          Refused{"X", {RewardKind::Gems, 1.5}}, Refused{"X", {RewardKind::Tickets, 1e6 + 1}},
          Refused{"X", {RewardKind::Pieces, 1801, 3}}, Refused{"X", {RewardKind::Pieces, 5, 505}},
          Refused{"X", {RewardKind::Boost, 60}}, Refused{"X", {RewardKind::Boost, 1e6, 0, "Magnet"}},
          Refused{"", {RewardKind::Coins, 1}}}) {
        SCOPED_TRACE(std::string(RewardKindName(r.reward.kind)) + " " + std::to_string(r.reward.amount));
        EXPECT_EQ(w.owed().Grant(r.source, r.reward), 0);
    }
    EXPECT_TRUE(w.owed().Owed().empty());
    for (std::size_t i = 0; i < RewardsOwed::kMostOwed; ++i)
        EXPECT_GT(w.owed().Grant("X", {RewardKind::Coins, 1}), 0);
    EXPECT_EQ(w.owed().Grant("X", {RewardKind::Coins, 1}), 0);
}

TEST(RewardsOwed, AStoredRecordIsReadWithItsLimits) {
    struct Stored {
        const char* text;
        std::size_t owed;
        bool keptAsDamaged;
    };
    const Stored cases[] = {
        {"not json", 0, true},
        {"{\"owed\":7}", 0, true},
        {"[1,2]", 0, true},
        // A number no double holds makes the text unreadable as a whole.
        {"{\"owed\":[{\"id\":3,\"source\":\"X\",\"kind\":\"coins\",\"amount\":1e999}]}", 0, true},
        {"{\"next\":3,\"owed\":[{\"id\":1,\"source\":\"X\",\"kind\":\"coins\",\"amount\":5}]}", 1, false},
        // An unknown kind, no id, a negative amount, a tier outside the roster, a
        // fraction of a piece, a second entry under one id: each skipped, the rest read.
        {"{\"owed\":[{\"id\":1,\"source\":\"X\",\"kind\":\"cars\",\"amount\":5},"
         "{\"source\":\"X\",\"kind\":\"coins\",\"amount\":5},"
         "{\"id\":2,\"source\":\"X\",\"kind\":\"coins\",\"amount\":-5},"
         "{\"id\":4,\"source\":\"X\",\"kind\":\"pieces\",\"amount\":5,\"tier\":9999},"
         "{\"id\":5,\"source\":\"X\",\"kind\":\"pieces\",\"amount\":0.5,\"tier\":1},"
         "{\"id\":6,\"source\":\"X\",\"kind\":\"gems\",\"amount\":3},"
         "{\"id\":6,\"source\":\"X\",\"kind\":\"gems\",\"amount\":3}]}",
         1, false},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.text);
        RewardsOwedWorld w;
        w.store().SetString(RewardsOwed::kStoreKey, c.text);
        w.Start();
        EXPECT_EQ(w.owed().Owed().size(), c.owed);
        EXPECT_EQ(w.store().HasKey(RewardsOwed::kDamagedKey), c.keptAsDamaged);
        if (c.keptAsDamaged) {
            EXPECT_EQ(w.store().GetString(RewardsOwed::kDamagedKey), c.text);
        }
        // A new grant never takes an id read from the store.
        std::int64_t id = w.owed().Grant("Y", {RewardKind::Coins, 1});
        for (const OwedReward& o : w.owed().Owed())
            if (o.source != "Y") {
                EXPECT_NE(o.id, id);
            }
    }
}

TEST(RewardsOwed, AStoredSpeedBoxAndDiscoBombResumeWithTheTimeTheyHadLeft) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    On<SpeedBoostManager>().StartSpeedUp(50);
    DiscoBombManager::Instance->StartEffect(20.0);
    w.Seconds(5);
    const double speedLeft = On<SpeedBoostManager>().SecondsLeft();
    const double discoLeft = DiscoBombManager::Instance->SecondsLeft();
    w.Restart();
    EXPECT_NEAR(On<SpeedBoostManager>().SecondsLeft(), speedLeft, 0.1);
    EXPECT_NEAR(DiscoBombManager::Instance->SecondsLeft(), discoLeft, 0.1);

    // A damaged store: no time, or more than one box gives, is kept within it.
    for (auto [stored, read] : {std::pair{-3.0f, 0.0}, std::pair{std::numeric_limits<float>::infinity(), 0.0},
                                std::pair{1e30f, 120.0}}) {
        SCOPED_TRACE(stored);
        w.store().SetFloat(SpeedBoostManager::kLeftKey, stored);
        w.Crash();
        EXPECT_NEAR(On<SpeedBoostManager>().SecondsLeft(), read, 0.1);
    }
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

// The whole app on a data folder of its own, so a restart reads the store back as a new process.
class RestartWorld : public testing::GameAppWorld {
  public:
    explicit RestartWorld(const test::TempFolder& folder) : GameAppWorld(Options(folder)) { Seconds(4); }
    static AppOptions Options(const test::TempFolder& folder) {
        AppOptions o = FinishedGame();
        o.dataDir = folder.path().string();
        o.fullVersion = true;
        return o;
    }
    void Restart() {
        app().Restart();
        Frames(1);
        testing::OpenLockedCells();
        Frames(1);
    }
};

// Where a box sits and how long it has left, as the player sees it.
struct BoxView {
    int cell = -1;
    float left = 0;
    std::string name;
};

BoxView ViewOf(GameObject* box) {
    if (!box || box->destroyPending()) return {};
    Cell* cell = BoardBox::CellOf(box);
    float left = 0;
    if (auto* bar = box->GetComponent<DestroyBoxSlider>()) left = bar->timer;
    if (auto* head = box->GetComponent<PinataHeadBox>()) left = head->timer;
    return {cell ? cell->CellIndex : -1, left, box->name};
}

TEST(BoxesOnTheBoard, EachBoxComesBackOnItsCellWithTheTimeItHadLeft) {
    struct Case {
        const char* name;
        std::function<void()> drop;
        std::function<GameObject*()> box;
    };
    const Case cases[] = {
        {"booster box", [] { BoxesSpawner::Instance->DoSpawn(BoxesSpawner::Instance->coinsBox); },
         [] { return BoxesSpawner::Instance->Box(); }},
        {"free weapons box", [] { WeaponsBoxSpawner::Instance->FirstDrop(); },
         [] { return WeaponsBoxSpawner::Instance->Box(); }},
        {"golden box",
         [] {
             WeaponsBoxSpawner::Instance->services().store->SetInt(WeaponsBoxSpawner::kUsedBeforeKey, 1);
             GoldenBoxManager::Instance->normalWeaponsDroppedCount =
                 GoldenBoxManager::Instance->Frequency - 1;
             WeaponsBoxSpawner::Instance->FirstDrop();
         },
         [] { return WeaponsBoxSpawner::Instance->Box(); }},
        {"disco box", [] { DiscoBombSpawner::Instance->TryToDrop(); },
         [] { return DiscoBombSpawner::Instance->Box(); }},
        {"pinata head", [] { Pinata::Instance->DropPinataHead(); },
         [] { return Pinata::Instance->spawnedPinataHead.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        RestartWorld w(folder);
        c.drop();
        w.Seconds(3);
        const BoxView before = ViewOf(c.box());
        ASSERT_GE(before.cell, 0);
        const bool golden = GoldenBoxManager::Instance->IsGolden(c.box());
        const int goldenCount = GoldenBoxManager::Instance->normalWeaponsDroppedCount;
        w.Restart();
        const BoxView after = ViewOf(c.box());
        EXPECT_EQ(after.cell, before.cell);
        EXPECT_EQ(after.name, before.name);
        EXPECT_NEAR(after.left, before.left, 0.1);
        EXPECT_EQ(GoldenBoxManager::Instance->IsGolden(c.box()), golden);
        EXPECT_EQ(GoldenBoxManager::Instance->normalWeaponsDroppedCount, goldenCount);
        // Put back once: it runs out as it would have, and does not come back after that.
        w.Seconds(before.left + 2);
        EXPECT_EQ(ViewOf(c.box()).cell, -1);
        w.Restart();
        EXPECT_EQ(ViewOf(c.box()).cell, -1);
    }
}

TEST(BoxesOnTheBoard, AnOwedFightStaysOwedAcrossARestart) {
    test::TempFolder folder;
    RestartWorld w(folder);
    w.Discover(3, 0, 1);
    ASSERT_NE(ThrowingKnifesBoxSpawner::Instance->Box(), nullptr);
    w.Restart();
    w.Seconds(ThrowingKnifesBoxSpawner::kDropAfterStartSeconds + 0.5);
    EXPECT_NE(ThrowingKnifesBoxSpawner::Instance->Box(), nullptr);
    EXPECT_EQ(ThrowingKnifesBoxSpawner::Instance->BoxesOwed(), 0);
    // Opened: the fight is no longer owed once it is fought... and while it is, a restart owes it.
    ASSERT_TRUE(w.Click("ThrowingKnifesBox.OnClick_OpenPanel"));
    w.Frames(2);
    w.Restart();
    w.Seconds(ThrowingKnifesBoxSpawner::kDropAfterStartSeconds + 0.5);
    EXPECT_NE(ThrowingKnifesBoxSpawner::Instance->Box(), nullptr);
}

TEST(RunningBoosters, TheRoundBoostersAndTheCardsBonusesResumeWithTheTimeTheyHadLeft) {
    test::TempFolder folder;
    RestartWorld w(folder);
    RoundBoosterHandler* h = RoundBoosterHandler::Instance;
    h->StartCoinsX2FromCardEvent();
    h->StartCoinsX10FromCardEvent();
    CardsEventManager::Instance->StartDoubleDrop(CardsEventManager::kBonusSeconds);
    CardsEventManager::Instance->StartPowerUp(CardsEventManager::kBonusSeconds);
    w.Seconds(10);
    const float x2 = h->coinsTimer, x10 = h->coinsX10Timer;
    const float doubleDrop = CardsEventManager::Instance->secondChanceTimer;
    w.Restart();
    h = RoundBoosterHandler::Instance;
    EXPECT_TRUE(h->CoinsBoosterActivated);
    EXPECT_TRUE(h->CoinsBoosterX10Activated);
    EXPECT_NEAR(h->coinsTimer, x2, 0.2);
    EXPECT_NEAR(h->coinsX10Timer, x10, 0.2);
    EXPECT_TRUE(CardsEventManager::Instance->IsPowerUpActivated());
    EXPECT_NEAR(CardsEventManager::Instance->secondChanceTimer, doubleDrop, 0.2);
    // They end on their own time, and a restart after that brings nothing back.
    w.Seconds(x10 + 1);
    EXPECT_FALSE(RoundBoosterHandler::Instance->CoinsBoosterX10Activated);
    w.Restart();
    EXPECT_FALSE(RoundBoosterHandler::Instance->CoinsBoosterX10Activated);
    EXPECT_TRUE(RoundBoosterHandler::Instance->CoinsBoosterActivated);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RewardsOwed, ACardPickedIsGivenAtTheNextStartWhenTheAppWentMidReveal) {
    test::TempFolder folder;
    RestartWorld w(folder);
    CardsEventManager& cards = *CardsEventManager::Instance;
    cards.OpenBox();
    int index = -1;
    for (int i = 0; i < CardsEventManager::kCards; ++i)
        if (cards.CardKind(i) == "card x10") index = i;
    ASSERT_GE(index, 0);
    cards.OnClick_Card(index);
    w.Seconds(1);  // turning over
    w.Restart();
    EXPECT_FALSE(RoundBoosterHandler::Instance->CoinsBoosterX10Activated);
    w.Seconds(RewardsOwed::kLeftoverDelaySeconds + 0.5);
    EXPECT_TRUE(RoundBoosterHandler::Instance->CoinsBoosterX10Activated);
    EXPECT_EQ(RewardsOwed::Instance->DeliveredCount(), 1);
    w.Restart();
    w.Seconds(RewardsOwed::kLeftoverDelaySeconds + 0.5);
    EXPECT_EQ(RewardsOwed::Instance->DeliveredCount(), 0);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RewardsOwed, TwoRewardsShownOneOverTheOtherArePaidByOneClose) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    On<MagnetBoxManager>().OnVideoWatched();
    w.Seconds(1);
    WeaponBoxManager::Instance->OnVideoWatched(false);
    w.Close();
    EXPECT_TRUE(w.owed().Owed().empty());
    EXPECT_EQ(w.owed().DeliveredCount(), 2);
    EXPECT_TRUE(MagnetMerge::Instance->isActivated);
    EXPECT_EQ(WeaponBoxManager::Instance->Left() + WeaponBoxManager::Instance->spawnedWeaponCounter(), 18);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RewardsOwed, ABoostBoughtWithTicketsIsNotLostToAKillBeforeTheSave) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    Tickets::Instance->AddTickets(10);
    w.Background();  // a save: the tickets, no magnet
    MagnetMerge& magnet = *MagnetMerge::Instance;
    const int price = magnet.TicketsCost();
    magnet.OnClick_Activate();
    ASSERT_TRUE(magnet.isActivated);
    w.Seconds(2);
    // Killed before the next save: the tickets stay spent, and the magnet comes back in full.
    w.Crash();
    w.Settle();
    EXPECT_EQ(Tickets::Instance->GetTicketsCount(), 10 - price);
    w.PastTheStart();
    EXPECT_TRUE(MagnetMerge::Instance->isActivated);
    EXPECT_NEAR(MagnetMerge::Instance->timer, MagnetMerge::Instance->duration - 4.5, 1);
    // Saved with it now: a second kill gives nothing more.
    w.Background();
    w.Crash();
    w.PastTheStart();
    EXPECT_EQ(RewardsOwed::Instance->DeliveredCount(), 0);
    EXPECT_EQ(Tickets::Instance->GetTicketsCount(), 10 - price);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RewardsOwed, GemsOwedAtAKillGoToTheWalletOnceAtTheNextStart) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    const double before = w.gm().TotalGems;
    ASSERT_GT(w.owed().Grant("TestGems", {RewardKind::Gems, 7}), 0);
    w.Crash();
    w.Settle();
    EXPECT_EQ(w.gm().TotalGems, before);
    w.PastTheStart();
    EXPECT_EQ(w.gm().TotalGems, before + 7);
    w.Background();
    w.Crash();
    w.PastTheStart();
    EXPECT_EQ(w.gm().TotalGems, before + 7);
    EXPECT_EQ(w.owed().DeliveredCount(), 0);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RunningBoosters, ADoubleDropThatResumesDoesNotCopyTheBoardThatTheSavePutsBack) {
    test::TempFolder folder;
    RestartWorld w(folder);
    std::vector<nlohmann::json> spawns;
    for (int cell : {0, 2, 4, 6, 8, 13, 15, 17}) spawns.push_back({{"tier", 1}, {"cell", cell}});
    ASSERT_TRUE(w.Cheat({{"spawn", spawns}})["ok"].get<bool>());
    w.Seconds(1);
    auto pieces = [] {
        int n = 0;
        for (Cell* c : Map::Instance->Cells)
            if (GameObject* item = c->Item(); item && item->GetComponent<Minion>() && !item->destroyPending())
                ++n;
        return n;
    };
    ASSERT_EQ(pieces(), 8);
    CardsEventManager::Instance->StartDoubleDrop(CardsEventManager::kBonusSeconds);
    if (Clicker::Instance) Clicker::Instance->SetEnabled(false);
    w.Restart();
    if (Clicker::Instance) Clicker::Instance->SetEnabled(false);
    ASSERT_TRUE(CardsEventManager::Instance->secondChanceActivated);
    w.Seconds(2);  // the cells from 12 up come a second later
    EXPECT_EQ(pieces(), 8);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RewardsOwed, AWalletStoredBetweenSavesTakesTheCoinsDeliveredAndTheRecordLetsGoOfThem) {
    RewardsOwedWorld w;
    w.Begin();
    w.Seconds(4);
    w.Background();
    const double reward = CoinsBoxManager::RewardNow();
    On<CoinsBoxManager>().OnVideoWatched();
    w.Close();
    w.Seconds(4);
    ASSERT_EQ(w.owed().UnsavedCount(), 1);
    // An upgrade bought stores the wallet with its level, between saves.
    w.store().BeginBatch();
    Save::StoreWallet(w.store());
    ASSERT_TRUE(w.store().CommitBatch());
    EXPECT_EQ(w.owed().UnsavedCount(), 0);
    const double stored = *ReadStoredNumber(w.store().GetString("TotalCoins"), NumberConventions{});
    // Killed now: the wallet holds the coins, and they are not paid a second time.
    w.Crash();
    w.Settle();
    w.PastTheStart();
    EXPECT_EQ(w.owed().DeliveredCount(), 0);
    EXPECT_GE(stored, reward);
}

}  // namespace
}  // namespace mf
