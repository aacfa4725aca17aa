#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// Diagnostic log. Every line goes into a buffer that the headless driver drains with its `log` op
// (and tests read back) and into the log file when one is open. The terminal (standard error) is
// kept quiet: it shows the lines that say something went wrong (Write, Line) and shows the game's
// running commentary (Info: a crate spawned, a step of a flow) only when verbose.
class Log {
  public:
    // Writes one line about something that went wrong and was handled (bad input, a failure): it
    // always reaches the terminal.
    static void Line(std::string_view text) { Emit(text, false); }
    // The same, built from several pieces without a temporary string per piece.
    template <class... Parts>
    static void Write(const Parts&... parts) {
        Emit(Build(parts...), false);
    }
    // Writes one line of the game's running commentary: on the terminal only when verbose.
    template <class... Parts>
    static void Info(const Parts&... parts) {
        Emit(Build(parts...), true);
    }
    // Moves the buffered lines out, oldest first.
    static std::vector<std::string> Drain();
    // Lines buffered since the last drain (for tests).
    static const std::vector<std::string>& Buffered();
    // Stops every line reaching the terminal (tests that expect noisy failures).
    static void SetEcho(bool echo);
    // Shows the running commentary on the terminal too (--verbose).
    static void SetVerbose(bool verbose);
    // Appends every line to this file from now on; whenever it would pass 1 MiB, at the open or
    // during a long session, it is moved to "<path>.1" (the older one there goes) and begun again,
    // so the log takes at most about 2 MiB. False when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void Clear();

  private:
    static void Emit(std::string_view text, bool info);
    template <class... Parts>
    static std::string_view Build(const Parts&... parts) {
        std::string& s = Scratch();
        s.clear();
        (Append(s, parts), ...);
        return s;
    }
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
