// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <cstring>
#include <sys/resource.h>

namespace kelvora::formats {

namespace {

// Address space the helper may use: far beyond any real drawing.
constexpr rlim_t kHelperMemoryBudget = rlim_t(3) * 1024 * 1024 * 1024;
// The largest result the helper may hand back.
constexpr qint64 kMaxResultBytes = qint64(256) * 1024 * 1024;
// Status byte and payload size ahead of the payload.
constexpr qint64 kFrameHead = 1 + qint64(sizeof(qint64));

void setDamaged(IsolatedResult *result)
{
    result->error.set(PictureFailure::Damaged,
                      QStringLiteral("The file is damaged or not in the expected format."));
}

// The failure's kind from the helper's status byte (1 plus the kind).
PictureFailure failureOf(char status)
{
    const int kind = int(uchar(status)) - 1;
    if (kind <= int(PictureFailure::None) || kind > int(PictureFailure::Other))
        return PictureFailure::Other;
    return PictureFailure(kind);
}

// Runs in the child between fork and exec: only calls that are safe there.
void limitHelper()
{
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory already exceeds any sensible limit.
    const rlimit memory{kHelperMemoryBudget, kHelperMemoryBudget};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    // A crash on a damaged file is expected and reported; no core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

enum class Outcome
{
    Ended,
    TimedOut,
    TooLarge
};

// Feeds the input and collects the output until the helper ends or a limit
// is hit; the process's wait calls write stdin while they wait for stdout.
Outcome collect(QProcess &process, const QByteArray &input, int timeoutMs, QByteArray *raw)
{
    QDeadlineTimer deadline(timeoutMs);
    process.write(input);
    process.closeWriteChannel();
    for (;;) {
        raw->append(process.readAllStandardOutput());
        if (raw->size() > kMaxResultBytes + kFrameHead)
            return Outcome::TooLarge;
        if (process.state() == QProcess::NotRunning)
            return Outcome::Ended;
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            return Outcome::TimedOut;
        process.waitForReadyRead(int(std::min<qint64>(remaining, 1 << 30)));
    }
}

IsolatedResult unpack(const QByteArray &raw)
{
    IsolatedResult result;
    qint64 size = 0;
    if (raw.size() < kFrameHead) {
        setDamaged(&result);
        return result;
    }
    std::memcpy(&size, raw.constData() + 1, sizeof size);
    if (size != raw.size() - kFrameHead) {
        setDamaged(&result);
        return result;
    }
    result.ok = raw.at(0) == 0;
    const QByteArray payload = raw.mid(kFrameHead);
    if (result.ok)
        result.data = payload;
    else
        result.error.set(failureOf(raw.at(0)), QString::fromUtf8(payload));
    return result;
}

} // namespace

QString converterName(Converter converter)
{
    switch (converter) {
    case Converter::Wmf:
        return QStringLiteral("wmf");
    case Converter::Emf:
        return QStringLiteral("emf");
    case Converter::Wpg:
        return QStringLiteral("wpg");
    case Converter::Dxf:
        return QStringLiteral("dxf");
    }
    return {};
}

QString converterProgram()
{
    // Tests, which live apart from the programs, name it; otherwise it lies
    // beside the program, installed and in the build tree alike.
    const QString named = qEnvironmentVariable("KELVORA_CONVERT");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kelvora-convert"));
}

IsolatedResult runIsolated(Converter converter, const QByteArray &input, int timeoutMs)
{
    return runIsolatedIn(converterProgram(), converterName(converter), input, timeoutMs);
}

IsolatedResult runIsolatedIn(const QString &program, const QString &converter,
                             const QByteArray &input, int timeoutMs)
{
    IsolatedResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments({converter});
    // Parsers chatter on stderr about every oddity of a damaged file.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier(limitHelper);
    process.start();
    if (!process.waitForStarted()) {
        result.error.set(PictureFailure::Other,
                         QStringLiteral("The picture converter %1 could not be started: %2")
                             .arg(QDir::toNativeSeparators(program), process.errorString()));
        return result;
    }

    QByteArray raw;
    const Outcome outcome = collect(process, input, timeoutMs, &raw);
    if (outcome != Outcome::Ended) {
        process.kill();
        process.waitForFinished();
    }
    if (outcome == Outcome::TimedOut) {
        result.error.set(PictureFailure::Damaged,
                         QStringLiteral("Reading the file took too long; it may be damaged."));
        return result;
    }
    if (outcome == Outcome::TooLarge) {
        result.error.set(PictureFailure::TooLarge, QStringLiteral("The picture is too large."));
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        setDamaged(&result);
        return result;
    }
    return unpack(raw);
}

} // namespace kelvora::formats
