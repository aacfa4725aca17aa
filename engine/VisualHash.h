#pragma once
#include <bit>
#include <cstdint>
#include <string_view>

namespace mf {

// Folds everything a frame would draw into one number, so a window can tell a frame that changed
// nothing on screen (and skip drawing it) from one that did. Components add what they show.
class VisualHash {
  public:
    void Add(std::uint64_t v) {
        // A 64-bit multiply-rotate mix: every bit of v reaches every bit of the state.
        state_ = (std::rotl(state_ ^ (v * 0x9e3779b97f4a7c15ull), 27) * 0xbf58476d1ce4e5b9ull) +
                 0x94d049bb133111ebull;
    }
    void Add(float v) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 0x51 : 0x2a)); }
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void Add(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        std::uint64_t word = 0;
        int bytes = 0;
        for (char c : text) {
            word = word << 8 | static_cast<unsigned char>(c);
            if (++bytes == 8) {
                Add(word);
                word = 0;
                bytes = 0;
            }
        }
        if (bytes > 0) Add(word);
    }
    std::uint64_t value() const { return state_; }

  private:
    std::uint64_t state_ = 0x243f6a8885a308d3ull;
};

}  // namespace mf
