// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;

namespace kelvora {

class WindowRegistry;

// The launcher: a small strip of buttons, kept above other windows unless
// the user says otherwise, that reaches every window of the program.
class frmToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit frmToolbar(WindowRegistry *registry, QWidget *parent = nullptr);

    // Applies and stores whether the launcher stays above other windows.
    void SetOnTop(bool onTop);
    bool isOnTop() const;

    // A stored top-left corner (pixels) that lies outside the screen moves to
    // its left or top edge.
    static QPoint PlaceOnScreen(QPoint stored, const QRect &screen);

    QToolBar *toolbar() const { return Toolbar; }
    QAction *button(const QString &key) const { return m_buttons.value(key); }
    QMenu *imageViewerMenu() const { return mnuImageViewer; }
    QMenu *popupMenu() const { return mnupopup1; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildButtons();
    QAction *addButton(const QString &key, const QString &tip);
    void updateButtons();
    void fillRecentImages();
    void openRecentImage(const QString &path);
    void showWindow(const QString &name);
    void openHelp();
    void restorePosition();
    void storePosition();

    WindowRegistry *m_registry;
    QToolBar *Toolbar;
    QMenu *mnuImageViewer;
    QMenu *mnupopup1;
    QAction *mnupopup1OntheTop;
    QHash<QString, QAction *> m_buttons;
    bool m_placed = false;
};

// Plugs the launcher into the registry under WindowName::Toolbar.
void RegisterToolbarWindow(WindowRegistry &registry);

} // namespace kelvora
