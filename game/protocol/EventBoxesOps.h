#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// Adds the event boxes and round boosters to a `state` reply: "eventBoxes" (the spawners' timers,
// the boxes on the board, the golden count, the event panel), "weaponsDelivery" {left, golden},
// "disco" {enabled, secondsLeft}, "roundBooster" {state, type, timer, badge, sequence} and
// "roundBoosterHandler" (the running boosters and their timers). Null parts when not in the scene.
void AddEventBoxesState(nlohmann::json& state);
// The bot's turn at the event boxes, as a player: taps a box on the board, takes the event panel's
// free option (or watches), watches the golden box's video, taps a round-booster offer. True when it
// tapped something.
bool PlayEventBoxes(Scene& scene, int pointerId);
// `cheat` "eventBoxes": true ends every running box countdown now; "boosters", "weapons" or "disco"
// only that spawner's. Empty when the command has no
// such key; an error text when the value is wrong, "ok" otherwise.
std::string ApplyEventBoxesCheat(const nlohmann::json& command);

}  // namespace mf
