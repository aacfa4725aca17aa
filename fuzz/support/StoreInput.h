/*
 * Decode walks the bytes through an Input cursor, one record at a time: a key byte, an
 * entry-number byte for board keys only, a kind byte, then a payload whose size depends on the
 * kind. Each selecting byte is reduced modulo its table's size, so no byte is rejected, and reads
 * past the end give zeros. Encode emits the same layout with values that those modulos leave
 * unchanged, and skips entries the layout can't carry. The two must change together, and
 * reordering or resizing a table changes what existing inputs decode to.
 */
#pragma once
// The input form of the store fuzzer: a list of store entries, each a key picked from the save's
// keys and a typed value. Decode fills a store from fuzz bytes; Encode writes a real store in the
// same form, so seeds can be taken from played games.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyValueStore.h"

namespace mf::fuzz {

// The keys a save holds; the board's entry keys twice, so they are picked more often.
inline constexpr std::array<const char*, 55> kKeys = {
    "TotalCoins",
    "TotalGems",
    "TotalGold",
    "TotalStars",
    "AllMinionsCount",
    "LastUnlockedMinion",
    "VaultrySaveExist",
    "CurrLevelPoints",
    "CurrLevel",
    "CurrentLevel",
    "CurrentProgress",
    "GameStartedDateTime",
    "HideKnownWeapon",
    "FirstStart",
    "TutorialStep",
    "HighestMinionLevelEvenReached",
    "GoldPrestigeWasActivated",
    "UpgradePrestigesCounter",
    "QuitTime",
    "TimeToDoubleEffectEnd",
    "SimpleVersion",
    "TicketsCount",
    "MagnetTimer",
    "FasterWeaponTimer",
    "RoundBoosterNumber",
    "GiftLevel",
    "MoreMystery",
    "CurrentEnemy",
    "UpgradeBetterBoxesLevel",
    "UpgradeFasterBoxesLevel",
    "UpgradeDoubledBoxesLevel",
    "UpgradeExtraTierBoxLevel",
    "RewardsOwed",
    "SpeedBoostBoxLeft",
    "DiscoBombLeft",
    "RoundBoosterCoinsLeft",
    "RoundBoosterCoinsX10Left",
    "RoundBoosterSpeedUpLeft",
    "CardsPowerUpLeft",
    "CardsFreePrestige",
    "PinataSpeedUpLeft",
    "BoosterBoxOnBoard",
    "WeaponsBoxOnBoard",
    "DiscoBoxOnBoard",
    "PinataHeadOnBoard",
    "FightBoxesOwed",
    "WeaponsDeliveryLeft",
    "AllMinionsIndexes",
    "AllMinionsCellsIndexes",
    "AllMinionsIndexes",
    "AllMinionsCellsIndexes",
    "Achievement.TinySpender.Level",
    "Achievement.TinySpender.Points",
    "Achievement.TinySpender.Reward",
    "ItemsCollection",
};

// One payload byte picks a value modulo 14, so byte 13 gives the int minimum and byte 14 wraps
// round to 0. Encode doesn't use this table: it writes every int as kInt with four bytes.
inline constexpr std::array<int, 14> kInts = {0,
                                              1,
                                              -1,
                                              11,
                                              12,
                                              19,
                                              20,
                                              504,
                                              505,
                                              506,
                                              -65000,
                                              1 << 30,
                                              std::numeric_limits<int>::max(),
                                              std::numeric_limits<int>::min()};

// Picked by one byte modulo 20. Entries here may be longer than kMaxText, since that limit only
// binds texts spelled out byte by byte. Among them "1e309" is beyond a double's range, and "1,5"
// and "1.234,5" use a decimal comma.
inline constexpr std::array<const char*, 20> kTexts = {
    "",
    "{\"owed\":[{\"id\":1,\"source\":\"WeaponsBox\",\"kind\":\"pieces\",\"amount\":1e9,\"tier\":3}]}",
    "{\"next\":-4,\"owed\":[{\"id\":9,\"source\":\"X\",\"kind\":\"coins\",\"amount\":5}]}",
    "3 1e30 2",
    "19 12.5 2",
    "0",
    "nan",
    "-nan",
    "inf",
    "-inf",
    "1e308",
    "1e309",
    "-5",
    "1,5",
    "1.5",
    "1,5E+20",
    "1.234,5",
    "abc",
    "5247424114585694464",
    "-9223372036854775808"};

// Value kinds of an entry (the byte after the key).
enum Kind : std::uint8_t { kInt = 0, kListedInt = 1, kFloat = 2, kText = 3, kListedText = 4, kDelete = 5 };
// Text takes its length byte modulo 48, so 47 is the longest length that survives; a length of 48
// would read back as 0.
inline constexpr std::size_t kMaxText = 47;
// Entry numbers below this are encoded as they are; the decoder maps larger bytes far away.
inline constexpr int kEntryNumbers = 200;

// A forward-only cursor over bytes it doesn't own: the buffer must outlive it. at_ never passes
// size_, whatever is asked for.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    // Past the end this gives 0 without moving, so a cut-off record still decodes: an input of the
    // single byte 0 becomes "TotalCoins" set to the int 0, because kind 0 is kInt.
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        // High byte first, matching put32 in Encode: 00 00 01 F8 reads as 504. The sum is kept
        // unsigned so that shifting into the top bit is well defined.
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<std::int32_t>(v);
    }
    float Float() {
        std::uint32_t bits = static_cast<std::uint32_t>(Int());
        // The bits are copied, not converted, so NaN payloads, infinities and -0 can all come out.
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text() {
        std::size_t n = Byte() % (kMaxText + 1);
        std::string s;
        // Unlike Byte, this stops at the end of the input, so a short input gives a shorter text
        // and not one padded with NUL characters.
        for (std::size_t i = 0; i < n && More(); ++i) s.push_back(static_cast<char>(Byte()));
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// These keys carry a number after the name, and so an extra byte in the record. "AllMinionsCount"
// shares the prefix but is a plain key.
inline bool IsEntryKey(std::string_view key) {
    return key.rfind("AllMinions", 0) == 0 && key != "AllMinionsCount";
}

// Fills a store from fuzz bytes.
inline void Decode(KeyValueStore& store, Input& in) {
    // At least one byte is left here, so each pass consumes its key byte and the loop ends.
    while (in.More()) {
        std::string key = kKeys[in.Byte() % kKeys.size()];
        if (IsEntryKey(key)) {
            std::uint8_t n = in.Byte();
            // Bytes below 200 fold onto 0 to 23, so 30 gives entry 6; from 200 up they land far
            // outside, so 200 gives entry 200000.
            key += std::to_string(n < kEntryNumbers ? n % 24 : n * 1000);
        }
        // Bytes from 6 up wrap, so 6 is kInt again. The default branch is therefore exactly
        // kDelete, which can remove a key set earlier in the same input.
        switch (in.Byte() % 6) {
            case kInt:
                store.SetInt(key, in.Int());
                break;
            case kListedInt:
                store.SetInt(key, kInts[in.Byte() % kInts.size()]);
                break;
            case kFloat:
                store.SetFloat(key, in.Float());
                break;
            case kText:
                store.SetString(key, in.Text());
                break;
            case kListedText:
                store.SetString(key, kTexts[in.Byte() % kTexts.size()]);
                break;
            default:
                store.DeleteKey(key);
        }
    }
}

// Writes the entries of a real store that the input form can name.
inline std::vector<std::uint8_t> Encode(const std::vector<KeyValueStore::Entry>& entries) {
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // Every reason to skip an entry is tested before its first byte is written, so the output
    // never holds part of a record that would shift the ones after it.
    for (const KeyValueStore::Entry& e : entries) {
        std::string base = e.key;
        int number = -1;
        if (IsEntryKey(base)) {
            // Splits name from number: in "AllMinionsIndexes7" the digits start at 17, leaving
            // "AllMinionsIndexes" and 7. A board key without digits has no form here and is
            // skipped.
            std::size_t digits = base.find_first_of("0123456789");
            if (digits == std::string::npos) continue;
            number = std::stoi(base.substr(digits));
            base.resize(digits);
            // Decode would fold 24 back to entry 0, a different key, so only 0 to 23 are written.
            if (number >= 24) continue;
        }
        std::size_t pick = kKeys.size();
        // The first match wins for names listed twice; either index decodes to the same name.
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            if (base == kKeys[i]) {
                pick = i;
                break;
            }
        if (pick == kKeys.size()) continue;
        if (e.type == KeyValueStore::Type::Text && e.textValue.size() > kMaxText) continue;
        out.push_back(static_cast<std::uint8_t>(pick));
        // number stays -1 for plain keys, for which Decode expects no number byte.
        if (number >= 0) out.push_back(static_cast<std::uint8_t>(number));
        switch (e.type) {
            case KeyValueStore::Type::Int:
                out.push_back(kInt);
                put32(static_cast<std::uint32_t>(static_cast<std::int32_t>(e.intValue)));
                break;
            case KeyValueStore::Type::Float: {
                out.push_back(kFloat);
                // Narrowed to 32 bits first, because the form carries a float's four-byte pattern.
                float f = static_cast<float>(e.floatValue);
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                put32(bits);
                break;
            }
            case KeyValueStore::Type::Text:
                out.push_back(kText);
                out.push_back(static_cast<std::uint8_t>(e.textValue.size()));
                out.insert(out.end(), e.textValue.begin(), e.textValue.end());
                break;
        }
    }
    return out;
}

}  // namespace mf::fuzz
