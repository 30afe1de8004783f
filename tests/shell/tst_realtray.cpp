// SPDX-License-Identifier: GPL-3.0-or-later
// The program against a real notification area: an X server without a
// screen, a stand-alone tray as the panel, and clicks from xdotool.
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr int ToolSeconds = 5;

struct Window
{
    QString id;
    QRect geometry;
};

} // namespace

// Waits until expr holds, failing with the reason when it does not in time or
// when a tool it runs gets stuck.
#define WAIT_FOR(expr, ms)                                                                         \
    do {                                                                                           \
        const QString why = waitFor([&] { return bool(expr); }, ms, #expr);                        \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                  \
    } while (false)

class TestRealTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void trayMenuEndsTheProgram();

private:
    QProcessEnvironment displayEnvironment() const;
    QString xdotool(const QStringList &arguments) const;
    QString waitFor(const std::function<bool()> &check, int ms, const char *what) const;
    QList<Window> visibleProgramWindows() const;
    Window findTrayIcon() const;
    void startTray();
    void stop(std::unique_ptr<QProcess> &process);

    QString m_display;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_tray;
    std::unique_ptr<QProcess> m_program;
    // Why the last xdotool call gave nothing; shown by the waits that fail.
    mutable QString m_toolFailure;
};

QProcessEnvironment TestRealTray::displayEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // No desktop bus: the icon goes the X11 way, into the tray's window.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return env;
}

QString TestRealTray::xdotool(const QStringList &arguments) const
{
    // A tool stuck on the X server is killed, so the waits around it end
    // with a message instead of outliving the test's time limit.
    QProcess p;
    p.setProcessEnvironment(displayEnvironment());
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(ToolSeconds * 1000)) {
        p.kill();
        p.waitForFinished(1000);
        m_toolFailure = QStringLiteral("xdotool %1 did not finish within %2 s")
                            .arg(arguments.join(QLatin1Char(' ')))
                            .arg(ToolSeconds);
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TestRealTray::waitFor(const std::function<bool()> &check, int ms, const char *what) const
{
    // Not QTRY: it counts polling steps, not time, and each check here runs
    // tools that block, so its limit could stretch many times over.
    const bool held = QTest::qWaitFor(
        [&] {
            m_toolFailure.clear();
            const bool holds = check();
            return !m_toolFailure.isEmpty() || holds;
        },
        ms);
    if (!m_toolFailure.isEmpty())
        return m_toolFailure;
    if (!held)
        return QStringLiteral("%1: not so within %2 ms").arg(QLatin1String(what)).arg(ms);
    return QString();
}

QList<Window> TestRealTray::visibleProgramWindows() const
{
    QList<Window> windows;
    const QStringList ids =
        xdotool({"search", "--onlyvisible", "--class", "kelvora"}).split('\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        if (!m_toolFailure.isEmpty())
            break;
        QRect r;
        const QStringList lines =
            xdotool({"getwindowgeometry", "--shell", id}).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                r.moveLeft(value.toInt());
            else if (line.startsWith("Y="))
                r.moveTop(value.toInt());
            else if (line.startsWith("WIDTH="))
                r.setWidth(value.toInt());
            else if (line.startsWith("HEIGHT="))
                r.setHeight(value.toInt());
        }
        windows.append({id, r});
    }
    return windows;
}

Window TestRealTray::findTrayIcon() const
{
    // The tray sits at the bottom of the 800x600 screen; the icon is small.
    for (const Window &w : visibleProgramWindows()) {
        if (w.geometry.top() >= 560 && w.geometry.width() <= 48 && w.geometry.height() <= 48)
            return w;
    }
    return {};
}

void TestRealTray::startTray()
{
    // On a loaded machine a trayer now and then never maps its window; the
    // test is about the program's icon, so the panel is started again, as a
    // user would restart one that did not come up.
    QString why;
    for (int attempt = 0; attempt < 3; ++attempt) {
        stop(m_tray);
        m_tray = std::make_unique<QProcess>();
        m_tray->setProcessEnvironment(displayEnvironment());
        m_tray->start(QStringLiteral("trayer"),
                      {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                       "120", "--heighttype", "pixel", "--height", "32", "--transparent", "false"});
        QVERIFY2(m_tray->waitForStarted(), "trayer does not start");
        why = waitFor(
            [this] {
                return !xdotool({"search", "--onlyvisible", "--class", "trayer"})
                            .trimmed()
                            .isEmpty();
            },
            10000, "trayer shows its window");
        if (why.isEmpty())
            return;
    }
    QFAIL(qPrintable(why));
}

