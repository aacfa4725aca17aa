#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace mf {

// Translates the game's terms. Each language is a flat JSON object of term -> text in
// <content>/l10n/<code>.json. A term missing from the chosen language reads in English, and one
// missing from English reads as the term itself, so an untranslated text still shows something.
class Localization {
  public:
    // The language whose English table backs every other one.
    static constexpr std::string_view kDefaultLanguage = "en";

    // Loads the chosen language over English from contentDir/l10n, replacing what was loaded. A
    // language that is not a two-letter code, or whose file is missing or malformed, is logged and
    // English is used alone.
    void Load(const std::filesystem::path& contentDir, std::string_view language);
    // The text of a term in the loaded language, else in English, else the term itself.
    std::string Localize(std::string_view term) const;
    // A term whose text holds a "{0}": the localized text with `value` written in its place.
    std::string Localize(std::string_view term, std::string_view value) const;

    // As Localize, for code that may run without a loaded table (`l10n` null): then the term itself.
    static std::string Text(const Localization* l10n, std::string_view term);
    static std::string Text(const Localization* l10n, std::string_view term, std::string_view value);

    // The text with `value` in place of its "{0}". A text without one (a translation that lost it)
    // gets the value after it, so the value never goes missing.
    static std::string WithValue(std::string_view text, std::string_view value);
    // The same written into `out`, reusing its storage: for a label rewritten every second.
    static void WriteWithValue(std::string& out, std::string_view text, std::string_view value);
    // The language in use: the chosen one, or "en" after a fallback.
    const std::string& Language() const { return language_; }
    // The language to load for a device language: its lower-case two-letter code, or "en".
    static std::string LanguageFor(std::string_view deviceLanguage);

  private:
    using Table = std::map<std::string, std::string, std::less<>>;
    static bool ReadTable(const std::filesystem::path& file, Table& table);

    Table chosen_;
    Table english_;
    std::string language_ = std::string(kDefaultLanguage);
};

}  // namespace mf
