// The real game killed at random moments, many times over, on one data folder: after every kill the
// store must hold one whole save (never the wallet of one save beside the board of another), and the
// game must start from it and play on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "game/board/GameMath.h"
#include "game/core/StoredNumber.h"
#include "tests/game/SaveWorld.h"

namespace mf::test {
namespace {

using json = nlohmann::json;

constexpr int kCells = 20;
constexpr int kRoster = 505;

// The headless game as a child process, spoken to through its standard input and output.
class GameProcess {
  public:
    GameProcess(const std::filesystem::path& dataDir, int seed) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            std::string dir = dataDir.string();
            std::string seedText = std::to_string(seed);
            execl(MF_BINARY, MF_BINARY, "--headless", "--tutorial", "9", "--data-dir", dir.c_str(), "--seed",
                  seedText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~GameProcess() {
        Kill();
        if (toGame_ >= 0) close(toGame_);
        if (fromGame_ >= 0) close(fromGame_);
    }

    bool running() const { return pid_ > 0; }

    // Writes one command without waiting for its reply.
    void Send(const json& command) {
        std::string line = command.dump() + "\n";
        const char* p = line.data();
        std::size_t left = line.size();
        while (left > 0) {
            ssize_t n = write(toGame_, p, left);
            if (n <= 0) return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // The next reply line; a null reply when the game has gone quiet for ten seconds or ended.
    json Reply() {
        for (;;) {
            std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return json::parse(line, nullptr, false);
            }
            pollfd p{fromGame_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) return nullptr;
            char chunk[65536];
            ssize_t n = read(fromGame_, chunk, sizeof chunk);
            if (n <= 0) return nullptr;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    json Ask(const json& command) {
        Send(command);
        return Reply();
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string buffer_;
};

// What one save put in the store, in a form that does not depend on the order of the pieces. A crate
// in a state has no tier to show, so its entry matches any tier (-1).
struct Snapshot {
    bool exists = false;
    std::string coins;
    int gems = 0;
    int stars = 0;
    int lastUnlocked = 0;
    std::multiset<std::pair<int, int>> entries;  // (cell, tier)
    // The weapon-tier upgrade's level, written when it is bought (not part of the save).
    int weaponTier = 0;
    // Rewards the stored record owes (not part of the comparison: a grant writes it at once).
    int rewardsOwed = 0;
    // Every upgrade's stored level ("Upgrade...Level"): a purchase stores its level together with
    // the wallet that paid for it, between saves.
    std::map<std::string, int> levels;

    // The store after a kill holds this save whole, or this save's board with a purchase made
    // after it: then the levels and the wallet have both moved on, never one without the other.
    bool MatchesOrIsFollowedByAPurchase(const Snapshot& stored) const {
        if (!exists || !stored.exists) return Matches(stored);
        Snapshot sameWallet = stored;
        sameWallet.coins = coins;
        sameWallet.gems = gems;
        if (!Matches(sameWallet)) return false;
        bool walletMoved = coins != stored.coins || gems != stored.gems;
        return walletMoved == (levels != stored.levels);
    }

    bool Matches(const Snapshot& stored) const {
        if (exists != stored.exists) return false;
        if (!exists) return true;
        if (coins != stored.coins || gems != stored.gems || stars != stored.stars ||
            lastUnlocked != stored.lastUnlocked || entries.size() != stored.entries.size())
            return false;
        auto a = entries.begin();
        for (auto b = stored.entries.begin(); b != stored.entries.end(); ++a, ++b)
            if (a->first != b->first || (a->second != -1 && a->second != b->second)) return false;
        return true;
    }
    std::string Describe() const {
        if (!exists) return "no save";
        std::string s =
            "coins " + coins + " gems " + std::to_string(gems) + " top " + std::to_string(lastUnlocked);
        for (auto& [cell, tier] : entries)
            s.append(" ").append(std::to_string(cell)).append(":").append(std::to_string(tier));
        return s;
    }
};

bool IsUpgradeLevelKey(const std::string& key) {
    return key.rfind("Upgrade", 0) == 0 && key.size() > 12 && key.compare(key.size() - 5, 5, "Level") == 0;
}

// The save as the store on disk holds it; every entry must be one the game could have written.
Snapshot ReadStoredSave(const std::filesystem::path& dataDir, std::string& problem) {
    Snapshot s;
    std::unique_ptr<KeyValueStore> store = SqliteStore::Open((dataDir / "prefs.db").string());
    s.coins = store->GetString("TotalCoins");
    s.exists = !s.coins.empty();
    if (!s.exists) return s;
    if (!ReadStoredNumber(s.coins, NumberConventions{})) problem = "coins '" + s.coins + "' are no number";
    s.gems = store->GetInt("TotalGems");
    s.stars = store->GetInt("TotalStars");
    s.lastUnlocked = store->GetInt("LastUnlockedMinion");
    s.weaponTier = store->GetInt("UpgradeBetterBoxesLevel");
    for (const KeyValueStore::Entry& e : store->All())
        if (IsUpgradeLevelKey(e.key)) s.levels[e.key] = static_cast<int>(e.intValue);
    if (store->GetInt("VaultrySaveExist") != 1) problem = "a save without its flag";
    // The rewards owed: one whole record the game could have written.
    if (store->HasKey("RewardsOwed")) {
        json record = json::parse(store->GetString("RewardsOwed"), nullptr, false);
        if (!record.is_object() || !record["owed"].is_array()) {
            problem = "a record of rewards owed that cannot be read";
        } else {
            s.rewardsOwed = static_cast<int>(record["owed"].size());
            for (const json& r : record["owed"])
                if (!r["id"].is_number_integer() || !r["amount"].is_number() ||
                    r["amount"].get<double>() <= 0)
                    problem = "a reward owed that is none: " + r.dump();
        }
    }
    // The running boosters' time left: never below 0 nor above what one start gives.
    for (auto [key, most] :
         {std::pair{"RoundBoosterCoinsLeft", 1200.0}, std::pair{"RoundBoosterCoinsX10Left", 300.0},
          std::pair{"RoundBoosterSpeedUpLeft", 45.0}, std::pair{"RoundBoosterMagnetLeft", 1200.0},
          std::pair{"SpeedBoostBoxLeft", 120.0}, std::pair{"DiscoBombLeft", 30.0},
          std::pair{"CardsDoubleDropLeft", 1200.0}, std::pair{"CardsPowerUpLeft", 1200.0},
          std::pair{"PinataSpeedUpLeft", 40.0}}) {
        float left = store->GetFloat(key);
        if (!(left >= 0 && left <= most)) problem = std::string(key) + " is " + std::to_string(left);
    }
    int count = store->GetInt("AllMinionsCount");
    if (count < 0 || count > kCells) problem = "a board of " + std::to_string(count) + " entries";
    std::set<int> cells;
    for (int i = 0; i < count && i <= kCells; ++i) {
        std::string n = std::to_string(i);
        if (store->TypeOf("AllMinionsIndexes" + n) != KeyValueStore::Type::Int ||
            store->TypeOf("AllMinionsCellsIndexes" + n) != KeyValueStore::Type::Int) {
            problem = "entry " + n + " is missing";
            continue;
        }
        int tier = store->GetInt("AllMinionsIndexes" + n);
        int cell = store->GetInt("AllMinionsCellsIndexes" + n);
        if (tier < 0 || tier >= kRoster || cell < 0 || cell >= kCells || !cells.insert(cell).second)
            problem = "entry " + n + " is tier " + std::to_string(tier) + " on cell " + std::to_string(cell);
        s.entries.emplace(cell, tier);
    }
    return s;
}

// The save that the prefs op showed right after a background.
Snapshot FromPrefs(const json& prefs) {
    Snapshot s;
    auto value = [&](const std::string& key) -> json {
        return prefs.contains(key) ? prefs[key]["value"] : json();
    };
    for (const auto& [key, entry] : prefs.items())
        if (IsUpgradeLevelKey(key) && entry["value"].is_number()) s.levels[key] = entry["value"].get<int>();
    if (!value("TotalCoins").is_string()) return s;
    s.exists = true;
    s.coins = value("TotalCoins").get<std::string>();
    s.gems = value("TotalGems").is_number() ? value("TotalGems").get<int>() : 0;
    s.stars = value("TotalStars").is_number() ? value("TotalStars").get<int>() : 0;
    s.lastUnlocked = value("LastUnlockedMinion").is_number() ? value("LastUnlockedMinion").get<int>() : 0;
    int count = value("AllMinionsCount").is_number() ? value("AllMinionsCount").get<int>() : 0;
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        s.entries.emplace(value("AllMinionsCellsIndexes" + n).get<int>(),
                          value("AllMinionsIndexes" + n).get<int>());
    }
    return s;
}

// The save that a background taken in this state writes.
Snapshot FromState(const json& state) {
    Snapshot s;
    s.exists = true;
    // Rewards on their way to the counter are saved as the player's.
    s.coins = WriteStoredNumber(state["TotalCoins"].get<double>() + state["payOuts"]["coins"].get<double>());
    s.gems = static_cast<int>(
        std::trunc(state["TotalGems"].get<double>() + state["payOuts"]["gems"].get<double>()));
    s.stars = state["TotalStars"].get<int>();
    s.lastUnlocked = state["LastUnlockedMinion"].get<int>();
    for (const json& c : state["cells"]) {
        const json& item = c["item"];
        // A piece on its way is saved as the piece it is about to be.
        if (item.is_null() && c["reserved"].get<bool>()) s.entries.emplace(c["index"].get<int>(), -1);
        if (item.is_null()) continue;
        std::string kind = item["kind"].get<std::string>();
        if (kind == "piece") s.entries.emplace(c["index"].get<int>(), item["tier"].get<int>());
        if (kind == "crate") s.entries.emplace(c["index"].get<int>(), -1);
    }
    return s;
}

std::vector<double> BaseProduction() {
    Engine::GameMath::Clear();
    Engine::GameMath::FillList();
    std::vector<double> table = Engine::GameMath::minionsProduceList;
    Engine::GameMath::Clear();
    return table;
}

TEST(SaveDurabilityTest, KilledAtRandomMomentsTheGameAlwaysRestartsFromOneWholeSave) {
    const std::vector<double> base = BaseProduction();
    TempFolder folder;
    std::mt19937 rng(20260101);
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };

    Snapshot lastCompleted;  // the newest save known to be wholly on disk
    int killsDuringSave = 0;
    int boostedRestarts = 0;
    // Each round starts the real binary; a sanitizer build runs it much slower, and asks for fewer.
    int rounds = 25;
    if (const char* env = std::getenv("MF_DURABILITY_ROUNDS")) rounds = std::clamp(std::atoi(env), 1, 1000);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string problem;
        Snapshot onDisk = ReadStoredSave(folder.path(), problem);
        ASSERT_EQ(problem, "") << onDisk.Describe();

        GameProcess game(folder.path(), round + 1);
        ASSERT_TRUE(game.running());
        ASSERT_EQ(game.Ask({{"op", "frames"}, {"count", 1}})["ok"], true);
        json state = game.Ask({{"op", "state"}})["state"];
        // The cells rebuilt at once hold their pieces a frame later.
        game.Ask({{"op", "frames"}, {"count", 2}});
        const json first = game.Ask({{"op", "state"}})["state"];
        if (onDisk.exists) {
            EXPECT_EQ(WriteStoredNumber(state["TotalCoins"].get<double>()), onDisk.coins);
        }
        // Every reward the store owes is owed again, to be delivered a few seconds after the start.
        EXPECT_EQ(state["rewardsOwed"]["owed"].size(), static_cast<std::size_t>(onDisk.rewardsOwed));
        // Pieces on cells 12 and up come a second after the rest, and the weapon-tier upgrade raises
        // them a second after that.
        game.Ask({{"op", "advance"}, {"seconds", 2.15}});
        state = game.Ask({{"op", "state"}})["state"];
        std::multiset<std::pair<int, int>> pieces;
        double rate = 0;
        std::vector<int> freeCells;
        for (const json& c : state["cells"]) {
            const json& item = c["item"];
            if (item.is_null()) {
                freeCells.push_back(c["index"].get<int>());
            } else if (item["kind"] == "piece") {
                int tier = item["tier"].get<int>();
                pieces.emplace(c["index"].get<int>(), tier);
                rate += base[static_cast<std::size_t>(tier)] * 0.5;
            }
        }
        // The weapon-tier upgrade raises weaker pieces to its level as the game starts (the bot may
        // have bought a level after the last save).
        std::multiset<std::pair<int, int>> stored;
        for (auto [cell, tier] : onDisk.entries) stored.emplace(cell, std::max(tier, onDisk.weaponTier));
        // A golden-finger trial survives the restart and taps the drop timer: its drops may land on
        // cells the save left free within these first seconds.
        // So may the drop timer's pieces when a speed-up that was running goes on after the restart.
        if (state["goldenFinger"]["active"].get<bool>() || state["timeScale"].get<double>() != 1) {
            std::set<int> storedCells;
            for (auto [cell, tier] : stored) storedCells.insert(cell);
            for (auto it = pieces.begin(); it != pieces.end();)
                it = storedCells.count(it->first) ? std::next(it) : pieces.erase(it);
        }
        // A speed-up or a magnet that was running goes on after the restart: within these seconds
        // the magnet merges and drops land. The board is then checked as the first frame showed it,
        // on the cells rebuilt at once (0 to 11, before the weapon-tier raise).
        if (state["magnet"]["active"].get<bool>() || state["timeScale"].get<double>() != 1) {
            // Each stored piece is there, at its tier or raised to the weapon tier (the raise may
            // have come already at that speed).
            std::map<int, int> early, storedEarly;
            for (const json& c : first["cells"])
                if (c["index"].get<int>() < 12 && !c["item"].is_null() && c["item"]["kind"] == "piece")
                    early[c["index"].get<int>()] = c["item"]["tier"].get<int>();
            for (auto [cell, tier] : onDisk.entries)
                if (cell < 12) storedEarly[cell] = tier;
            for (auto [cell, tier] : storedEarly) {
                SCOPED_TRACE("cell " + std::to_string(cell));
                ASSERT_EQ(early.count(cell), 1u);
                EXPECT_TRUE(early[cell] == tier || early[cell] == std::max(tier, onDisk.weaponTier))
                    << early[cell];
            }
            ++boostedRestarts;
        } else {
            EXPECT_EQ(pieces, stored);
        }
        EXPECT_NEAR(state["CoinsSec"].get<double>(), rate, std::abs(rate) * 1e-12);
        lastCompleted = onDisk;

        // Play on: pieces, merges and time, with a background (a save) closing every cycle. The
        // kill lands just after one background was sent, or at any other command.
        const int cycles = pick(2, 5);
        const int killCycle = pick(0, cycles - 1);
        const bool killInSave = pick(0, 2) > 0;
        std::optional<Snapshot> inFlight;
        bool killed = false;
        for (int cycle = 0; cycle < cycles && !killed; ++cycle) {
            for (int step = pick(2, 6); step > 0; --step) {
                json command;
                switch (pick(0, 3)) {
                    case 0:
                        if (!freeCells.empty()) {
                            // A spawn lands a frame later, so a cell takes one spawn per command.
                            auto at = freeCells.begin() + pick(0, static_cast<int>(freeCells.size()) - 1);
                            command = {{"op", "cheat"}, {"spawn", {{"tier", pick(0, 3)}, {"cell", *at}}}};
                            freeCells.erase(at);
                            break;
                        }
                        [[fallthrough]];
                    case 1:
                        command = {
                            {"op", "drag"}, {"from", pick(0, kCells - 1)}, {"to", pick(0, kCells - 1)}};
                        break;
                    case 2:
                        // The bot plays: merges, crate taps and the drop timer's pieces.
                        command = {{"op", "bot"}, {"seconds", pick(1, 30)}};
                        break;
                    default:
                        command = {{"op", "advance"}, {"seconds", pick(1, 40) / 40.0}};
                }
                if (cycle == killCycle && !killInSave && step == 1) {
                    game.Send(command);
                    std::this_thread::sleep_for(std::chrono::microseconds(pick(0, 3000)));
                    killed = true;
                    break;
                }
                ASSERT_FALSE(game.Ask(command).is_null());
            }
            if (killed) break;
            // Saves are refused in the first seconds of a run; let every cycle's save count.
            game.Ask({{"op", "advance"}, {"seconds", 3.1}});
            json now = game.Ask({{"op", "state"}});
            ASSERT_EQ(now["ok"], true);
            Snapshot expected = FromState(now["state"]);
            // The levels are in the store already (each purchase stores its own).
            expected.levels = FromPrefs(game.Ask({{"op", "prefs"}})["prefs"]).levels;
            if (cycle == killCycle && killInSave) {
                game.Send({{"op", "background"}});
                std::this_thread::sleep_for(std::chrono::microseconds(pick(0, 6000)));
                inFlight = expected;
                killed = true;
                break;
            }
            ASSERT_EQ(game.Ask({{"op", "background"}})["ok"], true);
            Snapshot completed = FromPrefs(game.Ask({{"op", "prefs"}})["prefs"]);
            EXPECT_TRUE(expected.Matches(completed)) << expected.Describe() << "\n" << completed.Describe();
            lastCompleted = completed;
            game.Ask({{"op", "foreground"}});
            freeCells.clear();
            for (const json& c : now["state"]["cells"])
                if (c["item"].is_null()) freeCells.push_back(c["index"].get<int>());
        }
        game.Kill();

        Snapshot after = ReadStoredSave(folder.path(), problem);
        EXPECT_EQ(problem, "") << after.Describe();
        bool whole = lastCompleted.MatchesOrIsFollowedByAPurchase(after) ||
                     (inFlight && inFlight->MatchesOrIsFollowedByAPurchase(after));
        EXPECT_TRUE(whole) << "on disk: " << after.Describe() << "\nlast save: " << lastCompleted.Describe()
                           << "\nsave in flight: " << (inFlight ? inFlight->Describe() : "none");
        if (inFlight && inFlight->Matches(after) && !lastCompleted.Matches(after)) ++killsDuringSave;
    }
    // How many kills came after the save in flight had landed (the rest came before it landed).
    RecordProperty("killsAfterTheSaveInFlightLanded", killsDuringSave);
    RecordProperty("restartsWithABoosterRunning", boostedRestarts);
}

// The run as a restart shows it, reduced to what a prestige changes.
struct PrestigeView {
    int counter = 0;
    std::vector<int> levels;  // speed, weapon tier, profit
    int lastUnlocked = 0;
    int pieces = 0;
    bool Whole() const { return levels == std::vector<int>{0, 0, 0} && lastUnlocked == 0 && pieces == 0; }
    bool Before() const { return levels == std::vector<int>{4, 4, 4} && lastUnlocked > 0 && pieces > 0; }
};

PrestigeView ViewOf(const json& state) {
    PrestigeView v;
    v.counter = state["prestige"]["counter"].get<int>();
    for (int position : {0, 1, 11})
        v.levels.push_back(state["upgrades"]["list"][position]["level"].get<int>());
    v.lastUnlocked = state["LastUnlockedMinion"].get<int>();
    for (const json& c : state["cells"])
        if (!c["item"].is_null() && c["item"]["kind"] == "piece") ++v.pieces;
    return v;
}

// The whole prestige lands at once when its wipe ends: a kill right after it restarts into the
// prestige, a kill while it runs into the run before it, never into half of each.
TEST(SaveDurabilityTest, KilledRightAfterOrDuringThePrestigeTheGameRestartsIntoAWholeRun) {
    std::mt19937 rng(20260315);
    int rounds = 8;
    if (const char* env = std::getenv("MF_DURABILITY_ROUNDS")) rounds = std::clamp(std::atoi(env), 1, 8);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        // Even rounds are killed right after the wipe, odd ones at a random moment while it runs.
        const bool afterWipe = round % 2 == 0;
        {
            GameProcess game(folder.path(), round + 1);
            ASSERT_TRUE(game.running());
            game.Ask({{"op", "advance"}, {"seconds", 3.2}});
            json levels = json::array({{{"key", "UpgradeFasterBoxesLevel"}, {"level", 3}},
                                       {{"key", "UpgradeBetterBoxesLevel"}, {"level", 4}},
                                       {{"key", "UpgradeProfitLevel"}, {"level", 4}}});
            json spawns = json::array({{{"tier", 6}, {"cell", 2}}, {{"tier", 5}, {"cell", 7}}});
            ASSERT_EQ(
                game.Ask({{"op", "cheat"}, {"coins", 1e6}, {"upgrade", levels}, {"spawn", spawns}})["ok"],
                true);
            game.Ask({{"op", "advance"}, {"seconds", 1}});
            ASSERT_EQ(game.Ask({{"op", "background"}})["ok"], true);
            game.Ask({{"op", "foreground"}});
            // The speed upgrade's fourth level brings the offer.
            json bought = game.Ask(
                {{"op", "click"},
                 {"path", "Canvas/bottomElementsRT/UpgradeShortcuts/fasterWeapons/fasterBoxesLevelButton"}});
            ASSERT_EQ(bought["ok"], true) << bought.dump();
            ASSERT_EQ(game.Ask({{"op", "click"}, {"action", "Upgrades.UpgradePrestige.OpenPanel"}})["ok"],
                      true);
            ASSERT_EQ(
                game.Ask({{"op", "click"}, {"action", "Upgrades.UpgradePrestige.OnClick_Prestige"}})["ok"],
                true);
            // The video plays for 5 s; the reward starts the wipe.
            game.Ask({{"op", "advance"}, {"seconds", 5.1}});
            json during = game.Ask({{"op", "state"}})["state"];
            ASSERT_EQ(during["prestige"]["wipeRunning"], true) << during["prestige"].dump();
            if (afterWipe) {
                ASSERT_EQ(game.Ask({{"op", "advance"}, {"seconds", 3.0}})["ok"], true);
                ASSERT_EQ(game.Ask({{"op", "state"}})["state"]["prestige"]["wipeRunning"], false);
            } else {
                // The reward came 0.1 s ago; the wipe ends 3 s after it.
                double into = std::uniform_int_distribution<int>(0, 110)(rng) / 40.0;
                ASSERT_EQ(game.Ask({{"op", "advance"}, {"seconds", into}})["ok"], true);
                ASSERT_EQ(game.Ask({{"op", "state"}})["state"]["prestige"]["wipeRunning"], true) << into;
            }
            game.Kill();
        }
        GameProcess game(folder.path(), 100 + round);
        ASSERT_TRUE(game.running());
        // Stored pieces on cells 12 and up land a second after the rest.
        game.Ask({{"op", "advance"}, {"seconds", 1.2}});
        PrestigeView v = ViewOf(game.Ask({{"op", "state"}})["state"]);
        std::string seen = "counter " + std::to_string(v.counter) + " levels " + json(v.levels).dump() +
                           " best " + std::to_string(v.lastUnlocked) + " pieces " + std::to_string(v.pieces);
        if (afterWipe) {
            EXPECT_EQ(v.counter, 1) << seen;
            EXPECT_TRUE(v.Whole()) << seen;
        } else {
            EXPECT_EQ(v.counter, 0) << seen;
            EXPECT_TRUE(v.Before()) << seen;
        }
    }
}

}  // namespace
}  // namespace mf::test
