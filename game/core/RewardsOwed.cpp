/*
 * Holds earned rewards from the moment they are granted until a save contains what they paid, with
 * one JSON text in the key-value store as the copy that survives a restart. A grant is checked,
 * given an id and put in owed_; a delivery takes it out, pays it through the source's payer or a
 * default, and parks it in unsaved_ when the payment waits for the next save. The stored text
 * lists both groups, so the next start reads them all back as owed and pays them after a short
 * delay. A save calls StoreWithSave inside its batch and OnSaved once the batch has landed, in
 * that order, since the second relies on a count taken by the first.
 */
#include "game/core/RewardsOwed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/GameManager.h"
#include "game/core/Save.h"
#include "game/events/Tickets.h"

namespace mf {
namespace {

using json = nlohmann::json;

// The position of a name is the value of its RewardKind, in both directions of the lookup. The
// names are also what the record stores, so renaming one makes older entries of that kind
// unreadable.
constexpr std::array<const char*, 5> kKindNames = {"coins", "gems", "tickets", "pieces", "boost"};

// The most one reward of a kind can give; more is a damaged record or a fault upstream.
double MostOf(RewardKind kind) {
    switch (kind) {
        case RewardKind::Coins:
            return std::numeric_limits<double>::max();
        case RewardKind::Gems:
            return std::numeric_limits<std::int32_t>::max();
        case RewardKind::Tickets:
            // The developer panel's own limit for a balance.
            return 1'000'000;
        case RewardKind::Pieces:
            // A hundred deliveries of 18.
            return 1800;
        case RewardKind::Boost:
            // A day of boost.
            return 86'400;
    }
    // Reached only by a value outside the enum; a limit of 0 makes Problem refuse any amount for
    // it.
    return 0;
}

// Inclusive: tier 504 passes and 505 is refused.
constexpr int kMostTier = 504;
constexpr std::size_t kMostNameLength = 64;

// Why a reward cannot be owed; empty when it can.
std::string Problem(std::string_view source, const Reward& r) {
    if (source.empty() || source.size() > kMostNameLength) return "no usable source name";
    if (r.what.size() > kMostNameLength) return "a name too long";
    // The finite test is needed for NaN, which compares false with everything and would pass both
    // this limit and the next one.
    if (!std::isfinite(r.amount) || r.amount <= 0) return "no amount";
    if (r.amount > MostOf(r.kind)) return "an amount beyond what one reward gives";
    // Coins and boost seconds may be fractions: 2.5 coins pass, 2.5 gems are refused.
    bool whole = r.kind == RewardKind::Gems || r.kind == RewardKind::Tickets || r.kind == RewardKind::Pieces;
    if (whole && r.amount != std::floor(r.amount)) return "a part of a whole thing";
    if (r.tier < 0 || r.tier > kMostTier) return "a tier outside the roster";
    if (r.kind == RewardKind::Boost && r.what.empty()) return "a boost without its name";
    return {};
}

// The kind goes in by name, not by number, and FromJson reads it back the same way.
json ToJson(const OwedReward& o) {
    return json{{"id", o.id},
                {"source", o.source},
                {"kind", RewardKindName(o.reward.kind)},
                {"amount", o.reward.amount},
                {"tier", o.reward.tier},
                {"what", o.reward.what}};
}

// One stored entry; nullopt (after a log line) when it is no reward this game could owe.
std::optional<OwedReward> FromJson(const json& j) {
    auto fail = [&](std::string_view why) -> std::optional<OwedReward> {
        Log::Write("RewardsOwed: a stored reward is skipped (", why, "): ", j.dump());
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not an entry");
    // Presence is tested first because operator[] on a const json must not be given a missing key.
    const json* id = j.contains("id") ? &j["id"] : nullptr;
    const json* source = j.contains("source") ? &j["source"] : nullptr;
    const json* kind = j.contains("kind") ? &j["kind"] : nullptr;
    const json* amount = j.contains("amount") ? &j["amount"] : nullptr;
    // The type tests come before each get, which throws when the stored type cannot be converted.
    if (!id || !id->is_number_integer() || id->get<std::int64_t>() <= 0) return fail("no id");
    if (!source || !source->is_string()) return fail("no source");
    if (!kind || !kind->is_string()) return fail("no kind");
    if (!amount || !amount->is_number()) return fail("no amount");
    std::optional<RewardKind> k = RewardKindFromName(kind->get<std::string>());
    if (!k) return fail("an unknown kind");
    OwedReward o;
    o.id = id->get<std::int64_t>();
    o.source = source->get<std::string>();
    o.reward.kind = *k;
    o.reward.amount = amount->get<double>();
    // Tier and name are optional; an entry without them keeps the defaults 0 and empty.
    if (j.contains("tier")) {
        if (!j["tier"].is_number_integer()) return fail("a tier that is no whole number");
        // Range-checked as 64 bits before narrowing: 4294967297 cast straight to a 32-bit int
        // would pass as tier 1.
        std::int64_t tier = j["tier"].get<std::int64_t>();
        if (tier < 0 || tier > kMostTier) return fail("a tier outside the roster");
        o.reward.tier = static_cast<int>(tier);
    }
    if (j.contains("what")) {
        if (!j["what"].is_string()) return fail("a name that is no text");
        o.reward.what = j["what"].get<std::string>();
    }
    // A stored entry must also meet the rules of a new grant, so an edited or damaged amount is
    // not paid.
    if (std::string why = Problem(o.source, o.reward); !why.empty()) return fail(why);
    return o;
}

}  // namespace

// With `most` 30, a stored 12 reads as 12, 45 as 30, and -3 or NaN as 0.
double ReadStoredSecondsLeft(const KeyValueStore& store, std::string_view key, double most,
                             std::string_view owner) {
    if (!store.HasKey(key)) return 0;
    const double stored = store.GetFloat(key);
    most = std::max(most, 0.0);
    if (std::isfinite(stored) && stored >= 0 && stored <= most) return stored;
    // Infinity reads as 0, not as `most`, because only a finite excess is capped.
    const double read = std::isfinite(stored) && stored > most ? most : 0.0;
    Log::Write(owner, ": stored \"", key, "\" ", stored, " is no time left it could have; read as ", read);
    return read;
}

const char* RewardKindName(RewardKind kind) {
    // A negative value turns into a huge unsigned index, so the one size test catches both ends.
    auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "unknown";
}

std::optional<RewardKind> RewardKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<RewardKind>(i);
    return std::nullopt;
}

KeyValueStore* RewardsOwed::Store() const {
    return services().store;
}

// Drops the callbacks with whatever they captured from the scene. The stored record is not
// touched, so rewards still owed can be loaded by the next instance.
void RewardsOwed::OnDestroySingleton() {
    owed_.clear();
    unsaved_.clear();
    payers_.clear();
    keptWithSave_.clear();
}

void RewardsOwed::SetDeliverer(std::string source, Deliverer deliver, Durability durability) {
    // The empty `present` means this payer counts as always there. Setting a source again replaces
    // its earlier payer.
    SetPayer(std::move(source), Payer{std::move(deliver), durability, {}});
}

void RewardsOwed::SetPayer(std::string source, Payer payer) {
    payers_[std::move(source)] = std::move(payer);
}

// An empty function is turned away here, since calling it during a save would throw. Callbacks
// stay registered until the singleton is destroyed.
bool RewardsOwed::KeepWithSave(std::function<void(KeyValueStore&)> store) {
    if (!Instance || !store) return false;
    Instance->keptWithSave_.push_back(std::move(store));
    return true;
}

std::int64_t RewardsOwed::Grant(std::string_view source, Reward reward) {
    if (std::string why = Problem(source, reward); !why.empty()) {
        Log::Write("RewardsOwed: a grant of ", reward.amount, " ", RewardKindName(reward.kind), " from ",
                   source, " is refused (", why, ")");
        return 0;
    }
    // Counts undelivered rewards only; those waiting in unsaved_ do not use up the limit.
    if (owed_.size() >= kMostOwed) {
        Log::Write("RewardsOwed: ", kMostOwed, " rewards are owed already; the grant from ", source,
                   " is refused");
        return 0;
    }
    // The id is taken after both refusals, so a refused grant uses none.
    OwedReward owed{nextId_++, std::string(source), std::move(reward)};
    Log::Write("RewardsOwed: ", owed.source, " grants ", owed.reward.amount, " ",
               RewardKindName(owed.reward.kind), owed.reward.what.empty() ? "" : " ", owed.reward.what,
               " (id ", owed.id, ")");
    owed_.push_back(std::move(owed));
    StoreRecord();
    return owed_.back().id;
}

bool RewardsOwed::IsOwed(std::int64_t id) const {
    return std::any_of(owed_.begin(), owed_.end(), [id](const OwedReward& o) { return o.id == id; });
}

// A payer set for the source wins over the defaults by kind. When that payer has gone the result
// is false, with no fallback to the wallet. `durability` is meaningful to the caller only when the
// result is true.
bool RewardsOwed::Pay(const OwedReward& owed, Durability& durability) {
    if (auto it = payers_.find(owed.source); it != payers_.end() && it->second.deliver) {
        // A payer that has gone leaves the reward owed.
        if (it->second.present && !it->second.present()) return false;
        durability = it->second.durability;
        it->second.deliver(owed.reward);
        return true;
    }
    GameManager* wallet = GameManager::Instance;
    switch (owed.reward.kind) {
        case RewardKind::Coins:
            if (!wallet) return false;
            durability = Durability::WithSave;
            wallet->AddCoins(owed.reward.amount);
            return true;
        case RewardKind::Gems:
            if (!wallet) return false;
            durability = Durability::WithSave;
            wallet->AddGems(owed.reward.amount);
            return true;
        case RewardKind::Tickets:
            if (!Tickets::Instance) return false;
            durability = Durability::ByPayment;
            // The cast loses nothing: Problem has let through only whole numbers up to 1,000,000.
            Tickets::Instance->AddTickets(static_cast<int>(owed.reward.amount));
            return true;
        // These have no default receiver, so without a payer for their source they stay owed.
        case RewardKind::Pieces:
        case RewardKind::Boost:
            return false;
    }
    return false;
}

bool RewardsOwed::Deliver(std::int64_t id) {
    auto it = std::find_if(owed_.begin(), owed_.end(), [id](const OwedReward& o) { return o.id == id; });
    if (it == owed_.end()) return false;
    // The entry leaves the list before it is paid, so a payer that asks for the same id again
    // finds nothing and cannot pay twice. Working on a moved-out copy also keeps it valid if the
    // payer grants something and owed_ grows.
    OwedReward owed = std::move(*it);
    owed_.erase(it);
    KeyValueStore* store = Store();
    // A payment that stores itself lands in one batch with the record that no longer owes it.
    if (store) store->BeginBatch();
    Durability durability = Durability::WithSave;
    if (!Pay(owed, durability)) {
        // Closes the batch without writing. StoreRecord has not run yet, so the stored text still
        // lists the reward, and only the list in memory needs it put back.
        if (store) store->RollbackBatch();
        Log::Write("RewardsOwed: nothing in the scene pays ", RewardKindName(owed.reward.kind), " from ",
                   owed.source, "; it stays owed");
        owed_.insert(owed_.begin(), std::move(owed));
        return false;
    }
    ++deliveredCount_;
    Log::Write("RewardsOwed: delivered ", owed.reward.amount, " ", RewardKindName(owed.reward.kind),
               owed.reward.what.empty() ? "" : " ", owed.reward.what, " from ", owed.source, " (id ", owed.id,
               ")");
    // Must come before StoreRecord: a WithSave reward is then still written to the record, while a
    // ByPayment one disappears from it in the same batch as its payment.
    if (durability == Durability::WithSave) unsaved_.push_back(std::move(owed));
    StoreRecord();
    if (store && !store->CommitBatch())
        Log::Line("RewardsOwed: the store refused the delivery's batch; the reward is owed again next start");
    // Asked for after the delivery's own batch is closed. The test is "at least", so if unsaved_
    // is not emptied, the next delivery asks again.
    if (unsaved_.size() >= kSaveAfterDeliveries && Save::Instance) Save::Instance->SaveToVaultry();
    return true;
}

bool RewardsOwed::GrantAndDeliver(std::string_view source, Reward reward) {
    std::int64_t id = Grant(source, std::move(reward));
    // A refused grant gives id 0 and stops here without trying to deliver.
    return id > 0 && Deliver(id);
}

std::function<void()> RewardsOwed::DeliverOnClose(std::int64_t id) {
    // Captures only the id and looks up the record when the panel closes, so the callback does not
    // depend on the instance that made it.
    return [id] {
        if (Instance) Instance->Deliver(id);
    };
}

std::int64_t RewardsOwed::GrantAndConfirm(std::string_view source, Reward reward, std::string_view text,
                                          SpriteId icon, std::function<void()> alsoOnClose) {
    std::int64_t id = Grant(source, std::move(reward));
    // The reward is paid before the extra callback runs, so that callback sees its effect. After a
    // refused grant the id is 0, which no reward has: nothing is delivered, but the extra callback
    // still runs.
    auto close = [id, also = std::move(alsoOnClose)] {
        if (Instance) Instance->Deliver(id);
        if (also) also();
    };
    if (Features::VideoWatchedEffect* effect = Features::VideoWatchedEffect::Instance) {
        effect->ShowEffect(text, icon, std::move(close));
    } else {
        // Without a panel the delivery happens before this method returns, so the id handed back
        // may no longer be owed.
        close();
    }
    return id;
}

void RewardsOwed::ConfirmReward(std::string_view source, const Reward& reward, std::string_view text,
                                SpriteId icon, const Deliverer& pay, std::function<void()> alsoOnClose) {
    if (Instance) {
        Instance->GrantAndConfirm(source, reward, text, icon, std::move(alsoOnClose));
        return;
    }
    // Payer and reward are copied into the callback, because the caller's references may be gone
    // by the time the panel closes.
    auto close = [pay, reward, also = std::move(alsoOnClose)] {
        if (pay) pay(reward);
        if (also) also();
    };
    if (Features::VideoWatchedEffect* effect = Features::VideoWatchedEffect::Instance)
        effect->ShowEffect(text, icon, std::move(close));
    else
        close();
}

// Both groups go into the same "owed" array with no mark between them, which is why a delivered
// but unsaved reward comes back as owed after a restart.
std::string RewardsOwed::RecordText(bool withUnsaved) const {
    json list = json::array();
    for (const OwedReward& o : owed_) list.push_back(ToJson(o));
    if (withUnsaved)
        for (const OwedReward& o : unsaved_) list.push_back(ToJson(o));
    return json{{"next", nextId_}, {"owed", std::move(list)}}.dump();
}

void RewardsOwed::StoreRecord() {
    KeyValueStore* store = Store();
    if (!store) return;
    // Rewards delivered since the last save stay in the record: the wallet they went to is not
    // stored yet.
    if (owed_.empty() && unsaved_.empty())
        store->DeleteKey(kStoreKey);
    else
        store->SetString(kStoreKey, RecordText(true));
}

// Unsaved rewards are left out of the text here because the caller's batch also carries what they
// paid. They stay in unsaved_ until OnSaved, so a batch that fails loses nothing from memory.
void RewardsOwed::StoreWithSave(KeyValueStore& store) {
    if (owed_.empty())
        store.DeleteKey(kStoreKey);
    else
        store.SetString(kStoreKey, RecordText(false));
    // Remembers how many entries this save covers. With 3 now and a fourth delivered before
    // OnSaved, the first 3 are dropped and the fourth waits for the next save.
    unsavedInSave_ = unsaved_.size();
    for (auto& keep : keptWithSave_) keep(store);
}

void RewardsOwed::OnWalletStored(KeyValueStore& store) {
    // Chosen by kind; pieces and boosts stay in unsaved_, as a stored wallet does not contain
    // them.
    const auto inWallet = [](const OwedReward& o) {
        return o.reward.kind == RewardKind::Coins || o.reward.kind == RewardKind::Gems;
    };
    // Without coins or gems to let go, the record would not change, so the write is spared.
    if (std::none_of(unsaved_.begin(), unsaved_.end(), inWallet)) return;
    std::erase_if(unsaved_, inWallet);
    if (owed_.empty() && unsaved_.empty())
        store.DeleteKey(kStoreKey);
    else
        store.SetString(kStoreKey, RecordText(true));
}

void RewardsOwed::OnSaved() {
    // New deliveries are added at the back, so the entries covered by the save are at the front.
    // The minimum keeps the erase inside the list if it has become shorter since the count.
    std::size_t n = std::min(unsavedInSave_, unsaved_.size());
    unsaved_.erase(unsaved_.begin(), unsaved_.begin() + static_cast<std::ptrdiff_t>(n));
    unsavedInSave_ = 0;
}

void RewardsOwed::Load() {
    KeyValueStore* store = Store();
    if (!store || !store->HasKey(kStoreKey)) return;
    std::string text = store->GetString(kStoreKey);
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // fails the test below.
    json record = json::parse(text, nullptr, false);
    const bool readable = record.is_object() && record.contains("owed") && record["owed"].is_array();
    if (!readable) {
        Log::Write("RewardsOwed: the stored record cannot be read; it is kept under \"", kDamagedKey,
                   "\" and nothing is owed");
        // The raw text is copied before its key is deleted, replacing any damaged record kept
        // earlier.
        store->SetString(kDamagedKey, text);
        store->DeleteKey(kStoreKey);
        return;
    }
    std::int64_t highest = 0;
    for (const json& entry : record["owed"]) {
        if (owed_.size() >= kMostOwed) {
            Log::Write("RewardsOwed: more than ", kMostOwed, " stored rewards; the rest are skipped");
            break;
        }
        std::optional<OwedReward> o = FromJson(entry);
        if (!o) continue;
        // Deliver finds a reward by id alone, so ids must be unique; the first entry with an id is
        // the one kept.
        if (IsOwed(o->id)) {
            Log::Write("RewardsOwed: a second stored reward with id ", o->id, " is skipped");
            continue;
        }
        highest = std::max(highest, o->id);
        owed_.push_back(std::move(*o));
    }
    // Ids only grow: a reward granted now never takes the id of one delivered before.
    std::int64_t next = record.contains("next") && record["next"].is_number_integer()
                            ? record["next"].get<std::int64_t>()
                            : 0;
    // A stored next of 12 with highest id 9 gives 12; a next of 7 with the same entries gives 10;
    // with neither, ids begin at 1.
    nextId_ = std::max({next, highest + 1, std::int64_t{1}});
    // An absurdly large stored counter would leave little room to count up, so numbering resumes
    // after the highest id loaded.
    if (nextId_ > std::numeric_limits<std::int64_t>::max() / 2) nextId_ = highest + 1;
}

void RewardsOwed::Start() {
    Load();
    if (owed_.empty()) return;
    Log::Write("RewardsOwed: ", owed_.size(), " rewards owed from the last run are delivered at start");
    // The list is read when the timer fires, so a reward granted during the delay is delivered
    // then too, and its panel's close finds nothing left to pay.
    Invoke("DeliverLeftovers", kLeftoverDelaySeconds, [this] { DeliverLeftovers(); });
}

void RewardsOwed::DeliverLeftovers() {
    // Ids are collected first because Deliver erases from owed_, and puts an unpaid reward back,
    // which would break a loop over the list itself.
    std::vector<std::int64_t> ids;
    for (const OwedReward& o : owed_) ids.push_back(o.id);
    for (std::int64_t id : ids) Deliver(id);
}

void RewardsOwed::OnApplicationPause(bool paused) {
    // With a save in the scene the record goes with it; alone (a test scene) it keeps itself.
    if (!paused || Save::Instance) return;
    if (KeyValueStore* store = Store()) {
        store->BeginBatch();
        StoreWithSave(*store);
        // Only a committed batch lets go of the delivered rewards; after a failure they remain in
        // unsaved_ for the next attempt.
        if (store->CommitBatch()) OnSaved();
    }
}

void RewardsOwed::OnApplicationQuit() {
    // Quitting stores exactly as a pause does, including leaving the work to the save when there
    // is one.
    OnApplicationPause(true);
}

}  // namespace mf
