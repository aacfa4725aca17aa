#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mf {

// A sprite id; 0 is no sprite.
using SpriteId = int;

// RGBA pixels of a sprite, row-major from the top row, 0xAABBGGRR per pixel in memory byte order
// R, G, B, A.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The sprites of the game: each is made by a generator when a renderer first needs it, so a
// headless run never pays for pictures.
class SpriteRegistry {
  public:
    using Generator = std::function<SpritePixels()>;

    // Registers a sprite by name; the same name returns the same id.
    SpriteId Add(const std::string& name, Generator generator);
    SpriteId Find(const std::string& name) const;
    const std::string& Name(SpriteId id) const;
    // Pixels of a sprite, generated on first use; null for an unknown id.
    const SpritePixels* Pixels(SpriteId id);
    int Count() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        std::string name;
        Generator generator;
        SpritePixels pixels;
        bool generated = false;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, SpriteId> byName_;
};

}  // namespace mf
