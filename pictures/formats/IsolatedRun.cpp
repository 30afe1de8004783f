// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedRun.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvora::formats {

namespace {

// Address space the child may add to what it inherits.
constexpr qint64 kChildMemoryBudget = qint64(3) * 1024 * 1024 * 1024;
// The largest result the child may hand back.
constexpr qint64 kMaxResultBytes = qint64(256) * 1024 * 1024;

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void limitChildMemory()
{
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory already exceeds any sensible limit.
    long pages = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    if (pages > 0) {
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + kChildMemoryBudget;
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_AS, &rl);
    }
#endif
}

[[noreturn]] void runChild(int fd, const std::function<bool(QByteArray *, QString *)> &work)
{
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        // Parsers chatter on stderr about every oddity of a damaged file.
        ::dup2(devNull, STDERR_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
    }
    limitChildMemory();
    QByteArray out;
    QString error;
    bool ok = false;
    try {
        ok = work(&out, &error);
    } catch (...) {
        ok = false;
        error = QStringLiteral("The file could not be read.");
    }
    const QByteArray payload = ok ? out : error.toUtf8();
    const char status = ok ? 0 : 1;
    const qint64 size = payload.size();
    const bool written = writeAll(fd, &status, 1) &&
                         writeAll(fd, reinterpret_cast<const char *>(&size), sizeof size) &&
                         writeAll(fd, payload.constData(), size);
    ::_exit(written ? 0 : 2);
}

} // namespace

IsolatedResult runIsolated(const std::function<bool(QByteArray *, QString *)> &work, int timeoutMs)
{
    IsolatedResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work);
    }
    ::close(fds[1]);

    QByteArray raw;
    QDeadlineTimer deadline(timeoutMs);
    bool timedOut = false;
    bool tooLarge = false;
    char buffer[65536];
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        const int remaining = int(std::min<qint64>(deadline.remainingTime(), 1 << 30));
        if (remaining <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(&pfd, 1, remaining);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0)
            break;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        raw.append(buffer, n);
        if (raw.size() > kMaxResultBytes + 16) {
            tooLarge = true;
            break;
        }
    }
    ::close(fds[0]);
    if (timedOut || tooLarge)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    if (timedOut) {
        result.error = QStringLiteral("Reading the file took too long; it may be damaged.");
        return result;
    }
    if (tooLarge) {
        result.error = QStringLiteral("The picture is too large.");
        return result;
    }
    qint64 size = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || raw.size() < 1 + qint64(sizeof size)) {
        result.error = QStringLiteral("The file is damaged or not in the expected format.");
        return result;
    }
    std::memcpy(&size, raw.constData() + 1, sizeof size);
    if (size != raw.size() - 1 - qint64(sizeof size)) {
        result.error = QStringLiteral("The file is damaged or not in the expected format.");
        return result;
    }
    result.ok = raw.at(0) == 0;
    const QByteArray payload = raw.mid(1 + sizeof size);
    if (result.ok)
        result.data = payload;
    else
        result.error = QString::fromUtf8(payload);
    return result;
}

} // namespace kelvora::formats
