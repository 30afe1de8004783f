// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

class QButtonGroup;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace kelvora {

class DocControl;
class NumberBox;

// Builds a grid layout from a few answers: orientation, pictures across and
// down, spacing. Finish makes that grid fill the printable area, centred,
// with no header, footer, label, frame or shadow.
class frmLayoutWizard : public QDialog
{
    Q_OBJECT

public:
    explicit frmLayoutWizard(DocControl &host, QWidget *parent = nullptr);

    int step() const { return m_step; }

    // A cell extent that is not whole loses the last character of its
    // shortest text, so the grid never overshoots the printable area.
    static float Trimmed(float value);

    static constexpr int LastStep = 5;
    static constexpr int MaxRowCol = 50;

private:
    enum class Move
    {
        Start,
        Next,
        Back
    };
    void go(Move move);
    void finish();
    QWidget *buildStep(int step);

    DocControl &m_host;
    int m_step = 0;
    QStackedWidget *m_steps = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QButtonGroup *m_orientation = nullptr;
    std::array<QSpinBox *, 2> m_rowCol{};
    QButtonGroup *m_spacingX = nullptr;
    QButtonGroup *m_spacingY = nullptr;
    NumberBox *m_spacingXBox = nullptr;
    NumberBox *m_spacingYBox = nullptr;
    QButtonGroup *m_scale = nullptr;
};

} // namespace kelvora
