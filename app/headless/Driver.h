#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "game/scene/GameApp.h"

namespace mf {

// The scripting protocol: one JSON command per line in, exactly one JSON reply per line out.
// Diagnostic lines go to the log (standard error), never into the replies.
class Driver {
  public:
    // Replies keep their keys in the order they were added (event parameters in the order sent).
    using Reply = nlohmann::ordered_json;
    using OpHandler = std::function<Reply(const nlohmann::json& command)>;

    explicit Driver(GameApp& app);

    // Handles one input line and returns its reply, without the newline.
    std::string HandleLine(std::string_view line);
    // A `quit` was handled: the process should end with status 0.
    bool quitRequested() const { return quit_; }
    // Adds or replaces an op.
    void AddOp(std::string name, OpHandler handler) { ops_[std::move(name)] = std::move(handler); }
    static Reply Ok() { return Reply{{"ok", true}}; }
    static Reply Error(std::string message) { return Reply{{"ok", false}, {"error", std::move(message)}}; }

  private:
    Reply Dispatch(const nlohmann::json& command);
    Reply Advance(const nlohmann::json& c);
    Reply Frames(const nlohmann::json& c);
    Reply MoveClock(const nlohmann::json& c);
    Reply ClickButton(const nlohmann::json& c);
    Reply PressButton(const nlohmann::json& c, bool down);
    Reply Widget(const nlohmann::json& c);
    Reply Tree(const nlohmann::json& c);
    Reply Prefs(const nlohmann::json& c);
    Reply Events(const nlohmann::json& c);
    Reply Sounds(const nlohmann::json& c);
    Reply LogLines(const nlohmann::json& c);
    Reply Ad(const nlohmann::json& c);
    // Runs `count` frames; with jitter each frame's length is drawn around 1/40 s.
    void RunFrames(long count, float jitter);
    // The length of the next frame: 1/40 s, or with jitter j a uniform draw from (1 - j) / 40 s
    // to (1 + j) / 40 s.
    float NextFrameSeconds(float jitter);

    GameApp& app_;
    std::map<std::string, OpHandler, std::less<>> ops_;
    bool quit_ = false;
    // Draws the frame lengths of jittered runs. The driver's own source, seeded from --seed, so
    // jitter never shifts the game's own random draws.
    Random frameRandom_;
};

}  // namespace mf
