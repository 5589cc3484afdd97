// Bounded reads of regular files only, and writes flushed to the disk before and after their rename.
#include "platform/storage/outside_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::files {

namespace {

// Reads files whole under a size bound and replaces files through a temporary. readRegular checks
// the kind of file by its path, opens it, checks again on the open descriptor and then counts the
// bytes as they arrive. writeDurably fills the temporary, syncs it, renames it over the target and
// syncs the folder, in that order. Failures come back as a text or as false; nothing is logged
// here.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

std::string megabytes(std::size_t bytes) {
    return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// Owns one file descriptor, closed on whichever return ends the scope. Copying is deleted because
// two owners would close the same number twice. A negative value means nothing is owned.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting a failure of the close (a write's last chance to fail).
    bool close() {
        const int fd = fd_;
        // Given up before the close, so the destructor does not close the number again even when
        // this close reports a failure.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked: when 4 of 10 are accepted, the loop goes on
        // with the last 6. A return of 0 counts as failure, so the loop cannot spin.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

Read readRegular(const std::filesystem::path& file, std::size_t mostBytes) {
    Read result;
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0) {
        result.error = std::string("cannot read the file: ") + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(before.st_mode)) {
        result.error = "the file is " + kindOf(before.st_mode) + ", not a regular file";
        return result;
    }
    // Not blocking, in case a pipe took the file's place since.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    // This looks at what was actually opened, so the kind and size hold even if the path was given
    // another file after the first check.
    if (in.get() < 0 || ::fstat(in.get(), &opened) != 0) {
        result.error = std::string("cannot read the file: ") + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(opened.st_mode)) {
        result.error = "the file is " + kindOf(opened.st_mode) + ", not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(opened.st_size) > mostBytes) {
        result.error = "the file is larger than " + megabytes(mostBytes);
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(opened.st_size));
    // Read to its end, not to the size it had: a file that grows meanwhile is still held to the bound.
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = std::string("cannot read the file: ") + std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        // Checked before the append, so the text never grows past the bound; exactly mostBytes is
        // still accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > mostBytes) {
            result.error = "the file is larger than " + megabytes(mostBytes);
            return result;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    result.bytes = std::move(bytes);
    return result;
}

bool writeDurably(const std::filesystem::path& file, std::string_view bytes, std::string_view partSuffix) {
    const std::filesystem::path part = file.string() + std::string(partSuffix);
    auto fail = [&] {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    };
    {
        // O_TRUNC drops what an earlier cut-off write left, and O_NOFOLLOW makes the open fail
        // when the part's name is a symbolic link, so the bytes never land in the link's target.
        Descriptor out(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (out.get() < 0) return fail();
        // The sync comes before the rename; otherwise a power cut could leave the final name on
        // content that had not reached the disk.
        if (!writeAll(out.get(), bytes) || ::fsync(out.get()) != 0 || !out.close()) return fail();
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) return fail();
    syncFolder(file.parent_path());
    return true;
}

int removeLeftoverParts(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        // "save.db.part" is removed, but a file called just ".part" is kept, since no name comes
        // before the suffix.
        if (name.size() <= kPartSuffix.size() ||
            name.compare(name.size() - kPartSuffix.size(), kPartSuffix.size(), kPartSuffix) != 0)
            continue;
        std::error_code ignored;
        if (std::filesystem::remove(item.path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace engine::files
