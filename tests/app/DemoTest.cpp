#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless/Demo.h"
#include "engine/Log.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

TEST(ReadableDemo, TellsAPersonWhatHappensWithoutProtocolJsonOrTerminalChatter) {
    Log::SetEcho(true);
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    int status = RunReadableDemo(FinishedGame(), out);
    std::string terminal = ::testing::internal::GetCapturedStderr();
    std::string text = out.str();
    EXPECT_EQ(status, 0);
    // The board after the first drop: the two new pieces on cells 5 and 6 of a four-column board.
    EXPECT_NE(text.find("       .   .   .   .\n       .   1   1   .\n"), std::string::npos) << text;
    EXPECT_NE(text.find("they merge into 2. Revolver"), std::string::npos) << text;
    EXPECT_NE(text.find("minute 10: "), std::string::npos) << text;
    EXPECT_NE(text.find("best weapon "), std::string::npos) << text;
    EXPECT_NE(text.find(" crates opened, "), std::string::npos) << text;
    EXPECT_EQ(text.find("\"ok\""), std::string::npos) << text;
    // Crates spawn all the time; their commentary stays off the terminal.
    EXPECT_EQ(terminal.find("spawn crate"), std::string::npos) << terminal;
}

}  // namespace
}  // namespace mf
