/*
 * Checks how a device description is built from a preset and command-line options. Parse hands the
 * arguments and a base device to ParseDeviceOptions, which returns the resulting device, one
 * message per bad option and the arguments it did not recognise. The tables below run one set of
 * arguments per row from a fresh phone base, so rows do not affect one another. The last tests
 * cover what spans several options: order, reporting of more than one fault, and what a preset
 * leaves alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Device.h"

namespace {

// Above this diagonal the board lays itself out for a tablet.
constexpr float kTabletInches = 6.5f;

// The phone is the default base, so a test that gives no base can compare its result with a fresh
// DeviceInfo::Phone().
mf::DeviceOptions Parse(std::vector<std::string> args, mf::DeviceInfo base = mf::DeviceInfo::Phone()) {
    return mf::ParseDeviceOptions(args, std::move(base));
}

// The diagonal is the root of width squared plus height squared, divided by dpi: 300 by 400 pixels
// give 500, and at 100 dpi that is 5.0 inches. A zero or negative dpi gives 0 in place of a
// division.
TEST(DeviceInfo, DiagonalComesFromPixelsOverDpi) {
    struct Case {
        int width, height;
        float dpi, inches;
    };
    const Case cases[] = {
        {1080, 1920, 420, 5.2449f}, {1600, 2560, 300, 10.0631f}, {300, 400, 100, 5.0f},
        {1440, 2560, 0, 0},         {1440, 2560, -10, 0},
    };
    for (const Case& c : cases) {
        mf::DeviceInfo device;
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        device.dpi = c.dpi;
        EXPECT_NEAR(device.DiagonalInches(), c.inches, 1e-3) << c.width << "x" << c.height << "@" << c.dpi;
    }
}

TEST(DeviceInfo, PhonePresetIsBelowTheTabletDiagonalAndTabletAbove) {
    EXPECT_LT(mf::DeviceInfo::Phone().DiagonalInches(), kTabletInches);
    EXPECT_GT(mf::DeviceInfo::Tablet().DiagonalInches(), kTabletInches);
    // An unknown name gives an empty result and not some default device, which lets the option
    // parser report "--device watch" as an error.
    EXPECT_FALSE(mf::DeviceInfo::Preset("watch").has_value());
}

TEST(ParseDeviceOptions, GoodOptionsSetTheirFields) {
    struct Case {
        std::vector<std::string> args;
        // A function per row lets it look at just the fields its options should have changed.
        std::function<void(const mf::DeviceInfo&)> check;
    };
    const Case cases[] = {
        {{}, [](const mf::DeviceInfo& d) { EXPECT_EQ(d.screenWidth, 1080); }},
        {{"--device", "tablet"},
         [](const mf::DeviceInfo& d) {
             EXPECT_EQ(d.screenWidth, 1600);
             EXPECT_EQ(d.dpi, 300);
         }},
        {{"--screen", "720x1280", "--dpi", "320"},
         [](const mf::DeviceInfo& d) {
             EXPECT_EQ(d.screenWidth, 720);
             EXPECT_EQ(d.screenHeight, 1280);
             EXPECT_EQ(d.dpi, 320);
         }},
        {{"--dpi=227.5"}, [](const mf::DeviceInfo& d) { EXPECT_EQ(d.dpi, 227.5f); }},
        {{"--lang", "DE", "--region", "at"},
         [](const mf::DeviceInfo& d) {
             // Case is normalised in opposite directions: language to lower and region to upper. A
             // region may also be three digits, as the "419" row shows.
             EXPECT_EQ(d.language, "de");
             EXPECT_EQ(d.region, "AT");
         }},
        {{"--region", "419"}, [](const mf::DeviceInfo& d) { EXPECT_EQ(d.region, "419"); }},
        {{"--model", "iPad Pro", "--udid", "ab12"},
         [](const mf::DeviceInfo& d) {
             EXPECT_EQ(d.model, "iPad Pro");
             EXPECT_EQ(d.uniqueId, "ab12");
         }},
        {{"--offline"}, [](const mf::DeviceInfo& d) { EXPECT_FALSE(d.IsReachable()); }},
        {{"--network", "carrier"},
         [](const mf::DeviceInfo& d) { EXPECT_EQ(d.reachability, mf::Reachability::Carrier); }},
        {{"--installed", "com.a.game,com.b.app"},
         [](const mf::DeviceInfo& d) {
             EXPECT_TRUE(d.IsInstalled("com.a.game"));
             EXPECT_TRUE(d.IsInstalled("com.b.app"));
             // Names are compared whole, so the beginning of an installed name does not count as
             // installed.
             EXPECT_FALSE(d.IsInstalled("com.a"));
         }},
        // The preset is the base whatever its place; the options refine it.
        {{"--screen", "800x1280", "--device", "tablet"},
         [](const mf::DeviceInfo& d) {
             // Applying the arguments strictly left to right would let the tablet's width of 1600
             // overwrite this 800. The density and model still come from the preset.
             EXPECT_EQ(d.screenWidth, 800);
             EXPECT_EQ(d.dpi, 300);
             EXPECT_EQ(d.model, "mergeforge tablet");
         }},
        {{"--lang", "fr", "--offline", "--device", "tablet"},
         [](const mf::DeviceInfo& d) {
             EXPECT_EQ(d.language, "fr");
             EXPECT_FALSE(d.IsReachable());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        mf::DeviceOptions options = Parse(c.args);
        EXPECT_TRUE(options.Ok()) << ::testing::PrintToString(options.errors);
        // An empty rest shows that the option's value was consumed along with its name and not
        // passed on as a stray argument.
        EXPECT_TRUE(options.rest.empty());
        c.check(options.device);
    }
}

TEST(ParseDeviceOptions, MalformedValuesGiveAMessageAndKeepTheField) {
    struct Case {
        std::vector<std::string> args;
        std::string messageStart;
    };
    // Several rows get past a careless number parser: "nan" and "inf" are valid floating-point
    // text, "420dpi" starts with a number, and 99999999999 does not fit a 32-bit int. One empty
    // entry spoils a whole --installed list, and --offline is a switch that refuses a value.
    const Case cases[] = {
        {{"--screen", "12"}, "--screen: "},
        {{"--screen", "x1920"}, "--screen: "},
        {{"--screen", "1080x"}, "--screen: "},
        {{"--screen", "0x1920"}, "--screen: "},
        {{"--screen", "-1080x1920"}, "--screen: "},
        {{"--screen", "1080x1920x3"}, "--screen: "},
        {{"--screen", "99999999999x2"}, "--screen: "},
        {{"--dpi", "-3"}, "--dpi: "},
        {{"--dpi", "0"}, "--dpi: "},
        {{"--dpi", "nan"}, "--dpi: "},
        {{"--dpi", "inf"}, "--dpi: "},
        {{"--dpi", "420dpi"}, "--dpi: "},
        {{"--dpi"}, "--dpi: missing value"},
        {{"--device", "watch"}, "--device: "},
        {{"--device"}, "--device: missing value"},
        {{"--lang", "eng"}, "--lang: "},
        {{"--lang", "e1"}, "--lang: "},
        {{"--region", "U"}, "--region: "},
        {{"--region", "U-S"}, "--region: "},
        {{"--model", ""}, "--model: "},
        {{"--udid="}, "--udid: "},
        {{"--network", "5g"}, "--network: "},
        {{"--installed", "a,,b"}, "--installed: "},
        {{"--installed", "a,"}, "--installed: "},
        {{"--offline=yes"}, "--offline: "},
    };
    const mf::DeviceInfo phone = mf::DeviceInfo::Phone();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        mf::DeviceOptions options = Parse(c.args);
        // This has to be fatal, since the next line reads the first message.
        ASSERT_EQ(options.errors.size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a "starts with" test
        // that leaves the rest of the wording open.
        EXPECT_EQ(options.errors[0].rfind(c.messageStart, 0), 0u) << options.errors[0];
        const mf::DeviceInfo& d = options.device;
        EXPECT_EQ(d.screenWidth, phone.screenWidth);
        EXPECT_EQ(d.screenHeight, phone.screenHeight);
        EXPECT_EQ(d.dpi, phone.dpi);
        EXPECT_EQ(d.language, phone.language);
        EXPECT_EQ(d.region, phone.region);
        EXPECT_EQ(d.model, phone.model);
        EXPECT_EQ(d.reachability, phone.reachability);
        // The "a,,b" row must not leave its good names behind, so a list is taken whole or not at
        // all.
        EXPECT_TRUE(d.installedApps.empty());
    }
}

TEST(ParseDeviceOptions, OtherArgumentsPassThroughInOrderAndEachBadOptionIsReported) {
    // The parser does not know --seed, so its "7" passes through as an argument in its own right,
    // whereas "-3" is taken as the value of --dpi although it starts with a dash. The language
    // between the two bad options still applies, so an error does not end the parsing.
    mf::DeviceOptions options = Parse(
        {"--headless", "--seed", "7", "--dpi", "-3", "--lang", "fr", "--data-dir=/tmp/x", "--screen", "12"});
    EXPECT_EQ(options.rest, (std::vector<std::string>{"--headless", "--seed", "7", "--data-dir=/tmp/x"}));
    EXPECT_EQ(options.errors.size(), 2u);
    EXPECT_EQ(options.device.language, "fr");
}

// A preset replaces the hardware side of the base and keeps the identifier, region and installed
// apps, so switching to a tablet does not turn the player into someone else.
TEST(ParseDeviceOptions, PresetKeepsWhoAndWhereThePlayerIs) {
    mf::DeviceInfo base;
    base.uniqueId = "stored-id";
    base.region = "DE";
    base.installedApps = {"com.x"};
    mf::DeviceOptions options = Parse({"--device", "tablet"}, base);
    EXPECT_EQ(options.device.uniqueId, "stored-id");
    EXPECT_EQ(options.device.region, "DE");
    EXPECT_TRUE(options.device.IsInstalled("com.x"));
}

}  // namespace
