// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a real desktop: a window manager, and a panel that takes a
// strip off the screen. The launcher, the Album Printer, the Album Viewer and
// an image viewer open one after the other, as plain "kelvora", then
// "/AlbumPrinter", "/AlbumViewer" and "/ViewImage" open them; no window may
// cover the title, menus or toolbars of a window below it, and every frame
// lies in the screen's free area.
#include "AlbumCell.h"
#include "AlbumPrinterWindow.h"
#include "AlbumViewerWindow.h"
#include "ImageViewerWindows.h"
#include "PrinterPresence.h"
#include "PrinterSystem.h"
#include "SettingsStore.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"
#include "frmAlbumViewer.h"
#include "frmToolbar.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <unistd.h>
#include <vector>

using namespace kelvora;

namespace {

// The windows' places do not depend on the printers; the viewer never asks here.
struct PrinterAtHand : PrinterPresence
{
    bool isPrinterInstalled() const override { return true; }
};

bool Framed(const QWidget *window)
{
    return window->windowHandle() && window->windowHandle()->isExposed() &&
           !window->windowHandle()->frameMargins().isNull();
}

// From the top of the title bar to the bottom of the lowest menu bar or
// toolbar at the top.
QRect Head(const QMainWindow *window)
{
    const QRect frame = window->frameGeometry();
    int bottom = window->geometry().top() - 1;
    QList<const QWidget *> bars{window->menuWidget()};
    for (const QToolBar *bar : window->findChildren<QToolBar *>())
        bars << bar;
    for (const QWidget *bar : bars) {
        if (bar && bar->isVisible())
            bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height() - 1)).y());
    }
    return {frame.left(), frame.top(), frame.width(), bottom - frame.top() + 1};
}

QString Describe(const QWidget *window)
{
    const QRect r = window->frameGeometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(window->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What is wrong with the windows' places, stacked in this order (the first
// lowest; the launcher stays above them all); empty when nothing is.
QStringList Faults(const QWidget *launcher, const QList<QMainWindow *> &stack)
{
    QStringList faults;
    const QRect area = launcher->screen()->availableGeometry();
    QList<const QWidget *> all{launcher};
    for (const QMainWindow *w : stack)
        all << w;
    for (const QWidget *w : all) {
        if (!Framed(w))
            faults << Describe(w) + QStringLiteral(" is not framed yet");
        else if (!area.contains(w->frameGeometry()))
            faults << Describe(w) + QStringLiteral(" leaves the free area");
    }
    for (int i = 0; i < stack.size(); ++i) {
        const QRect head = Head(stack.at(i));
        if (launcher->frameGeometry().intersects(head))
            faults << Describe(launcher) + QStringLiteral(" covers the menus of ") +
                          Describe(stack.at(i));
        for (int j = i + 1; j < stack.size(); ++j) {
            if (stack.at(j)->frameGeometry().intersects(head))
                faults << Describe(stack.at(j)) + QStringLiteral(" covers the menus of ") +
                              Describe(stack.at(i));
        }
    }
    // Every toolbar button and menu shows: nothing moves behind "»".
    for (const QMainWindow *w : stack) {
        QList<const QWidget *> bars{w->menuWidget()};
        for (const QToolBar *bar : w->findChildren<QToolBar *>())
            bars << bar;
        for (const QWidget *bar : bars) {
            if (bar && bar->width() < bar->sizeHint().width())
                faults << Describe(w) + QStringLiteral(" cuts its bar ") + bar->objectName();
        }
    }
    return faults;
}

} // namespace

class TestDesktopPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qgetenv("KELVORA_ON_DESKTOP") == "none")
            QSKIP("Xvfb, openbox, trayer or xprop is not installed (scripts/test installs them)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The panel takes its strip off the area windows may use.
        QTRY_VERIFY_WITH_TIMEOUT(screen->availableGeometry().height() < screen->geometry().height(),
                                 30000);
        WriteSetting(AppName, AppName, QStringLiteral("Show Tips at Startup"),
                     QStringLiteral("False"));
        QVERIFY(m_dir.isValid());
        m_photo = m_dir.filePath(QStringLiteral("sommerfest.jpg"));
        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1200, 128));
        QVERIFY(photo.save(m_photo));
    }

    void windowsLeaveEachOthersMenusVisible()
    {
        WindowRegistry registry;
        RegisterToolbarWindow(registry);
        RegisterAlbumPrinterWindow(registry, CurrentPrinterSystem());
        const PrinterAtHand printers;
        RegisterAlbumViewerWindow(registry, printers);
        RegisterImageViewerWindows(registry);

        // As the command lines open them, each after the last is up.
        QWidget *launcher = registry.show(WindowName::Toolbar);
        QTRY_VERIFY(Framed(launcher));
        QList<QMainWindow *> stack;
        for (const QString &name : {WindowName::AlbumPrinter, WindowName::AlbumViewer}) {
            stack << qobject_cast<QMainWindow *>(registry.show(name));
            QVERIFY(stack.last());
            QTRY_VERIFY(Framed(stack.last()));
        }
        QWidget *viewer = registry.show(WindowName::ImageViewer);
        auto *commands = dynamic_cast<ImageViewerCommands *>(viewer);
        QVERIFY(commands);
        QVERIFY(commands->LoadImage(m_photo));
        stack << qobject_cast<QMainWindow *>(viewer);
        QVERIFY(stack.last());

        // Frames settle once the window manager has framed each window.
        QTRY_VERIFY2_WITH_TIMEOUT(Faults(launcher, stack).isEmpty(),
                                  qPrintable(Faults(launcher, stack).join(QStringLiteral("; "))),
                                  10000);

        // The thumbnails start at 200 pixels or more.
        auto *album = qobject_cast<frmAlbumViewer *>(stack.at(1));
        QVERIFY(album);
        QVERIFY2(album->cell(0)->width() >= 200 && album->cell(0)->height() >= 200,
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(album->cell(0)->width())
                                .arg(album->cell(0)->height())));
        QVERIFY(album->cell(album->cellCount() - 1)->width() >= 200);
        registry.closeAllWindows();
    }

private:
    QTemporaryDir m_dir;
    QString m_photo;
};

int main(int argc, char **argv)
{
    // The test needs a desktop of its own; the script starts one and runs
    // the test again on it.
    if (qEnvironmentVariableIsEmpty("KELVORA_ON_DESKTOP")) {
        std::vector<char *> args{const_cast<char *>(KELVORA_DESKTOP_SCRIPT)};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(KELVORA_DESKTOP_SCRIPT, args.data());
        perror(KELVORA_DESKTOP_SCRIPT);
        return 1;
    }
    QApplication app(argc, argv);
    TestDesktopPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopplacement.moc"
