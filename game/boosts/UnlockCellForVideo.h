#pragma once
#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprites.h"

namespace mf {

class Cell;
class Label;

namespace Features {

// The four board cells that start locked and open with watched videos: the first after 1 video,
// the others after 2, 5 and 10. Every rewarded video counts, whatever it was watched for, and
// counts for every cell still locked; a cell's own watch button asks for a video for the cells.
// Counts are stored ("LockedCell_" + i + "_Videos") and only grow; an opened cell stays open. A
// locked cell is under its cover with a "c/n" counter and takes nothing; a piece restored onto it
// stays there whole and is still there when the cell opens. On tablets the fourth cell is left out
// of the board for good.
class UnlockCellForVideo : public Component {
  public:
    // The live instance, or null.
    static inline UnlockCellForVideo* Instance = nullptr;
    static constexpr int kCells = 4;
    // Stored keys: the feature runs for this game (int 1), and each cell's count.
    static constexpr const char* kEnableKey = "UnlockCellsEnable";
    // The videos counted at once for a game saved before the feature existed: every cell opens.
    static constexpr int kOldGameVideos = 20;

    // The locked board cells, in order, their covers and counter labels (scene-set).
    std::vector<Cell*> Cells;
    std::vector<GameObject*> lockedCells;
    std::vector<Label*> videosText;
    // Icon of the confirmation panel.
    SpriteId rewardSprite = 0;
    // The feature is on (scene-set).
    bool unlockCellsEnabled = true;
    // Videos each cell needs, and the videos counted for each.
    std::array<int, kCells> needVideos = {1, 2, 5, 10};
    std::array<int, kCells> watchedVideos = {0, 0, 0, 0};
    // The cell whose watch button asked for the last video.
    int fieldNumber = 0;

    // Decides at creation: a new game (or one that has the feature already) loads its counts and
    // locks the cells still short of videos; a game saved before the feature existed gets every
    // cell open.
    void OnSimpleVersionInit();
    // Shows the locked cells and their covers (the tutorial calls it when it hands the game over;
    // a game past the tutorial shows them from the start).
    void ShowCells();
    // Tablets: the covers' contents at 0.8, to fit the smaller cells.
    void MakeLockedCellsSmaller();
    // Tablets: the fourth cell leaves the board for good.
    void HideTabletCell();
    // A cell's watch button (0 to 3): a video for the cells.
    void OnClick_Watch(int number);
    // The video asked from a watch button was watched: it counts, and the panel tells the cell's count.
    void OnVideoWatched();
    // Any other rewarded video was watched: every cell short of its need counts one more.
    void OnAnyVideoWatched();
    // Counts that many watched videos at once (a game saved before the feature, the developer panel).
    void CountVideos(int videos);
    // Opens every cell that has its videos.
    void CheckCells();
    // Each counter shows count/need.
    void DisplayVideosCounter();
    // Opens one cell: its cover goes and it takes pieces, unless one is on it already.
    void UnlockCell(int field);
    // The cell is still locked.
    bool IsLocked(int field) const;
    // The key of a cell's count.
    static std::string VideosKey(int field);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Start() override;
    void LateUpdate() override;
    const char* TypeName() const override { return "Features.UnlockCellForVideo"; }

  private:
    bool IsTablet() const;
    bool ValidField(int field) const;
    void StoreCount(int field);
    // The covers follow their cells (the grid lays the board out again now and then).
    void PlaceCovers();

    bool shown_ = false;
    bool tabletCellHidden_ = false;
    char counterText_[24] = {};
};

}  // namespace Features
}  // namespace mf
