#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class GameApp;

// `net` {"wait": seconds (0 to 60, default 0)}: polls the requests in flight, without running any
// frame, until none is pending or the wait is over (real time), and answers {"pending": the
// requests still in flight, "requests": [{"method", "url", "form": [[name, value], ...]}] made since
// the last `net`}. Answers that arrived are handed to the game, which reads them on its next frame.
nlohmann::json NetOp(GameApp& app, const nlohmann::json& command);

}  // namespace mf
