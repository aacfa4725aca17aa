#pragma once
#include "engine/Animator.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

class Cell;

// One weapon piece: dragged by one finger, merged, levelled, and producing coins.
class Minion : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    // The piece the player drags now, or null.
    static inline Minion* itemBeingDragged = nullptr;

    bool CanDrag = true;
    // Tier, 0-based.
    int Index = 0;
    bool DraggingByMagnet = false;

    // Scene-set parts of the piece: its picture and the group that takes it out of hit testing.
    Image* picture = nullptr;
    CanvasGroup* group = nullptr;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Start of a drag without the touch checks.
    void BeginDrag();
    // The tutorial's scripted drag: no sound, no highlight, not the dragged item.
    void StartDragFromTutorial();
    void EndDragFromTutorial();
    // Back at the resting offset in the cell.
    void SetInitialPos();
    bool IsDragging() const { return _isDragging; }
    void SetCell(Cell* cell) { _cell = cell; }
    Cell* GetCell() const { return _cell; }
    double GetProduceCoinsValue() const { return _produceCoins; }
    // One tier up: new picture, one production, the cell shows the new tier.
    void LevelUp();
    // One production with every multiplier, paid into the wallet and shown on the cell.
    void ProduceCoins();
    // What one production of a piece of `tier` pays now, with every multiplier (gold, stars, the
    // boosts, the simple version's income factor): the amount ProduceCoins pays.
    static double ProductionOf(int tier);
    void PlayRotateAnimation();
    void StopRotateAnimation();
    void PlayBounceAnimation();
    void PlayRotateBounceAnimation();

    void OnEnable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Minion"; }

    // Where a resting piece sits in its cell.
    static constexpr Vec2 kRestOffset{0, 20};

  private:
    // The start of a drag; the player's drag also takes the dragged slot, highlights and sounds.
    void StartDragging(bool byPlayer);
    void EndDragSteps();
    void CancelDrag(PointerEventData& e);

    Vec2 _startPosition{};
    GameObject* _startParent = nullptr;
    Cell* _cell = nullptr;
    bool _isDragging = false;
    Animator* _animator = nullptr;
    double _produceCoins = 0;
    bool _isRotateAnimationPlaying = false;
};

}  // namespace mf
