/// @brief The lock that keeps a second copy of the program from running beside the first.
#include "shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace quavix {

namespace {

std::filesystem::path LockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& name) {
    const auto path = LockFolder() / (name + "-" + std::to_string(::getuid()) + ".lock");
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return nullptr;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(descriptor));
}

SingleInstanceLock::~SingleInstanceLock() { ::close(descriptor_); }

}  // namespace quavix
