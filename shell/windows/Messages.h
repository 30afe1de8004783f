// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kelvora {

enum class MessageIcon
{
    Plain,
    Information,
    Critical,
    Question
};

// How the program tells the user something. Windows use ShowMessage; code that
// is tested without a screen takes a Messenger.
class Messenger
{
public:
    virtual ~Messenger() = default;
    virtual void show(MessageIcon icon, const QString &text) = 0;
};

// A modal message box titled "Kelvora"; returns true for Yes on a question.
bool ShowMessage(QWidget *parent, MessageIcon icon, const QString &text);

class MessageBoxMessenger : public Messenger
{
public:
    void show(MessageIcon icon, const QString &text) override { ShowMessage(nullptr, icon, text); }
};

} // namespace kelvora
