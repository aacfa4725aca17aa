#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, LinesAreBufferedUntilDrained) {
    mf::Log::SetEcho(false);
    mf::Log::Clear();
    mf::Log::Write("FIX EMPTY CELL BUG. CELL #", 7);
    auto lines = mf::Log::Drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FIX EMPTY CELL BUG. CELL #7");
    EXPECT_TRUE(mf::Log::Buffered().empty());
    mf::Log::SetEcho(true);
}
