// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvora {

// Names under which windows are registered.
namespace WindowName {
inline const QString Toolbar = QStringLiteral("frmToolbar");
inline const QString AlbumPrinter = QStringLiteral("frmAlbumPrinter");
inline const QString AlbumViewer = QStringLiteral("frmAlbumViewer");
inline const QString ImageViewer = QStringLiteral("frmImageViewer");
inline const QString SlideShow = QStringLiteral("frmSlideShow");
inline const QString SlideShowSetting = QStringLiteral("frmSlideShowSetting");
inline const QString Tip = QStringLiteral("frmTip");
inline const QString About = QStringLiteral("frmAbout");
inline const QString DDEServer = QStringLiteral("frmDDEServer");
} // namespace WindowName

// The program's loaded windows. Each window kind plugs in with a factory, so
// the dispatcher, the toolbar and the tray menu reach windows by name without
// knowing their classes. Windows that exist once are created on first use and
// shown again when asked for; the others get a new instance each time.
class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    void registerWindow(const QString &name, Factory factory, bool singleInstance = true);
    bool isRegistered(const QString &name) const;

    // Loads without showing (a single-instance window that exists is returned
    // as it is); nullptr when no such window kind is registered.
    QWidget *load(const QString &name);
    // Loads if needed, then shows and raises.
    QWidget *show(const QString &name);
    // While set, runs before and after each show() (a starting copy's right
    // to the focus handed to the window shown for it); empty to stop.
    enum class ShowStage
    {
        Before,
        After
    };
    using ShowHook = std::function<void(QWidget *window, ShowStage stage)>;
    void setShowHook(ShowHook hook) { m_showHook = std::move(hook); }
    template <typename T> T *loadAs(const QString &name) { return dynamic_cast<T *>(load(name)); }

    // Adds a window created elsewhere (the hidden server window) to the list.
    // Closing a loaded window unloads it, as a closed form does.
    void adopt(const QString &name, QWidget *window);

    bool isLoaded(const QString &name) const;
    int loadedCount() const;
    QList<QWidget *> loadedWindows() const;

    // Closes every loaded window in list order, the hidden link window last and
    // only when every other window agreed; the program ends when none is left.
    // A window that refuses stops it there.
    void closeAllWindows();
    // The closing rule of the main windows: the only loaded window closes all;
    // otherwise only itself. Returns true when the caller should just close.
    bool closeOnlyThis(QWidget *window);
    // True while closeAllWindows runs: a window closing then is not the one
    // the user chose to leave last.
    bool isClosingAll() const { return m_closingAll; }

signals:
    void windowLoaded(const QString &name, QWidget *window);

private:
    struct Kind
    {
        Factory factory;
        bool single = true;
    };
    struct Loaded
    {
        QString name;
        QPointer<QWidget> window;
    };
    void prune() const;
    static bool closeEach(const QList<QPointer<QWidget>> &windows);

    QHash<QString, Kind> m_kinds;
    mutable QList<Loaded> m_loaded;
    ShowHook m_showHook;
    bool m_closingAll = false;
};

} // namespace kelvora
