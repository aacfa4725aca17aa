#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {
class Animator;
}

// The weapon album: one card per tier up to the highest tier reached in any run, with its base
// production; a card opens a details view with the weapon's name, picture and current production
// and arrows through the album. A marker on the album button announces new weapons.
namespace mf::MinionsCollection {

class ItemsCollection;

// One card of the album.
class Item : public Component {
  public:
    Label* Number = nullptr;
    Image* Weapon = nullptr;
    Label* CoinsProduce = nullptr;
    ItemsCollection* collection = nullptr;

    // Fills the card in with tier `number` (0-based).
    void Setup(int number);
    // Bound to the card: opens its details (a card not filled in does nothing).
    void OnClick_DetailsView();
    int GetIndex() const { return index_; }
    double GetBaseProduction() const { return baseProduction_; }
    bool Unlocked() const { return unlocked_; }
    const char* TypeName() const override { return "MinionsCollection.Item"; }

  private:
    int index_ = 0;
    double baseProduction_ = 0;
    bool unlocked_ = false;
};

// Moves the card list so the newest cards show.
class AutoScroll : public Component {
  public:
    // Cards a row and the height of a row.
    static constexpr int kColumns = 3;
    static constexpr float kRowHeight = 175;
    GameObject* normalRT = nullptr;
    // The number of tiers (the scroll never passes the last full row).
    int tiers = 0;

    // Scrolls to show card `index` over 1 s.
    void To(int index);
    // The height the content is scrolled to for card `index`.
    static float HeightFor(int index, int tiers);
    const char* TypeName() const override { return "MinionsCollection.AutoScroll"; }
};

// The details of one card: name, picture, base and current production, next and previous.
class DetailsView : public Component {
  public:
    GameObject* panel = nullptr;
    Label* numberText = nullptr;
    Label* weaponNameText = nullptr;
    Image* weaponImage = nullptr;
    Label* baseProductionText = nullptr;
    Label* currentProductionText = nullptr;
    Animator* smallRaysAnimator = nullptr;
    Animator* mediumRaysAnimator = nullptr;
    Animator* bigRaysAnimator = nullptr;
    GameObject* buttonNext = nullptr;
    GameObject* buttonPrevious = nullptr;
    ItemsCollection* collection = nullptr;

    void OpenView(Item& card);
    void UpdateUI();
    void OnClick_Next();
    void OnClick_Previous();
    void OnClick_Close();
    bool Open() const { return panel && panel->activeSelf(); }
    // The card shown, or null.
    Item* Shown() const { return item_; }
    // The highest card the arrows reach.
    int LastReached() const { return lastMinionEvenReached_; }
    const char* TypeName() const override { return "MinionsCollection.DetailsView"; }

  private:
    Item* item_ = nullptr;
    int lastMinionEvenReached_ = 0;
};

// The card album's panel. Cards are made as they are first needed, in tier order.
class ItemsCollection : public Component {
  public:
    static inline ItemsCollection* Instance = nullptr;
    // Stored keys: which album the game uses (2: the card album), and the best tier of any run.
    static constexpr const char* kKindKey = "ItemsCollection";
    static constexpr int kCardAlbum = 2;
    static constexpr const char* kHighestKey = "HighestMinionLevelEvenReached";
    // Seconds after creation when the album kind is read.
    static constexpr float kInitSeconds = 1;

    Label* collectedText = nullptr;
    GameObject* itemsCollectionPanel = nullptr;
    GameObject* normalPanel = nullptr;
    // The list's content, where cards are made.
    GameObject* content = nullptr;
    // Makes a card under the content.
    std::function<Item*(GameObject* parent)> itemTemplate;
    AutoScroll* autoScroll = nullptr;
    DetailsView* details = nullptr;
    // The weapons' pictures and name terms, by tier.
    const std::vector<SpriteId>* sprites = nullptr;
    const std::vector<std::string>* names = nullptr;
    // The cards made so far (card i is tier i).
    std::vector<Item*> normalItems;
    // The next card to fill in.
    int lastSpawnedItemIndex = 0;
    bool itemsCollectionType = true;

    void Init();
    // Bound to the album button: opens the album.
    void OnClick_CollectionPanel();
    void OnClick_Close();
    void OnClick_OpenCategory(int categoryIndex);
    void SpawnItems(int latestMinionEvenReached, int categoryLimit);
    void SpawnItem(int index);
    // The card of tier `index`; null (logged) for a card not made or outside the roster.
    Item* GetItem(int index) const;
    // The best tier of any run, within the roster: the stored best or this run's, whichever is
    // higher.
    int HighestReached() const;
    // The number of tiers.
    int Tiers() const;
    bool PanelOpen() const { return itemsCollectionPanel && itemsCollectionPanel->activeSelf(); }
    // Cards filled in.
    int Filled() const { return lastSpawnedItemIndex; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MinionsCollection.ItemsCollection"; }
};

// The album button and its marker.
class MinionsCollection : public Component {
  public:
    static inline MinionsCollection* Instance = nullptr;
    // Seconds after a discovery when the marker shows.
    static constexpr float kMarkerDelay = 2;
    GameObject* exclamation = nullptr;

    // A new tier above 3 was discovered: the marker shows 2 s later.
    void OnMinionDiscovered();
    // The album opened: the marker goes.
    void OnOpenPanel();
    bool MarkerShown() const { return exclamation && exclamation->activeSelf(); }

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MinionsCollection.MinionsCollection"; }
};

}  // namespace mf::MinionsCollection
