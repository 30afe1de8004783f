// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"
#include "PreviewRenderer.h"
#include "PreviewTarget.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollBar;
class QTimer;

namespace kelvora {

class Messenger;

// Shows the printed pages one at a time, at a chosen zoom, with optional
// outlines of the printable area, cells, header, footer and labels.
class frmPrintPreview : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool pageReady READ isPageReady)
    Q_PROPERTY(bool pageStarted READ isPageStarted)

public:
    // messenger: where messages go (null: message boxes).
    explicit frmPrintPreview(DocControl &host, QWidget *parent = nullptr,
                             Messenger *messenger = nullptr);
    ~frmPrintPreview() override;

    DocControl *host;
    // The sheet in the document's unit; set before Load.
    float paperWidth = 0;
    float paperHeight = 0;
    float zoom = 1;
    PreviewOutlines outlines;

    // Reads the stored options and the window's place, sizes the page and
    // shows page 1. False, after telling the user, when the preview cannot
    // be shown.
    bool Load();
    // The page being shown.
    int currentPage() const;
    // The page picture as last drawn.
    const QImage &pageImage() const { return m_shown; }
    // Whether the page on screen is the one asked for last, not the
    // placeholder shown while a worker draws it.
    bool isPageReady() const { return m_pageReady; }
    // Whether the page asked for last is on screen at least in part (the
    // cells drawn so far), or whole.
    bool isPageStarted() const { return m_pageStarted; }
    // Scroll-bar steps in pixels per step.
    double horizontalStep() const { return m_hStep; }
    double verticalStep() const { return m_vStep; }

    static const QString SettingsSection; // "AlbumPrinter\Preview"

    QMenuBar *menuBar;
    QAction *mnuClose;
    QAction *mnuPrintableArea;
    QAction *mnuPictureArea;
    QAction *mnuHeader;
    QAction *mnuFooter;
    QAction *mnuLabel;
    // Marks pictures that print below LowResolutionPpi; on screen only.
    QAction *mnuResolutionBadges;
    // Zooms the page to the viewport; not one of the stored zoom entries.
    QAction *mnuFitPage;
    QWidget *pageBar;
    QLabel *pageCaption;
    // Shows the current page and takes a typed page number.
    QLineEdit *lblPage;
    QLabel *lblTotalPage;
    QScrollBar *hsrPage;
    QLabel *zoomCaption;
    QComboBox *cboZoom;
    QLabel *percentCaption;
    QWidget *sheetArea;
    QLabel *picPreview;
    QScrollBar *horizontalScroll;
    QScrollBar *verticalScroll;

    void done(int result) override;

signals:
    // The page asked for last is on screen.
    void pageShown(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeWindow();
    void storePlace();
    void stepPage(int pages);
    void pageTyped();
    void fitChosen(bool fit);
    void refit();
    double fitZoom() const;
    void zoomChosen(int index);
    void outlineChosen(QAction *action, bool *flag, const QString &key);
    void pageChosen(int page);
    void sizePage();
    void layoutClient();
    void drawPage();
    void showPlaceholder(int page);
    void pageDrawn(quint64 number, int page, const QImage &image, const QString &error);
    void pagePartlyDrawn(quint64 number, int page, const QImage &image);
    void tell(const QString &text);
    void buildMenus();
    void buildPageBar();
    void buildViewport();
    void connectKeys();
    int twipsToPixels(int twips) const;

    Messenger *m_messenger;
    // The blank sheet at the current zoom, the placeholder's ground.
    PreviewTarget m_page;
    // The page picture on screen.
    QImage m_shown;
    std::unique_ptr<PreviewRenderer> m_renderer;
    // The request whose page goes on screen; older ones are dropped.
    quint64 m_wanted = 0;
    int m_shownPage = 0;
    bool m_pageReady = false;
    bool m_pageStarted = false;
    QWidget *m_client;
    // Coalesces the redraws of a fitted page while the window is resized.
    QTimer *m_fitTimer;
    bool m_ready = false;
    bool m_fit = false;
    double m_hStep = 0;
    double m_vStep = 0;
};

} // namespace kelvora
