// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmToolbar.h"

#include "LauncherIcons.h"
#include "MenuEntries.h"
#include "Messages.h"
#include "ProgramFiles.h"
#include "ProgramIcon.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "WindowCommands.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvora {

namespace {

const QString kSection = QStringLiteral("AlbumToolbar");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kOnTheTop = QStringLiteral("OntheTop");
const QString kRecentSection = QStringLiteral("ImageViewer");
const QString kHelpName = QStringLiteral("readme.htm");

QRect desktopGeometry(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // All monitors together, so a launcher kept on a second monitor stays there.
    return screen ? screen->virtualGeometry() : QRect(0, 0, 640, 480);
}

} // namespace

frmToolbar::frmToolbar(WindowRegistry *registry, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_registry(registry), Toolbar(new QToolBar(this)), mnuImageViewer(new QMenu(this)),
      mnupopup1(new QMenu(this)), mnupopup1OntheTop(nullptr)
{
    setObjectName(QStringLiteral("frmToolbar"));
    setWindowTitle(QStringLiteral("Kelvora"));
    setWindowIcon(ProgramIcon());
    // The launcher is rarely the active window, and its buttons have only
    // pictures: their names must show whenever the pointer rests on them.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setIconSize(QSize(24, 24));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar);
    // A fixed border: the window is exactly as high as its toolbar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildButtons();

    mnupopup1->setObjectName(QStringLiteral("mnupopup1"));
    mnupopup1OntheTop = mnupopup1->addAction(QStringLiteral("On the &Top"));
    mnupopup1OntheTop->setObjectName(QStringLiteral("mnupopup1OntheTop"));
    mnupopup1OntheTop->setCheckable(true);
    mnupopup1OntheTop->setChecked(true);
    connect(mnupopup1OntheTop, &QAction::triggered, this,
            [this](bool checked) { SetOnTop(checked); });

    SetOnTop(ReadBoolSetting(kSection, kOnTheTop, true));
}

QAction *frmToolbar::addButton(const QString &key, const QString &tip)
{
    QAction *action = Toolbar->addAction(LauncherIcon(key), tip);
    action->setObjectName(key);
    action->setToolTip(tip);
    m_buttons.insert(key, action);
    return action;
}

void frmToolbar::buildButtons()
{
    connect(addButton(QStringLiteral("AlbumViewer"), QStringLiteral("Album Viewer")),
            &QAction::triggered, this, [this] { showWindow(WindowName::AlbumViewer); });
    // No printer test here: the window says itself what it cannot do.
    connect(addButton(QStringLiteral("AlbumPrinter"), QStringLiteral("Album Printer")),
            &QAction::triggered, this, [this] { showWindow(WindowName::AlbumPrinter); });

    QAction *imageViewer = addButton(QStringLiteral("ImageViewer"), QStringLiteral("Image Viewer"));
    mnuImageViewer->setObjectName(QStringLiteral("mnuImageViewer"));
    imageViewer->setMenu(mnuImageViewer);
    if (auto *button = qobject_cast<QToolButton *>(Toolbar->widgetForAction(imageViewer)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(mnuImageViewer, &QMenu::aboutToShow, this, &frmToolbar::fillRecentImages);
    connect(mnuImageViewer, &QMenu::triggered, this,
            [this](QAction *entry) { openRecentImage(EntryText(entry)); });

    connect(addButton(QStringLiteral("Help"), QStringLiteral("Help")), &QAction::triggered, this,
            &frmToolbar::openHelp);
    connect(addButton(QStringLiteral("TipofTheDay"), QStringLiteral("Tip of the Day")),
            &QAction::triggered, this, [this] { showWindow(WindowName::Tip); });
    connect(addButton(QStringLiteral("Exit"), QStringLiteral("Exit")), &QAction::triggered, this,
            [this] {
                storePosition();
                close();
            });
}

void frmToolbar::updateButtons()
{
    auto registered = [this](const QString &name) {
        return m_registry && m_registry->isRegistered(name);
    };
    m_buttons.value(QStringLiteral("AlbumViewer"))->setEnabled(registered(WindowName::AlbumViewer));
    m_buttons.value(QStringLiteral("AlbumPrinter"))
        ->setEnabled(registered(WindowName::AlbumPrinter));
    m_buttons.value(QStringLiteral("ImageViewer"))->setEnabled(registered(WindowName::ImageViewer));
    m_buttons.value(QStringLiteral("TipofTheDay"))->setEnabled(registered(WindowName::Tip));
}

void frmToolbar::showEvent(QShowEvent *event)
{
    updateButtons();
    // Placed once its size is final: polished, and with its buttons laid out,
    // but before it appears.
    if (!m_placed) {
        m_placed = true;
        restorePosition();
    }
    QWidget::showEvent(event);
}

void frmToolbar::showWindow(const QString &name)
{
    if (m_registry)
        m_registry->show(name);
}

void frmToolbar::openHelp()
{
    OpenProgramFile(this, kHelpName);
}

void frmToolbar::fillRecentImages()
{
    mnuImageViewer->clear();
    for (int i = 1; i <= 9; ++i) {
        const QString path = ReadSetting(AppName, kRecentSection, QString::number(i));
        if (path.isEmpty())
            continue;
        AddTextEntry(mnuImageViewer, path);
    }
}

void frmToolbar::openRecentImage(const QString &path)
{
    QString file = path;
    if (!QFileInfo(file).isFile())
        file = path.trimmed();
    // A picture that is gone stays in the list; choosing it does nothing.
    if (!QFileInfo(file).isFile() || !m_registry)
        return;
    auto *viewer = dynamic_cast<ImageViewerCommands *>(m_registry->show(WindowName::ImageViewer));
    if (viewer)
        viewer->LoadImage(file);
}

void frmToolbar::contextMenuEvent(QContextMenuEvent *event)
{
    mnupopup1->popup(event->globalPos());
    event->accept();
}

bool frmToolbar::isOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void frmToolbar::SetOnTop(bool onTop)
{
    mnupopup1OntheTop->setChecked(onTop);
    WriteBoolSetting(kSection, kOnTheTop, onTop);
    if (isOnTop() == onTop)
        return;
    const bool visible = isVisible();
    const QPoint at = pos();
    // Changing a flag of a shown window takes it down; put it back where it was.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        move(at);
        show();
    }
}

QPoint frmToolbar::PlaceOnScreen(QPoint stored, const QRect &screen)
{
    if (stored.x() < screen.left() || stored.x() > screen.right())
        stored.setX(screen.left());
    if (stored.y() < screen.top() || stored.y() > screen.bottom())
        stored.setY(screen.top());
    return stored;
}

void frmToolbar::restorePosition()
{
    const QSize frameSize = size().grownBy(FrameMarginsOf(this));
    if (ReadSetting(AppName, kSection, kLeft, QString()).isEmpty() &&
        ReadSetting(AppName, kSection, kTop, QString()).isEmpty()) {
        // Never placed by the user: the top-right corner, where it covers no
        // window's menus, which start at the left.
        const QRect area = AvailableArea(this);
        const QRect corner(QPoint(area.right() - frameSize.width() + 1, area.top()), frameSize);
        PlaceWindowFrame(this, ChooseFrame(area, OtherWindowHeads(this), corner, frameSize));
        return;
    }
    const TwipScale scale = TwipScale::of(this);
    const auto twips = [](const QString &key) {
        // Far beyond any screen either way; keeps a damaged value from overflowing.
        return int(std::clamp<qint64>(ReadIntSetting(kSection, key, 0), -1'000'000, 1'000'000));
    };
    const QPoint stored(scale.toPixelsX(twips(kLeft)), scale.toPixelsY(twips(kTop)));
    const QPoint placed = PlaceOnScreen(stored, desktopGeometry(this));
    // Kept where the user put it, only moved in where it would stick out.
    const QScreen *screen = QGuiApplication::screenAt(placed);
    const QRect area = screen ? screen->availableGeometry() : AvailableArea(this);
    PlaceWindowFrame(this, FitInto(QRect(placed, frameSize), area));
}

void frmToolbar::storePosition()
{
    const TwipScale scale = TwipScale::of(this);
    WriteIntSetting(kSection, kLeft, scale.toTwipsX(pos().x()));
    WriteIntSetting(kSection, kTop, scale.toTwipsY(pos().y()));
}

void frmToolbar::closeEvent(QCloseEvent *event)
{
    storePosition();
    // The last loaded window closes all; otherwise only this one goes.
    if (m_registry)
        m_registry->closeOnlyThis(this);
    event->accept();
}

void RegisterToolbarWindow(WindowRegistry &registry)
{
    WindowRegistry *owner = &registry;
    registry.registerWindow(
        WindowName::Toolbar, [owner]() -> QWidget * { return new frmToolbar(owner); }, true);
}

} // namespace kelvora
