// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmDDEServer.h"

#include "CommandQueue.h"
#include "InstanceLink.h"

#include <QtDebug>

namespace kelvora {

frmDDEServer::frmDDEServer(std::function<void(const QString &)> dispatch, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_server(new InstanceServer(std::move(dispatch), this))
{
    setObjectName(QStringLiteral("frmDDEServer"));
    setWindowTitle(QStringLiteral("DDE Server"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

frmDDEServer::~frmDDEServer() = default;

bool frmDDEServer::startLink()
{
    if (m_server->listen())
        return true;
    qWarning("Kelvora cannot listen for other copies: %s", qPrintable(m_server->errorString()));
    return false;
}

int frmDDEServer::pendingCommands() const
{
    return m_server->commands().pending();
}

} // namespace kelvora
