#include "engine/Log.h"

#include <charconv>
#include <cstdio>

#include "engine/CappedFile.h"

namespace mf {
namespace {
std::vector<std::string> g_lines;
bool g_echo = true;
bool g_verbose = false;
constexpr std::size_t kMaxBuffered = 4096;
// The log file, held to 1 MiB (and one older file beside it). Never destroyed: a line may be
// logged while other statics go at exit.
CappedFile& File() {
    static auto* file = new CappedFile();
    return *file;
}
}  // namespace

void Log::Emit(std::string_view text, bool info) {
    if (g_echo && (!info || g_verbose)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (File().IsOpen()) {
        File().WriteLine(text);
        // A line is on disk before the game goes on, so a crash keeps what led to it.
        File().Flush();
    }
    // A long unattended run must not grow the buffer without bound.
    if (g_lines.size() >= kMaxBuffered) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxBuffered / 2);
    g_lines.emplace_back(text);
}

std::vector<std::string> Log::Drain() {
    std::vector<std::string> out;
    out.swap(g_lines);
    return out;
}

const std::vector<std::string>& Log::Buffered() {
    return g_lines;
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}
void Log::SetVerbose(bool verbose) {
    g_verbose = verbose;
}
void Log::Clear() {
    g_lines.clear();
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    if (!File().Open(path)) {
        Write("log: cannot open ", path, "; lines go to the terminal only");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    File().Close();
}

std::string& Log::Scratch() {
    static std::string s;
    return s;
}

void Log::Append(std::string& s, double v) {
    char buf[32];
    // The shortest exact form of a double takes at most 24 characters, so it fits.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

}  // namespace mf
