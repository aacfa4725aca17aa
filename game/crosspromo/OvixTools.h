#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

class KeyValueStore;
struct DeviceInfo;

// Device information sent with every kit request, the check every server-given address passes,
// and the naming of media files.
namespace OvixTools {

// The kinds of media the kit downloads; each has its own allowed file extensions and size.
enum class MediaKind { Icon, Picture, Video };

// The longest address the kit accepts from its server.
inline constexpr std::size_t kMaxAddressLength = 2048;
// The self-made device id: this prefix and 32 letters or digits.
inline constexpr std::string_view kUdidPrefix = "mf";
inline constexpr std::size_t kUdidLength = 34;

// Whether a server-given address may be fetched or opened: https (plain http only for a loopback
// host: 127.0.0.1, localhost, [::1]), a host, no blank or control character, at most
// kMaxAddressLength bytes.
bool IsAllowedAddress(std::string_view url);

// The device id: the platform's unique id unless it is "n/a", else the self-made one stored under
// "udid" (made from the system's entropy source, and made again when the stored one has the
// wrong shape).
std::string GetUDID(KeyValueStore* store, const DeviceInfo& device);
// A fresh self-made id (prefix + 32 characters from a-z, A-Z, 0-9, uniformly, from the system's
// entropy source, never the game's seeded draw).
std::string MakeUDID();
// Whether text has the shape of a self-made id.
bool IsWellFormedUDID(std::string_view text);
// A device id shortened for log lines: its first four characters only.
std::string UdidForLog(std::string_view udid);

// "tablet" or "phone": a model naming iPhone is a phone, iPad a tablet; otherwise a diagonal over
// 6.5 inches is a tablet.
bool IsTablet(const DeviceInfo& device);
// The two-letter language code among the languages the kit's server knows, else "en".
std::string GetLanguage(const DeviceInfo& device);
// The two-letter region code ("US" when there is none; longer codes are cut to two).
std::string GetCountry(const DeviceInfo& device);
// Screen width over height.
bool IsLandscape(const DeviceInfo& device);

// The media file name of an address: 32 hex characters of the SHA-256 of the whole address and an
// extension allowed for the kind (the address's own when allowed, else the kind's default). Two
// addresses give two names; a name never leaves its folder.
std::string FilenameFromURL(std::string_view url, MediaKind kind);
// The media file of an address inside folder, or nullopt when the path would leave it.
std::optional<std::filesystem::path> MediaPath(const std::filesystem::path& folder, std::string_view url,
                                               MediaKind kind);
// Whether path lies directly inside folder (checked on the normalised paths).
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);
// SHA-256 of data as 64 lower-case hex characters.
std::string Sha256Hex(std::string_view data);

}  // namespace OvixTools
}  // namespace mf
