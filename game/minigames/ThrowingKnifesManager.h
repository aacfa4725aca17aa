#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class ArrowCollect;
class UpgradeUIItem;

// Where a thrown knife lands: an anchored position and a rotation in degrees.
struct KnifePos {
    Vec2 position{};
    int rotation = 0;
};

// The throwing-knives duel: the player's best weapon against an enemy taken from the top of the
// roster downward. Each tap makes both throw at once; the first without health loses. A win pays
// coins and moves on to the next enemy; a loss offers the same coins, times the swinging arrow, for
// a video. One per scene, reached through Instance.
class ThrowingKnifesManager : public SingletonBehaviour<ThrowingKnifesManager> {
  public:
    // Stored key: fights won so far.
    static constexpr const char* kCurrentEnemyKey = "CurrentEnemy";
    // Throws of one fight.
    static constexpr int kThrows = 15;
    // Anchored X the fighters slide to, and their base heights.
    static constexpr float kPlayerX = -130, kEnemyX = 130;
    static constexpr float kPlayerBaseY = 40, kEnemyBaseY = 200;

    enum class Result { None, Fighting, Won, Lost };

    // Scene references.
    GameObject* closeButton = nullptr;
    GameObject* tapButton = nullptr;
    GameObject* nextFightBtn = nullptr;
    GameObject* exitButton = nullptr;
    Button* watchBtn = nullptr;
    GameObject* looseCoolBtn = nullptr;
    GameObject* playerTransform = nullptr;
    GameObject* enemyTransform = nullptr;
    Image* playerHealthImg = nullptr;
    Image* enemyHealthImg = nullptr;
    Label* playerHpText = nullptr;
    Label* enemyHpText = nullptr;
    Image* playerImage = nullptr;
    Image* enemyImage = nullptr;
    GameObject* panel = nullptr;
    GameObject* fightImg = nullptr;
    GameObject* tapToSlice = nullptr;
    Label* tapsCounterText = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* loosePanel = nullptr;
    std::vector<KnifePos> playerKnifesPos;
    std::vector<KnifePos> enemiesKnifesPos;
    KnifePos initialPlayerKnifesPos;
    KnifePos initialEnemyKnifesPos;
    GameObject* playerKnifesParent = nullptr;
    GameObject* enemyKnifesParent = nullptr;
    std::vector<GameObject*> playerKnifes;
    std::vector<GameObject*> enemyKnifes;
    Label* rewardAmountText = nullptr;
    Label* rewardTxt = nullptr;
    // The weapon-tier upgrade row, whose price sets the reward.
    UpgradeUIItem* betterBoxesUpgrade = nullptr;
    Label* playerNameTxt = nullptr;
    Label* enemyNameTxt = nullptr;
    Label* playerLvlText = nullptr;
    Label* enemyLvlText = nullptr;
    GameObject* playerSliceAnimator = nullptr;
    GameObject* enemySliceAnimator = nullptr;
    SpriteId normalKnifeSprite = 0;
    SpriteId halfKnifeSprite1 = 0;
    SpriteId halfKnifeSprite2 = 0;
    ArrowCollect* arrowCollect = nullptr;
    // The arrow's "X3" label.
    Label* arrowText = nullptr;

    // State.
    int tapsCounter = 0;
    int currentEnemy = 0;
    int playerHealth = 0, currentPlayerHealth = 0, enemyHealth = 0, currentEnemyHealth = 0;
    int playerDmg = 0, enemyDmg = 0;
    bool canTap = true;

    // Starts a fight against the next enemy.
    void OpenPanel();
    // One throw from each side.
    void Tap();
    // Closes the panel; an interstitial may follow.
    void ClosePanel();
    // The loss panel's video button: the reward times the arrow for a video.
    void OnClick_Watch();
    void ShowVideo();
    // A KnifesMinigame video paid.
    void OnVideoWatched();
    void CalcHealth();
    void CalcDmg();
    void Win();
    void Loose();
    void UpdateHP();
    void ShowUI();
    void HideUI();

    // Damage per throw of a side with maximum health `health`: 10 per started hundred below 1000,
    // 10 per whole hundred from 1000 on.
    static int DamageFor(int health);
    // The coins of a fight against the current enemy: the weapon-tier price / 15 x (enemy + 1).
    double Reward() const;
    // Tiers of the two fighters.
    int PlayerTier() const { return playerTier_; }
    int EnemyTier() const { return enemyTier_; }
    Result FightResult() const { return result_; }
    bool PanelOpen() const { return panel && panel->activeSelf(); }
    // The multiplier the loss video pays (fixed when its button is tapped; 0 before).
    int VideoMultiplier() const { return videoMultiplier_; }

    const char* TypeName() const override { return "ThrowingKnifesManager"; }

  private:
    Routine Throw();
    void Close(bool interstitial);
    void ResetKnife(GameObject* knife, GameObject* holder, const KnifePos& at);
    void ShowHealth(Label* label, int current, int maximum);
    void SetLevelText(Label* label, int shownLevel);
    void StartBobbing(GameObject* fighter, float baseY, float offset);
    int RosterSize() const;

    int playerTier_ = 0;
    int enemyTier_ = 0;
    Result result_ = Result::None;
    int videoMultiplier_ = 0;
    bool lossPaid_ = false;
};

}  // namespace mf
