#include "game/core/RemoveSavesAndExit.h"

#include <filesystem>
#include <system_error>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/core/Save.h"

namespace mf {

void RemoveSavesAndExit::OnClick_RemoveAndExit() {
    if (Save::Instance) Save::Instance->CanSave = false;
    if (services().requestQuit) services().requestQuit();
}

void RemoveSavesAndExit::OnApplicationQuit() {
    Save* save = Save::Instance;
    // The save hears the same quit; whichever of the two goes first, nothing is written back into
    // the emptied store.
    if (save) save->CanSave = false;
    if (KeyValueStore* store = services().store) {
        store->DeleteAll();
        store->Flush();
    }
    if (save) save->RemoveSave();
    if (services().dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::path rarity = std::filesystem::path(services().dataDir) / kRarityFileName;
    if (!std::filesystem::exists(rarity, ec)) return;
    if (std::filesystem::remove(rarity, ec)) {
        Log::Info("saves removed from rarity levels");
    } else {
        Log::Write("RemoveSavesAndExit: the rarity file cannot be deleted: ", ec.message());
    }
}

}  // namespace mf
