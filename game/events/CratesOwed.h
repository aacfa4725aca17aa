#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/board/SingletonBehaviour.h"

namespace mf {

class KeyValueStore;

// Crates that rewards have given and that have not landed on the board yet: the daily crate, the
// mystery box's crate, a gift that found no cell. Each lands, in order, as soon as a cell is free.
// The list is written with every save (RewardsOwed::KeepWithSave), so a restart before a crate lands
// brings it back, and a crate that landed is never owed twice. One per scene, reached through
// Instance.
class CratesOwed : public SingletonBehaviour<CratesOwed> {
  public:
    // The stored list: "tier:source" entries joined by ','.
    static constexpr const char* kStoreKey = "RewardCratesOwed";
    // More than this many entries in the store is a damaged list: the rest is dropped (logged).
    static constexpr std::size_t kMostStored = 64;
    // Game seconds after the start before the first crate lands: the save has rebuilt the board.
    static constexpr float kFirstLandingSeconds = 3.5f;

    struct Entry {
        int tier = 0;
        std::string source;
    };

    // A crate of `tier` (kept inside the roster) is owed from now on.
    void Add(int tier, std::string_view source);
    // Raises the last crate owed by `source` to `tier`; false when `source` owes none.
    bool RaiseLast(std::string_view source, int tier);
    const std::vector<Entry>& Owed() const { return owed_; }
    // How many crates `source` owes.
    int CountOf(std::string_view source) const;
    // The stored text of the list.
    std::string Text() const;
    // Writes the list under kStoreKey (deletes the key when nothing is owed).
    void StoreIn(KeyValueStore& store) const;

    void AwakeSingleton() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "CratesOwed"; }

  private:
    void Load();
    void StoreNow();
    std::vector<Entry> owed_;
    bool keptWithSave_ = false;
};

}  // namespace mf
