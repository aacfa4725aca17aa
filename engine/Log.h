#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// Diagnostic log: every line goes to standard error (unless muted) and into a buffer that the
// headless driver drains with its `log` op and tests read back.
class Log {
  public:
    // Writes one diagnostic line.
    static void Line(std::string_view text);
    // Writes one line built from several pieces, without a temporary string per piece.
    template <class... Parts>
    static void Write(const Parts&... parts) {
        std::string& s = Scratch();
        s.clear();
        (Append(s, parts), ...);
        Line(s);
    }
    // Moves the buffered lines out, oldest first.
    static std::vector<std::string> Drain();
    // Lines buffered since the last drain (for tests).
    static const std::vector<std::string>& Buffered();
    // Stops echoing to standard error (tests that expect noisy failures).
    static void SetEcho(bool echo);
    static void Clear();

  private:
    static std::string& Scratch();
    static void Append(std::string& s, std::string_view v) { s.append(v); }
    static void Append(std::string& s, const char* v) { s.append(v); }
    static void Append(std::string& s, const std::string& v) { s.append(v); }
    static void Append(std::string& s, char c) { s.push_back(c); }
    static void Append(std::string& s, long long v) { s.append(std::to_string(v)); }
    static void Append(std::string& s, int v) { s.append(std::to_string(v)); }
    static void Append(std::string& s, unsigned v) { s.append(std::to_string(v)); }
    static void Append(std::string& s, long v) { s.append(std::to_string(v)); }
    static void Append(std::string& s, unsigned long v) { s.append(std::to_string(v)); }
    static void Append(std::string& s, double v);
};

}  // namespace mf
