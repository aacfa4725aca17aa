/*
 * Maps a tier to one of twelve sprites, repeating the set for each further block of twelve that
 * starts within the roster.
 */
#include "game/board/CellNumberColor.h"

#include "engine/Log.h"
#include "game/board/MinionsManager.h"

namespace mf::Engine {

void CellNumberColor::Awake() {
    Instance = this;
}

void CellNumberColor::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SpriteId CellNumberColor::GetSprite(int minionIndex) const {
    if (minionIndex >= 0 && minionIndex < kColors) return colorSprites[static_cast<std::size_t>(minionIndex)];
    int rosterSize = MinionsManager::Instance ? MinionsManager::Instance->RosterSize() : 0;
    // With a roster of 30, tier 14 falls in the block starting at 12 and takes sprite 2. A
    // negative tier skips the loop and is logged.
    for (int start = kColors; minionIndex >= 0 && start < rosterSize; start += kColors)
        if (minionIndex >= start && minionIndex < start + kColors)
            return colorSprites[static_cast<std::size_t>(minionIndex - start)];
    Log::Line("CellNumberColor:: wrong index, it should never happens");
    return 0;
}

}  // namespace mf::Engine
