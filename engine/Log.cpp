#include "engine/Log.h"

#include <charconv>
#include <cstdio>

namespace mf {
namespace {
std::vector<std::string> g_lines;
bool g_echo = true;
constexpr std::size_t kMaxBuffered = 4096;
}  // namespace

void Log::Line(std::string_view text) {
    if (g_echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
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
void Log::Clear() {
    g_lines.clear();
}

std::string& Log::Scratch() {
    static std::string s;
    return s;
}

void Log::Append(std::string& s, double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

}  // namespace mf
