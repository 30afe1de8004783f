// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and every tab page or wizard step: no two captions share an
// access key, so Alt with a letter always reaches one control; and every
// dialog is wide enough for its whole caption in the title bar.
#include "DocControl.h"
#include "PhotoItem.h"
#include "PrinterSetupDialog.h"
#include "Units.h"
#include "ViewerSettingDialogs.h"
#include "frmAbout.h"
#include "frmAlbumPrinter.h"
#include "frmAlbumViewer.h"
#include "frmImageViewer.h"
#include "frmItemSet.h"
#include "frmLayout.h"
#include "frmLayoutWizard.h"
#include "frmLoadSaveLayout.h"
#include "frmPrintPreview.h"
#include "frmSlideShowSetting.h"
#include "frmTip.h"
#include "frmToolbar.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <memory>

using namespace kelvora;

namespace {

// The letter after a single "&" ("&&" shows an ampersand); none: null.
QChar AccessKey(const QString &caption)
{
    // The loop stops one character before the end, so a trailing lone "&" has no letter after it
    // and gives null. For "A && &B", the "&&" at index 2 is skipped by stepping i past its second
    // "&". The "&" at index 5 then returns "b".
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // The key is lowered so "&File" and "&format" count as the same key "f" and are reported
        // as a clash.
        return caption.at(i + 1).toLower();
    }
    // A default QChar is null, and every caller tests for that with isNull.
    return {};
}

using Captions = QStringList;

// The page of a stack the widget lies on below root, if any.
bool OnStackPage(const QWidget *widget, const QWidget *root)
{
    // The walk starts at the parent and stops before root, so neither the widget's own place in a
    // stack nor root's place counts. Only a page strictly between them does, which lets walk
    // recurse with a page as root.
    for (const QWidget *w = widget->parentWidget(); w && w != root; w = w->parentWidget()) {
        if (qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    }
    return false;
}

bool InMenu(const QWidget *widget)
{
    // The widget itself is checked too, so a QMenu and everything inside it are left to the
    // per-menu scopes in WindowClashes.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenu *>(w))
            return true;
    }
    return false;
}

// The captions that answer Alt+letter while root is showing, without those
// of stack pages below it.
Captions OwnCaptions(const QWidget *root)
{
    // Only captions that carry an access key are collected, so Clashes never groups keyless text
    // under the null key.
    Captions captions;
    const auto add = [&captions](const QString &text) {
        if (!AccessKey(text).isNull())
            captions << text;
    };
    // A main window's menu bar entries answer Alt+letter alongside its controls, so they join the
    // window's own scope.
    if (const auto *main = qobject_cast<const QMainWindow *>(root)) {
        if (main->menuWidget())
            for (const QAction *a : main->menuWidget()->actions())
                add(a->text());
    }
    // findChildren searches the whole subtree, hence the filters below that drop what belongs to
    // another scope.
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        // The window() test drops children that are separate top-level windows, whose keys do not
        // compete with root's.
        if (InMenu(w) || OnStackPage(w, root) || w->window() != root->window())
            continue;
        // A label counts only when it has a buddy, since a mnemonic on a label without one moves
        // focus nowhere. A tab bar contributes every tab's text.
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            add(button->text());
        else if (const auto *label = qobject_cast<const QLabel *>(w); label && label->buddy())
            add(label->text());
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            add(group->title());
        else if (const auto *tabs = qobject_cast<const QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
    }
    return captions;
}

// The clashes in one scope: "key: caption, caption".
QStringList Clashes(const QString &scope, const Captions &captions)
{
    // QMap keeps keys sorted, so the failure report lists clashes in a stable order.
    QMap<QChar, QStringList> byKey;
    for (const QString &caption : captions)
        byKey[AccessKey(caption)] << caption;
    QStringList clashes;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        // One caption per key is fine. Two or more reach the same key and form a clash, e.g.
        // "frmLayout, s: &Save / &Size".
        if (it.value().size() > 1)
            clashes << QStringLiteral("%1, %2: %3").arg(scope, it.key(), it.value().join(" / "));
    }
    return clashes;
}

// Every scope of a window: each menu, the window, each tab page or step
// (with the window's own captions, which answer there too).
QStringList WindowClashes(QWidget *window)
{
    QStringList clashes;
    // Each menu is its own scope, since its keys answer only while it is open. Separators are left
    // out, and an untitled menu is named by its objectName.
    for (const QMenu *menu : window->findChildren<QMenu *>()) {
        Captions captions;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator() && !AccessKey(a->text()).isNull())
                captions << a->text();
        clashes << Clashes(menu->title().isEmpty() ? menu->objectName() : menu->title(), captions);
    }
    // The walker is held in a std::function so the lambda can call itself for nested pages.
    const std::function<void(const QWidget *, const Captions &, const QString &)> walk =
        [&](const QWidget *root, const Captions &outer, const QString &scope) {
            // outer carries the captions of every enclosing scope, so a page's keys are checked
            // against the window's and those of any outer page.
            const Captions here = outer + OwnCaptions(root);
            clashes << Clashes(scope, here);
            // findChildren also returns stacks nested inside pages. Skipping those below a page
            // makes each stack walked once, from the scope that directly holds it. Pages are
            // numbered from 1, e.g. "frmLayoutWizard page 2".
            for (const QStackedWidget *stack : root->findChildren<QStackedWidget *>()) {
                if (OnStackPage(stack, root))
                    continue;
                for (int i = 0; i < stack->count(); ++i)
                    walk(stack->widget(i), here,
                         scope + QStringLiteral(" page ") + QString::number(i + 1));
            }
        };
    // The window starts with no outer captions and names its scope by objectName.
    walk(window, {}, window->objectName());
    return clashes;
}

} // namespace

