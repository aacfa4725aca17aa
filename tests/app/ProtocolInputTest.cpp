// What a script sends is outside input: lines and values that would crash the driver, wrap a
// number or poison the save are refused with a clear error, and the game goes on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/scene/GameApp.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using json = nlohmann::json;

class ProtocolSession {
  public:
    // The inner parentheses make each comma an operator instead of an argument separator. The log
    // is silenced before the options and the app are built, and the app has started before the
    // driver is given it.
    ProtocolSession() : app_((Quiet(), FinishedGame())), driver_((app_.Start(), app_)) {}
    ~ProtocolSession() { Log::SetEcho(true); }
    json Send(std::string_view line) { return json::parse(driver_.HandleLine(line)); }
    double coins() const { return GameManager::Instance->TotalCoins; }
    double gems() const { return GameManager::Instance->TotalGems; }

  private:
    static void Quiet() {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Declared before driver_, so it is built first and destroyed last, after the driver that was
    // given it.
    GameApp app_;
    Driver driver_;
};

TEST(ProtocolInput, HostileLinesAndValuesAreRefusedWithAClearError) {
    // The brackets are balanced, so the line is well-formed JSON and its depth is the one thing to
    // refuse.
    const std::string deep =
        std::string(R"({"op":"cheat","spawn":)") + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* what;
        std::string line;
        const char* error;  // a part of the error
    };
    // Several numbers would look harmless once cut to 32 bits: 4294967296 is 2^32 and would become
    // cell 0, 4294967298 would become tier 2, and 18446744073709551615 would become -1. So the
    // range has to be checked before the value is narrowed.
    const Case cases[] = {
        {"nesting", deep, "nested deeper than 16"},
        {"a NUL byte", std::string(R"({"op":"cheat","coins":5})") + '\0' + R"({"op":"quit"})", "NUL"},
        {"a clock past the calendar", R"({"op":"clock","seconds":1e308})", "calendar"},
        {"a clock before year 1", R"({"op":"clock","seconds":-1e12})", "calendar"},
        {"a drag from beyond 32 bits", R"({"op":"drag","from":4294967296,"to":1})",
         "\"from\" is out of range"},
        {"a tier beyond 32 bits", R"({"op":"cheat","spawn":{"tier":4294967298,"cell":3}})",
         "\"tier\" is out of range"},
        {"a cell beyond 64 bits", R"({"op":"tapCell","cell":18446744073709551615})",
         "\"cell\" is out of range"},
        {"gold beyond 32 bits", R"({"op":"cheat","gold":2147483648})", "\"gold\" is out of range"},
        {"negative coins", R"({"op":"cheat","coins":-1e308})", "\"coins\" sets the amount"},
        {"absurd coins", R"({"op":"cheat","coins":1e308})", "\"coins\" sets the amount"},
        {"absurd gems", R"({"op":"cheat","gems":1e10})", "\"gems\" sets the amount"},
        {"coins as text", R"({"op":"cheat","coins":"lots"})", "\"coins\" sets the amount"},
        {"fractional gems", R"({"op":"cheat","gems":2.5})", "\"gems\" sets the amount: a whole number"},
        {"an unknown cheat key", R"({"op":"cheat","coinz":5})", "cheat: unknown key \"coinz\""},
    };
    // One session takes all the lines, so anything a refused line changed would still be there for
    // the state checks after the loop.
    ProtocolSession s;
    ASSERT_TRUE(s.Send(R"({"op":"cheat","spawn":{"tier":1,"cell":0},"coins":10})")["ok"].get<bool>());
    ASSERT_TRUE(s.Send(R"({"op":"advance","seconds":0.1})")["ok"].get<bool>());
    for (const Case& c : cases) {
        json reply = s.Send(c.line);
        EXPECT_FALSE(reply["ok"].get<bool>()) << c.what;
        // A reply without an error gives an empty string, in which no expected part is found.
        EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos)
            << c.what << ": " << reply.dump();
    }
    json state = s.Send(R"({"op":"state"})")["state"];
    EXPECT_EQ(state["cells"][0]["item"]["tier"], 1) << "the drag from 4294967296 moved nothing";
    // Cell 3 is where the refused spawn with the wrapping tier was aimed.
    EXPECT_TRUE(state["cells"][3]["item"].is_null());
    EXPECT_EQ(state["TotalGold"], 0);
    EXPECT_TRUE(s.Send(R"({"op":"clock","seconds":60})")["ok"].get<bool>()) << "the clock still moves";
}

// `cheat coins` and `gems` set the exact amount, whatever the amount before.
TEST(ProtocolInput, CheatSetsTheExactWalletAmount) {
    ProtocolSession s;
    // A double near 1e93 cannot hold a difference of 2.5e7: adding 2.5e7 - 1e93 to the old amount
    // would give 0, so the new amount must not be reached that way.
    ASSERT_TRUE(s.Send(R"({"op":"cheat","coins":1e93,"gems":2000000000})")["ok"].get<bool>());
    ASSERT_TRUE(s.Send(R"({"op":"cheat","coins":2.5e7,"gems":12})")["ok"].get<bool>());
    EXPECT_EQ(s.coins(), 2.5e7);
    EXPECT_EQ(s.gems(), 12);
    ASSERT_TRUE(s.Send(R"({"op":"cheat","coins":0})")["ok"].get<bool>());
    EXPECT_EQ(s.coins(), 0);
}

}  // namespace
}  // namespace mf
