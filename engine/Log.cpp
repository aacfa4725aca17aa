/*
 * Passes each line through Emit to the buffer, to standard error if the settings allow it, and to
 * the log file if one is open. Write and Info first join their pieces in the string Scratch owns.
 * Settings, buffer and file handle are globals shared by the whole process.
 */
#include "engine/Log.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mf {
namespace {
std::vector<std::string> g_lines;
bool g_echo = true;
bool g_verbose = false;
std::FILE* g_file = nullptr;
constexpr std::size_t kMaxBuffered = 4096;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
}  // namespace

void Log::Emit(std::string_view text, bool info) {
    if (g_echo && (!info || g_verbose)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) {
        std::fwrite(text.data(), 1, text.size(), g_file);
        std::fputc('\n', g_file);
        // A line is on disk before the game goes on, so a crash keeps what led to it.
        std::fflush(g_file);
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
    std::error_code ec;
    // For a missing file file_size returns the largest value, which passes the size test; ec, set
    // by then, stops the rename.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
        std::filesystem::rename(path, path + ".1", ec);
    g_file = std::fopen(path.c_str(), "a");
    if (!g_file) {
        Write("log: cannot open ", path, "; lines go to the terminal only");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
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
