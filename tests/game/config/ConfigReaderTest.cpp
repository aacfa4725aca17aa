/*
 * Checks how a configuration text becomes a set of values and cohorts, with no scene or network
 * involved. A test builds a text, passes it to ReadConfigText and examines the ConfigRead that
 * comes back: its config is unset when the text as a whole is refused, and its notes record what
 * was refused. The tests start with the key table, which gives a key its kind, built-in text and
 * permitted sources, and move on through single values and pairs to whole files and cohorts. The
 * last ones cover writing a set back to text and preparing a cohort id for the screen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/config/ParseJSON.h"

namespace mf {
namespace {

// Both arguments are spliced in as raw JSON without escaping, so string values must bring their
// own quotes and a test can insert a value of the wrong type on purpose.
std::string File(const std::string& defaults, const std::string& tests = "[]") {
    return R"({"DefaultValues":)" + defaults + R"(,"ABTests":)" + tests + "}";
}

TEST(ConfigKeyTable, FiftySixDistinctKeysEachWithAValidBuiltInText) {
    std::set<std::string_view> names;
    for (const ConfigKey& key : ConfigKeys()) {
        SCOPED_TRACE(std::string(key.key));
        EXPECT_FALSE(key.key.empty());
        // insert reports false for a name already in the set, which is how a duplicate key shows
        // up.
        EXPECT_TRUE(names.insert(key.key).second);
        EXPECT_EQ(ConfigTextProblem(key, key.builtIn), "");
        // The addresses are compared, so the lookup has to return the table's own entry and not a
        // copy of it.
        EXPECT_EQ(FindConfigKey(key.key), &key);
    }
    EXPECT_EQ(names.size(), 56u);
    // These two flags limit where a value may come from: the first key is not taken from
    // DefaultValues, the second cannot be overridden by a cohort.
    EXPECT_FALSE(FindConfigKey("x2timeboost_bonus")->fromDefaults);
    EXPECT_FALSE(FindConfigKey("ab_test_new_users")->fromCohort);
    EXPECT_EQ(FindConfigKey("level"), nullptr);
}

// Each served name contains a shorter key, as interstitials_level_up contains level_up. A search
// for the bare name in the text would find the longer key and give level_up the value false
// instead of its built-in true.
TEST(ConfigReader, AKeyIsFoundByItsExactNameNotByANameThatContainsIt) {
    // The served file gives the longer keys only: the shorter ones keep their texts and the file
    // is read whole.
    ConfigRead read = ReadConfigText(File(
        R"({"interstitials_level_up":"false","golden_weapons_box_frequency":"7","not_enough_money_upgrade_for_rv_frequency":"90"})"));
    ASSERT_TRUE(read.config);
    EXPECT_EQ(read.config->GetValue("interstitials_level_up"), "false");
    EXPECT_EQ(read.config->GetValue("level_up"), "true");
    EXPECT_EQ(read.config->GetValue("golden_weapons_box_frequency"), "7");
    EXPECT_EQ(read.config->GetValue("golden_weapons_box"), "true");
    EXPECT_EQ(read.config->GetValue("not_enough_money_upgrade_for_rv_frequency"), "90");
    EXPECT_EQ(read.config->GetValue("not_enough_money_upgrade_for_rv"), "false");
}

TEST(ConfigReader, AValueThatDoesNotReadAsItsKeyKeepsTheBuiltInAndTheRestApplies) {
    struct Case {
        const char* key;
        const char* served;  // a JSON value
        const char* text;    // the text afterwards
    };
    // A refused value shows up as the built-in text: true for banner_enabled, 300 for
    // interstitials_frequency, 4.5 for xp_to_level_up_factor. Numbers are accepted bare or quoted,
    // and a bare 45.0 becomes 45, but a quoted 45.5, a leading space, an exponent or a decimal
    // comma is refused. Ranges belong to the key: 0.5 is too low for the level factor, while
    // flying_item_speed takes 0.75.
    const Case cases[] = {
        {"banner_enabled", "false", "false"},
        {"banner_enabled", "\"TRUE\"", "TRUE"},
        {"banner_enabled", "\"yes\"", "true"},
        {"banner_enabled", "1", "true"},
        {"interstitials_frequency", "45", "45"},
        {"interstitials_frequency", "\"45\"", "45"},
        {"interstitials_frequency", "45.0", "45"},
        {"interstitials_frequency", "\"45.5\"", "300"},
        {"interstitials_frequency", "\" 45\"", "300"},
        {"interstitials_frequency", "-5", "300"},
        {"interstitials_frequency", "86401", "300"},
        {"interstitials_frequency", "null", "300"},
        {"interstitials_frequency", "[45]", "300"},
        {"interstitials_frequency", "{\"v\":45}", "300"},
        {"interstitials_frequency", "\"99999999999999999999\"", "300"},
        {"xp_to_level_up_factor", "\"5.25\"", "5.25"},
        {"xp_to_level_up_factor", "5.25", "5.25"},
        {"xp_to_level_up_factor", "\"5,25\"", "4.5"},
        {"xp_to_level_up_factor", "\"nan\"", "4.5"},
        {"xp_to_level_up_factor", "\"inf\"", "4.5"},
        {"xp_to_level_up_factor", "\"1e1\"", "4.5"},
        {"xp_to_level_up_factor", "\"0.5\"", "4.5"},
        {"flying_item_speed", "\"0.75\"", "0.75"},
        {"instant_bonus_coins", "\"false\"", "false"},
        {"instant_bonus_coins", "\"off\"", "true"},
        {"x2_boost_length", "121", "120"},
        {"x2_boost_length", "\"30\"", "30"},
        {"ab_test_new_users", "101", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.served);
        ConfigRead read = ReadConfigText(
            File(std::string(R"({"magnet_tickets_cost":4,")") + c.key + "\":" + c.served + "}"));
        ASSERT_TRUE(read.config);
        EXPECT_EQ(read.config->GetValue(c.key), c.text);
        // The neighbouring key is valid in every case, so its 4 proves that a refused value does
        // not take the rest of the file with it.
        EXPECT_EQ(read.config->GetValue("magnet_tickets_cost"), "4");
    }
}

TEST(ConfigReader, EveryKeyRefusesTextsOfAnotherKindAndKeepsItsBuiltIn) {
    for (const ConfigKey& key : ConfigKeys()) {
        if (!key.fromDefaults) continue;
        SCOPED_TRACE(std::string(key.key));
        // The wrong texts depend on the kind, because a text that is wrong for a number can be
        // right for a switch: "true" is refused by number keys only, so switches get "maybe" in
        // its place.
        const bool isSwitch = key.kind == ConfigKind::Bool || key.kind == ConfigKind::BoxSwitch;
        for (const char* wrong : {"{}", "[]", "null", isSwitch ? "\"maybe\"" : "\"true\"",
                                  isSwitch ? "7" : "\"1e3\"", isSwitch ? "\"\"" : "\"-1\""}) {
            ConfigRead read = ReadConfigText(File("{\"" + std::string(key.key) + "\":" + wrong + "}"));
            ASSERT_TRUE(read.config) << wrong;
            EXPECT_EQ(read.config->GetValue(key.key), key.builtIn) << wrong;
            EXPECT_FALSE(read.notes.empty()) << wrong;
        }
    }
}

// The two limits are judged as a pair. With 200 and 150 the minimum exceeds the maximum, so both
// fall back to 100 and 120, although the second read shows that 150 is acceptable as a maximum
// beside 20.
TEST(ConfigReader, APauseRangeUpsideDownKeepsBothBuiltIns) {
    ConfigRead read = ReadConfigText(File(R"({"BoosterBoxTimeMin":200,"BoosterBoxTimeMax":150})"));
    ASSERT_TRUE(read.config);
    EXPECT_EQ(read.config->GetValue("BoosterBoxTimeMin"), "100");
    EXPECT_EQ(read.config->GetValue("BoosterBoxTimeMax"), "120");
    read = ReadConfigText(File(R"({"BoosterBoxTimeMin":20,"BoosterBoxTimeMax":150})"));
    EXPECT_EQ(read.config->GetValue("BoosterBoxTimeMin"), "20");
    EXPECT_EQ(read.config->GetValue("BoosterBoxTimeMax"), "150");
}

TEST(ConfigReader, ATextNotReadWholeGivesNoSetAtAll) {
    const std::string good = File(R"({"interstitials_frequency":45})");
    // Besides broken JSON, the list holds valid JSON of the wrong shape, nesting that is too deep,
    // and a file whose padding alone reaches kMaxConfigBytes, so the text around it pushes it over
    // the limit.
    const std::string cases[] = {
        "",
        "not json",
        good.substr(0, good.size() / 2),
        "<!DOCTYPE html><html><body>Sign in</body></html>",
        "[1,2,3]",
        R"({"ABTests":[]})",
        R"({"DefaultValues":"interstitials_frequency"})",
        R"({"DefaultValues":{},"ABTests":{"id":"A"}})",
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"DefaultValues":{"a":[[[[[[[[[1]]]]]]]]]}})",
        File(R"({"pad":")" + std::string(kMaxConfigBytes, 'x') + "\"}"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        ConfigRead read = ReadConfigText(text);
        EXPECT_FALSE(read.config);
        ASSERT_FALSE(read.notes.empty());
        // rfind with position 0 can match only at the start, so this is a prefix test on the first
        // note.
        EXPECT_EQ(read.notes[0].rfind("unreadable", 0), 0u);
    }
}

TEST(ConfigReader, CohortsAreReadOneByOneAndABadOneIsRefusedAlone) {
    // Three of the twelve entries survive. The first has a comma as its decimal point, and of its
    // three overrides one remains: ab_test_new_users is not open to cohorts, and "x" is no ticket
    // cost. The others fail on a weight that is missing, not a number or outside 0 to 100, on an
    // id that is reserved, empty, not a string or one byte too long, or on not being an object.
    ConfigRead read = ReadConfigText(File(R"({})", R"([
        {"id":"comma","CohortWeight":"12,5","values":{"interstitials_frequency":"60","ab_test_new_users":"0","magnet_tickets_cost":"x"}},
        {"id":"point","CohortWeight":"12.5"},
        {"id":"number","CohortWeight":30},
        {"id":"words","CohortWeight":"a lot"},
        {"id":"over","CohortWeight":150},
        {"id":"under","CohortWeight":-1},
        {"id":"none"},
        {"id":"NONE_REFERENCE_GROUP","CohortWeight":10},
        {"id":"","CohortWeight":10},
        {"id":7,"CohortWeight":10},
        "not a cohort",
        {"id":")" + std::string(kMaxCohortIdBytes + 1, 'x') +
                                                       R"(","CohortWeight":10}
    ])"));
    ASSERT_TRUE(read.config);
    const auto& cohorts = read.config->aBTests;
    // A fatal check, because the lines below index the first three cohorts.
    ASSERT_EQ(cohorts.size(), 3u);
    EXPECT_EQ(cohorts[0].id, "comma");
    EXPECT_FLOAT_EQ(cohorts[0].CohortWeight, 12.5f);
    // Only the keys a cohort may override, each a valid text.
    EXPECT_EQ(cohorts[0].Paramethers,
              (std::map<std::string, std::string>{{"interstitials_frequency", "60"}}));
    EXPECT_EQ(cohorts[1].id, "point");
    EXPECT_FLOAT_EQ(cohorts[1].CohortWeight, 12.5f);
    EXPECT_EQ(cohorts[2].id, "number");
    EXPECT_FLOAT_EQ(cohorts[2].CohortWeight, 30.f);
}

// The input mixes a bare number, a quoted decimal and a weight with a comma, so the written form
// has to carry the values that were read, whatever their original spelling.
TEST(ConfigReader, ASetWrittenOutReadsBackTheSame) {
    ConfigRead read =
        ReadConfigText(File(R"({"interstitials_frequency":45,"flying_item_speed":"0.75"})",
                            R"([{"id":"A","CohortWeight":"33,3","values":{"x2_boost_length":"30"}}])"));
    ASSERT_TRUE(read.config);
    ConfigRead again = ReadConfigText(ConfigToText(*read.config));
    ASSERT_TRUE(again.config);
    EXPECT_EQ(*again.config, *read.config);
}

TEST(ConfigReader, ACohortIdOnScreenHasNoControlCharactersAndIsCapped) {
    EXPECT_EQ(CohortIdForDisplay("B"), "B");
    // Removing the escape byte is enough to disarm a terminal sequence; its printable rest, [31m,
    // stays.
    EXPECT_EQ(CohortIdForDisplay("a\nb\tc\x1b[31m\x7f"), "abc[31m");
    EXPECT_EQ(CohortIdForDisplay(std::string(100, 'x')), std::string(24, 'x'));
    // Filtering respects UTF-8: the two-byte letters stay whole, while C2 85, the encoding of the
    // control character U+0085, goes as a unit. In the next case a lead byte with nothing after it
    // is dropped.
    EXPECT_EQ(CohortIdForDisplay("\xc3\xa9t\xc3\xa9\xc2\x85!"), "\xc3\xa9t\xc3\xa9!");
    EXPECT_EQ(CohortIdForDisplay("cut\xc3"), "cut");
}

}  // namespace
}  // namespace mf
