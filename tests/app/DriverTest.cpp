/*
 * Scripts go through the headless runner one JSON command per line, and its replies are compared
 * as text or parsed JSON. The tests pin the protocol's contract: each line gets one JSON reply,
 * bad input is refused without ending the run, equal seeds replay equal output, and quit stops
 * reading. RunScript starts a separate run for each call, so tests share nothing but the log's
 * echo switch, and Lines cuts the output so that reply i answers line i.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessMain.h"
#include "engine/Log.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

// The newline that ends the last reply adds no extra element, while an empty line in between stays
// as an empty string, so the size is the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The options are a copy, so setting `demo` leaves the caller's untouched. The status is checked
// with EXPECT, which carries on after a failure, so the echo is switched back on and the output is
// still returned.
std::string RunScript(const std::string& script, AppOptions options = FinishedGame()) {
    options.demo = true;
    std::istringstream in(script);
    std::ostringstream out;
    Log::SetEcho(false);
    EXPECT_EQ(RunHeadlessScript(options, in, out), 0);
    Log::SetEcho(true);
    return out.str();
}

TEST(Driver, AnswersEveryLineWithExactlyOneJsonLineAndSurvivesMalformedInput) {
    // Only the first and last commands are valid. The empty string counts as a line too and must
    // get its own refusal.
    const std::vector<std::string> script = {
        R"({"op":"advance","seconds":0.5})",
        "not json at all",
        R"({"op":"advance"})",
        R"({"op":"advance","seconds":-1})",
        R"({"op":"frames","count":1.5})",
        R"("just a string")",
        R"({"no":"op"})",
        R"({"op":"click","action":"Nope.OnClick_Nothing"})",
        R"({"op":"widget"})",
        R"({"op":"ad","next":"explode"})",
        "",
        R"({"op":"frames","count":2})",
    };
    std::string input;
    for (auto& l : script) input += l + "\n";
    auto replies = Lines(RunScript(input));
    ASSERT_EQ(replies.size(), script.size());
    std::vector<bool> ok;
    for (auto& r : replies) {
        // With exceptions off, a reply that is not JSON comes back as a discarded value, so the
        // test fails with the offending text instead of a parse exception.
        auto j = nlohmann::json::parse(r, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r;
        ASSERT_TRUE(j.contains("ok")) << r;
        if (!j["ok"].get<bool>()) {
            EXPECT_TRUE(j["error"].is_string()) << r;
        }
        ok.push_back(j["ok"].get<bool>());
    }
    // Ten refusals stand between two successes; the final true shows that the session still runs
    // frames after all the bad lines.
    EXPECT_EQ(ok, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false,
                                     false, true}));
}

TEST(Driver, TheSameScriptPrintsTheSameOutputTwice) {
    // The log and the widget tree are part of the script so that the comparison covers them as
    // well as the plain replies.
    const std::string script = R"({"op":"advance","seconds":2})"
                               "\n"
                               R"({"op":"click","action":"Demo.OnClick_Hello"})"
                               "\n"
                               R"({"op":"widget","name":"TimeText"})"
                               "\n"
                               R"({"op":"log"})"
                               "\n"
                               R"({"op":"tree"})"
                               "\n";
    AppOptions options = FinishedGame();
    options.seed = 42;
    std::string first = RunScript(script, options);
    std::string second = RunScript(script, options);
    EXPECT_EQ(first, second);
    // Two identical error outputs would also be equal, so this checks that the clock text really
    // reached 2 s.
    EXPECT_NE(first.find("Time 2 s"), std::string::npos);
}

// Jittered frames vary around 1/40 s as the window's do, from a source seeded by --seed: the same
// seed replays the same frames, and `advance` still lands exactly on the time asked for.
TEST(Driver, JitteredFramesVaryAroundAFortiethOfASecondAndReplayByTheSeed) {
    // The first two commands use accepted jitter values; the last two, 1.5 and a text, must be
    // refused.
    const std::string script = R"({"op":"advance","seconds":2,"jitter":0.5})"
                               "\n"
                               R"({"op":"frames","count":40,"jitter":1})"
                               "\n"
                               R"({"op":"advance","seconds":1,"jitter":1.5})"
                               "\n"
                               R"({"op":"frames","count":1,"jitter":"lots"})"
                               "\n";
    AppOptions options = FinishedGame();
    options.seed = 7;
    std::string first = RunScript(script, options);
    EXPECT_EQ(first, RunScript(script, options));
    // Another seed has to change the output, otherwise the equality above could hold with the seed
    // ignored.
    options.seed = 8;
    EXPECT_NE(first, RunScript(script, options));
    auto replies = Lines(first);
    ASSERT_EQ(replies.size(), 4u);
    auto advance = nlohmann::json::parse(replies[0]);
    EXPECT_NEAR(advance["time"].get<double>(), 2.0, 1e-5);
    // Even frames of 0.025 s would need exactly 80 for 2 s, so any other count shows that the
    // jitter took effect.
    EXPECT_NE(advance["frames"].get<long>(), 80) << "frames of varying length";
    // The reported time runs on from the first command, so its 2 s are taken off. Forty frames
    // average about 1 s in total, and the bounds allow 0.5 s to 1.5 s.
    double frames = nlohmann::json::parse(replies[1])["time"].get<double>() - 2.0;
    EXPECT_GT(frames, 40 * 0.025 * 0.5);
    EXPECT_LT(frames, 40 * 0.025 * 1.5);
    EXPECT_NE(frames, 1.0);
    EXPECT_FALSE(nlohmann::json::parse(replies[2])["ok"].get<bool>());
    EXPECT_FALSE(nlohmann::json::parse(replies[3])["ok"].get<bool>());
}

TEST(Driver, ClickPressAndReleaseReachAButtonByActionOrPathAsATap) {
    // The press names the button by action and the release by path, so both ways must find the
    // same button. The count goes from 1 after the click to 2 after the first release.
    const std::vector<std::string> script = {
        R"({"op":"click","path":"Canvas/HelloButton"})",
        R"({"op":"press","action":"Demo.OnClick_Hello"})",
        R"({"op":"widget","path":"Canvas/HelloButton/Text"})",
        R"({"op":"release","path":"Canvas/HelloButton"})",
        R"({"op":"release","action":"Demo.OnClick_Hello"})",
        R"({"op":"widget","path":"Canvas/HelloButton/Text"})",
        R"({"op":"click","path":"Canvas/TimeText"})",
        R"({"op":"click","path":"Canvas/HelloButton","action":"Demo.OnClick_Hello"})",
        R"({"op":"press"})",
    };
    std::string input;
    for (auto& l : script) input += l + "\n";
    auto replies = Lines(RunScript(input));
    ASSERT_EQ(replies.size(), script.size());
    // Valid only after the size check above, since the index is not checked here.
    auto reply = [&](int i) { return nlohmann::json::parse(replies[static_cast<std::size_t>(i)]); };
    EXPECT_TRUE(reply(0)["ok"].get<bool>()) << replies[0];
    EXPECT_TRUE(reply(1)["ok"].get<bool>()) << replies[1];
    // The press alone clicks nothing; its release does, and a second release has nothing to lift.
    EXPECT_EQ(reply(2)["text"], "Tapped 1");
    EXPECT_TRUE(reply(3)["ok"].get<bool>());
    EXPECT_TRUE(reply(4)["ok"].get<bool>());
    EXPECT_EQ(reply(5)["text"], "Tapped 2");
    EXPECT_EQ(reply(6)["error"], "click: no button at 'Canvas/TimeText'");
    // Giving both a path and an action is refused, just as giving neither is in the next reply.
    EXPECT_FALSE(reply(7)["ok"].get<bool>());
    EXPECT_EQ(reply(8)["error"], "press: needs \"action\" or \"path\"");
}

TEST(Driver, QuitEndsTheScriptAndLaterLinesAreNotRead) {
    auto replies = Lines(RunScript("{\"op\":\"quit\"}\n{\"op\":\"advance\",\"seconds\":1}\n"));
    // A single reply means the advance after quit was never answered; the check must stop the test
    // here because the next line indexes the first reply.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], R"({"ok":true})");
}

}  // namespace
}  // namespace mf
