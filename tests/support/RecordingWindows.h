// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandDispatcher.h"
#include "Messages.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

namespace kelvora::testing {

// Windows that only write down what they are asked to do.
struct Journal
{
    // Each recorded action in the order it happened, as text the tests compare.
    QStringList entries;
};

class RecordingAlbumPrinter : public QWidget, public AlbumPrinterCommands
{
public:
    explicit RecordingAlbumPrinter(Journal &j) : m_j(j) {}
    // As a list with unsaved changes whose question is answered Cancel.
    bool refuseClose = false;
    void AppendPicture(const QString &folder, const QString &fileName) override
    {
        m_j.entries << QStringLiteral("append %1|%2").arg(folder, fileName);
    }
    bool OpenFile(const QString &path) override
    {
        m_j.entries << QStringLiteral("open %1").arg(path);
        return true;
    }

protected:
    // Always records the close attempt, then accepts it unless refuseClose is set, so a test can
    // see both the attempt and whether the window stayed open.
    void closeEvent(QCloseEvent *event) override
    {
        m_j.entries << (refuseClose ? QStringLiteral("close refused frmAlbumPrinter")
                                    : QStringLiteral("close frmAlbumPrinter"));
        event->setAccepted(!refuseClose);
    }

private:
    Journal &m_j;
};

class RecordingImageViewer : public QWidget, public ImageViewerCommands
{
public:
    explicit RecordingImageViewer(Journal &j) : m_j(j) {}
    bool LoadImage(const QString &path) override
    {
        m_j.entries << QStringLiteral("view %1").arg(path);
        return true;
    }

private:
    Journal &m_j;
};

class RecordingSlideShow : public QWidget, public SlideShowCommands
{
public:
    explicit RecordingSlideShow(Journal &j) : m_j(j) {}
    void ClearList() override { m_j.entries << QStringLiteral("slides clear"); }
    void AddToList(const QString &path) override
    {
        m_j.entries << QStringLiteral("slide %1").arg(path);
    }

private:
    Journal &m_j;
};

class RecordingMessenger : public Messenger
{
public:
    explicit RecordingMessenger(Journal &j) : m_j(j) {}
    void show(MessageIcon icon, const QString &text) override
    {
        // The word is picked by the icon's numeric value, so a message is recorded as "message
        // <word> <text>".
        const char *names[] = {"plain", "info", "error", "question"};
        m_j.entries << QStringLiteral("message %1 %2").arg(QLatin1String(names[int(icon)]), text);
    }

private:
    Journal &m_j;
};

class FixedPrinters : public PrinterPresence
{
public:
    // Tests flip this to make isPrinterInstalled report no printer.
    bool installed = true;
    bool isPrinterInstalled() const override { return installed; }
};

// Registers every window kind; showing one is written down as "show <name>".
inline void registerRecordingWindows(WindowRegistry &registry, Journal &j)
{
    // Builds a factory per window name: the name is copied into each factory, while the journal is
    // held by reference and must outlive every factory call. Each call records "create <name>" and
    // returns a bare QWidget.
    auto plain = [&j](const QString &name) {
        return [&j, name]() -> QWidget * {
            j.entries << QStringLiteral("create %1").arg(name);
            return new QWidget;
        };
    };
    registry.registerWindow(WindowName::Toolbar, plain(WindowName::Toolbar));
    registry.registerWindow(WindowName::AlbumViewer, plain(WindowName::AlbumViewer));
    registry.registerWindow(WindowName::Tip, plain(WindowName::Tip));
    // The album printer, image viewer and slide show factories return recording windows, so
    // commands sent to them also land in the journal.
    registry.registerWindow(WindowName::AlbumPrinter, [&j]() -> QWidget * {
        j.entries << QStringLiteral("create frmAlbumPrinter");
        return new RecordingAlbumPrinter(j);
    });
    // Unlike the others, this one is registered with false as a third argument.
    registry.registerWindow(
        WindowName::ImageViewer,
        [&j]() -> QWidget * {
            j.entries << QStringLiteral("create frmImageViewer");
            return new RecordingImageViewer(j);
        },
        false);
    registry.registerWindow(WindowName::SlideShow, [&j]() -> QWidget * {
        j.entries << QStringLiteral("create frmSlideShow");
        return new RecordingSlideShow(j);
    });
}

} // namespace kelvora::testing
