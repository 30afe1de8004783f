// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace kelvora {

class InstanceServer;

// The program's hidden anchor: never shown, loaded for the whole run, it
// receives the command lines that later copies forward.
class frmDDEServer : public QWidget
{
    Q_OBJECT

public:
    explicit frmDDEServer(std::function<void(const QString &)> dispatch, QWidget *parent = nullptr);
    ~frmDDEServer() override;

    // Starts listening for other copies; false (with a warning) when the
    // socket cannot be created, in which case later starts cannot forward.
    bool startLink();
    // Command lines from other copies that were answered but not yet run.
    int pendingCommands() const;

private:
    InstanceServer *m_server;
};

} // namespace kelvora
