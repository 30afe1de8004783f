// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace kelvora {

class ColorSwatch;
class PhotoItem;

// The "&Photographic" page of the Item Setting dialog: rotation, clip shape,
// frame and shadow of one item.
class PhotographicPage : public QWidget
{
    Q_OBJECT

public:
    // Lower ends of the spinners: a frame or shadow is at least one point
    // wide, and a user angle of at least one degree.
    static constexpr int ExtendMinimum = 1;
    static constexpr int AngleMinimum = 1;
    static constexpr int AngleMaximum = 360;

    explicit PhotographicPage(QWidget *parent = nullptr);

    void load(const PhotoItem &photo);
    // Writes the page into the item as Ok does: only the AsDefault flag while
    // "Set As Default" is checked.
    void store(PhotoItem &photo) const;

private:
    QGroupBox *buildRotation();
    QGroupBox *buildShape();
    QGroupBox *buildFrame();
    QGroupBox *buildShadow();
    void updateSetAsDefault();
    void updateUserAngle();

    QCheckBox *m_setAsDefault = nullptr;
    QGroupBox *m_rotationFrame = nullptr;
    QGroupBox *m_shapeFrame = nullptr;
    QGroupBox *m_frameFrame = nullptr;
    QGroupBox *m_shadowFrame = nullptr;
    QButtonGroup *m_rotation = nullptr;
    QSpinBox *m_angle = nullptr;
    QButtonGroup *m_shape = nullptr;
    QCheckBox *m_noFrame = nullptr;
    QSpinBox *m_frameExtend = nullptr;
    ColorSwatch *m_frameColor = nullptr;
    QCheckBox *m_noShadow = nullptr;
    QSpinBox *m_shadowExtend = nullptr;
    ColorSwatch *m_shadowColor = nullptr;
    QButtonGroup *m_shadowDirection = nullptr;
};

} // namespace kelvora
