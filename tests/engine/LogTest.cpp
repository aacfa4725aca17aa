/*
 * Checks the static line log: what reaches its memory buffer, its optional file and stderr. The
 * log's state belongs to the whole process, so both tests empty the buffer before writing and turn
 * echo back on, or leave it on, for whatever runs next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"

namespace mf {
namespace {

TEST(Log, LinesAreBufferedUntilDrained) {
    Log::SetEcho(false);
    Log::Clear();
    Log::Write("FIX EMPTY CELL BUG. CELL #", 7);
    auto lines = Log::Drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FIX EMPTY CELL BUG. CELL #7");
    EXPECT_TRUE(Log::Buffered().empty());
    Log::SetEcho(true);
}

TEST(Log, TheTerminalShowsCommentaryOnlyWhenVerboseWhileBufferAndFileKeepEveryLine) {
    // The process id in the name keeps test runs at the same time from sharing a file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("mf-log-test-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::SetEcho(true);
    Log::Clear();

    ::testing::internal::CaptureStderr();
    Log::Info("spawn crate");
    Log::Write("Save: stored coins 'x' are not a number; the wallet starts at 0");
    Log::SetVerbose(true);
    Log::Info("SpawnSecondBoxIfAvailable");
    Log::SetVerbose(false);
    std::string terminal = ::testing::internal::GetCapturedStderr();
    // The file is closed before it is read back, so no line can still be waiting in a write
    // buffer.
    Log::CloseFile();

    EXPECT_EQ(terminal,
              "Save: stored coins 'x' are not a number; the wallet starts at 0\nSpawnSecondBoxIfAvailable\n");
    // The buffer holds one line more than the terminal showed: "spawn crate" was written before
    // verbose was turned on.
    EXPECT_EQ(Log::Drain().size(), 3u);
    std::ifstream in(file);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(),
              "spawn crate\nSave: stored coins 'x' are not a number; the wallet starts at 0\n"
              "SpawnSecondBoxIfAvailable\n");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace mf
