/*
 * Appends text to one file and keeps count of its bytes, so that each write can decide beforehand
 * whether the file has to be moved aside. Open sets the path and limit the other methods rely on
 * and takes the starting count from the disk. A failed write closes the file, and later writes
 * then return false until Open is called again.
 */
#include "engine/CappedFile.h"

#include <system_error>

namespace mf {

std::filesystem::path CappedFile::AsideName(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".1";
    return aside;
}

bool CappedFile::Open(const std::filesystem::path& path, std::uintmax_t limit) {
    Close();
    path_ = path;
    limit_ = limit;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : size;
    if (size_ > limit_) return MoveAside();
    file_ = std::fopen(path.c_str(), "ab");
    return file_ != nullptr;
}

bool CappedFile::MoveAside() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, AsideName(path_), ec);
    // A file that cannot be moved is begun again in place rather than left to grow.
    file_ = std::fopen(path_.c_str(), ec ? "wb" : "ab");
    size_ = 0;
    return file_ != nullptr;
}

bool CappedFile::Write(std::string_view text) {
    if (!file_) return false;
    // An empty file takes text of any length, so one longer than the limit is still written whole.
    // With a limit of 100 and 90 bytes held, 10 more fit and 11 move the file.
    if (size_ > 0 && size_ + text.size() > limit_ && !MoveAside()) return false;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        Close();
        return false;
    }
    size_ += text.size();
    return true;
}

bool CappedFile::WriteLine(std::string_view text) {
    if (!file_) return false;
    if (size_ > 0 && size_ + text.size() + 1 > limit_ && !MoveAside()) return false;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) {
        Close();
        return false;
    }
    size_ += text.size() + 1;
    return true;
}

bool CappedFile::Flush() {
    return file_ && std::fflush(file_) == 0;
}

void CappedFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

}  // namespace mf
