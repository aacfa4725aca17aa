#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class KeyValueStore;

// What a reward gives.
enum class RewardKind : std::int32_t { Coins = 0, Gems = 1, Tickets = 2, Pieces = 3, Boost = 4 };
// "coins", "gems", "tickets", "pieces", "boost".
const char* RewardKindName(RewardKind kind);
// The kind of that name; nullopt for any other text.
std::optional<RewardKind> RewardKindFromName(std::string_view name);

// One reward as granted.
struct Reward {
    RewardKind kind = RewardKind::Coins;
    // The coins, gems, tickets or pieces given; the seconds of a boost.
    double amount = 0;
    // The tier of the pieces (0 for other kinds).
    int tier = 0;
    // Which boost ("Magnet", "SpeedBoost", "Disco", ...); free for the other kinds, often empty.
    std::string what;

    bool operator==(const Reward&) const = default;
};

// A reward granted and not yet delivered, under the id its grant got.
struct OwedReward {
    std::int64_t id = 0;
    // The feature that granted it, whose deliverer pays it ("CoinsBox", "MagnetBox", ...).
    std::string source;
    Reward reward;
};

// The seconds a running booster had left when the last save stored them under `key`: 0 when the
// key is missing; a value that is no time left (negative, not finite) reads as 0 and one beyond
// `most` (the longest the booster ever runs) as `most`, each logged naming `owner`.
double ReadStoredSecondsLeft(const KeyValueStore& store, std::string_view key, double most,
                             std::string_view owner);

// The one record of rewards owed. A reward that a player has earned (a video watched, a free option
// taken, tickets spent) is granted here at that moment and stored at once; it is delivered exactly
// once, at its confirmation panel's close or, when the panel never closed (a restart, a kill), at
// the next start. A delivered reward leaves the stored record in the same batch as the save that
// holds what it paid (the wallet, the board, a running booster), so a kill before that save brings
// the reward back with the older wallet, never beside it.
//
// A feature uses it like this: in its builder or Start it sets a deliverer for its source
// (`SetDeliverer("CoinsBox", pay)`); where it pays today it grants (`Grant`) and shows its panel
// with `DeliverOnClose(id)` as the close callback, or calls `GrantAndConfirm`, which does both.
// The deliverer must do all of the paying and nothing else: it runs at the close, or at a start.
// Made by the scene builder; reached through Instance.
class RewardsOwed : public SingletonBehaviour<RewardsOwed> {
  public:
    // The stored record: one text key, so a grant is one write.
    static constexpr const char* kStoreKey = "RewardsOwed";
    // A record that cannot be read is kept here for a person to look at, and the game goes on
    // with an empty one.
    static constexpr const char* kDamagedKey = "RewardsOwedDamaged";
    // More rewards than this owed at once is a damaged record (or a fault): grants are refused.
    static constexpr std::size_t kMostOwed = 64;
    // This many rewards delivered since the last save ask for a save, so the stored record (rewritten
    // by every grant) stays small in a long session that never goes to the background.
    static constexpr std::size_t kSaveAfterDeliveries = 32;
    // Game seconds after the scene starts when rewards left from the last run are delivered: the
    // save has rebuilt the board and saving is allowed again by then.
    static constexpr float kLeftoverDelaySeconds = 3.5f;

    // How a deliverer's payment reaches the store.
    enum class Durability {
        // Stored with the next save (the wallet, the board, a booster kept by `KeepWithSave`): the
        // record drops the reward in that save's batch.
        WithSave,
        // Stored by the payment itself at once (the tickets balance): the record drops the reward
        // in the same batch as the payment.
        ByPayment,
    };
    using Deliverer = std::function<void(const Reward&)>;

