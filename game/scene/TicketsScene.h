#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace mf {

class Scene;
class GameObject;
class Tickets;
class MagnetMerge;
class FasterWeaponDrop;
class FastForwardTime;
class DropWeaponBox;
class BoostedProduction;
class TicketForVideo;
class ClaimTicketsEffect;
class ExtendBonusForVideo;

// The objects BuildTicketsScene made, for tests and tools.
struct TicketsObjects {
    Tickets* tickets = nullptr;
    MagnetMerge* magnet = nullptr;
    FasterWeaponDrop* fasterDrop = nullptr;
    FastForwardTime* fastForward = nullptr;
    DropWeaponBox* weaponBox = nullptr;
    BoostedProduction* boostedProduction = nullptr;
    TicketForVideo* ticketForVideo = nullptr;
    ClaimTicketsEffect* claimEffect = nullptr;
    ExtendBonusForVideo* extendOffer = nullptr;
    // The tickets panel that the main-screen entry opens.
    GameObject* panel = nullptr;
};

// Reads <contentDir>/tickets.json (the extend offer's scene values); a missing or malformed file
// is logged and reads as an empty object.
nlohmann::json LoadTicketsContent(const std::filesystem::path& contentDir);

// Builds the tickets feature: the "Tickets" manager object with every ticket component; on the main
// screen the tickets entry with its dot and the bar of running boosts (the magnet indicator, the
// faster-drop icon); the tickets panel (balance, claim with its cooldown, the ticket video, a row
// per boost with its price and timer), the spend panels of fast forward and the weapons delivery,
// the fast-forward result, the won-tickets panel and the extend offer. It wires the ticket and
// extend videos' payers and buttons, the drop timer's faster-drop ticket, the roster's discovery
// hook and the magnet's weapon-tier guard. Call it after the upgrades, the ad objects and the
// boosts are built.
TicketsObjects BuildTicketsScene(Scene& scene, GameObject& canvas, const nlohmann::json& content);

}  // namespace mf
