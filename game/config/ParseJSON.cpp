/*
 * Turns a served or cached JSON text into a parameter set and back, and shortens cohort ids for
 * display. Reading passes cheap gates first (size, nesting, parse, top-level shape), and failing
 * one leaves the result without a config. After that, faults are local: a bad value falls back to
 * the text in `builtIns`, a bad cohort is dropped alone, and each adds a line to the notes. The
 * key table in ConfigKeys() drives both directions, so names outside it are passed over without a
 * note.
 */
#include "game/config/ParseJSON.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace mf {
namespace {

using json = nlohmann::json;

// Counted in code points, not bytes: 24 two-byte letters take 48 bytes and still fit.
constexpr std::size_t kMaxShownIdChars = 24;

// The deepest nesting of arrays and objects in `text`, counted before parsing so a hostile text
// never reaches the parser's stack; strings are skipped.
bool NestingWithin(std::string_view text, int limit) {
    // Only brackets outside strings count, so "[[" inside a quoted value adds nothing. With a
    // limit of 2, `{"a":[{` fails at the third opener. Whether brackets pair up is left to the
    // parser.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A cohort weight: a number, or a text with the point or the comma as decimal mark.
std::optional<double> ReadWeight(const json& value, std::vector<std::string>& notes, const std::string& id) {
    if (value.is_number()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // A text with both marks, such as "1,234.5", is left alone and then refused by the strict
    // parser. "1,2,3" becomes "1.2.3" and is refused there too, after its note has been written.
    if (text.find(',') != std::string::npos && text.find('.') == std::string::npos) {
        // "12,5" is twelve and a half written with a comma, not 125 with a group mark.
        for (char& c : text)
            if (c == ',') c = '.';
        notes.push_back("cohort '" + CohortIdForDisplay(id) + "': weight \"" + value.get<std::string>() +
                        "\" read with the comma as decimal mark");
    }
    return ParseConfigDecimal(text);
}

}  // namespace

parseJSON::parseJSON() {
    const auto& keys = ConfigKeys();
    // The position in ConfigKeys() is the index into values_; ConfigKeyIndex relies on the same
    // order.
    for (std::size_t i = 0; i < keys.size(); ++i) values_[i] = std::string(keys[i].builtIn);
}

void parseJSON::SetParamether(std::string_view paramether, std::string val) {
    const int index = ConfigKeyIndex(paramether);
    // The text is stored unchecked; callers run ConfigTextProblem first, because the later readers
    // turn a bad text into false or 0.
    if (index >= 0) values_[static_cast<std::size_t>(index)] = std::move(val);
}

const std::string& parseJSON::GetValue(std::string_view paramether) const {
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const std::string kNone;
    const int index = ConfigKeyIndex(paramether);
    return index < 0 ? kNone : values_[static_cast<std::size_t>(index)];
}

ConfigRead ReadConfigText(std::string_view text, const parseJSON& builtIns) {
    ConfigRead read;
    // Size is tested before the nesting scan and the parse, so neither runs over an oversized
    // text.
    if (text.size() > kMaxConfigBytes) {
        read.notes.push_back("unreadable: larger than " + std::to_string(kMaxConfigBytes) + " bytes");
        return read;
    }
    if (!NestingWithin(text, kMaxConfigNesting)) {
        read.notes.push_back("unreadable: nested deeper than " + std::to_string(kMaxConfigNesting) +
                             " levels");
        return read;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        read.notes.push_back("unreadable: not JSON (a page or a text cut short)");
        return read;
    }
    if (!root.is_object()) {
        read.notes.push_back("unreadable: not a JSON object");
        return read;
    }
    auto defaults = root.find("DefaultValues");
    if (defaults == root.end() || !defaults->is_object()) {
        read.notes.push_back("unreadable: no \"DefaultValues\" object");
        return read;
    }
    // A missing or null "ABTests" means no cohorts; any other type that is not a list rejects the
    // whole text.
    auto tests = root.find("ABTests");
    if (tests != root.end() && !tests->is_array() && !tests->is_null()) {
        read.notes.push_back("unreadable: \"ABTests\" is not a list");
        return read;
    }

    // Starting from a copy means that a key absent from the text, or one not read from
    // "DefaultValues", keeps its text from `builtIns`.
    parseJSON config = builtIns;
    config.aBTests.clear();
    for (const ConfigKey& key : ConfigKeys()) {
        if (!key.fromDefaults) continue;
        auto found = defaults->find(std::string(key.key));
        if (found == defaults->end()) continue;
        std::optional<std::string> value = ConfigValueText(*found);
        // A value without a text form always yields a problem, so the dereference in SetParamether
        // below is reached only when `value` holds something.
        std::string problem = value ? ConfigTextProblem(key, *value) : "not a text, number or boolean";
        if (!problem.empty()) {
            read.notes.push_back(std::string(key.key) + ": " + problem + "; keeps \"" +
                                 builtIns.GetValue(key.key) + "\"");
            continue;
        }
        config.SetParamether(key.key, std::move(*value));
    }
    // A pause range upside down would make every draw fall outside it.
    if (ConfigWhole(config.GetValue("BoosterBoxTimeMin")) >
        ConfigWhole(config.GetValue("BoosterBoxTimeMax"))) {
        read.notes.push_back("BoosterBoxTimeMin above BoosterBoxTimeMax; both keep their built-in texts");
        config.SetParamether("BoosterBoxTimeMin", builtIns.GetValue("BoosterBoxTimeMin"));
        config.SetParamether("BoosterBoxTimeMax", builtIns.GetValue("BoosterBoxTimeMax"));
    }

    if (tests != root.end() && tests->is_array()) {
        for (const json& entry : *tests) {
            // Counts accepted cohorts, so refused entries do not use up places. The break keeps
            // the note to one line however many entries follow.
            if (config.aBTests.size() >= kMaxCohorts) {
                read.notes.push_back("cohorts past the first " + std::to_string(kMaxCohorts) +
                                     " are ignored");
                break;
            }
            if (!entry.is_object()) {
                read.notes.push_back("a cohort that is not an object is refused");
                continue;
            }
            auto id = entry.find("id");
            // The order of the tests matters: get_ref needs a string, so the type is checked
            // before length and content. Length is in bytes, so an accented letter may count as
            // two.
            if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
                id->get_ref<const std::string&>().size() > kMaxCohortIdBytes ||
                id->get_ref<const std::string&>() == kReferenceGroup) {
                read.notes.push_back("a cohort without a usable id (a text of 1 to " +
                                     std::to_string(kMaxCohortIdBytes) + " bytes) is refused");
                continue;
            }
            ABTest cohort;
            cohort.id = id->get<std::string>();
            auto weightValue = entry.find("CohortWeight");
            std::optional<double> weight =
                weightValue == entry.end() ? std::nullopt : ReadWeight(*weightValue, read.notes, cohort.id);
            // 0 and 100 are both accepted. The range is checked on the double, before narrowing to
            // float.
            if (!weight || *weight < 0 || *weight > 100) {
                read.notes.push_back("cohort '" + CohortIdForDisplay(cohort.id) +
                                     "': weight is not a number from 0 to 100; cohort refused");
                continue;
            }
            cohort.CohortWeight = static_cast<float>(*weight);
            auto values = entry.find("values");
            // A cohort whose "values" is missing or not an object is still kept, with no
            // overrides.
            if (values != entry.end() && values->is_object()) {
                for (const ConfigKey& key : ConfigKeys()) {
                    // A key that cohorts may not override is skipped without a note, even if the
                    // cohort lists it.
                    if (!key.fromCohort) continue;
                    auto found = values->find(std::string(key.key));
                    if (found == values->end()) continue;
                    std::optional<std::string> value = ConfigValueText(*found);
                    std::string problem =
                        value ? ConfigTextProblem(key, *value) : "not a text, number or boolean";
                    // Only this override is dropped; the cohort keeps its others, and no built-in
                    // text is put in its place.
                    if (!problem.empty()) {
                        read.notes.push_back("cohort '" + CohortIdForDisplay(cohort.id) +
                                             "': " + std::string(key.key) + ": " + problem + "; not applied");
                        continue;
                    }
                    cohort.Paramethers[std::string(key.key)] = std::move(*value);
                }
            }
            config.aBTests.push_back(std::move(cohort));
        }
    }
    // Set only here, so every early return above leaves `config` empty. Notes may accompany a
    // config that was read.
    read.config = std::move(config);
    return read;
}

std::string ConfigToText(const parseJSON& config) {
    json defaults = json::object();
    // Values go out as JSON strings, numbers and switches included; ConfigValueText takes strings
    // unchanged, so the exact text returns on reading.
    for (const ConfigKey& key : ConfigKeys())
        if (key.fromDefaults) defaults[std::string(key.key)] = config.GetValue(key.key);
    json tests = json::array();
    for (const ABTest& cohort : config.aBTests) {
        json values = json::object();
        for (const auto& [key, value] : cohort.Paramethers) values[key] = value;
        // The weight is widened to double for JSON and narrowed again on reading, which gives back
        // the same float.
        tests.push_back(json{{"id", cohort.id}, {"CohortWeight", cohort.CohortWeight}, {"values", values}});
    }
    // Compact output. The replace handler substitutes invalid UTF-8 in a string, where the default
    // handler would throw.
    return json{{"DefaultValues", defaults}, {"ABTests", tests}}.dump(-1, ' ', false,
                                                                      json::error_handler_t::replace);
}

std::string CohortIdForDisplay(std::string_view id) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < id.size() && chars < kMaxShownIdChars; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        // Dropped bytes do not count towards the 24 characters.
        if (c < 0x20 || c == 0x7f) continue;
        // Whole UTF-8 sequences only, so a cut never leaves half a character.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xe  ? 3
                             : (c >> 3) == 0x1e ? 4
                                                : 0;
        // Length 0 marks a stray continuation byte or an impossible lead byte. Only that one byte
        // is skipped, and likewise for a sequence running past the end.
        if (length == 0 || i + length > id.size()) continue;
        bool whole = true;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(id[i + k]) & 0xc0) != 0x80) whole = false;
        // Only the lead byte is dropped and the next bytes are looked at afresh: C3 41 loses C3
        // and keeps "A".
        if (!whole) continue;
        // C1 control characters (U+0080 to U+009F) are dropped too.
        if (length == 2 && c == 0xc2 && static_cast<unsigned char>(id[i + 1]) < 0xa0) {
            i += 1;
            continue;
        }
        out.append(id.substr(i, length));
        // The loop adds the last step itself: a three-byte character moves i by 2 here and 1
        // there.
        i += length - 1;
        ++chars;
    }
    return out;
}

}  // namespace mf
