// The data folder's growing files (the log, the analytics lines) stay within their limit: past it
// the file moves aside to "<name>.1" and starts again, whole lines on each side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/AnalyticsSdk.h"
#include "engine/CappedFile.h"
#include "engine/Log.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("mf_capped_" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CappedFile, MovesAsideWholeLinesOncePastItsLimitAndKeepsOneOlderFile) {
    Folder folder;
    const fs::path file = folder.path / "lines.jsonl";
    CappedFile capped;
    ASSERT_TRUE(capped.Open(file, 100));
    // 30 lines of 9 bytes, 11 to a file: the last two files' worth stay, lines 111 to 129.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(capped.WriteLine("line " + std::to_string(100 + i)));
    capped.Flush();
    EXPECT_LE(fs::file_size(file), 100u);
    EXPECT_LE(fs::file_size(CappedFile::AsideName(file)), 100u);
    EXPECT_FALSE(fs::exists(folder.path / "lines.jsonl.2"));
    std::string kept;
    for (int i = 111; i < 130; ++i) kept += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(Read(CappedFile::AsideName(file)) + Read(file), kept);
}

TEST(CappedFile, AFileAlreadyPastItsLimitIsMovedAsideWhenOpened) {
    Folder folder;
    const fs::path file = folder.path / "game.log";
    std::ofstream(file) << std::string(300, 'x') << "\n";
    CappedFile capped;
    ASSERT_TRUE(capped.Open(file, 100));
    EXPECT_EQ(capped.Size(), 0u);
    EXPECT_EQ(fs::file_size(CappedFile::AsideName(file)), 301u);
    ASSERT_TRUE(capped.Write("new\n"));
    capped.Close();
    EXPECT_EQ(Read(file), "new\n");
}

// The analytics SDK's file is one such file: an unattended run no longer grows it without end.
TEST(CappedFile, TheAnalyticsFileIsOne) {
    Folder folder;
    AnalyticsEventLog log;
    AnalyticsSdk sdk("app", folder.path, log);
    const std::string padding(1000, 'p');
    for (int i = 0; i < 1500; ++i) sdk.Track("tick", {{"padding", padding}});
    sdk.Flush();
    EXPECT_LE(fs::file_size(sdk.FilePath()), CappedFile::kDefaultLimit);
    EXPECT_TRUE(fs::exists(CappedFile::AsideName(sdk.FilePath())));
    EXPECT_TRUE(sdk.WritesToFile());
}

}  // namespace
}  // namespace mf
