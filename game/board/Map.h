#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/UI.h"

namespace mf {

class Cell;

// The board: the ordered list of cells and the queries over them.
class Map : public Component {
  public:
    // The board of this scene, or null.
    static inline Map* Instance = nullptr;

    // Every cell; a cell's CellIndex is its position here.
    std::vector<Cell*> Cells;
    // Layout data of the board.
    GridLayoutGroup* grid = nullptr;
    Vec2 CellSize{150, 150};
    Vec2 Spacing{16, 16};
    float PaddingLeft = 0;
    float PaddingTop = 0;
    SpriteId NormalCellSprite = 0;
    SpriteId GlowingCellSprite = 0;

    // A random cell that is flagged free and has no occupant, or null.
    Cell* GetRndFreeCellTransform();
    // Number of cells flagged free.
    int GetFreeCellsCount() const;
    // Some cell is flagged free.
    bool IsFreeCellAvailable() const;
    // Two distinct live pieces share a tier.
    bool HaveTheSameMinionsOnMap() const;
    // At most one pair of live pieces shares a tier.
    bool HaveThreeOrLessTheSameMinionsOnMap() const;
    // Highlights every other occupied cell whose piece has that tier.
    void HighlightSelectedCells(Cell* minionCell, int index);
    // Takes the highlight off every cell.
    void HideAllHighlightedCells();
    // Puts every cell back at the drawing order of its CellIndex.
    void SetSiblIndexToAllCells();

    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Map"; }
};

}  // namespace mf
