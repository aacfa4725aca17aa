#include "game/board/MapSettings.h"

#include <charconv>
#include <string>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/config/SimpleVersion.h"

namespace mf {
namespace {

void SetY(GameObject* o, float y) {
    if (o) o->rect.anchoredPosition.y = y;
}

void SetYAndUnitScale(GameObject* o, float y) {
    if (!o) return;
    o->rect.anchoredPosition.y = y;
    o->rect.scale = {1, 1};
}

// Moves the top edge of an object's rectangle to `top` from its anchors, keeping the bottom edge.
void SetTopEdge(GameObject& o, float top) {
    RectTransform& r = o.rect;
    // The bottom edge has to be read before sizeDelta changes. With y 0, sizeDelta.y 100 and pivot
    // 0.5 the bottom is -50; a top of -12 then gives a sizeDelta.y of 38 and a y of -31.
    float bottom = r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y;
    r.sizeDelta.y = top - bottom;
    r.anchoredPosition.y = bottom + r.sizeDelta.y * r.pivot.y;
}

}  // namespace

// The five lists are sized separately, so a level counts only when all of them reach it;
// ApplyMapSettings then indexes them without further tests.
bool DeviceSettings::HasLevel(int level) const {
    auto fits = [level](std::size_t size) { return level >= 0 && static_cast<std::size_t>(level) < size; };
    return fits(CellSize.size()) && fits(Spacing.size()) && fits(PaddingLeft.size()) &&
           fits(PaddingTop.size()) && fits(ConstraightCount.size());
}

float MapSettings::DeviceDiagonalSizeInInches() const {
    const DeviceInfo* device = services().device;
    return device ? device->DiagonalInches() : 0.0f;
}

void MapSettings::Awake() {
    Instance = this;
    float diagonal = DeviceDiagonalSizeInInches();
    // A diagonal exactly at the limit still counts as a phone.
    if (diagonal > kTabletDiagonalInches) {
        DeviceType = ::mf::DeviceType::Tablet;
        _currSettings = &Tablet;
    } else {
        DeviceType = ::mf::DeviceType::Phone;
        _currSettings = &Phone;
    }
}

void MapSettings::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MapSettings::Start() {
    if (IsTablet()) {
        // The cell is hidden before the layout is applied, because FitBoardAreaToGrid counts only
        // active children when it works out the rows.
        SetRemovedCellShown(false);
        if (mapRT) {
            mapRT->rect.anchoredPosition = {0, -10};
            // The top inset only means something for an area stretched over its parent's height.
            if (mapRT->rect.anchorMin.y != mapRT->rect.anchorMax.y) SetTopEdge(*mapRT, -12);
        }
        if (levelUpFinger) levelUpFinger->rect.anchoredPosition.y -= 30;
    }
    ApplyMapSettings(0);
    Invoke("CheckSimpleVersionSettings", 1.0f, [this] { CheckSimpleVersionSettings(); });
}

void MapSettings::SetRemovedCellShown(bool shown) {
    Map* map = Map::Instance;
    if (!map || map->Cells.size() <= static_cast<std::size_t>(kTabletRemovedCell)) return;
    // A cell coming back keeps any piece it got meanwhile (a restored board puts stored pieces on
    // it): only an unoccupied cell is free.
    map->Cells[kTabletRemovedCell]->SetShown(shown);
}

void MapSettings::ApplyMapSettings(int level) {
    if (!grid) return;
    const DeviceSettings& s = *_currSettings;
    if (!s.HasLevel(level)) {
        Log::Write("MapSettings: no grid settings for level ", level, "; the layout is unchanged");
        return;
    }
    auto i = static_cast<std::size_t>(level);
    grid->SetEnabled(true);
    grid->cellSize = s.CellSize[i];
    grid->paddingLeft = static_cast<float>(s.PaddingLeft[i]);
    grid->paddingTop = static_cast<float>(s.PaddingTop[i]);
    grid->spacing = s.Spacing[i];
    grid->columns = s.ConstraightCount[i];
    FitBoardAreaToGrid();

    if (!IsTablet()) {
        // The full version's board keeps the simple version's place: raised by 5 it would reach
        // into the row under the level bar, where the storm bar sits.
        SetY(eventsRT, -176);
        return;
    }
    SetYAndUnitScale(upperTopRT, -15);
    SetYAndUnitScale(middleTopRT, -128.8f);
    SetYAndUnitScale(levelUpFinger, -48);
    SetYAndUnitScale(eventsRT, -156);
    for (GameObject* details : {fasterWeaponsDetailsRT, weaponsUpgradeDetailsRT, profitDetailsRT})
        SetYAndUnitScale(details, kShortcutDetailsY);
    for (GameObject* button : {fasterWeaponsButtonRT, weaponsUpgradeButtonRT, profitButtonRT})
        SetYAndUnitScale(button, kShortcutButtonY);
}

void MapSettings::CheckSimpleVersionSettings() {
    if (!grid) return;
    grid->SetEnabled(true);
    if (SimpleVersion::IsEnabled()) {
        if (IsTablet()) {
            SetSimpleVersionMapTablet(grid);
            SetRemovedCellShown(true);
            // The tablet keeps one cell fewer: the fourth locked cell goes instead of the sixteenth.
            if (unlockCellForVideo) {
                unlockCellForVideo->MakeLockedCellsSmaller();
                unlockCellForVideo->HideTabletCell();
            }
        } else {
            SetSimpleVersionMapPhone(grid);
            if (debugText) {
                const DeviceInfo* device = services().device;
                float aspect =
                    device && device->screenHeight > 0
                        ? static_cast<float>(device->screenWidth) / static_cast<float>(device->screenHeight)
                        : 0.0f;
                char buf[32];
                auto [end, ec] = std::to_chars(buf, buf + sizeof buf, aspect);
                std::string text = "aspect: ";
                if (ec == std::errc()) text.append(buf, end);
                debugText->SetText(text);
            }
        }
    }
    FitBoardAreaToGrid();
    grid->gameObject().SetActive(true);
}

void MapSettings::FitBoardAreaToGrid() {
    // The children counted below are the grid's cells only if the board area is the grid's own
    // object. A column count of 0 would divide by zero.
    if (!grid || mapRT != &grid->gameObject() || grid->columns <= 0) return;
    int cells = 0;
    for (int i = 0; i < mapRT->childCount(); ++i) cells += mapRT->child(i)->activeSelf() ? 1 : 0;
    int columns = grid->columns;
    // Rounds up, so a partly filled last row gets its full height: 13 cells in 4 columns give (13
    // + 3) / 4 = 4 rows.
    int rows = (cells + columns - 1) / columns;
    // There is one gap fewer than cells: 4 cells of 150 with gaps of 16 span 600 + 48 = 648. The
    // test for n keeps an empty board at 0 instead of minus one gap.
    auto span = [](int n, float size, float gap) { return n > 0 ? n * size + (n - 1) * gap : 0.0f; };
    // Our grid fills from the top-left corner inside its padding; an area that fits the grid with
    // the padding on both sides keeps the board centred where the scene placed it.
    mapRT->rect.sizeDelta = {2 * grid->paddingLeft + span(columns, grid->cellSize.x, grid->spacing.x),
                             2 * grid->paddingTop + span(rows, grid->cellSize.y, grid->spacing.y)};
}

void MapSettings::CheckSimpleVersionSettingsWithDelay() {
    // The grid stays off for half a second, until the scheduled check turns it on again.
    if (grid) grid->SetEnabled(false);
    Invoke("CheckSimpleVersionSettings", 0.5f, [this] { CheckSimpleVersionSettings(); });
}

void MapSettings::SetSimpleVersionMapPhone(GridLayoutGroup* grid) const {
    if (!grid) return;
    if (!Phone.HasLevel(0)) {
        Log::Line("MapSettings: the phone set has no first entry; the simple grid is unchanged");
        return;
    }
    // The column count is not written, so the one already on the grid stays.
    grid->cellSize = Phone.CellSize[0];
    grid->paddingLeft = static_cast<float>(Phone.PaddingLeft[0]);
    grid->paddingTop = static_cast<float>(Phone.PaddingTop[0]);
    grid->spacing = Phone.Spacing[0];
}

void MapSettings::SetSimpleVersionMapTablet(GridLayoutGroup* grid) const {
    if (!grid) return;
    if (!Tablet.HasLevel(0)) {
        Log::Line("MapSettings: the tablet set has no first entry; the simple grid is unchanged");
        return;
    }
    // Neither the left padding nor the column count is written, so the grid keeps those it has.
    grid->cellSize = Tablet.CellSize[0];
    grid->paddingTop = static_cast<float>(Tablet.PaddingTop[0]);
    grid->spacing = Tablet.Spacing[0];
}

// The level is ignored, so crates get the same scale in every layout.
float MapSettings::GetCrateScale(int /*level*/) {
    return 0.3f;
}

float MapSettings::GetMinionScale(int /*level*/) {
    return 0.28f;
}

}  // namespace mf
