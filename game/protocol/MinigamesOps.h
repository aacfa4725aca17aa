#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// The minigames as the `state` reply shows them; each is null when its feature is not in the scene.

// {"countdown": {"timer", "currTimer", "effectActivated"}, "allowToStartEffect", "headBox": {"cell",
// "timer"} or null, "overlay", "tapCounter", "canTap", "cardsRevealed", "canCloseEffect", "coins" (the
// coins card's amount), "paid", "isActivated", "speedUpLeft"}.
nlohmann::json PinataState();
// {"enabled", "box" (cell) or null, "dropPending", "panelOpen", "canOpenCard", "tapped", "faces" (the
// six kinds in card order), "niceShown", "doubleDrop": {"active", "left"}, "powerUp": {"active",
// "left"}, "isPrestigeFree", "lastOpened" (stored text), "count"}.
nlohmann::json CardsState();
// {"box" (cell) or null, "boxesOwed", "panelOpen", "result" ("none", "fighting", "won", "lost"),
// "currentEnemy", "tapsCounter", "player": {"tier", "health", "max", "damage"}, "enemy": {...},
// "reward", "videoMultiplier"}.
nlohmann::json KnivesState();
// Adds "pinata", "cards" and "knives" to a `state` reply (the tickets' part reports "musicPitch").
void AddMinigamesState(nlohmann::json& state);
// The bot's turn at the minigames, through the taps a player makes: opens a box on the board, taps
// the pinata and collects it, picks the first card and takes its reward, throws knives and leaves a
// decided fight. True when it tapped something.
bool PlayMinigames(Scene& scene, int pointerId);
// `cheat` "pinata": true fires the pinata's countdown now. Empty when the command has no pinata
// key; an error text when the value is wrong.
std::string ApplyPinataCheat(const nlohmann::json& command);

}  // namespace mf
