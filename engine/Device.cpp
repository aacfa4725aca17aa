/*
 * Turns command-line arguments into a device description. ParseDeviceOptions sorts the arguments
 * into device options and the rest, then walks the collected options twice: presets first, then
 * the others through Apply. Both walks write into one DeviceInfo that starts as the caller's base.
 * A value is checked in full before its field is written, so a malformed one adds a message and
 * changes nothing.
 */
#include "engine/Device.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mf {
namespace {

// hasValue tells an empty value from a missing one: "--model=" has a value of no characters, while
// "--model" as the last argument has none, and the two give different messages.
struct Option {
    std::string name;
    std::string value;
    bool hasValue = false;
};

// Decides whether the parser may consume the next argument. A new option with a value needs an
// entry here as well as a branch in Apply; without the entry it ends up in `rest`.
bool TakesValue(std::string_view name) {
    static constexpr std::string_view kValued[] = {"--device", "--screen",  "--dpi",
                                                   "--lang",   "--region",  "--model",
                                                   "--udid",   "--network", "--installed"};
    return std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
}

bool IsDeviceOption(std::string_view name) {
    return TakesValue(name) || name == "--offline";
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out.append(text);
    out.push_back('"');
    return out;
}

// The whole text must be one number: "12px" stops at the 'p' and is refused, as are "", "+5", "
// 5", "0", "-5" and a number too large for int.
std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

bool AllOf(std::string_view text, bool (*pred)(char)) {
    return std::all_of(text.begin(), text.end(), pred);
}

// Plain range checks keep the result independent of the locale and are well defined for negative
// chars, which std::isalpha is not.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiLetterOrDigit(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Applies one option other than --device; gives an error message when its value is malformed.
std::optional<std::string> Apply(const Option& option, DeviceInfo& device) {
    const std::string& name = option.name;
    std::string_view value = option.value;
    if (name == "--offline") {
        // Even "--offline=" is refused, because the equals sign alone sets hasValue.
        if (option.hasValue) return name + ": takes no value, got " + Quoted(value);
        device.reachability = Reachability::None;
        return std::nullopt;
    }
    if (!option.hasValue) return name + ": missing value";
    if (name == "--screen") {
        // The first lower-case 'x' splits the value: "800x1280" gives 800 and 1280. "800x" leaves
        // an empty height and "800x600x2" a height of "600x2", so both fail.
        auto x = value.find('x');
        std::optional<int> width, height;
        if (x != std::string_view::npos) {
            width = ParsePositiveInt(value.substr(0, x));
            height = ParsePositiveInt(value.substr(x + 1));
        }
        if (!width || !height) {
            return name + ": expected WIDTHxHEIGHT in whole pixels above 0, got " + Quoted(value);
        }
        device.screenWidth = *width;
        device.screenHeight = *height;
    } else if (name == "--dpi") {
        double dpi = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // from_chars also reads "inf" and "nan", and a NaN would slip through both comparisons,
        // hence the isfinite test.
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(dpi) || dpi <= 0 ||
            dpi > 1e6) {
            return name + ": expected a number of dots per inch above 0, got " + Quoted(value);
        }
        device.dpi = static_cast<float>(dpi);
    } else if (name == "--lang") {
        if (value.size() != 2 || !AllOf(value, IsAsciiLetter)) {
            return name + ": expected a two-letter language code, got " + Quoted(value);
        }
        device.language = Lower(value);
    } else if (name == "--region") {
        // Platforms report two-letter regions and, for a few areas, three-character ones ("419").
        if (value.size() < 2 || value.size() > 3 || !AllOf(value, IsAsciiLetterOrDigit)) {
            return name + ": expected a region code of two or three letters or digits, got " + Quoted(value);
        }
        device.region = Upper(value);
    } else if (name == "--model") {
        if (value.empty()) return name + ": expected a model name, got nothing";
        device.model = std::string(value);
    } else if (name == "--udid") {
        if (value.empty()) return name + ": expected an id, got nothing";
        device.uniqueId = std::string(value);
    } else if (name == "--network") {
        if (value == "none") {
            device.reachability = Reachability::None;
        } else if (value == "wifi") {
            device.reachability = Reachability::Wifi;
        } else if (value == "carrier") {
            device.reachability = Reachability::Carrier;
        } else {
            return name + ": expected none, wifi or carrier, got " + Quoted(value);
        }
    } else if (name == "--installed") {
        // Filled aside and moved in only once the entire list is read, so a bad id leaves the old
        // set whole. A repeated option replaces the earlier list instead of adding to it.
        std::set<std::string, std::less<>> apps;
        std::size_t start = 0;
        // The `<=` gives an empty last item its own turn: for "a," start becomes 2, equal to the
        // size, and the empty id is reported. For "a,b" start goes 0, 2, 4 and the loop ends.
        while (start <= value.size()) {
            std::size_t comma = std::min(value.find(',', start), value.size());
            std::string_view id = value.substr(start, comma - start);
            if (id.empty()) return name + ": expected package ids separated by commas, got " + Quoted(value);
            apps.emplace(id);
            start = comma + 1;
        }
        device.installedApps = std::move(apps);
    }
    return std::nullopt;
}

}  // namespace

