/*
 * Stateless helpers decide which addresses may be used, describe the device and name media files.
 * GetUDID is the one function here that touches storage; it falls back to MakeUDID when neither
 * the platform nor the store gives a usable id. MediaPath builds a file name through
 * FilenameFromURL, which hashes the address with Sha256Hex, and IsInsideFolder then checks the
 * joined path. The hashing runs on plain arrays, so nothing is kept between calls.
 */
#include "game/crosspromo/OvixTools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace mf::OvixTools {
namespace {

// tolower is undefined for negative values, so a char that may be signed is widened through
// unsigned char first.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

// MakeUDID's cut-off of 248 rests on these being 62 characters; changing the set means changing
// that bound.
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// SHA-256 (FIPS 180-4).
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Folds one 64-byte block into the running state h. Blocks must come in order, because each starts
// from the state the previous one left.
void Compress(std::array<std::uint32_t, 8>& h, const unsigned char* block) {
    std::uint32_t w[64];
    // Words are read big-endian. Each byte is widened to 32 unsigned bits before the shift, so a
    // byte of 0x80 or more does not overflow a signed int.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t{block[i * 4]} << 24) | (std::uint32_t{block[i * 4 + 1]} << 16) |
               (std::uint32_t{block[i * 4 + 2]} << 8) | std::uint32_t{block[i * 4 + 3]};
    for (int i = 16; i < 64; ++i) {
        std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The eighth working variable is called k because h is already the state array.
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t t1 =
            k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The assignments run from the last variable to the first, so each value is copied on
        // before it is overwritten.
        k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

// The address's own extension (of its last path segment, before any query or fragment), lower case.
std::string ExtensionOf(std::string_view url) {
    // With no query or fragment, end is npos and substr keeps the whole address.
    std::size_t end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    // Looking only past the last slash keeps a dot in a folder from counting: "/v1.2/pic" has no
    // extension, while "/v1/pic.PNG?x=1" gives "png".
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(last.substr(dot + 1));
    for (char& c : ext) c = Lower(c);
    return ext;
}

}  // namespace

bool IsAllowedAddress(std::string_view url) {
    if (url.empty() || url.size() > kMaxAddressLength) return false;
    // The cast keeps bytes above 0x7f from turning negative and being taken for control
    // characters. A backslash is refused because some parsers read it as a slash and would end the
    // host elsewhere.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
    std::string_view rest;
    bool secure = StartsWithNoCase(url, "https://");
    if (secure) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // The host part ends at the first of these marks, so an '@' later in the path or query is
    // still accepted.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials in an address are refused: they only serve to disguise the host.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so the port is cut after the bracket:
    // "[::1]:8080" becomes "[::1]".
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return false;
    if (secure) return true;
    std::string lower(host);
    for (char& c : lower) c = Lower(c);
    return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

std::string MakeUDID() {
    std::random_device entropy;
    std::string id(kUdidPrefix);
    // Rejection keeps every character equally likely: 248 = 4 x 62.
    while (id.size() < kUdidLength) {
        unsigned value = entropy();
        for (int i = 0; i < 4 && id.size() < kUdidLength; ++i, value >>= 8) {
            unsigned byte = value & 0xffu;
            // Bytes 0 to 247 hit each of the 62 characters four times. Bytes 248 to 255 would give
            // "a" to "h" a fifth chance, so they are dropped and the outer loop draws more.
            if (byte < 248) id.push_back(kAlphabet[byte % kAlphabet.size()]);
        }
    }
    return id;
}

bool IsWellFormedUDID(std::string_view text) {
    return text.size() == kUdidLength && std::all_of(text.begin(), text.end(), IsAlnum);
}

// A platform id is returned without being stored. With a null store a self-made id is not kept, so
// each call returns a different one.
std::string GetUDID(KeyValueStore* store, const DeviceInfo& device) {
    if (!device.uniqueId.empty() && device.uniqueId != kUnsupportedIdentifier) return device.uniqueId;
    if (store) {
        std::string stored = store->GetString("udid");
        if (IsWellFormedUDID(stored)) return stored;
        // Separates a first run, which has no key and logs nothing, from a stored value that
        // failed the shape check.
        if (store->HasKey("udid"))
            Log::Line("ovix: the stored device id has the wrong shape; a new one is made");
    }
    std::string id = MakeUDID();
    if (store) {
        // Flushed at once, since losing the new id would give the device another one at the next
        // start.
        store->SetString("udid", id);
        store->Flush();
    }
    return id;
}

std::string UdidForLog(std::string_view udid) {
    return std::string(udid.substr(0, 4)) + "...";
}

// The model name is tried before the size, so a large iPhone is never measured. Without either
// name, exactly 6.5 inches still counts as a phone.
bool IsTablet(const DeviceInfo& device) {
    if (device.model.find("iPhone") != std::string::npos) return false;
    if (device.model.find("iPad") != std::string::npos) return true;
    return device.DiagonalInches() > 6.5f;
}

std::string GetLanguage(const DeviceInfo& device) {
    static constexpr std::string_view kKnown[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",
                                                  "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
                                                  "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
                                                  "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
    // Keeps the language and drops the region: "pt-BR" becomes "pt".
    std::string code = device.language.substr(0, 2);
    for (char& c : code) c = Lower(c);
    // Older and regional codes of the same languages.
    if (code == "iw") code = "he";
    // These replacements must come before the lookup: "nb" is not in the table and would otherwise
    // end up as "en".
    if (code == "in") code = "id";
    if (code == "nb" || code == "nn") code = "no";
    if (code == "sh" || code == "hr" || code == "bs") code = "sr";
    for (auto known : kKnown)
        if (code == known) return code;
    return "en";
}

std::string GetCountry(const DeviceInfo& device) {
    // "fr" gives "FR", while "419" is cut to "41", fails the letter test and gives "US".
    std::string code = device.region.substr(0, std::min<std::size_t>(device.region.size(), 2));
    if (code.size() < 2 || !std::all_of(code.begin(), code.end(),
                                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return "US";
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

bool IsLandscape(const DeviceInfo& device) {
    return device.screenWidth > device.screenHeight;
}

std::string Sha256Hex(std::string_view data) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Whole blocks are hashed in place and the rest goes to tail: 130 bytes give full = 128 and
    // left = 2.
    std::size_t full = data.size() / 64 * 64;
    for (std::size_t i = 0; i < full; i += 64)
        Compress(h, reinterpret_cast<const unsigned char*>(data.data() + i));
    unsigned char tail[128] = {};
    std::size_t left = data.size() - full;
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(full), data.end(), tail);
    tail[left] = 0x80;
    // The 0x80 mark and the 8-byte length need 9 bytes after the data: 55 left over fit one block,
    // 56 need a second.
    std::size_t blocks = left + 9 > 64 ? 2 : 1;
    // The length is counted in bits and written backwards from the end of the last block, which
    // makes it big-endian.
    std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    for (int i = 0; i < 8; ++i)
        tail[blocks * 64 - 1 - static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t b = 0; b < blocks; ++b) Compress(h, tail + b * 64);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (std::uint32_t word : h)
        for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHex[(word >> shift) & 0xf]);
    return out;
}

// After the switch ext is one of a few fixed words, so no text of the address itself reaches the
// file name. A ".gif" icon is named ".png"; only the name changes, not the content.
std::string FilenameFromURL(std::string_view url, MediaKind kind) {
    std::string ext = ExtensionOf(url);
    bool allowed = false;
    switch (kind) {
        case MediaKind::Icon:
        case MediaKind::Picture:
            allowed = ext == "png" || ext == "jpg" || ext == "jpeg";
            if (!allowed) ext = "png";
            break;
        case MediaKind::Video:
            allowed = ext == "mp4" || ext == "webm";
            if (!allowed) ext = "mp4";
            break;
    }
    // The query is hashed too, so the same picture with another "?v=" gets its own file.
    return Sha256Hex(url).substr(0, 32) + "." + ext;
}

// Works on the text of the paths alone: neither needs to exist and links are not resolved. A file
// in a subfolder is refused, because its parent is not the folder itself.
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::filesystem::path base = folder.lexically_normal();
    std::filesystem::path file = path.lexically_normal();
    if (!file.has_filename() || file.filename() == "." || file.filename() == "..") return false;
    std::filesystem::path parent = file.parent_path();
    // "dir/" and "dir" name the same folder.
    if (base.has_relative_path() && !base.has_filename()) base = base.parent_path();
    return parent == base;
}

std::optional<std::filesystem::path> MediaPath(const std::filesystem::path& folder, std::string_view url,
                                               MediaKind kind) {
    std::filesystem::path path = folder / FilenameFromURL(url, kind);
    if (!IsInsideFolder(folder, path)) return std::nullopt;
    return path;
}

}  // namespace mf::OvixTools
