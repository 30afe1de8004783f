// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace kelvora {

// Sets the slide show's interval and options; they take effect at the next
// show. "Ok" stores them, "Cancel" leaves the store as it was.
class frmSlideShowSetting : public QDialog
{
    Q_OBJECT

public:
    explicit frmSlideShowSetting(QWidget *parent = nullptr);

    // The arrows beside the interval: one second up (to 100) or down (to 1).
    void stepInterval(int direction);

    QLineEdit *txtTimer() const { return m_timer; }

private:
    void cmdOk_Click();

    QLineEdit *m_timer;
    QCheckBox *m_autoResize;
    QCheckBox *m_loop;
    QCheckBox *m_keepLast;
};

} // namespace kelvora