class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    // The expected key is lower case, and an empty string means the caption has no access key.
    void accessKeyOfCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("first letter") << "&File"
                                      << "f";
        QTest::newRow("inside") << "Printer &Setup...."
                                << "s";
        QTest::newRow("ampersand shown") << "Kids && Pets"
                                         << "";
        QTest::newRow("after ampersand") << "A && &B"
                                         << "b";
        QTest::newRow("none") << "Layout"
                              << "";
    }
    void accessKeyOfCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        const QChar found = AccessKey(caption);
        // A null result is mapped to an empty QString so it compares equal to the "" rows.
        QCOMPARE(found.isNull() ? QString() : QString(found), key);
    }

    void noClashes_data()
    {
        QTest::addColumn<QString>("window");
        // Each name must have a branch in make, or the null widget fails QVERIFY.
        for (const char *name :
             {"frmAlbumPrinter", "frmAlbumViewer", "frmImageViewer", "frmToolbar", "frmTip",
              "frmAbout", "frmItemSet", "frmLayout", "frmLayoutWizard", "frmLoadSaveLayout",
              "PrinterSetupDialog", "frmViewAreaSetting", "frmAutoShowSetting",
              "frmSlideShowSetting", "frmPrintPreview"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void noClashes()
    {
        QFETCH(QString, window);
        // The unique_ptr deletes the window at the end of each data row.
        std::unique_ptr<QWidget> w(make(window));
        QVERIFY(w);
        const QStringList clashes = WindowClashes(w.get());
        if (!clashes.isEmpty())
            QFAIL(qPrintable(clashes.join('\n')));
    }

    void dialogsShowTheirCaption_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"frmTip", "frmAbout", "frmItemSet", "frmLayout", "frmLayoutWizard",
                                 "frmLoadSaveLayout", "PrinterSetupDialog", "frmViewAreaSetting",
                                 "frmAutoShowSetting", "frmSlideShowSetting"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dialogsShowTheirCaption()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> w(make(window));
        QVERIFY(w);
        w->show();
        // The test waits until the window is exposed so that width() reflects the laid-out, shown
        // size.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // A bold title and at least the window manager's close button and
        // the window's icon beside it.
        QFont bold = w->font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(w->windowTitle());
        // Two title-bar heights are allowed for the close button and the icon. With a 180-pixel
        // title and a PM_TitleBarHeight of 20, the window must be at least 220 pixels wide.
        const int buttons = 2 * w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY2(w->width() >= title + buttons,
                 qPrintable(QStringLiteral("\"%1\" needs %2 pixels, the window is %3 wide")
                                .arg(w->windowTitle())
                                .arg(title + buttons)
                                .arg(w->width())));
    }

private:
    // Stands in for the Album Viewer that the automatic show's dialog edits.
    struct Host : AutoShowHost
    {
        // The fixed values let the dialog fill its fields, and the setters discard whatever the
        // dialog writes back.
        int autoShowInterval() const override { return 4000; }
        void setAutoShowInterval(int) override {}
        bool autoShowLoop() const override { return false; }
        void setAutoShowLoop(bool) override {}
    };

    // Returns a new parentless widget that the caller owns, or nullptr for a name it does not
    // know.
    QWidget *make(const QString &name)
    {
        if (name == "frmAlbumPrinter")
            return new frmAlbumPrinter(m_printers);
        if (name == "frmAlbumViewer")
            return new frmAlbumViewer;
        if (name == "frmImageViewer")
            return new frmImageViewer;
        if (name == "frmToolbar")
            return new frmToolbar(nullptr);
        if (name == "frmTip")
            return new frmTip(nullptr, QCoreApplication::applicationDirPath());
        if (name == "frmAbout")
            return new frmAbout(nullptr, nullptr, QCoreApplication::applicationDirPath());
        if (name == "frmItemSet")
            return new frmItemSet(m_photo);
        if (name == "frmLayout") {
            // The layout dialog gets the printable width and height in the document's own print
            // scale unit.
            const Unit unit = m_control.aDoc().PrintScale();
            return new frmLayout(m_control, m_control.PrintableWidth(unit),
                                 m_control.PrintableHeight(unit));
        }
        if (name == "frmLayoutWizard")
            return new frmLayoutWizard(m_control);
        if (name == "frmLoadSaveLayout")
            return new frmLoadSaveLayout(m_control);
        if (name == "PrinterSetupDialog")
            return new PrinterSetupDialog(m_control.Printers(), m_control.Orientation());
        if (name == "frmViewAreaSetting")
            return new frmViewAreaSetting;
        if (name == "frmAutoShowSetting")
            return new frmAutoShowSetting(&m_host);
        if (name == "frmSlideShowSetting")
            return new frmSlideShowSetting;
        if (name == "frmPrintPreview")
            return new frmPrintPreview(m_control);
        return nullptr;
    }

    // Members are built in declaration order, so m_printers exists before m_control takes it in
    // its initializer.
    NoPrinterSystem m_printers;
    DocControl m_control{m_printers};
    PhotoItem m_photo;
    Host m_host;
};

// QTEST_MAIN supplies main. The moc include is needed because the test class is defined in this
// .cpp and uses Q_OBJECT.
QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
