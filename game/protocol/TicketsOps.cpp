/*
 * Reports the ticket balance and the boosts bought with it, sets the balance for the cheat and
 * plays the ticket panel for the bot. Several parts are components on the object of the Tickets
 * singleton and are looked up there, while the magnet and the boosted production have Instances of
 * their own. The cheat changes the balance through the methods of Tickets, after its check; the
 * bot acts only by tapping buttons.
 */
#include "game/protocol/TicketsOps.h"

#include "engine/MusicSource.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/events/BoostedProduction.h"
#include "game/events/ClaimTicketsEffect.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"
#include "game/events/TicketForVideo.h"
#include "game/events/Tickets.h"
#include "game/protocol/ProtocolInput.h"

namespace mf {
namespace {

using json = nlohmann::json;

// The cheat shares the cap of the stored balance, so the two limits move together.
constexpr long long kMaxCheatTickets = Tickets::kMaxStoredTickets;

// Null means either no Tickets or no such component on its object, so callers need a single test.
template <class T>
T* OnTickets() {
    return Tickets::Instance ? Tickets::Instance->gameObject().GetComponent<T>() : nullptr;
}

json TimedState(const TimedTicketBoost* boost) {
    if (!boost) return nullptr;
    return json{{"active", boost->isActivated}, {"timer", boost->timer}};
}

// Magnet leaves the switch and shares the last return, which also gives a value outside the enum a
// name.
const char* BonusName(ExtendBonusForVideo::BonusType bonus) {
    switch (bonus) {
        case ExtendBonusForVideo::BonusType::FasterBoxes:
            return "FasterBoxes";
        case ExtendBonusForVideo::BonusType::DoubleCoinsProduction:
            return "DoubleCoinsProduction";
        case ExtendBonusForVideo::BonusType::Magnet:
            break;
    }
    return "Magnet";
}

}  // namespace

void AddTicketsState(json& s) {
    Tickets* tickets = Tickets::Instance;
    s["tickets"] = tickets ? tickets->ticketsCount : 0;
    MagnetMerge* magnet = MagnetMerge::Instance;
    json m = TimedState(magnet);
    // The guard keeps an absent magnet null: writing a key into a null json would turn it into an
    // object.
    if (magnet) m["merging"] = magnet->IsMerging();
    s["magnet"] = std::move(m);
    s["fasterDrop"] = TimedState(OnTickets<FasterWeaponDrop>());
    auto* video = OnTickets<TicketForVideo>();
    s["ticketVideos"] = video ? video->availableTickets : 0;
    auto* cooldown = OnTickets<Tickets::Timer>();
    // Without the cooldown component nothing can be claimed, so the answer is false.
    s["claimAvailable"] = cooldown && !cooldown->isActivated;
    GameObject* music = Tickets::Instance ? Tickets::Instance->scene().FindByName("Music") : nullptr;
    auto* source = music ? music->GetComponent<MusicSource>() : nullptr;
    s["musicPitch"] = source ? source->Pitch() : 1.0f;
    // The keys above are already written at this point, so they are in the reply even without
    // Tickets.
    if (!tickets) {
        s["ticketsInfo"] = nullptr;
        return;
    }
    auto* effect = OnTickets<ClaimTicketsEffect>();
    auto* offer = OnTickets<ExtendBonusForVideo>();
    // "entryShown" looks at the button's own flag, so it stays true under a hidden parent.
    // "pending" adds the tickets still in flight: 3 pending and 2 flying give 5.
    json info{
        {"entryShown", tickets->ticketsButton && tickets->ticketsButton->activeSelf()},
        {"pending", effect ? effect->PendingTickets() + effect->TicketsInFlight() : 0},
        {"claimSecondsLeft", cooldown ? cooldown->SecondsLeft() : 0.0},
        {"videoLockSeconds", video ? video->SecondsLeft() : 0.0},
        {"boostedProduction", TimedState(BoostedProduction::Instance)},
        {"fastForwardLump", FastForwardTime::Lump()},
    };
    info["extendOffer"] = offer ? json{{"shown", offer->IsShowing()},
                                       {"bonus", BonusName(offer->bonusToExtend)},
                                       {"ready", offer->readyToShow}}
                                : json(nullptr);
    s["ticketsInfo"] = std::move(info);
}

std::string CheckTicketsCheat(const json& command) {
    if (!command.contains("tickets")) return {};
    if (!Tickets::Instance) return "the scene has no tickets";
    long long balance = 0;
    std::string error;
    // Only the error matters here; the number read is dropped and the apply reads it again from
    // the command.
    if (!ReadWhole(command, "tickets", 0, kMaxCheatTickets, balance, error)) return error;
    return {};
}

void ApplyTicketsCheat(const json& command) {
    auto it = command.find("tickets");
    Tickets* tickets = Tickets::Instance;
    if (it == command.end() || !tickets) return;
    int wanted = it->get<int>();
    // The command names the final balance, but Tickets takes differences. From 10, a wanted 25
    // adds 15 and a wanted 4 takes away 6, so neither method gets a negative amount.
    if (wanted >= tickets->ticketsCount)
        tickets->AddTickets(wanted - tickets->ticketsCount);
    else
        tickets->DecreaseTicketsCount(tickets->ticketsCount - wanted);
}

bool PlayTickets(Scene& scene, int pointerId) {
    Tickets* tickets = Tickets::Instance;
    if (!tickets || !tickets->ticketsButton || !tickets->ticketsButton->activeInHierarchy()) return false;
    auto tap = [&scene, pointerId](const char* action) {
        // Looked up afresh for each tap, since the tap before it can change which buttons are
        // clickable.
        Button* b = scene.ClickableButton(action);
        if (!b) return false;
        scene.events().TapOn(pointerId, b->gameObject());
        return true;
    };
    auto* cooldown = OnTickets<Tickets::Timer>();
    auto* video = OnTickets<TicketForVideo>();
    MagnetMerge* magnet = MagnetMerge::Instance;
    bool claim = cooldown && !cooldown->isActivated;
    bool watch = video && video->availableTickets > 0;
    bool buy = magnet && !magnet->isActivated && magnet->CanAfford();
    // Decided before the panel is opened, so it is not opened and closed for nothing.
    if (!claim && !watch && !buy) return false;
    if (!tap("Tickets.OnClick_Open")) return false;
    // One action at most for each call, in the order claim, buy, watch. When a claim is due but
    // its button cannot be tapped, the next one is tried.
    bool acted = (claim && tap("Tickets.Timer.OnClick_Claim")) ||
                 (buy && tap("MagnetMerge.OnClick_Activate")) ||
                 (watch && tap("TicketForVideo.OnClick_Watch"));
    // Closes the panel whether or not anything was pressed; the result tells only about the
    // action.
    tap("Tickets.OnClick_Close");
    return acted;
}

}  // namespace mf
