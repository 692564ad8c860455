#include "engine/text/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace engine {

Result<std::shared_ptr<const FontFile>> FontFile::Read(const std::filesystem::path& file) {
    // Weak, so that the file is let go once the last font opened from it has been closed.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<const FontFile>> shared;
    std::lock_guard lock(mutex);
    if (std::shared_ptr<const FontFile> known = shared[file].lock()) return known;

    const auto failed = [](const std::string& what) {
        return Error{"cannot " + what + " the file: " + std::strerror(errno)};
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed("open");
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        Error error = failed("examine");
        ::close(fd);
        return error;
    }
    // A folder or a device opens but maps to nothing readable; an empty file cannot be mapped at all.
    if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
        ::close(fd);
        return Error{"the file is empty or not a file"};
    }
    // SDL reads memory through an int length.
    if (status.st_size > INT_MAX) {
        ::close(fd);
        return Error{"the file is too large (" + std::to_string(status.st_size) + " bytes)"};
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        Error error = failed("map");
        ::close(fd);
        return error;
    }
    // The mapping holds on to the file by itself.
    ::close(fd);
    std::shared_ptr<const FontFile> opened(new FontFile(data, size));
    shared[file] = opened;
    return opened;
}

FontFile::~FontFile() {
    ::munmap(data, size);
}

}  // namespace engine
