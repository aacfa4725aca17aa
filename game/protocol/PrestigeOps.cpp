/*
 * Joins the upgrade, star and gold prestiges and the celebration effect into one JSON object,
 * tells the bot when a tap would close the celebration, and reloads the upgrade prestige after a
 * cheat. The upgrade prestige must exist for there to be a state at all; the other parts are
 * optional.
 */
#include "game/protocol/PrestigeOps.h"

#include "game/progression/GoldPrestige.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/StarsPrestige.h"
#include "game/progression/UpgradePrestige.h"

namespace mf {

using json = nlohmann::json;

json PrestigeState() {
    Upgrades::UpgradePrestige* p = Upgrades::UpgradePrestige::Instance;
    if (!p) return nullptr;
    // A panel under a hidden parent counts as not shown, and so does a null one.
    auto shown = [](const GameObject* o) { return o && o->activeInHierarchy(); };
    Prestige::StarsPrestige* stars = Prestige::StarsPrestige::Instance;
    Prestige::GoldPrestige* gold = Prestige::GoldPrestige::Instance;
    json s{
        {"counter", p->prestigesCounter},
        {"incomeFactor", p->GetIncomeFactor()},
        {"buttonShown", p->ButtonShown()},
        {"buttonTimer", p->buttonTimer},
        {"canBeActivated", p->canBeActivated},
        {"levels",
         {{"faster", p->fasterWeaponsLevel}, {"better", p->betterWeaponsLevel}, {"profit", p->profitLevel}}},
        {"levelAsked", p->NextLevelAsked()},
        {"panelOpen", shown(p->panel)},
        {"wipeRunning", p->WipeRunning() || (gold && gold->WipeRunning()) || (stars && stars->WipeRunning())},
        {"effectShown", Prestige::PrestigeEffect::Instance && Prestige::PrestigeEffect::Instance->IsShown()},
        {"starFactor", stars ? stars->GetXFactor() : 1.0}};
    // Without their prestige, "gold" and "tanks" are left out of the object rather than set to
    // null.
    if (gold)
        s["gold"] = {{"buttonShown", shown(gold->prestigeButton)},
                     {"panelOpen", shown(gold->prestigePanel)},
                     {"goldAfterPrestige", gold->goldAfterPrestige},
                     {"lastPrestigeGoldAmount", gold->lastPrestigeGoldAmount},
                     {"canClick", gold->canClickPrestigeButtonFlag}};
    if (stars) {
        const Prestige::TankPrestige* next = stars->NextTank();
        s["tanks"] = {{"count", stars->GetTanksListCount()},
                      {"nextCost", next ? json(next->GunsPartCost) : json(nullptr)},
                      {"canBuild", stars->CanBuildTank()}};
    }
    return s;
}

// Being shown is not enough: the effect must also have reached the point where it accepts closing.
bool PrestigeEffectTakesTheTap() {
    Prestige::PrestigeEffect* effect = Prestige::PrestigeEffect::Instance;
    return effect && effect->IsShown() && effect->canCloseEffect;
}

// Looks only for the key, not its value. It has to run after the new upgrade levels are applied,
// or LoadState would count the old ones.
void ApplyPrestigeCheat(const json& command) {
    if (command.contains("upgrade") && Upgrades::UpgradePrestige::Instance)
        Upgrades::UpgradePrestige::Instance->LoadState();
}

}  // namespace mf
