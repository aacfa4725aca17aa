/*
 * Writes small language tables to a temporary folder, loads them and checks which text a term ends
 * up with. A lookup tries the chosen language, then English, then returns the term itself, so a
 * broken or missing table never leaves a label blank. The log buffer is shared by the whole
 * process, so tests clear it first and then use it to tell a quiet load from one that reported a
 * problem. The remaining tests cover placeholder filling, device language codes and the shipped
 * English table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Localization.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

// A content folder of its own per test, with l10n files written by the test.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mf::Log::SetEcho(false);
        mf::Log::Clear();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders. The folder is removed before use in case an earlier process with the same id
        // left one behind.
        dir_ = fs::temp_directory_path() /
               ("mf_l10n_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "l10n");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        mf::Log::SetEcho(true);
    }
    void Write(const std::string& language, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and a
        // Load that follows reads the complete file. Binary mode keeps the bytes as given.
        std::ofstream(dir_ / "l10n" / (language + ".json"), std::ios::binary) << text;
    }
    void WriteEnglish() { Write("en", R"({"LVL": "LVL", "LEVEL UP!": "LEVEL UP!", "INCOME": "INCOME"})"); }

    fs::path dir_;
    mf::Localization l10n_;
};

TEST_F(LocalizationTest, ChosenLanguageFallsBackToEnglishThenToTheTerm) {
    WriteEnglish();
    Write("de", R"({"LVL": "STUFE", "LEVEL UP!": "AUFSTIEG!"})");
    l10n_.Load(dir_, "de");
    EXPECT_EQ(l10n_.Language(), "de");
    EXPECT_EQ(l10n_.Localize("LVL"), "STUFE");
    EXPECT_EQ(l10n_.Localize("INCOME"), "INCOME");
    EXPECT_EQ(l10n_.Localize("NEW SKINS DROPPING NOW. cool!"), "NEW SKINS DROPPING NOW. cool!");
    // The lookups above include a term that neither table has; falling back for it is normal and
    // logs nothing.
    EXPECT_TRUE(mf::Log::Buffered().empty());
}

TEST_F(LocalizationTest, UnusableLanguageFileIsLoggedAndEnglishIsUsed) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
    };
    // The array and the bare string are valid JSON, so parsing alone does not reject them; the top
    // level must be an object.
    const Case cases[] = {
        {"missing file", nullptr},
        {"cut-off JSON", R"({"LVL": "NIV)"},
        {"an array, not an object", R"(["LVL", "NIV"])"},
        {"a bare string", R"("NIV")"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, otherwise a case with null text would find one. The
        // same Localization object is loaded again in each round, so no state may survive from the
        // round before.
        fs::remove(dir_ / "l10n" / "fr.json");
        WriteEnglish();
        if (c.text) Write("fr", c.text);
        // Cleared per case, so the entry expected below must come from this case's load.
        mf::Log::Clear();
        l10n_.Load(dir_, "fr");
        EXPECT_EQ(l10n_.Language(), "en") << c.what;
        EXPECT_EQ(l10n_.Localize("LVL"), "LVL") << c.what;
        EXPECT_FALSE(mf::Log::Buffered().empty()) << c.what;
    }
}

TEST_F(LocalizationTest, WithoutEnglishTermsShowAsTheyAre) {
    Write("en", "{not json");
    l10n_.Load(dir_, "en");
    EXPECT_EQ(l10n_.Localize("LEVEL UP!"), "LEVEL UP!");
    EXPECT_FALSE(mf::Log::Buffered().empty());
}

TEST_F(LocalizationTest, EntriesThatAreNotTextAreSkippedAndTheRestKept) {
    WriteEnglish();
    // One entry is usable, one is a number and one is an object. The two bad ones fall back to
    // English without costing the file its good entry.
    Write("it", R"({"LVL": "LIV", "INCOME": 3, "LEVEL UP!": {"x": 1}})");
    l10n_.Load(dir_, "it");
    EXPECT_EQ(l10n_.Language(), "it");
    EXPECT_EQ(l10n_.Localize("LVL"), "LIV");
    EXPECT_EQ(l10n_.Localize("INCOME"), "INCOME");
    EXPECT_EQ(l10n_.Localize("LEVEL UP!"), "LEVEL UP!");
    // Two entries were skipped, yet the load reports them in a single log line.
    EXPECT_EQ(mf::Log::Buffered().size(), 1u);
}

TEST_F(LocalizationTest, ReloadingReplacesTheEarlierLanguage) {
    WriteEnglish();
    Write("es", R"({"LVL": "NIV"})");
    l10n_.Load(dir_, "es");
    // Loading English must drop the Spanish table; if it lingered, LVL would still read NIV.
    l10n_.Load(dir_, "en");
    EXPECT_EQ(l10n_.Language(), "en");
    EXPECT_EQ(l10n_.Localize("LVL"), "LVL");
}

TEST_F(LocalizationTest, LanguageThatIsNotATwoLetterCodeNeverBecomesAPath) {
    WriteEnglish();
    // A file the hostile value would reach if it were joined to the folder as it stands.
    std::ofstream(dir_ / "evil.json") << R"({"LVL": "PWNED"})";
    // Joined as it stands this would give l10n/../evil.json, which is the file written above. The
    // result must be English, not the text from that file.
    l10n_.Load(dir_, "../evil");
    EXPECT_EQ(l10n_.Language(), "en");
    EXPECT_EQ(l10n_.Localize("LVL"), "LVL");
}

// The value goes where the text's "{0}" is; a text that lost its "{0}" still shows the value.
TEST(LocalizationValue, TheValueTakesThePlaceholdersPlace) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"STORM IN {0}", "STORM IN 02:59"},
        {"{0} left", "02:59 left"},
        {"at most {0} minutes", "at most 02:59 minutes"},
        {"STORM IN", "STORM IN02:59"},
        {"", "02:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mf::Localization::WithValue(c.text, "02:59"), c.expected) << c.text;
        // The label starts out longer than any result, so a write that appended or left the old
        // tail in place would show.
        std::string label = "an earlier, longer text in the label";
        mf::Localization::WriteWithValue(label, c.text, "02:59");
        EXPECT_EQ(label, c.expected) << c.text;
    }
}

TEST(LocalizationLanguage, DeviceLanguageMapsToALowerCaseCodeOrEnglish) {
    // A code needs exactly two letters. Capitals are lowered, so DE gives de, while a wrong
    // length, a digit or dots give en.
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "fr"}, {"DE", "de"}, {"", "en"}, {"eng", "en"}, {"e", "en"}, {"1a", "en"}, {"..", "en"},
    };
    for (const auto& [device, expected] : cases) {
        EXPECT_EQ(mf::Localization::LanguageFor(device), expected) << device;
    }
}

// Runs outside the fixture, so it switches echo off and back on by itself. It reads the real
// content folder from the source tree, so a malformed shipped table fails here.
TEST(LocalizationContent, ShippedEnglishTableLoadsCleanly) {
    mf::Log::SetEcho(false);
    mf::Log::Clear();
    mf::Localization l10n;
    l10n.Load(fs::path(MF_SOURCE_DIR) / "content", "en");
    EXPECT_TRUE(mf::Log::Buffered().empty());
    EXPECT_EQ(l10n.Localize("OK"), "OK");
    mf::Log::SetEcho(true);
}

}  // namespace
