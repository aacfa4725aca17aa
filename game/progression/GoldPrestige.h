#pragma once
#include <cstdint>

#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/progression/PrestigeWipe.h"

namespace mf {
class MagnetMerge;
class Tickets;
}  // namespace mf

namespace mf::Prestige {

// The prestige of the full version: the weapons are destroyed for gun parts (the wallet's gold, +1 %
// production each), more the higher the tier reached. A ticket variant buys the same gun parts for
// 50 tickets without the wipe.
class GoldPrestige : public PrestigeWipe {
  public:
    static inline GoldPrestige* Instance = nullptr;

    static constexpr const char* kGoldPrestigeWasActivatedKey = "GoldPrestigeWasActivated";
    // Tickets the ticket variant costs.
    static constexpr int kPremiumTickets = 50;
    // The prestige button is locked this long after a prestige.
    static constexpr float kLockSeconds = 10;

    GameObject* prestigeButton = nullptr;
    GameObject* prestigePanel = nullptr;
    GameObject* areYouSurePanel = nullptr;
    GameObject* premiumPrestigePanel = nullptr;
    GameObject* successPremiumPrestigePanel = nullptr;
    Label* preminumGunsPartsText = nullptr;
    Label* successPremiumPrestigeGunsPartsText = nullptr;
    Image* spentTicketsBtnImage = nullptr;
    SpriteId spentTicketsActiveSpr = 0;
    SpriteId spentTicketsUnactiveSpr = 0;
    GameObject* exclamation = nullptr;
    MagnetMerge* magnetMerge = nullptr;
    Tickets* tickets = nullptr;
    // The reward on the gun tab of the panel and the buttons that wipe the run for it.
    Label* rewardText = nullptr;
    Button* destroyButton = nullptr;
    Button* destroyWithVideoButton = nullptr;
    // The gun tab's "GET THEM FOR 50 TICKETS": greyed while the balance is under 50 (it still opens
    // its panel, whose grey buy button says the same).
    Button* premiumButton = nullptr;

    // The gun parts the next gold prestige pays, and what the last one paid.
    std::int32_t goldAfterPrestige = 0;
    std::int32_t lastPrestigeGoldAmount = 0;
    bool canClickPrestigeButtonFlag = true;

    // The gold prestige: wipes the run for goldAfterPrestige gun parts.
    void OnClick_Prestige();
    // The same, with a rewarded video asked for first (the video pays nothing more).
    void OnClick_DestroyWeaponsWithBoost();
    // Works out goldAfterPrestige from the highest tier reached (0 below tier 7 and while locked).
    void CalculateGoldAfterPrestige();
    void Init() { CalculateGoldAfterPrestige(); }
    // Shows the prestige button once the board passed tier 8 or a gold prestige was ever done
    // (in the full version only).
    void CheckPrestigeBtnAvailability();
    // The prestige button: the panel on its gun tab, with the reward worked out now.
    void OnClick_OpenPrestigePanel();
    void OnClick_ClosePrestigePanel();
    // The confirmation before the wipe.
    void OnClick_OpenAreYouSurePanel();
    void OnClick_CloseAreYouSurePanel();
    // The ticket variant: its panel, its purchase and the success panel's close.
    void OnClick_OpenPremiumPrestigePanel();
    void OnClick_ClosePremiumPrestigePanel();
    void OnClick_PremiumPrestige();
    void OnClick_SuccessPremiumPrestige();
    // The video of the boosted prestige was watched: only its event.
    void OnVideoWatched();
    void UpdateUI();
    // A new tier was discovered: the button may be due.
    void OnMinionDiscovered();
    // The tickets held now.
    int TicketsHeld() const;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Prestige.GoldPrestige"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    static void Show(GameObject* o, bool shown) {
        if (o && o->activeSelf() != shown) o->SetActive(shown);
    }
};

// The gun parts a gold prestige pays at highest tier `lastUnlocked`, with the gold upgrade's
// multiplier and `percentLevel` percent more: 0 below tier 7.
std::int32_t GoldForPrestige(int lastUnlocked, float multiplier, int percentLevel);

}  // namespace mf::Prestige