float DeviceInfo::DiagonalInches() const {
    // Written as a negation so that a NaN dpi gives 0 too.
    if (!(dpi > 0)) return 0;
    float width = static_cast<float>(screenWidth) / dpi;
    float height = static_cast<float>(screenHeight) / dpi;
    return std::sqrt(height * height + width * width);
}

bool DeviceInfo::IsInstalled(std::string_view packageId) const {
    // The set's std::less<> compares string views directly, so the lookup builds no temporary
    // string.
    return installedApps.find(packageId) != installedApps.end();
}

DeviceInfo DeviceInfo::Phone() {
    return DeviceInfo{};
}

DeviceInfo DeviceInfo::Tablet() {
    // Starts from the phone defaults; what isn't set below, such as language and network, matches
    // the phone.
    DeviceInfo device;
    device.screenWidth = 1600;
    device.screenHeight = 2560;
    device.dpi = 300;
    device.model = "mergeforge tablet";
    return device;
}

std::optional<DeviceInfo> DeviceInfo::Preset(std::string_view name) {
    if (name == "phone") return Phone();
    if (name == "tablet") return Tablet();
    return std::nullopt;
}

DeviceOptions ParseDeviceOptions(std::span<const std::string> args, DeviceInfo base) {
    DeviceOptions result;
    std::vector<Option> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto equals = arg.find('=');
        // Without an equals sign the position is npos and substr takes the whole argument. Only
        // the first one splits, so a value may itself contain '='.
        std::string name = arg.substr(0, equals);
        if (!IsDeviceOption(name)) {
            result.rest.push_back(arg);
            continue;
        }
        Option option{name, {}, false};
        if (equals != std::string::npos) {
            option.value = arg.substr(equals + 1);
            option.hasValue = true;
        } else if (TakesValue(name) && i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, and ++i keeps the loop from
            // reading it again as an option. When there is none, hasValue stays false and the
            // error comes later.
            option.value = args[++i];
            option.hasValue = true;
        }
        options.push_back(std::move(option));
    }

    // The preset goes first so that the other options refine it whatever their order.
    for (const Option& option : options) {
        if (option.name != "--device") continue;
        std::optional<DeviceInfo> preset = option.hasValue ? DeviceInfo::Preset(option.value) : std::nullopt;
        if (!preset) {
            result.errors.push_back(option.hasValue
                                        ? "--device: expected phone or tablet, got " + Quoted(option.value)
                                        : "--device: missing value");
            // A bad preset leaves `base` as it was. With several good ones, the last decides.
            continue;
        }
        // A preset describes the screen only; who and where the player is stays as given.
        preset->uniqueId = base.uniqueId;
        preset->language = base.language;
        preset->region = base.region;
        preset->reachability = base.reachability;
        preset->installedApps = base.installedApps;
        // Model, screen size and dpi now come from the preset. A field added to DeviceInfo would
        // too, unless it is copied from `base` above.
        base = std::move(*preset);
    }
    // These run in command-line order, so the later of two options for one field wins: "--offline
    // --network=wifi" ends on wifi. Their errors follow those of --device, wherever each stood.
    for (const Option& option : options) {
        if (option.name == "--device") continue;
        if (auto error = Apply(option, base)) result.errors.push_back(std::move(*error));
    }
    result.device = std::move(base);
    return result;
}

}  // namespace mf
