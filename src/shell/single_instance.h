/// @brief One copy of the program per user: a later copy hands its file to the first and ends.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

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

/// The first copy holds the lock and listens on a local socket beside it, in the user's runtime
/// folder; a later copy finds the lock taken and, through the socket, asks the first to come to
/// the front and to open its file. The lock alone decides who is first: the socket of a copy
/// that ended abruptly is replaced. Runs on the user-interface thread.
class SingleInstance : public QObject {
public:
    /// The name of the program's lock and socket.
    static constexpr const char* kName = "CorvidPosAP";

    /// The first place under `name`, listening; null when another copy holds it.
    static std::unique_ptr<SingleInstance> Claim(const std::string& name);
    /// From a later copy: asks the first to come to the front and to open `file` (an absolute
    /// path; empty for none). False when the first copy did not take the request within `wait`
    /// (it may still be starting: the connection is tried again meanwhile).
    static bool HandOver(const std::string& name, const QString& file, std::chrono::milliseconds wait);

    ~SingleInstance() override;

    /// Called for each request a later copy handed over, after it has been answered, with the
    /// file it asked to open (empty: only come to the front).
    std::function<void(const QString& file)> requested;

private:
    SingleInstance(std::unique_ptr<SingleInstanceLock> lock, QLocalServer* server);
    void Serve();

    std::unique_ptr<SingleInstanceLock> lock_;
    QLocalServer* server_;  // a child of this object
};

}  // namespace quavix
