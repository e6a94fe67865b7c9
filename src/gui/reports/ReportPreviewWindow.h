#pragma once

#include "core/reports/RenderedReport.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSpinBox;
class ReportPagesView;
enum class ReportFormat;

// Shows a laid-out report page under page, scrolling continuously, from which the user prints
// it, exports it, zooms, turns pages and finds texts.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(RenderedReport report, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    // From 0.
    int currentPage() const { return m_currentPage; }
    double zoom() const;

    void goToPage(int page);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void actualSize();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // The next item holding the find box's text after the one found last, from the first page
    // again after the last; the page is turned to it and it is marked.
    void findNext();
    void print();
    void exportTo(ReportFormat format);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolBar();
    QAction *addCommand(const QString &name, const QString &text, const QKeySequence &key,
                        void (ReportPreviewWindow::*command)());
    QMenu *buildExportMenu();
    void showPageNumber();
    void followScrolling();
    QString defaultExportPath(ReportFormat format) const;

    RenderedReport m_report;
    int m_currentPage = 0;
    bool m_turningPage = false;
    ReportPagesView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_zoomText = nullptr;
    QLineEdit *m_findText = nullptr;
};

// Opens the preview of `report` modally.
void ShowReportPreview(const RenderedReport &report, QWidget *parent = nullptr);
