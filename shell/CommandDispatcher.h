// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"
#include "PrinterPresence.h"

#include <QString>

namespace kelvora {

class Messenger;
class WindowRegistry;

// Turns one command line into an action: a window shown, a picture added to
// the print list, a document opened, an image viewed or a slide show played.
class CommandDispatcher
{
public:
    enum class Origin
    {
        FirstStart, // this process's own command line: failures may end the program
        Forwarded,  // sent by another copy: the running program is never ended
    };

    CommandDispatcher(WindowRegistry &windows, Messenger &messenger,
                      const PrinterPresence &printers);

    void DispatchCommandLine(const QString &commandLine, Origin origin = Origin::FirstStart);

    // Each returns false when the file cannot be opened, with the file and
    // the reason in *problem (left empty when the user was already told).
    bool AddPictureFromCommandLine(const QString &commandLine, QString *problem);
    bool OpenDocumentFromCommandLine(const QString &commandLine, QString *problem);
    bool ViewImageFromCommandLine(const QString &commandLine, QString *problem);
    bool SlideShowFromCommandLine(const QString &commandLine);
    bool ReadSlideShowList(const QString &path);

    // Set when a first-start dispatch decided that the program ends.
    bool endRequested() const { return m_endRequested; }

private:
    void showAlbumPrinterOrStop(Origin origin, bool *stopped);
    // Shows the window a switch asks for; false, after telling the user, when
    // this build has no such window.
    bool showWindow(const QString &name);
    bool windowBuilt(const QString &name);
    bool anyWindowVisible() const;
    void endProgram(Origin origin);

    WindowRegistry &m_windows;
    Messenger &m_messenger;
    const PrinterPresence &m_printers;
    bool m_endRequested = false;
    bool m_windowMissing = false;
};

} // namespace kelvora
