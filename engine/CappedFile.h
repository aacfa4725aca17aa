#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace mf {

// A file in the data folder that only grows by appending (the log, the analytics lines), held to a
// size: once it has passed its limit it is moved to "<path>.1" (the older one there goes) and a new
// one is begun, so the folder keeps at most about twice the limit of it. Lines are never split
// between the two.
class CappedFile {
  public:
    static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{1} << 20;

    CappedFile() = default;
    ~CappedFile() { Close(); }
    CappedFile(const CappedFile&) = delete;
    CappedFile& operator=(const CappedFile&) = delete;

    // Opens `path` for appending; a file already past the limit is moved aside first. False when
    // it cannot be opened.
    bool Open(const std::filesystem::path& path, std::uintmax_t limit = kDefaultLimit);
    // Appends text (a whole line or lines), moving the file aside first when the text would take
    // it past its limit. False when nothing could be written (the file is closed then).
    bool Write(std::string_view text);
    // Appends text and a line break, as one.
    bool WriteLine(std::string_view text);
    // Pushes what was written to the file; false when that failed.
    bool Flush();
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // The bytes in the current file.
    std::uintmax_t Size() const { return size_; }
    // Where the file that was moved aside goes.
    static std::filesystem::path AsideName(const std::filesystem::path& path);

  private:
    bool MoveAside();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    std::uintmax_t limit_ = kDefaultLimit;
};

}  // namespace mf