void TestRealTray::stop(std::unique_ptr<QProcess> &process)
{
    if (process && process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

void TestRealTray::initTestCase()
{
    for (const char *tool : {"Xvfb", "trayer", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/test installs it)")
                                 .arg(QLatin1String(tool))));
    }
    QVERIFY(QFileInfo(KELVORA_BIN_DIR "/kelvora").isExecutable());

    // A display number no other X server holds.
    int number = 100 + int(QCoreApplication::applicationPid() % 400);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    m_display = QStringLiteral(":%1").arg(number);
    m_server = std::make_unique<QProcess>();
    m_server->start(QStringLiteral("Xvfb"),
                    {m_display, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    QVERIFY2(m_server->waitForStarted(), "Xvfb does not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)),
                             15000);
    startTray();
}

void TestRealTray::cleanupTestCase()
{
    stop(m_program);
    stop(m_tray);
    stop(m_server);
}

void TestRealTray::trayMenuEndsTheProgram()
{
    // Only the toolbar and the icon: no tip window in front of them.
    kelvora::WriteSetting(kelvora::AppName, QStringLiteral("Kelvora"),
                          QStringLiteral("Show Tips at Startup"), QStringLiteral("False"));
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(displayEnvironment());
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(QStringLiteral(KELVORA_BIN_DIR "/kelvora"), {});
    QVERIFY(m_program->waitForStarted());

    // The icon appears in the tray, beside the launcher toolbar.
    WAIT_FOR(!findTrayIcon().id.isEmpty(), 15000);
    WAIT_FOR(visibleProgramWindows().size() == 2, 10000);

    // The panel restarts: the icon comes back.
    stop(m_tray);
    WAIT_FOR(findTrayIcon().id.isEmpty(), 10000);
    startTray();
    if (QTest::currentTestFailed())
        return;
    WAIT_FOR(!findTrayIcon().id.isEmpty(), 15000);
    QCOMPARE(m_program->state(), QProcess::Running);

    // A left click opens the tray menu at the mouse.
    m_toolFailure.clear();
    const Window icon = findTrayIcon();
    const QPoint at = icon.geometry.center();
    const QList<Window> before = visibleProgramWindows();
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    QVERIFY2(m_toolFailure.isEmpty(), qPrintable(m_toolFailure));
    Window menu;
    const auto menuShown = [&] {
        for (const Window &w : visibleProgramWindows()) {
            const bool known = std::any_of(before.cbegin(), before.cend(),
                                           [&w](const Window &b) { return b.id == w.id; });
            if (!known && w.geometry.height() > 40)
                menu = w;
        }
        return !menu.id.isEmpty();
    };
    WAIT_FOR(menuShown(), 10000);
    // Kept on the screen, the menu still lies next to the mouse.
    QVERIFY2(menu.geometry.adjusted(-4, -4, 4, 4).contains(at) ||
                 qAbs(menu.geometry.right() - at.x()) < 40,
             qPrintable(QStringLiteral("menu at %1,%2 %3x%4, mouse at %5,%6")
                            .arg(menu.geometry.x())
                            .arg(menu.geometry.y())
                            .arg(menu.geometry.width())
                            .arg(menu.geometry.height())
                            .arg(at.x())
                            .arg(at.y())));

    // E&xit: the program ends, and its icon leaves the tray.
    xdotool({"key", "x"});
    QVERIFY2(m_toolFailure.isEmpty(), qPrintable(m_toolFailure));
    QVERIFY(m_program->waitForFinished(15000));
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    WAIT_FOR(findTrayIcon().id.isEmpty(), 10000);
    WAIT_FOR(visibleProgramWindows().isEmpty(), 5000);
    QCOMPARE(m_tray->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestRealTray)
#include "tst_realtray.moc"
