// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QSpinBox;

namespace kelvora {

// What the Auto Show Setting dialog edits on its host window.
class AutoShowHost
{
public:
    virtual ~AutoShowHost() = default;
    // Milliseconds per page; the host holds 0 to 65535.
    virtual int autoShowInterval() const = 0;
    virtual void setAutoShowInterval(int milliseconds) = 0;
    virtual bool autoShowLoop() const = 0;
    virtual void setAutoShowLoop(bool loop) = 0;
};

// The grid's columns and rows, 1 to 5 each, stored as "NumOfImageInCol" and
// "NumOfImageInRow" of section "AlbumViewer" on Ok, and whether the file
// names show under the thumbnails.
class frmViewAreaSetting : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 5;

    explicit frmViewAreaSetting(QWidget *parent = nullptr);

    QSpinBox *txtCol() const { return m_col; }
    QSpinBox *txtRow() const { return m_row; }
    QCheckBox *chkFileNames() const { return m_names; }

    // Whether the file names are written under the thumbnails
    // ("ShowFileNames", on unless switched off).
    static bool ShowFileNames();

    // A stored count as the grid uses it: halves to the even neighbour, then
    // held to 1 to MaxCount.
    static int CountFrom(const QString &stored, int fallback);

private:
    void store();

    QSpinBox *m_col;
    QSpinBox *m_row;
    QCheckBox *m_names;
};

// The automatic show's seconds per page (fractions allowed, 0 to 65.535; Ok
// refuses more) and whether it loops; Ok hands both to the host.
class frmAutoShowSetting : public QDialog
{
    Q_OBJECT

public:
    static constexpr double MaxSeconds = 65.535;

    explicit frmAutoShowSetting(AutoShowHost *host, QWidget *parent = nullptr);

    AutoShowHost *host = nullptr;
    QDoubleSpinBox *txtTimer() const { return m_timer; }
    QCheckBox *chkLoop() const { return m_loop; }

    // Seconds as the timer takes them: whole milliseconds, halves to the
    // even neighbour, held to 0 to 65535.
    static int MillisecondsFrom(double seconds);

private:
    // False when the interval is refused; the dialog then stays open.
    bool apply();

    QDoubleSpinBox *m_timer;
    QCheckBox *m_loop;
};

} // namespace kelvora
