#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigKeys.h"

namespace mf {

// One A/B test cohort as served.
struct ABTest {
    std::string id;
    float CohortWeight = 0;
    // The values this cohort overrides: a subset of the keys read from a cohort, each a valid text.
    std::map<std::string, std::string> Paramethers;

    bool operator==(const ABTest&) const = default;
};

// The parameter set: the 56 keys, each with its text, and the cohorts served. It never gains or
// loses a key.
class parseJSON {
  public:
    // Every key with its built-in text, no cohorts.
    parseJSON();

    // Sets a key's text; any other name is ignored.
    void SetParamether(std::string_view paramether, std::string val);
    // The current text of a key; empty for a name outside the 56.
    const std::string& GetValue(std::string_view paramether) const;
    // The texts in key-table order.
    const std::array<std::string, kConfigKeyCount>& Values() const { return values_; }

    std::vector<ABTest> aBTests;

    bool operator==(const parseJSON&) const = default;

  private:
    std::array<std::string, kConfigKeyCount> values_;
};

// What reading a served or cached text gave: the parameter set when the text was read whole, and
// the diagnostic lines (keys refused, cohorts refused, or why the text was unreadable).
struct ConfigRead {
    std::optional<parseJSON> config;
    std::vector<std::string> notes;
};

// The most text the reader accepts (and the request asks for): the file is a few kilobytes.
inline constexpr std::size_t kMaxConfigBytes = 256 * 1024;
// Deeper nesting than this is refused before parsing: the file needs three levels.
inline constexpr int kMaxConfigNesting = 8;
// Cohorts past this many are ignored; ids longer than this are refused.
inline constexpr std::size_t kMaxCohorts = 32;
inline constexpr std::size_t kMaxCohortIdBytes = 64;
// The stored cohort of the reference group; a served cohort may not carry this id.
inline constexpr std::string_view kReferenceGroup = "NONE_REFERENCE_GROUP";

// Reads a served (or cached) text into a fresh parameter set from `builtIns` (its cohorts are not
// taken). The text is
// read whole or not at all: it must be one JSON object of at most kMaxConfigBytes with an object
// "DefaultValues"; otherwise `config` is empty. Within a text read whole each key is looked up by
// its exact name, and a value that is not a valid text of its key keeps the built-in text (noted);
// a minimum above its maximum keeps both built-ins. A cohort with a bad id or weight is refused
// alone; a weight with a comma reads the comma as the decimal mark (noted).
ConfigRead ReadConfigText(std::string_view text, const parseJSON& builtIns = parseJSON());

// The served form of a parameter set: every key read from "DefaultValues" with its text, and the
// cohorts. Reading it back gives the same set.
std::string ConfigToText(const parseJSON& config);

// A cohort id as it may be shown on screen: control characters dropped, at most 24 characters.
std::string CohortIdForDisplay(std::string_view id);

}  // namespace mf
