// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QRandomGenerator>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kelvora {

class WindowRegistry;

// "Tip of the Day": one random line of the tips file beside the program.
class frmTip : public QDialog
{
    Q_OBJECT

public:
    static const QString TipsFileName; // "KelvoraTIPOFDAY.TXT"

    frmTip(WindowRegistry *registry, const QString &programFolder, QWidget *parent = nullptr);

    // Reads every line of the file as one tip and shows a random one;
    // false when there is no plain file at path.
    bool LoadTips(const QString &path);
    void DisplayCurrentTip();

    const QStringList &tips() const { return m_tips; }
    QString tipText() const;

    void done(int result) override;

private:
    void nextTip();

    WindowRegistry *m_registry;
    QStringList m_tips;
    int m_current = 0; // 1-based; 0 while there is none
    QRandomGenerator m_random;
    QLabel *m_tipText = nullptr;
    QCheckBox *m_loadAtStartup = nullptr;
};

// After the first command line ran: shows the tip loaded at start, unless a
// slide show has taken the screen, when the tip goes unseen (on top it would
// take the keyboard from the show, and the show below the panel).
void ShowTipAfterStart(WindowRegistry &registry);

} // namespace kelvora
