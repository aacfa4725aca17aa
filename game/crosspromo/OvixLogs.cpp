/*
 * Filters the kit's lines by one shared level before the game's log.
 */
#include "game/crosspromo/OvixLogs.h"

#include "engine/Log.h"

namespace mf {

void OvixLogs::Log(std::string_view text, LogLevel level) {
    // NONE is 0, so without its own test every level would pass.
    if (levelToDisplay == LogLevel::NONE || static_cast<int>(level) < static_cast<int>(levelToDisplay))
        return;
    mf::Log::Info("ovix: ", text);
}

void OvixLogs::LogError(std::string_view text) {
    if (levelToDisplay == LogLevel::NONE) return;
    mf::Log::Write("ovix: ", text);
}

}  // namespace mf
