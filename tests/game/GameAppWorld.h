#pragma once
// The whole game as the app builds it (headless: memory store unless a data folder is given, test
// clock, simulated ad network, analytics stand-ins), driven frame by frame, for the tests of the
// interstitials, the banner and the double-production boost.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/AnalyticsSdk.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/board/GameManager.h"
#include "game/board/MinionsManager.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "tests/game/OpenLockedCells.h"
#include "tests/support/FinishedGame.h"

namespace mf::testing {

class GameAppWorld {
  public:
    static constexpr float kFrame = 1.0f / 40.0f;

    // With `openLockedCells` the board starts with all its cells open.
    explicit GameAppWorld(AppOptions options = FinishedGame(), bool openLockedCells = true)
        : app_(FinishedGame(std::move(options))) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
        Frames(1);
        if (openLockedCells) OpenLockedCells();
    }
    ~GameAppWorld() { Log::SetEcho(true); }

    GameApp& app() { return app_; }
    AdNetwork& ads() { return app_.ads(); }
    double coins() const { return GameManager::Instance->TotalCoins; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    nlohmann::json Cheat(const nlohmann::json& command) { return CheatOp(app_, command); }

    // Merges two pieces of tier - 1 into a new best tier and closes its discovery panel.
    void Discover(int tier, int cellA, int cellB) {
        ASSERT_TRUE(
            Cheat({{"spawn",
                    {{{"tier", tier - 1}, {"cell", cellA}}, {{"tier", tier - 1}, {"cell", cellB}}}}})["ok"]
                .get<bool>());
        Frames(2);
        ASSERT_TRUE(DragOp(app(), {{"from", cellA}, {"to", cellB}})["ok"].get<bool>());
        Seconds(3);
        MinionsManager::Instance->OnClick_NewMinionDiscovered();
        Frames(2);
    }

    nlohmann::json State() { return StateOp(app_, {})["state"]; }

    // Clicks the first active, interactable button bound to `action`, as a script's `click` does.
    bool Click(std::string_view action) {
        Button* found = nullptr;
        app_.scene().ForEachComponent([&](Component& c) {
            auto* b = dynamic_cast<Button*>(&c);
            if (!found && b && b->action == action && b->IsClickable()) found = b;
        });
        return found && found->Click();
    }

    // The analytics reports since the last call: "event:result (ad type, placement)" for ad
    // events, the name for app events; the app activation is left out.
    std::vector<std::string> Steps() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : app_.analyticsLog().Drain()) {
            if (e.name == AppEventsSdk::kActivateAppEvent) continue;
            if (e.channel != AdAnalyticsSdk::kChannel) {
                out.push_back(e.name);
                continue;
            }
            std::string type, placement, result;
            for (auto& [name, value] : e.parameters) {
                const std::string* text = std::get_if<std::string>(&value);
                if (!text) continue;
                if (name == "ad_type") type = *text;
                if (name == "placement") placement = *text;
                if (name == "result") result = *text;
            }
            out.push_back(e.name + ":" + result + " (" + type + " " + placement + ")");
        }
        return out;
    }

    bool Logged(std::string_view start) const {
        for (const auto& l : Log::Buffered())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

  private:
    GameApp app_;
};

}  // namespace mf::testing
