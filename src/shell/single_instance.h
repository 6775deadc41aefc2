/// @brief The lock that keeps a second copy of the program from running beside the first.
#pragma once

#include <memory>
#include <string>

namespace quavix {

/// An exclusive lock on a file in the user's runtime folder, held for the life of the object.
/// The system releases it when the process ends, however it ends.
class SingleInstanceLock {
public:
    /// The lock named `name`, or null when another process holds it.
    static std::unique_ptr<SingleInstanceLock> Acquire(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

private:
    explicit SingleInstanceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace quavix
