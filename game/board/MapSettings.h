#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/UI.h"

namespace mf {

namespace Features {
class UnlockCellForVideo;
}

// Device classes the board is laid out for; only Phone and Tablet are ever chosen.
enum class DeviceType : std::int32_t { Phone = 0, Tablet = 1, iPhone = 2, iPad = 3 };

// One device class's grid values, each list indexed by board level.
struct DeviceSettings {
    std::vector<Vec2> CellSize;
    std::vector<Vec2> Spacing;
    std::vector<int> PaddingLeft;
    std::vector<int> PaddingTop;
    // Fixed number of columns.
    std::vector<int> ConstraightCount;

    // Every list has an entry for that level.
    bool HasLevel(int level) const;
};

// The board's geometry by device: phone or tablet by the screen's diagonal, the grid values of
// that class, the cell a tablet leaves out, the simple version's grid, and the widgets around the
// board that move with it. Also the fixed scales of crates and pieces.
class MapSettings : public Component {
  public:
    // Screens with a longer diagonal are tablets.
    static constexpr float kTabletDiagonalInches = 6.5f;
    // The cell a tablet takes off the board (the sixteenth).
    static constexpr int kTabletRemovedCell = 15;

    // Heights of an upgrade shortcut's two parts from the shortcut's middle: its level label's lower
    // edge and its button's centre. The tablet layout sets them; the builder puts the parts there
    // on every device, so phone and tablet show the same bottom row.
    static constexpr float kShortcutDetailsY = 35;
    static constexpr float kShortcutButtonY = -11.3f;

    static inline MapSettings* Instance = nullptr;

    // The chosen class, fixed for the run.
    ::mf::DeviceType DeviceType = ::mf::DeviceType::Phone;
    // The four settings sets (scene content).
    DeviceSettings Phone, Tablet, iPhone, iPad;

    // The board's grid layout and the board area.
    GridLayoutGroup* grid = nullptr;
    GameObject* mapRT = nullptr;
    // Widgets laid out with the board; any of them may be absent.
    GameObject* topElementsRT = nullptr;
    GameObject* levelUpFingerHelperRT = nullptr;
    GameObject* boostButtonRT = nullptr;
    GameObject* upperTopRT = nullptr;
    GameObject* middleTopRT = nullptr;
    GameObject* levelUpFinger = nullptr;
    GameObject* eventsRT = nullptr;
    GameObject* fasterWeaponsDetailsRT = nullptr;
    GameObject* fasterWeaponsButtonRT = nullptr;
    GameObject* weaponsUpgradeDetailsRT = nullptr;
    GameObject* weaponsUpgradeButtonRT = nullptr;
    GameObject* profitDetailsRT = nullptr;
    GameObject* profitButtonRT = nullptr;
    // The locked cells offered for videos (set once they exist).
    Features::UnlockCellForVideo* unlockCellForVideo = nullptr;
    // Optional label for layout diagnostics.
    Label* debugText = nullptr;

    // Physical diagonal of the screen in inches (0 when the dpi is unknown).
    float DeviceDiagonalSizeInInches() const;
    // Lays the grid out from the current settings' entry `level`; a level past the lists is
    // logged and ignored.
    void ApplyMapSettings(int level);
    // The simple version's grid (run 1 s after start).
    void CheckSimpleVersionSettings();
    // Switches the automatic layout off and runs CheckSimpleVersionSettings 0.5 s later.
    void CheckSimpleVersionSettingsWithDelay();
    // The simple version's grid of each class: the first entry of that class's set (cells that
    // never overlap, so no cell covers its neighbour's badge or labels).
    void SetSimpleVersionMapPhone(GridLayoutGroup* grid) const;
    void SetSimpleVersionMapTablet(GridLayoutGroup* grid) const;
    // Scale of a crate at a player level: 0.3 at every level.
    static float GetCrateScale(int level);
    // Scale of a piece at a player level: 0.28 at every level.
    static float GetMinionScale(int level);

    // The settings set in use.
    const DeviceSettings& CurrentSettings() const { return *_currSettings; }
    bool IsTablet() const { return DeviceType == ::mf::DeviceType::Tablet; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "MapSettings"; }

  private:
    // When the board area is the grid itself, sizes it to the laid-out cells.
    void FitBoardAreaToGrid();
    // Takes the tablet's missing cell off the board, or puts it back.
    void SetRemovedCellShown(bool shown);

    const DeviceSettings* _currSettings = &Phone;
};

}  // namespace mf
