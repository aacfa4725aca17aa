#pragma once
// Test stand-ins for a data folder that cannot be written: a read-only folder and a full disk.
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace mf::test {

// Makes a folder read-only while it lives: by its mode, and where the mode does not stop the
// writer (root), by the immutable attribute. Works() tells whether this machine allows it.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
        namespace fs = std::filesystem;
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        if (!Works())
            immutable_ = std::system(("chattr +i '" + dir_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFolder() {
        if (immutable_) (void)std::system(("chattr -i '" + dir_.string() + "' 2>/dev/null").c_str());
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Works() const {
        std::filesystem::path probe = dir_ / "probe";
        bool made = static_cast<bool>(std::ofstream(probe));
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return !made;
    }

  private:
    std::filesystem::path dir_;
    bool immutable_ = false;
};

// No file of this process grows past a few hundred bytes while it lives, as on a full disk; a
// write past the limit fails instead of ending the process.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old_;
        tiny.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace mf::test
