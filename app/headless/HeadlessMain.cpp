/*
 * Plays one game from text: input lines go one by one to the driver, and its replies are written
 * back until a quit is handled or the input ends. The command-line entry parses the options first
 * and returns 2 on an error, before any game is built.
 */
#include "app/headless/HeadlessMain.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/headless/Driver.h"
#include "engine/Log.h"

namespace mf {

int RunHeadlessScript(const AppOptions& options, std::istream& in, std::ostream& out,
                      const DriverExtension& extend) {
    GameApp app(options);
    app.Start();
    Driver driver(app);
    if (extend) extend(driver, app);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << driver.HandleLine(line) << '\n';
        // A caller that waits for a reply before sending its next command would hang if the reply
        // stayed buffered.
        out.flush();
        if (driver.quitRequested()) return 0;
    }
    // Input ended without a quit: leave as the app would on its way out.
    app.Quit();
    return 0;
}

int RunHeadless(int argc, char** argv, const DriverExtension& extend) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedAppOptions parsed = ParseAppOptions(args);
    for (auto& e : parsed.errors) Log::Write("option: ", e);
    for (auto& r : parsed.rest) Log::Write("option: unknown '", r, "' ignored");
    if (!parsed.errors.empty()) return 2;
    std::ios::sync_with_stdio(false);
    return RunHeadlessScript(parsed.options, std::cin, std::cout, extend);
}

}  // namespace mf
