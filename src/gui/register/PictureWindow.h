#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QAction;
class QLabel;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolBar;

// The stretched picture of the picture window. Only the part on screen is drawn, so a photo
// shown ten times its size costs no more than one shown at its own.
class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

// The picture window: one picture at fifteen zoom levels, full screen, replaced by another
// file (载入), written out as JPEG, BMP or GIF (输出) or cleared (清空). Closed with 保存 it
// hands back the path it shows, which is empty after 清空.
class PictureWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int ActualSizeLevel = 9;
    static constexpr int LevelCount = 15;
    // The factor of a zoom level 1 .. 15 (1.0 at level 9).
    static double zoomFactor(int level);

    explicit PictureWindow(QWidget *parent = nullptr);

    // Shows the file at `path`: nothing for a path that names no file, and the error message
    // (keeping what was shown) for a file that cannot be read. True when it was loaded.
    bool loadFile(const QString &path);
    const QString &currentPath() const { return m_path; }
    // The path 保存 hands back, whether or not its file could be shown.
    void setCurrentPath(const QString &path);
    int zoomLevel() const { return m_level; }
    bool isFullScreenView() const { return m_fullScreen; }
    QString statusText(int panel) const; // panels 1 .. 6

    void zoomIn();
    void zoomOut();
    void showActualSize();
    void enterFullScreen();
    void leaveFullScreen();
    void chooseFile();
    void exportPicture();
    void clearPicture();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildView();
    void buildStatusBar();
    QAction *makeAction(const char *name, const QString &caption, void (PictureWindow::*slot)());
    void applyZoom();
    void placeCanvas();
    void showStatus();
    bool handleKey(int key);

    QString m_path;
    int m_level = ActualSizeLevel;
    bool m_fullScreen = false;

    QAction *ActAdd = nullptr;
    QAction *ActExport = nullptr;
    QAction *ActClear = nullptr;
    QAction *ActMax = nullptr;
    QAction *ActMin = nullptr;
    QAction *ActOld = nullptr;
    QAction *ActFull = nullptr;
    QAction *ActSave = nullptr;
    QAction *ActCancel = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *m_surface = nullptr;
    PictureCanvas *Panel1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> m_panels;
};

// Shows the picture at `path` in the picture window, modally. Returns the path the window shows
// when it is closed with 保存 (empty after 清空), else `path` itself.
QString EditPicture(const QString &path, QWidget *parent = nullptr);
