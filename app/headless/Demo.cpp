/*
 * Plays a short scripted game with no display and prints it as text. The run repeats one cycle: an
 * op from the game's protocol changes the board, simulated frames let the change play out, and a
 * fresh JSON state is read back and printed. The printing helpers work from that JSON, plus the
 * board and roster singletons for the column count and weapon names, so a state taken before an op
 * shows the old board. The bot's op is asked for its own 60 seconds, so no extra frames follow it.
 */
#include "app/headless/Demo.h"

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Localization.h"
#include "engine/UI.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/core/Utilities.h"
#include "game/protocol/Bot.h"
#include "game/protocol/DropsOps.h"
#include "game/protocol/ProtocolOps.h"

namespace mf {
namespace {

using json = nlohmann::json;

constexpr float kFrame = 1.0f / 40.0f;
constexpr int kMinutes = 10;

// A value that is not a number, such as null, reads as 0 instead of throwing.
std::string Amount(const json& value) {
    return Utilities::NiceCurrencyFormat(value.is_number() ? value.get<double>() : 0.0, 2);
}

// "7. Desert Hawk": the tier's number and its name in the device's language.
std::string WeaponName(GameApp& app, int tier) {
    // The roster may be absent, and Status passes -1 when the state names no unlocked weapon; both
    // read as "none yet". Tiers count from 0, so tier 6 is shown as 7.
    MinionsManager* roster = MinionsManager::Instance;
    if (!roster || tier < 0) return "none yet";
    const std::string& term = roster->GetNameByIndex(tier);
    Localization* l10n = app.services().localization;
    return std::to_string(tier + 1) + ". " + (l10n ? l10n->Localize(term) : term);
}

// The board as rows of cells: a piece shows the number its badge shows, a crate [], a box ##,
// an empty cell a dot.
void DrawBoard(const json& state, std::ostream& out) {
    // Rows break on the live grid's column count, or on 4 when there is no grid. The minimum of 1
    // matters because the incremented column would never equal 0, and no row would end.
    int columns = Map::Instance && Map::Instance->grid ? std::max(1, Map::Instance->grid->columns) : 4;
    const json& cells = state["cells"];
    int column = 0;
    for (const json& cell : cells) {
        if (column == 0) out << "    ";
        const json& item = cell["item"];
        std::string text = ".";
        if (item.is_object() && item.value("kind", "") == "piece") {
            text = std::to_string(item.value("tier", 0) + 1);
        } else if (item.is_object() && item.value("kind", "") == "crate") {
            text = "[]";
        } else if (item.is_object()) {
            text = "##";
        }
        // Pads to four characters: tier 11 prints as 12 with two spaces before it. The size test
        // keeps the unsigned subtraction from wrapping on longer text.
        out << std::string(text.size() < 4 ? 4 - text.size() : 0, ' ') << text;
        if (++column == columns) {
            out << '\n';
            column = 0;
        }
    }
    // Ends a last row that is not full: 10 cells in 4 columns leave 2 on an open line.
    if (column != 0) out << '\n';
}

std::string Status(GameApp& app, const json& state) {
    std::string level = "level " + std::to_string(state.value("currentLevel", 0) + 1);
    if (state.value("levelUpWaiting", false)) level += " (a level-up waits)";
    return "coins " + Amount(state["TotalCoins"]) + " (" + Amount(state["CoinsSec"]) + " a second) · gems " +
           Amount(state["TotalGems"]) + " · " + level + " · best weapon " +
           WeaponName(app, state.value("LastUnlockedMinion", -1));
}

json State(GameApp& app) {
    json reply = StateOp(app, json::object());
    return reply.value("state", json::object());
}

void Advance(GameApp& app, double seconds) {
    // Adding 0.5 rounds to the nearest frame. Half a second divided by the float 1/40 comes to
    // just under 20, which truncation alone would make 19 frames. The loop ends early if the game
    // stops running.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5) && app.running(); ++i) app.Frame(kFrame);
}

std::string Count(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunReadableDemo(const AppOptions& options, std::ostream& out) {
    // The platform demo scene has no board to tell about: this is always the game.
    AppOptions game = options;
    game.demo = false;
    // The demo tells the game past the tutorial, unless a step is asked for.
    if (game.tutorialStep < 0) game.tutorialStep = 9;
    GameApp app(game);
    app.Start();
    Advance(app, 0.5);
    if (!app.running() || !Map::Instance) {
        out << "The game scene did not start.\n";
        return 1;
    }

    out << "mergeforge: no display here, so a short game is played headless for you to read.\n\n"
        << "Two weapons of the first tier land on the board:\n";
    // The drag below joins cells 5 and 6, so these numbers must change together. The two seconds
    // after the spawn are 80 frames, run before the state is read.
    CheatOp(app, {{"spawn", json::array({{{"tier", 0}, {"cell", 5}}, {{"tier", 0}, {"cell", 6}}})}});
    Advance(app, 2);
    json state = State(app);
    DrawBoard(state, out);
    out << "    " << Status(app, state) << "\n\n";

    json drag = DragOp(app, {{"from", 5}, {"to", 6}});
    Advance(app, 3);
    state = State(app);
    if (drag.value("ok", false)) {
        out << "You drag one onto the other, and they merge into " << WeaponName(app, 1) << ":\n";
    } else {
        out << "The drag did not happen (" << drag.value("error", std::string("?")) << "):\n";
    }
    DrawBoard(state, out);
    out << "    " << Status(app, state) << "\n\n";

    out << "Then the bot plays " << kMinutes << " minutes as a player would, a minute a line:\n";
    long merges = 0, crates = 0, purchases = 0, upgrades = 0, videos = 0;
    for (int minute = 1; minute <= kMinutes && app.running(); ++minute) {
        // The minute doubles as the seed, so the minutes differ from each other yet use the same
        // seeds on every run. A refused call ends the loop, and the totals keep the minutes before
        // it.
        json r = BotOp(app, {{"seconds", 60}, {"seed", minute}});
        if (!r.value("ok", false)) break;
        merges += r.value("merges", 0L);
        crates += r.value("crates", 0L);
        purchases += r.value("purchases", 0L);
        upgrades += r.value("upgrades", 0L);
        videos += r.value("videos", 0L);
        state = State(app);
        out << "  minute " << (minute < 10 ? " " : "") << minute << ": "
            << Count(r.value("merges", 0L), "merge", "merges") << ", "
            << Count(r.value("crates", 0L), "crate opened", "crates opened") << ", "
            << Count(r.value("purchases", 0L), "weapon bought", "weapons bought") << ", "
            << Count(r.value("upgrades", 0L), "upgrade", "upgrades") << ", "
            << Count(r.value("videos", 0L), "video", "videos") << "; coins " << Amount(state["TotalCoins"])
            << ", level " << state.value("currentLevel", 0) + 1 << ", best "
            << WeaponName(app, state.value("LastUnlockedMinion", -1)) << '\n';
    }
    out << "\nAfter " << kMinutes << " minutes the board reads:\n";
    DrawBoard(state, out);
    out << "    " << Status(app, state) << '\n';
    out << "    in all " << Count(merges, "merge", "merges") << ", " << Count(crates, "crate", "crates")
        << " opened, " << Count(purchases, "weapon", "weapons") << " and "
        << Count(upgrades, "upgrade", "upgrades") << " bought, " << Count(videos, "video", "videos")
        << " watched\n";
    out << "\n(`mergeforge --headless` speaks the JSON protocol of docs/PROTOCOL.md; `--verbose` shows the "
           "game's running log.)\n";
    app.Quit();
    // A refused drag or a bot that stops early still ends in 0; a scene that did not start gives
    // 1.
    return 0;
}

}  // namespace mf
