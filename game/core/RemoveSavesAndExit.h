#pragma once
#include "engine/GameObject.h"

namespace mf {

// The reset button of the developer panel: it stops saving and quits. While it is present and
// active, quitting the app wipes the store, the old save file and the rarity file.
class RemoveSavesAndExit : public Component {
  public:
    // The rarity file, in the app's data folder.
    static constexpr const char* kRarityFileName = "rarityLevels.dat";

    // Saving stops, then the app quits.
    void OnClick_RemoveAndExit();

    void OnApplicationQuit() override;
    const char* TypeName() const override { return "RemoveSavesAndExit"; }
};

}  // namespace mf
