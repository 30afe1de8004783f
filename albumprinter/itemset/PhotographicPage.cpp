// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotographicPage.h"

#include "ColorSwatch.h"
#include "ItemSetRows.h"
#include "OptionArray.h"
#include "OutlinePictures.h"
#include "PhotoItem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvora {

namespace {

// Gives a right-aligned spin box that steps by 1. Each caller sets the range itself.
QSpinBox *NewUpDown(const QString &name, QWidget *parent)
{
    auto *upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    upDown->setSingleStep(1);
    upDown->setAlignment(Qt::AlignRight);
    return upDown;
}

// Sets the range first so the value is limited to it.
void LoadExtend(QSpinBox *upDown, const PhotoItem &photo, float extend, Unit unit)
{
    // The maximum comes from the photo's size in the width's own unit. If it falls below
    // ExtendMinimum, the range collapses to maximum..maximum and the value is pinned there.
    const int maximum = ItemSetRows::ExtendMaximum(photo, unit);
    const int minimum = std::min(PhotographicPage::ExtendMinimum, maximum);
    upDown->setRange(minimum, maximum);
    upDown->setValue(ItemSetRows::ExtendValue(extend, minimum, maximum));
}

} // namespace

// Rotation and Shape go in the left column and Frame and Shadow in the right, all under Set As
// Default. The toggled connection enables or disables all four frames together.
PhotographicPage::PhotographicPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraPhotographicSize"));

    m_setAsDefault = new QCheckBox(tr("Set As Default"), this);
    m_setAsDefault->setObjectName(QStringLiteral("chkPhotoSetAsDefault"));
    connect(m_setAsDefault, &QCheckBox::toggled, this, &PhotographicPage::updateSetAsDefault);

    auto *left = new QVBoxLayout;
    left->addWidget(buildRotation());
    left->addWidget(buildShape());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(buildFrame());
    right->addWidget(buildShadow());
    right->addStretch();

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *page = new QVBoxLayout(this);
    page->addWidget(m_setAsDefault);
    page->addLayout(columns);
}

QGroupBox *PhotographicPage::buildRotation()
{
    m_rotationFrame = new QGroupBox(tr("Rotation"), this);
    m_rotationFrame->setObjectName(QStringLiteral("fraRotate"));
    m_rotation = OptionArray::New(QStringLiteral("optRotation"), this);

    auto *grid = new QGridLayout(m_rotationFrame);
    const QStringList captions = {tr("Auto"), tr("Rotate 90D"), tr("None"), tr("Rotate -90D"),
                                  tr("Rotate 180D")};
    // The five fixed rows get ids 0..4 and span three grid columns. The user row, id 5, shares its
    // grid row with the angle box and the "D" label.
    for (int row = 0; row < captions.size(); ++row)
        grid->addWidget(
            OptionArray::Add<QRadioButton>(m_rotation, row, captions[row], m_rotationFrame), row, 0,
            1, 3);
    auto *user = OptionArray::Add<QRadioButton>(m_rotation, ItemSetRows::UserDefineRow,
                                                tr("User Define"), m_rotationFrame);
    grid->addWidget(user, ItemSetRows::UserDefineRow, 0);

    // The read-only text box and its up-down are one spin box here.
    m_angle = NewUpDown(QStringLiteral("udRotate"), m_rotationFrame);
    // QSpinBox clamps any later setValue into this range, including the angle load writes.
    m_angle->setRange(AngleMinimum, AngleMaximum);
    grid->addWidget(m_angle, ItemSetRows::UserDefineRow, 1);
    grid->addWidget(new QLabel(tr("D"), m_rotationFrame), ItemSetRows::UserDefineRow, 2);
    grid->setColumnStretch(3, 1);

    // idToggled fires for the button turned off as well as the one turned on, and updateUserAngle
    // reads checkedId. The angle box is therefore enabled only while row 5 is checked. The first
    // call disables it, since nothing is checked yet.
    connect(m_rotation, &QButtonGroup::idToggled, this, &PhotographicPage::updateUserAngle);
    updateUserAngle();
    return m_rotationFrame;
}

