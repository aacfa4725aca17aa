#pragma once
#include <string_view>

namespace mf {

// The kit's own log filter: its lines go to the game's diagnostic log only at or above the chosen
// level; errors show whenever logging is not off.
class OvixLogs {
  public:
    enum class LogLevel { NONE = 0, ALL_EVENTS = 1, SOME_EVENTS = 2, FEW_EVENTS = 3 };

    // Chooses the lowest level that is printed (NONE silences the kit).
    static void SetLevel(LogLevel level) { levelToDisplay = level; }
    static LogLevel Level() { return levelToDisplay; }
    // Prints text when its level is at or above the chosen one.
    static void Log(std::string_view text, LogLevel level);
    // Prints text as an error unless the kit is silenced.
    static void LogError(std::string_view text);

  private:
    static inline LogLevel levelToDisplay = LogLevel::SOME_EVENTS;
};

}  // namespace mf
