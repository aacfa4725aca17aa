#include "app/headless/HeadlessMain.h"

#include <iostream>
#include <string>

namespace mf {

// TODO(headless driver): replaced by the scripting protocol's driver; until then every command is
// answered with the same error, so a caller sees that nothing ran.
int RunHeadlessScript(const AppOptions&, std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << "{\"ok\":false,\"error\":\"headless driver not built yet\"}\n";
    }
    out.flush();
    return 0;
}

int RunHeadless(int, char**) {
    return RunHeadlessScript(AppOptions{}, std::cin, std::cout);
}

}  // namespace mf