    // How rewards of `source` are paid. Without one, coins and gems go to the wallet and tickets
    // to the balance; pieces and boosts stay owed (logged) until their source sets one.
    void SetDeliverer(std::string source, Deliverer deliver, Durability durability = Durability::WithSave);
    // Records a reward granted now and stores the record at once. A grant paid from a stored
    // balance (tickets spent) is made inside the caller's store batch with that payment. Returns
    // the reward's id (> 0), or 0 when the reward is refused (no amount, not finite, out of range,
    // a full record), with a log line.
    std::int64_t Grant(std::string_view source, Reward reward);
    // Delivers the reward of `id` through its source's deliverer, once. False (and nothing paid)
    // when nothing is owed under that id: delivered already, refused, or unknown.
    bool Deliver(std::int64_t id);
    // A reward paid for and given at once, with no panel to wait for (a boost bought with tickets):
    // granted and delivered now. Made inside the payment's store batch, it stays in the stored
    // record until the next save holds what it gave, so a kill before that save gives it again at
    // the next start rather than keeping the payment and losing the reward. False when the grant is
    // refused or nothing pays it.
    bool GrantAndDeliver(std::string_view source, Reward reward);
    // A close callback that delivers `id` (and does nothing once it has been delivered).
    static std::function<void()> DeliverOnClose(std::int64_t id);
    // Grants, then shows the confirmation panel whose close delivers it (delivered at once when the
    // scene has no panel). `alsoOnClose` runs after the delivery at the close, not at a start.
    std::int64_t GrantAndConfirm(std::string_view source, Reward reward, std::string_view text, SpriteId icon,
                                 std::function<void()> alsoOnClose = {});
    // GrantAndConfirm through the live record; in a scene without one, the panel's close pays
    // through `pay` itself (the reward then lives only as long as the panel).
    static void ConfirmReward(std::string_view source, const Reward& reward, std::string_view text,
                              SpriteId icon, const Deliverer& pay, std::function<void()> alsoOnClose = {});
    // Sets `payer->Deliver(const Reward&)` as the deliverer of `T::kRewardSource`; the payer is
    // held weakly, so one that has gone pays nothing and its rewards stay owed.
    template <class T>
    void SetDelivererOf(T* payer, Durability durability = Durability::WithSave) {
        if (!payer) return;
        Ref<T> ref = payer;
        SetPayer(T::kRewardSource, Payer{[ref](const Reward& reward) {
                                             if (T* p = ref.Get()) p->Deliver(reward);
                                         },
                                         durability, [ref] { return static_cast<bool>(ref.Get()); }});
    }

    // The rewards owed now, oldest first.
    const std::vector<OwedReward>& Owed() const { return owed_; }
    bool IsOwed(std::int64_t id) const;
    // Rewards delivered this session, and those of them the store does not hold yet.
    int DeliveredCount() const { return deliveredCount_; }
    int UnsavedCount() const { return static_cast<int>(unsaved_.size()); }

    // Something a delivery changes that the save must hold with the wallet (a running booster, a
    // piece rain, a box on the board): `store` runs inside every save's batch. Returns false when
    // the scene has no record; the caller then stores at its own moments.
    static bool KeepWithSave(std::function<void(KeyValueStore&)> store);
    // Writes the record and everything kept with the save; the save calls it inside its batch.
    void StoreWithSave(KeyValueStore& store);
    // The save that called StoreWithSave has landed: what was delivered before it is durable.
    void OnSaved();
    // The wallet is being stored (a save, or an upgrade bought between saves), inside the caller's
    // batch: the coins and gems delivered since the last save are in it now, so the stored record
    // lets go of them in the same batch (else a kill would pay them again beside that wallet).
    void OnWalletStored(KeyValueStore& store);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const char* TypeName() const override { return "RewardsOwed"; }

  protected:
    void OnDestroySingleton() override;

  private:
    struct Payer {
        Deliverer deliver;
        Durability durability = Durability::WithSave;
        // Whether the payer is still there to pay; unset: always.
        std::function<bool()> present;
    };
    void SetPayer(std::string source, Payer payer);
    // The record as stored: what is owed and what was delivered since the last save.
    std::string RecordText(bool withUnsaved) const;
    void Load();
    void StoreRecord();
    // Pays through the source's deliverer or the kind's default; false when there is none.
    bool Pay(const OwedReward& owed, Durability& durability);
    void DeliverLeftovers();
    KeyValueStore* Store() const;

    std::vector<OwedReward> owed_;
    // Delivered, and kept in the stored record until a save holds what they paid.
    std::vector<OwedReward> unsaved_;
    // Delivered and dropped from the record by a save in flight (StoreWithSave before OnSaved).
    std::size_t unsavedInSave_ = 0;
    std::map<std::string, Payer, std::less<>> payers_;
    std::vector<std::function<void(KeyValueStore&)>> keptWithSave_;
    std::int64_t nextId_ = 1;
    int deliveredCount_ = 0;
};

}  // namespace mf
