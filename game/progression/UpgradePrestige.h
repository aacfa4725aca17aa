#pragma once
#include <array>
#include <cstdint>

#include "engine/UI.h"
#include "game/progression/PrestigeWipe.h"

namespace mf {
class BoxesSpawner;
class Clicker;
class GoldenBoxManager;
class MagnetMerge;
class RoundBoosterHandler;
class RoundBoosterManager;
class UpgradeBase;
class WeaponsBoxSpawner;
}  // namespace mf

namespace mf::Upgrades {

// The prestige of the simple version: once the speed, weapon-tier and profit upgrades all reach the
// level asked for the next prestige, a button offers it for ten minutes; a watched video wipes the
// run and raises the income factor by one (x2, x3, ... up to x5 after the fourth).
class UpgradePrestige : public Prestige::PrestigeWipe {
  public:
    static inline UpgradePrestige* Instance = nullptr;

    // Stored keys: the prestiges done, and the three upgrades' levels read at start.
    static constexpr const char* kPrestigesCounterKey = "UpgradePrestigesCounter";
    // How long the button is offered, in seconds of real time.
    static constexpr float kOfferSeconds = 600;
    static constexpr int kPrestiges = 4;

    // The upgrade prestige is counted at all.
    bool Enabled = true;
    // The button on the main screen (it opens the panel), its countdown, the panel and its text.
    GameObject* sceneButton = nullptr;
    Label* buttonTimerText = nullptr;
    GameObject* panel = nullptr;
    Label* description = nullptr;
    // The features told about a prestige; each is reached through its Instance when left unset.
    MagnetMerge* magnetMerge = nullptr;
    RoundBoosterManager* roundBoosterManager = nullptr;
    RoundBoosterHandler* roundBoosterHandler = nullptr;
    BoxesSpawner* boxesSpawner = nullptr;
    WeaponsBoxSpawner* weaponsBoxSpawner = nullptr;
    GoldenBoxManager* goldenBoxManager = nullptr;
    Clicker* clicker = nullptr;
    // The level labels of the three main upgrades' shortcuts.
    Label* fasterBoxesText = nullptr;
    Label* betterBoxesText = nullptr;
    Label* profitText = nullptr;

    // Prestiges done, 0 to kPrestiges.
    std::int32_t prestigesCounter = 0;
    // Levels of the speed, weapon-tier and profit upgrades, loaded at start and counted on purchase.
    std::int32_t fasterWeaponsLevel = 0;
    std::int32_t betterWeaponsLevel = 0;
    std::int32_t profitLevel = 0;
    // The level all three must reach for prestige number 1, 2, 3 and 4.
    std::array<std::int32_t, kPrestiges> levelsToPrestige{4, 14, 24, 39};
    // Seconds the button has been offered.
    float buttonTimer = 0;
    // The button may still be offered in this run of the app.
    bool canBeActivated = true;

    // The income factor of the prestiges done: prestigesCounter + 1.
    std::int32_t GetIncomeFactor() const { return prestigesCounter + 1; }
    // Told after every purchase in the simple version: counts the three main upgrades and offers
    // the prestige once all of them reach the next level asked for.
    void OnUpgrade(UpgradeBase* upgrade);
    // Offers the prestige when the three counted levels reach the level the next one asks for (and
    // it is not shown, not spent for this run, and not every prestige is done). Runs after every
    // purchase and at start.
    void CheckOffer();
    // The scene button: the panel with the factor the next prestige gives.
    void OpenPanel();
    // The panel's close button.
    void OnClick_ClosePanel();
    // The panel's video button (no video when the cards event made the prestige free).
    void OnClick_Prestige();
    // The video was watched: the prestige.
    void OnVideoWatched();
    // Reads the counter and the three levels as at start (a damaged counter is logged and kept in
    // range).
    void LoadState();
    // The button is offered now.
    bool ButtonShown() const { return sceneButton && sceneButton->activeSelf(); }
    // The level the next prestige asks for; 0 once every prestige is done.
    std::int32_t NextLevelAsked() const;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Upgrades.UpgradePrestige"; }

  private:
    void ShowButton(bool shown);
    // Rewrites the countdown when its shown second changes.
    void UpdateTimerText();
    // Event boxes and the pinata's head box leave the board.
    static void RemoveBoxesFromBoard();

    int shownSeconds_ = -1;
    char timerBuffer_[16] = {};
};

}  // namespace mf::Upgrades
