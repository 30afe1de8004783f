// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutTrayvane.h"

#include "TrayPicture.h"
#include "Trayvane.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trayvane {

// The picture is the library's default icon drawn at 32 by 32. AlignTop keeps it level with the
// first of the two text lines.
AboutTrayvane::AboutTrayvane(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutTrayvane"));
    setWindowTitle(QStringLiteral("About Trayvane"));

    auto *picture = new QLabel(this);
    picture->setPixmap(TrayPicture::defaultIcon().icon().pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblAbout"));
    // Rich text: the name in bold, then the version from Trayvane::version(), then a line break
    // and the description.
    text->setText(
        QStringLiteral("<b>Trayvane</b> %1<br>A tray icon control.").arg(Trayvane::version()));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The only button is OK. Accepting closes the dialog, which ends the modal exec() in
    // Trayvane::AboutMe.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    // Stretch 1 gives any spare width to the text, not the picture.
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace trayvane
