// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"
#include "PreviewTarget.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QScrollBar;

namespace kelvora {

class Messenger;

// Shows the printed pages one at a time, at a chosen zoom, with optional
// outlines of the printable area, cells, header, footer and labels.
class frmPrintPreview : public QDialog
{
    Q_OBJECT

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

    // Reads the stored options, sizes the page and shows page 1. False, after
    // telling the user, when the preview cannot be shown.
    bool Load();
    // The page being shown.
    int currentPage() const;
    // The page picture as last drawn.
    const QImage &pageImage() const { return m_page.image(); }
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
    QWidget *pageBar;
    QLabel *pageCaption;
    QLabel *lblPage;
    QLabel *lblTotalPage;
    QScrollBar *hsrPage;
    QLabel *zoomCaption;
    QComboBox *cboZoom;
    QLabel *percentCaption;
    QWidget *sheetArea;
    QLabel *picPreview;
    QScrollBar *horizontalScroll;
    QScrollBar *verticalScroll;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomChosen(int index);
    void outlineChosen(QAction *action, bool *flag, const QString &key);
    void pageChosen(int page);
    void sizePage();
    void layoutClient();
    void drawPage();
    int twipsToPixels(int twips) const;

    Messenger *m_messenger;
    PreviewTarget m_page;
    QWidget *m_client;
    bool m_ready = false;
    double m_hStep = 0;
    double m_vStep = 0;
};

} // namespace kelvora
