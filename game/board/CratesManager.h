#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprites.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class Cell;
class Crate;
class ExtraTierBox;

// Drops closed crates on the board (bought or earned weapons), each with a landing shadow and
// sometimes a second crate, and refills every free cell at once after some rewards.
class CratesManager : public SingletonBehaviour<CratesManager> {
  public:
    // Makes a closed crate under the given cell.
    std::function<Crate*(GameObject* parent)> crateTemplate;
    // Makes the opening flash under the given object (it removes itself).
    std::function<GameObject*(GameObject* parent)> flashTemplate;
    // Makes the landing shadow under the given cell.
    std::function<GameObject*(GameObject* parent)> shadowTemplate;
    // Crate picture for bought crates (kept; crates all look alike).
    SpriteId BoxFromShopSpr = 0;
    // The weapon album and the extra-tier upgrade (scene references).
    GameObject* ItemsCollection = nullptr;
    ExtraTierBox* extraTierBox = nullptr;
    // Where flashes live: above the board, never inside a cell, where one more element would read
    // as an occupant. Null: under the object they are placed at.
    GameObject* effectsRoot = nullptr;

    // Drops one closed crate on a free cell (cell 1 or 2 during the tutorial's crate steps). A crate
    // bought from the shop opens into `minionIndex` (kept inside the roster); any other opens into
    // the drop tier of the moment it is opened. False when no crate could be dropped.
    bool SpawnCrate(int minionIndex, bool boughtFromShop);
    // After the tutorial: fills every free cell with a piece of the drop tier, one every 0.3 s.
    void FillEmptyCells();
    // Places an opening flash at `offset` from an object's position (in that object's units).
    void PlaceFlash(GameObject* at, Vec2 offset);

    // The tier that drops and crates give now: the better-boxes level, kept inside the roster.
    static int DropTier();
    // A tier kept inside the roster (the top tier for one past it, 0 for a negative one).
    static int ClampedToRoster(int tier);

    void Start() override;
    const char* TypeName() const override { return "CratesManager"; }

  private:
    // The shadow and the sliding crate on a cell; the crate comes to rest at `restY`.
    Crate* DropCrateOn(Cell* cell, float restY);
    Routine SpawnSecondBoxIfAvailable();
    Routine FillEmptyCellsRoutine();
};

}  // namespace mf
