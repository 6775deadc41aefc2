/// @brief One copy of the program per user: a later copy hands its file to the first and ends.
#include "shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quavix {

namespace {

// A request is two lines: this greeting, then the file, percent-encoded (empty for none). The
// answer is one line.
constexpr char kGreeting[] = "quavix-raise";
constexpr char kAnswer[] = "ok";

std::filesystem::path RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path PathFor(const std::string& name, const char* suffix) {
    return RuntimeFolder() / (name + "-" + std::to_string(::getuid()) + suffix);
}

QString SocketPath(const std::string& name) { return QString::fromStdString(PathFor(name, ".socket").string()); }

}  // namespace

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& name) {
    const auto path = PathFor(name, ".lock");
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return nullptr;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(descriptor));
}

SingleInstanceLock::~SingleInstanceLock() { ::close(descriptor_); }

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::string& name) {
    auto lock = SingleInstanceLock::Acquire(name);
    if (!lock) return nullptr;
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder of the lock gets here: a socket left behind is a dead copy's.
    QLocalServer::removeServer(SocketPath(name));
    server->listen(SocketPath(name));
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(lock), server));
}

SingleInstance::SingleInstance(std::unique_ptr<SingleInstanceLock> lock, QLocalServer* server)
    : lock_(std::move(lock)), server_(server) {
    server_->setParent(this);
    connect(server_, &QLocalServer::newConnection, this, [this] { Serve(); });
}

SingleInstance::~SingleInstance() { server_->close(); }

void SingleInstance::Serve() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Both lines, or wait for more.
            const QByteArray text = socket->peek(socket->bytesAvailable());
            if (text.count('\n') < 2) return;
            const QList<QByteArray> lines = socket->readAll().split('\n');
            if (lines[0] != kGreeting) return socket->disconnectFromServer();
            socket->write(QByteArray(kAnswer) + '\n');
            socket->flush();
            // The answer goes out first: what the request does may ask the user and take a while.
            QTimer::singleShot(0, this, [this, file = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[1]))] {
                if (requested) requested(file);
            });
        });
    }
}

bool SingleInstance::HandOver(const std::string& name, const QString& file, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    const auto left = [&] {
        return static_cast<int>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath(name));
        if (socket.waitForConnected(left())) {
            socket.write(QByteArray(kGreeting) + '\n' + file.toUtf8().toPercentEncoding() + '\n');
            if (!socket.waitForBytesWritten(left())) return false;
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(left())) answer += socket.readAll();
            return answer.startsWith(kAnswer);
        }
        // The first copy holds the lock but may not listen yet.
        if (left() == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace quavix
