#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"
#include "game/core/RewardsOwed.h"

namespace mf {

class KeyValueStore;

class Card;
class CardBox;
class RoundBoosterHandler;

// The cards event: a card box drops onto the board when tier 7 is first reached (before any
// upgrade prestige) and then whenever 24 hours have passed since the last opening. Its panel holds
// six face-down cards; the one tapped turns over and gives its reward: a booster (magnet, coins x2,
// coins x10), a double drop chance or a stronger fighter for 20 minutes, or a free prestige. One per
// scene, reached through Instance.
class CardsEventManager : public SingletonBehaviour<CardsEventManager> {
  public:
    // Stored keys: the local moment of the last opening, the number of openings, and whether a box
    // was dropped and not opened yet (so a restart drops it again).
    static constexpr const char* kTimeKey = "CardEventTime";
    static constexpr const char* kCountKey = "CardEventsCount";
    // The most a stored count of openings is read as; more is damage (and would overflow the next).
    static constexpr int kMaxStoredCount = 1'000'000;
    static constexpr const char* kBoxDueKey = "CardEventBoxDue";
    static constexpr int kCards = 6;
    // Real seconds of the double drop chance and of the power-up.
    static constexpr float kBonusSeconds = 1200;
    // Stored keys of the seconds (real time) the double drop and the power up have left, so they
    // go on after a restart.
    static constexpr const char* kDoubleDropLeftKey = "CardsDoubleDropLeft";
    // The card picked, in the record of rewards owed from the tap until "Nice".
    static constexpr const char* kRewardSource = "CardsEvent";
    static constexpr const char* kPowerUpLeftKey = "CardsPowerUpLeft";
    // Stored (1) from the moment a card makes the next prestige free until that prestige uses it.
    static constexpr const char* kFreePrestigeKey = "CardsFreePrestige";
    // Seconds before a drop that found no free cell is tried again, and before a due box drops.
    static constexpr float kRetrySeconds = 2;
    // Hours between an opening and the next box.
    static constexpr int kHoursBetweenBoxes = 24;
    // Card layout: anchored positions of the two rows, and the card size.
    static constexpr float kTopRowY = 150;
    static constexpr float kBottomRowY = -80;
    static constexpr float kColumnX = 156;
    static constexpr float kCardWidth = 140;
    static constexpr float kCardHeight = 190;

    // The feature switch.
    bool enabled = true;
    // Makes the card box under a cell.
    std::function<CardBox*(GameObject* parent)> cardTemplate;
    GameObject* panel = nullptr;
    // The six card faces, in layout order.
    std::array<Card*, kCards> cardImages{};
    // The six reward pictures; shuffled at each opening, card i receives entry i.
    std::vector<SpriteId> cardSprites;
    // Where the pictures' names are read (a card's kind is the name of its picture).
    SpriteRegistry* sprites = nullptr;
    GameObject* chooseACardLabel = nullptr;
    GameObject* niceBtn = nullptr;
    GameObject* doubleDropIndicator = nullptr;
    Label* doubleDropTimerText = nullptr;
    GameObject* strongerMinionIndicator = nullptr;
    Label* strongerMinionTimerText = nullptr;
    Color magnetColor = Color::Hex(0x4fc3f7);
    Color cardX2Color = Color::Hex(0xffd23c);
    Color cardX10Color = Color::Hex(0xff9f1a);
    Color doubleDropColor = Color::Hex(0x36e05a);
    Color powerUpColor = Color::Hex(0xff5e5e);
    Color prestigeColor = Color::Hex(0xc38bff);
    SpriteId backCardSpr = 0;
    // The prestige button's video caption, which reads "FREE" while the prestige is free.
    Label* prestigeVideoText = nullptr;
    // The round boosters that the booster cards start (the scene's; Instance when unset).
    RoundBoosterHandler* roundBoosterHandler = nullptr;

    // State.
    bool canOpenCard = true;
    int currentCard = 0;
    bool secondChanceActivated = false;
    float secondChanceTimer = 0;
    bool strongerMinionActivated = false;
    float strongerMinionTimer = 0;
    // The next upgrade prestige costs no video.
    bool isPrestigeFree = false;

    // Drops a card box on a free cell, tried again every 2 s until one is free. At most one box is
    // on the board or on its way.
    void SpawnCardBox();
    // At start and on every return: a box due (24 hours after the last opening, or dropped and not
    // opened before a restart) drops 2 s later.
    void CheckNextCard();
    // Opens the panel with six face-down cards in a new order.
    void OpenBox();
    // A tap on card `cardIndex` (0 to 5): it turns over, then the others, then Nice shows.
    void OnClick_Card(int cardIndex);
    // Grants the tapped card's reward and closes the panel.
    void OnClick_Nice();
    // A crate opened: true on half the draws while the double drop chance runs.
    bool CanDropDouble() const;
    bool IsPowerUpActivated() const { return strongerMinionActivated; }
    bool IsPrestigeFree() const { return isPrestigeFree; }
    // The prestige uses the free one: true (and the flag cleared) when it was free.
    bool UseFreePrestige();

    // The kind of card `i` shows: the name of its picture ("auto merge", "card x2", ...).
    std::string_view CardKind(int i) const;
    // A box is on the board.
    bool BoxOnBoard() const { return static_cast<bool>(box_); }
    // The box on the board, or null.
    GameObject* Box() const { return box_.Get(); }
    // A drop is waiting for its time or for a free cell.
    bool DropPending() const { return IsInvoking("SpawnCardBox"); }
    bool PanelOpen() const { return panel && panel->activeSelf(); }
    // The tapped card has turned and the others are gone: Nice may be tapped.
    bool NiceShown() const { return niceBtn && niceBtn->activeSelf(); }
    // The card tapped this opening (-1 before the tap).
    int TappedCard() const { return tapped_; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "CardsEventManager"; }

    // Pays a card picked (its kind is the reward's `what`): its bonus starts.
    void Deliver(const Reward& reward);
    // The double drop and the power up, running for `seconds` of real time (a card gives 1200).
    void StartDoubleDrop(float seconds);
    void StartPowerUp(float seconds);
    // The next prestige is free; its button reads "FREE".
    void MakePrestigeFree();

  private:
    void StoreLeft(KeyValueStore& store) const;
    // The card picked and not yet taken with "Nice" (0: none, or a scene without a record).
    std::int64_t cardOwedId_ = 0;
    void TrySpawn();
    void ResetCards();
    void StartBobbing();
    void StopBobbing();
    Routine Reveal(int i);
    void Grant(std::string_view kind);
    void ShowCardText(int i);
    void SetStoredBoxDue(bool due);
    // Counts a bonus down on real time and shows its minutes and seconds; false once it ran out.
    bool CountDown(float& left, double end, Label* text, int& shownSeconds);

    Ref<GameObject> box_;
    // The caption the prestige button showed before it read "FREE".
    std::string captionBefore_;
    int tapped_ = -1;
    // Real time (the scene's) at which each bonus ends: a float counted down frame by frame would
    // drift by a second over its twenty minutes.
    double doubleDropEnd_ = 0;
    double powerUpEnd_ = 0;
    int shownDoubleDrop_ = -1;
    int shownPowerUp_ = -1;
    RoutineId reveal_;
};

}  // namespace mf
