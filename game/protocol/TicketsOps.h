#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// The tickets as the `state` reply shows them: adds "tickets" (the balance), "magnet" {"active",
// "timer", "merging"}, "fasterDrop" {"active", "timer"}, "ticketVideos" (videos left before the
// lock), "claimAvailable", "musicPitch" and "ticketsInfo" {"entryShown", "pending" (tickets shown on
// the won-tickets panel or counting up, not credited yet), "claimSecondsLeft", "videoLockSeconds",
// "boostedProduction" {"active", "timer"}, "fastForwardLump", "extendOffer" {"shown", "bonus",
// "ready"}} to `state`.
void AddTicketsState(nlohmann::json& state);

// The developer panel's `cheat` {"tickets": N}: CheckTicketsCheat answers what is wrong with it
// (empty when it is fine or absent); ApplyTicketsCheat sets the balance to N (0 to 1000000) as play
// would change it, labels and store included.
std::string CheckTicketsCheat(const nlohmann::json& command);
void ApplyTicketsCheat(const nlohmann::json& command);

// The bot's tickets: claims them when a claim is due, takes the ticket video and spends on the
// magnet while it is off, through the buttons a player taps with `pointerId`; false when it did
// nothing.
bool PlayTickets(Scene& scene, int pointerId);

}  // namespace mf
