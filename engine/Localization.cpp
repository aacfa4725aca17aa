/*
 * Loads the game's texts and looks terms up in them. Load fills the English table and, for another
 * language with a usable file, a second table that Localize searches first. Before Load both
 * tables are empty, so a term comes back as itself. The variants with a value translate first and
 * then pass the text to WithValue, so the value itself is never translated.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace mf {
namespace {

// Changes only A to Z and ignores the locale, so the codes come out the same on every machine.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only a plain code may become part of a file name, so a hostile value cannot reach another folder.
bool IsTwoLetterCode(std::string_view text) {
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
               char lower = LowerAscii(c);
               return lower >= 'a' && lower <= 'z';
           });
}

}  // namespace

// "DE" gives "de"; "en-US" and an empty text are not two letters and give "en".
std::string Localization::LanguageFor(std::string_view deviceLanguage) {
    if (!IsTwoLetterCode(deviceLanguage)) return std::string(kDefaultLanguage);
    return {LowerAscii(deviceLanguage[0]), LowerAscii(deviceLanguage[1])};
}

bool Localization::ReadTable(const std::filesystem::path& file, Table& table) {
    // Cleared before anything can fail, so after a false return the table is empty and lookups
    // pass through it.
    table.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Write("l10n: cannot read ", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed JSON comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Write("l10n: ", file.string(), " is not a JSON object of term -> text; not used");
        return false;
    }
    int skipped = 0;
    for (const auto& [term, value] : json.items()) {
        if (!value.is_string()) {
            ++skipped;
            continue;
        }
        table.emplace(term, value.get<std::string>());
    }
    // One bad entry should not cost the player every other translation of the file.
    if (skipped > 0) Log::Write("l10n: ", file.string(), ": ", skipped, " entries are not text; skipped");
    return true;
}

void Localization::Load(const std::filesystem::path& contentDir, std::string_view language) {
    std::filesystem::path folder = contentDir / "l10n";
    std::string code = LanguageFor(language);
    // Tests the caller's value, since `code` has already become "en" for a bad one.
    if (!IsTwoLetterCode(language)) {
        Log::Write("l10n: language \"", language, "\" is not a two-letter code; using ", kDefaultLanguage);
    }
    // Reset first, so each early return below leaves English alone in use and no texts of an
    // earlier language.
    chosen_.clear();
    language_ = std::string(kDefaultLanguage);
    if (!ReadTable(folder / (std::string(kDefaultLanguage) + ".json"), english_)) {
        Log::Line("l10n: no English texts; terms show as they are");
    }
    // The English table is already loaded and serves as the fallback, so `chosen_` stays empty.
    if (code == kDefaultLanguage) return;
    // A language the game ships no texts for is the usual case, not a fault.
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, which also
    // ends in English.
    if (!std::filesystem::exists(folder / (code + ".json"), ec)) {
        Log::Info("l10n: no texts for ", code, "; falling back to ", kDefaultLanguage);
        return;
    }
    // The language changes only once its table has been read, so Language() never names one that
    // failed to load.
    if (ReadTable(folder / (code + ".json"), chosen_)) {
        language_ = code;
    } else {
        Log::Info("l10n: falling back to ", kDefaultLanguage, " for ", code);
    }
}

std::string Localization::Localize(std::string_view term) const {
    // An entry with an empty text counts as found and does not fall back to English.
    if (auto it = chosen_.find(term); it != chosen_.end()) return it->second;
    if (auto it = english_.find(term); it != english_.end()) return it->second;
    return std::string(term);
}

std::string Localization::Localize(std::string_view term, std::string_view value) const {
    return WithValue(Localize(term), value);
}

std::string Localization::Text(const Localization* l10n, std::string_view term) {
    return l10n ? l10n->Localize(term) : std::string(term);
}

std::string Localization::Text(const Localization* l10n, std::string_view term, std::string_view value) {
    return WithValue(Text(l10n, term), value);
}

std::string Localization::WithValue(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    WriteWithValue(out, text, value);
    return out;
}

// `text` and `value` must not point into `out`, which is overwritten while they are still being
// read.
void Localization::WriteWithValue(std::string& out, std::string_view text, std::string_view value) {
    constexpr std::string_view kValue = "{0}";
    // Only the first "{0}" is replaced.
    std::size_t at = text.find(kValue);
    if (at == std::string_view::npos) {
        out.assign(text).append(value);
        return;
    }
    // For "Level {0}!" and "7", `at` is 6, so this joins "Level ", "7" and the rest from position
    // 9, "!".
    out.assign(text.substr(0, at)).append(value).append(text.substr(at + kValue.size()));
}

}  // namespace mf
