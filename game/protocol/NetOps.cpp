#include "game/protocol/NetOps.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/RecordingHttpClient.h"
#include "game/scene/GameApp.h"

namespace mf {

using json = nlohmann::json;

namespace {
// Longer waits belong in several commands, so a script's line never blocks for minutes.
constexpr double kMaxWaitSeconds = 60;
// How often the transfers are moved on while waiting; short next to any network answer.
constexpr auto kPollStep = std::chrono::milliseconds(2);
}  // namespace

json NetOp(GameApp& app, const json& command) {
    double wait = 0;
    if (auto it = command.find("wait"); it != command.end()) {
        wait = it->is_number() ? it->get<double>() : std::nan("");
        if (!std::isfinite(wait) || wait < 0 || wait > kMaxWaitSeconds)
            return json{{"ok", false}, {"error", "net: \"wait\" is seconds from 0 to 60"}};
    }
    RecordingHttpClient& http = app.http();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    http.Poll();
    while (http.Pending() > 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(kPollStep);
        http.Poll();
    }
    json requests = json::array();
    for (auto& made : http.TakeRequests()) {
        json form = json::array();
        for (auto& [name, value] : made.form) form.push_back(json::array({name, value}));
        requests.push_back(json{{"method", made.method}, {"url", made.url}, {"form", std::move(form)}});
    }
    return json{{"ok", true}, {"pending", http.Pending()}, {"requests", std::move(requests)}};
}

}  // namespace mf