QGroupBox *PhotographicPage::buildShape()
{
    m_shapeFrame = new QGroupBox(tr("Shape"), this);
    m_shapeFrame->setObjectName(QStringLiteral("fraPhotoShape"));
    m_shape = OptionArray::New(QStringLiteral("optShape"), this);

    const QStringList names = {tr("Rectangle"), tr("Rounded rectangle"), tr("Circle"),
                               tr("Ellipse")};
    auto *row = new QHBoxLayout(m_shapeFrame);
    // Each button's id is the ClipShape code that ShapeIcon draws and store passes to FromCode.
    // The caption is empty, so the name goes into the tooltip and accessible name instead.
    for (int shape = 0; shape < ItemSetRows::ShapeRows; ++shape) {
        auto *option = OptionArray::Add<QRadioButton>(m_shape, shape, QString(), m_shapeFrame);
        // The icon colours are taken from the page palette at build time.
        option->setIcon(OutlinePictures::ShapeIcon(shape, palette(), devicePixelRatioF()));
        option->setIconSize(OutlinePictures::PictureSize());
        option->setToolTip(names[shape]);
        option->setAccessibleName(names[shape]);
        row->addWidget(option);
    }
    row->addStretch();
    return m_shapeFrame;
}

QGroupBox *PhotographicPage::buildFrame()
{
    m_frameFrame = new QGroupBox(tr("Frame"), this);
    m_frameFrame->setObjectName(QStringLiteral("fraFrame"));
    m_noFrame = new QCheckBox(tr("None"), m_frameFrame);
    m_noFrame->setObjectName(QStringLiteral("chkNonFrame"));
    m_frameExtend = NewUpDown(QStringLiteral("udFrameExtend"), m_frameFrame);
    m_frameColor = new ColorSwatch(m_frameFrame);
    m_frameColor->setObjectName(QStringLiteral("shpFrameColor"));
    auto *colorButton = new QPushButton(tr("Color"), m_frameFrame);
    colorButton->setObjectName(QStringLiteral("cmdFrameColor"));
    connect(colorButton, &QPushButton::clicked, this, [this] { m_frameColor->askColor(this); });

    auto *grid = new QGridLayout(m_frameFrame);
    grid->addWidget(m_noFrame, 0, 0, 1, 3);
    grid->addWidget(m_frameExtend, 1, 0);
    grid->addWidget(new QLabel(tr("Pt"), m_frameFrame), 1, 1);
    grid->addWidget(m_frameColor, 2, 0);
    grid->addWidget(colorButton, 2, 1, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return m_frameFrame;
}

QGroupBox *PhotographicPage::buildShadow()
{
    m_shadowFrame = new QGroupBox(tr("Shadow"), this);
    m_shadowFrame->setObjectName(QStringLiteral("fraShadow"));
    m_noShadow = new QCheckBox(tr("None"), m_shadowFrame);
    m_noShadow->setObjectName(QStringLiteral("chkNonShadow"));
    m_shadowExtend = NewUpDown(QStringLiteral("udShadowExtend"), m_shadowFrame);
    m_shadowColor = new ColorSwatch(m_shadowFrame);
    m_shadowColor->setObjectName(QStringLiteral("shpShadowColor"));
    auto *colorButton = new QPushButton(tr("Color"), m_shadowFrame);
    colorButton->setObjectName(QStringLiteral("cmdShadowColor"));
    connect(colorButton, &QPushButton::clicked, this, [this] { m_shadowColor->askColor(this); });

    m_shadowDirection = OptionArray::New(QStringLiteral("optShadowDirection"), this);
    const QStringList names = {tr("Upper left"), tr("Upper right"), tr("Lower left"),
                               tr("Lower right")};
    auto *directions = new QHBoxLayout;
    // OptionArray::Add makes these tool buttons checkable because they are not radio buttons. The
    // exclusive group then lets only one direction stay checked.
    for (int direction = 0; direction < ItemSetRows::ShadowDirectionRows; ++direction) {
        auto *option =
            OptionArray::Add<QToolButton>(m_shadowDirection, direction, QString(), m_shadowFrame);
        option->setAutoRaise(false);
        option->setIcon(OutlinePictures::ShadowIcon(direction, palette(), devicePixelRatioF()));
        option->setIconSize(OutlinePictures::PictureSize());
        option->setToolTip(names[direction]);
        option->setAccessibleName(names[direction]);
        directions->addWidget(option);
    }
    directions->addStretch();

    auto *grid = new QGridLayout(m_shadowFrame);
    grid->addWidget(m_noShadow, 0, 0, 1, 3);
    grid->addWidget(m_shadowExtend, 1, 0);
    grid->addWidget(new QLabel(tr("Pt"), m_shadowFrame), 1, 1);
    grid->addWidget(m_shadowColor, 2, 0);
    grid->addWidget(colorButton, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addLayout(directions, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return m_shadowFrame;
}

// The load order matters. Set As Default is applied first. LoadExtend sets each range before its
// value. The angle is written only for user rotations, so other rotations leave the spinner's last
// angle in place.
void PhotographicPage::load(const PhotoItem &photo)
{
    m_setAsDefault->setChecked(photo.AsDefault());
    updateSetAsDefault();
    OptionArray::Check(m_shape, ItemSetRows::RowFromClipShape(photo.ClipShape()));

    // The model's on flag is inverted into the "None" box. The width is limited by the photo's
    // size in its own frame unit.
    m_noFrame->setChecked(!photo.Frame());
    LoadExtend(m_frameExtend, photo, photo.FrameExtend(), photo.FrameScale());
    m_frameColor->setModelColor(photo.FrameColor());

    m_noShadow->setChecked(!photo.Shadow());
    LoadExtend(m_shadowExtend, photo, photo.ShadowExtend(), photo.ShadowScale());
    m_shadowColor->setModelColor(photo.ShadowColor());
    OptionArray::Check(m_shadowDirection,
                       ItemSetRows::RowFromShadowDirection(photo.ShadowDirection()));

    const int rotationRow = ItemSetRows::RowFromRotate(photo.Rotate());
    if (rotationRow == ItemSetRows::UserDefineRow)
        m_angle->setValue(ItemSetRows::UserAngleFromRotate(photo.Rotate()));
    OptionArray::Check(m_rotation, rotationRow);
    // Check emits no toggle when the same button is already checked, so the angle box's enabled
    // state is refreshed directly.
    updateUserAngle();
}

void PhotographicPage::store(PhotoItem &photo) const
{
    // While Set As Default is checked, only the flag is written and every other photo setting
    // keeps its previous value.
    if (m_setAsDefault->isChecked()) {
        photo.setAsDefault(true);
        return;
    }
    photo.setAsDefault(false);
    photo.setFrame(!m_noFrame->isChecked());
    // Spinner values are whole numbers. A stored width of 2.5 loads as 2 (ties to even), and Ok
    // then stores 2.0.
    photo.setFrameExtend(static_cast<float>(m_frameExtend->value()));
    photo.setFrameColor(m_frameColor->modelColor());
    photo.setShadow(!m_noShadow->isChecked());
    photo.setShadowExtend(static_cast<float>(m_shadowExtend->value()));
    photo.setShadowColor(m_shadowColor->modelColor());
    photo.setShadowDirection(FromCode<PhotoItem::Direction>(m_shadowDirection->checkedId()));
    // On row 5 the spinner's angle is stored as its negative. Any row outside 0..5, such as -1
    // when nothing is checked, stores None.
    photo.setRotate(ItemSetRows::RotateFromRow(m_rotation->checkedId(), m_angle->value()));
    photo.setClipShape(FromCode<PhotoItem::Clip>(m_shape->checkedId()));
}

void PhotographicPage::updateSetAsDefault()
{
    const bool own = !m_setAsDefault->isChecked();
    // All four option frames follow the check box together.
    for (QGroupBox *frame : {m_frameFrame, m_shapeFrame, m_rotationFrame, m_shadowFrame})
        frame->setEnabled(own);
}

void PhotographicPage::updateUserAngle()
{
    // checkedId is -1 while nothing is checked, which also disables the box.
    m_angle->setEnabled(m_rotation->checkedId() == ItemSetRows::UserDefineRow);
}

} // namespace kelvora
