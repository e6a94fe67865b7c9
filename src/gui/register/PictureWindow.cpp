/*
 * Shows one picture in a modal window at fifteen zoom levels, with menus, a tool bar, a scroll box
 * and a status bar that all drive the same set of actions. The picture lives in a PictureCanvas on
 * a surface widget inside the scroll box; each zoom change resizes the canvas from the picture's
 * size and the level's factor, places it on the surface and refreshes the status panels. Loading,
 * clearing and exporting work on the canvas's image and on m_path, which EditPicture hands back
 * when the window is accepted. Keys are caught by an event filter on the scroll box and its
 * children as well as by the window itself, so they work wherever the focus sits.
 */
#include "gui/register/PictureWindow.h"

#include "core/app/UserDialogs.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/Thumbnail.h"
#include "gui/widgets/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

// Indexed by level minus one: level 1 is 0.05, level 9 (ActualSizeLevel) is 1.0 and level 15 is
// 10.0, so the array must keep exactly LevelCount entries with 1.0 at index 8.
constexpr std::array<double, PictureWindow::LevelCount> Factors = {
    0.05, 0.07, 0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1.0, 1.5, 2.0, 3.0, 5.0, 7.0, 10.0};

// The key that carries "/" on a US keyboard, as the window's keys know it.
constexpr int SlashKey = Qt::Key_Slash;

// Page keys scroll the picture by a page up or down, arrow keys by a line.
struct ScrollKey {
    // The Qt key code that triggers this entry.
    int key;
    // Which of the scroll box's two bars the key moves.
    Qt::Orientation bar;
    // The step handed to QAbstractSlider::triggerAction, so the bar moves by its own page or
    // single step.
    QAbstractSlider::SliderAction action;
};
// Searched in order by handleKey for a key not handled by its switch.
constexpr ScrollKey ScrollKeys[] = {
    {Qt::Key_PageUp, Qt::Vertical, QAbstractSlider::SliderPageStepSub},
    {Qt::Key_PageDown, Qt::Vertical, QAbstractSlider::SliderPageStepAdd},
    {Qt::Key_Up, Qt::Vertical, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Down, Qt::Vertical, QAbstractSlider::SliderSingleStepAdd},
    {Qt::Key_Left, Qt::Horizontal, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Right, Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd},
};

// Black background drawn by the widget itself, so the areas around a small picture stay black
// instead of the style's window colour.
void paintBlack(QWidget *widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// ---------------------------------------------------------------------------------------------

PictureCanvas::PictureCanvas(QWidget *parent) : QWidget(parent) {
    // Object name kept for lookups by name.
    setObjectName(QStringLiteral("Panel1"));
    paintBlack(this);
}

// Schedules a repaint; the caller sizes the canvas afterwards through applyZoom.
void PictureCanvas::setPicture(const QImage &picture) {
    m_picture = picture;
    update();
}

// The image is stretched to the widget's whole size, and only the rectangle that needs painting is
// mapped back into image coordinates. Example: an image 4000 wide on a canvas 400 wide gives
// scaleX 10, so a dirty strip at x 50, width 100 reads image pixels 500 to 1500.
void PictureCanvas::paintEvent(QPaintEvent *event) {
    // Nothing to draw for an empty image, and a zero size would divide by zero below.
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const double scaleX = double(m_picture.width()) / width();
    const double scaleY = double(m_picture.height()) / height();
    const QRect target = event->rect();
    const QRectF source(target.x() * scaleX, target.y() * scaleY, target.width() * scaleX,
                        target.height() * scaleY);
    QPainter painter(this);
    // Smooth filtering only while the image is shrunk (more than one image pixel per screen
    // pixel); enlarged pictures are drawn without it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaleX > 1.0);
    painter.drawImage(QRectF(target), m_picture, source);
}

// ---------------------------------------------------------------------------------------------

double PictureWindow::zoomFactor(int level) {
    // Out-of-range levels are clamped first, so level 0 gives 0.05 and level 20 gives 10.0.
    return Factors[size_t(std::clamp(level, 1, LevelCount) - 1)];
}

// The build steps run in this order because menus, tool bar and view all add the actions made by
// buildActions.
PictureWindow::PictureWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImageDisp"));
    setWindowTitle(tr("图像显示"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(565, 442);
    buildActions();
    buildMenus();
    buildToolBar();
    buildView();
    buildStatusBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // QDialog has no menu bar of its own, so the layout places it on top.
    layout->setMenuBar(m_menuBar);
    layout->addWidget(ToolBar1);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);
    // Sizes the empty canvas and fills the status panels, which needs the view and the status bar
    // built above.
    showActualSize();
}

// The slot is a member pointer, so QDialog::accept and QDialog::reject can be passed as well.
QAction *PictureWindow::makeAction(const char *name, const QString &caption,
                                   void (PictureWindow::*slot)()) {
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void PictureWindow::buildActions() {
    ActAdd = makeAction("ActAdd", tr("载入"), &PictureWindow::chooseFile);
    ActExport = makeAction("ActExport", tr("输出"), &PictureWindow::exportPicture);
    ActClear = makeAction("ActClear", tr("清空"), &PictureWindow::clearPicture);
    ActMax = makeAction("ActMax", tr("放大"), &PictureWindow::zoomIn);
    ActMin = makeAction("ActMin", tr("缩小"), &PictureWindow::zoomOut);
    ActOld = makeAction("ActOld", tr("原始尺寸"), &PictureWindow::showActualSize);
    ActFull = makeAction("ActFull", tr("全屏"), &PictureWindow::enterFullScreen);
    // Closing with accept is what makes EditPicture hand back the window's current path; reject
    // keeps the caller's path.
    ActSave = makeAction("ActSave", tr("保存"), &QDialog::accept);
    ActCancel = makeAction("ActCancel", tr("取消"), &QDialog::reject);
    const std::pair<QAction *, QStyle::StandardPixmap> icons[] = {
        {ActAdd, QStyle::SP_DialogOpenButton}, {ActExport, QStyle::SP_DialogSaveButton},
        {ActClear, QStyle::SP_DialogResetButton}, {ActMax, QStyle::SP_ArrowUp},
        {ActMin, QStyle::SP_ArrowDown}, {ActOld, QStyle::SP_BrowserReload},
        {ActFull, QStyle::SP_TitleBarMaxButton}, {ActSave, QStyle::SP_DialogApplyButton},
        {ActCancel, QStyle::SP_DialogCancelButton}};
    // Icons come from the current style, so they follow the platform.
    for (const auto &[action, icon] : icons)
        action->setIcon(style()->standardIcon(icon));
}

void PictureWindow::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // The same action objects appear in the menus, the tool bar and the context menu, so enabling
    // or disabling one shows everywhere.
    QMenu *edit = m_menuBar->addMenu(tr("编辑"));
    edit->addActions({ActAdd, ActExport, ActClear});
    edit->addSeparator();
    edit->addActions({ActSave, ActCancel});
    QMenu *zoom = m_menuBar->addMenu(tr("缩放"));
    zoom->addActions({ActMax, ActMin, ActOld, ActFull});
    // 退出 has always been an entry of its own that does nothing; 取消 closes the window.
    m_menuBar->addAction(tr("退出"))->setObjectName(QStringLiteral("N9"));
}

void PictureWindow::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->addActions({ActAdd, ActExport, ActClear});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActMax, ActMin, ActOld, ActFull});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActSave, ActCancel});
    // The button says less than the command: "原始" for 原始尺寸.
    if (auto *button = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ActOld))) {
        button->setText(tr("原始"));
        connect(ActOld, &QAction::changed, button, [button] { button->setText(tr("原始")); });
    }
}

void PictureWindow::buildView() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area does not stretch the surface; placeCanvas sizes it to the larger of the
    // viewport and the canvas.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    paintBlack(ScrollBox1->viewport());
    // Created without a parent; setWidget below gives it to the scroll area, which then owns it.
    m_surface = new QWidget;
    m_surface->setObjectName(QStringLiteral("Surface"));
    paintBlack(m_surface);
    Panel1 = new PictureCanvas(m_surface);
    ScrollBox1->setWidget(m_surface);
    // Filters all four widgets so keys and the viewport's resizes reach eventFilter, and each
    // shows the window's actions as its right-click menu.
    for (QWidget *watched : {static_cast<QWidget *>(ScrollBox1), ScrollBox1->viewport(),
                             m_surface, static_cast<QWidget *>(Panel1)}) {
        watched->installEventFilter(this);
        watched->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    // The context menu needs its own separator actions; two are made to split the commands into
    // three groups.
    auto *line = [this] {
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        return separator;
    }();
    auto *line2 = new QAction(this);
    line2->setSeparator(true);
    Panel1->addActions({ActAdd, ActExport, ActClear, line, ActMax, ActMin, ActOld, ActFull,
                        line2, ActSave, ActCancel});
    // The surface and the viewport get the same list so a right click beside a small picture shows
    // the same menu.
    m_surface->addActions(Panel1->actions());
    ScrollBox1->viewport()->addActions(Panel1->actions());
    // Lets the scroll box take the focus, so the key filter sees keys when it has it.
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
}

void PictureWindow::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // Six labels, numbered 1 to 6 by statusText; showStatus fills only the first four.
    for (int panel = 1; panel <= 6; ++panel) {
        auto *label = new QLabel(StatusBar1);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(label);
        m_panels << label;
    }
}

QString PictureWindow::statusText(int panel) const {
    // Any panel number outside 1 to 6 gives an empty string instead of indexing out of range.
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void PictureWindow::setCurrentPath(const QString &path) {
    m_path = path;
    showStatus();
}

// A missing file still becomes the current path with an empty picture, so 保存 hands it back; an
// unreadable file leaves both the path and the shown picture as they were.
bool PictureWindow::loadFile(const QString &path) {
    if (!QFileInfo(path).isFile()) {
        m_path = path;
        Panel1->setPicture({});
        showActualSize();
        return false;
    }
    QImage picture;
    if (!Thumbnails::LoadFullPicture(path, picture)) {
        ShowMess(tr("读取文件：%1时发生错误！\n该文件不是标准格式的文件，或者该文件已经被损坏！")
                     .arg(path),
                 MessError);
        return false;
    }
    m_path = path;
    Panel1->setPicture(picture);
    // Each newly loaded picture starts at level 9, at its own size.
    showActualSize();
    return true;
}

void PictureWindow::showActualSize() {
    m_level = ActualSizeLevel;
    applyZoom();
}

// After stepping, the top level disables 放大, and any level from 2 up enables 缩小 again since the
// step left level 1.
void PictureWindow::zoomIn() {
    if (m_level >= LevelCount)
        return;
    ++m_level;
    applyZoom();
    if (m_level == LevelCount)
        ActMax->setEnabled(false);
    else if (m_level >= 2)
        ActMin->setEnabled(true);
}

// Mirror of zoomIn: level 1 disables 缩小, and any level below 15 enables 放大 again.
void PictureWindow::zoomOut() {
    if (m_level <= 1)
        return;
    --m_level;
    applyZoom();
    if (m_level == 1)
        ActMin->setEnabled(false);
    else if (m_level <= LevelCount - 1)
        ActMax->setEnabled(true);
}

void PictureWindow::applyZoom() {
    // The canvas is hidden while it is resized and moved, so it reappears once at its new size and
    // place.
    Panel1->hide();
    const QImage &picture = Panel1->picture();
    const double factor = zoomFactor(m_level);
    // Sizes are truncated: a picture 1000 wide at level 2 (0.07) becomes 70 wide.
    Panel1->resize(int(picture.width() * factor), int(picture.height() * factor));
    placeCanvas();
    Panel1->show();
    showStatus();
}

// A picture smaller than the box is centred in it; a larger one starts at its top left corner
// and scrolls.
void PictureWindow::placeCanvas() {
    // Example: a 500×400 viewport and a 300×200 canvas give a 500×400 surface with the canvas at
    // (100, 100); an 800×200 canvas gives an 800×400 surface with it at (0, 100), so only the
    // horizontal bar scrolls.
    const QSize box = ScrollBox1->viewport()->size();
    const QSize panel = Panel1->size();
    m_surface->resize(std::max(box.width(), panel.width()), std::max(box.height(), panel.height()));
    Panel1->move(panel.width() > box.width() ? 0 : (box.width() - panel.width()) / 2,
                 panel.height() > box.height() ? 0 : (box.height() - panel.height()) / 2);
}

void PictureWindow::showStatus() {
    const QImage &picture = Panel1->picture();
    // Each panel is fixed to the width of its text plus 20 pixels, so the panels shrink and grow
    // with what they show.
    const auto setPanel = [this](int panel, const QString &text, int width) {
        QLabel *label = m_panels[panel - 1];
        label->setText(text);
        label->setFixedWidth(width);
    };
    const auto fitted = [this](const QString &text) {
        return fontMetrics().horizontalAdvance(text) + 20;
    };
    const QString path = QDir::toNativeSeparators(m_path);
    const QString size = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    // Rounded to whole percent: level 1 shows 5%, level 15 shows 1000%.
    const QString percent = QStringLiteral("%1%").arg(std::lround(zoomFactor(m_level) * 100));
    setPanel(1, path, fitted(path));
    setPanel(2, size, fitted(size));
    setPanel(3, percent, fitted(percent));
    // Panel 4 is emptied and collapsed to zero width; panels 5 and 6 are left as they are.
    setPanel(4, QString(), 0);
}

void PictureWindow::enterFullScreen() {
    if (m_fullScreen)
        return;
    m_menuBar->hide();
    ToolBar1->hide();
    StatusBar1->hide();
    // With the bars hidden the picture can only be moved by the scroll keys.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set before showFullScreen so the Escape handling and leaveFullScreen see the new state.
    m_fullScreen = true;
    showFullScreen();
    // Entering and leaving full screen both go back to level 9.
    showActualSize();
}

void PictureWindow::leaveFullScreen() {
    if (!m_fullScreen)
        return;
    showNormal();
    m_menuBar->show();
    ToolBar1->show();
    StatusBar1->show();
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_fullScreen = false;
    showActualSize();
}

void PictureWindow::chooseFile() {
    // Opens in the folder of the current path; an empty path gives QFileInfo's default folder.
    const QString chosen = UserDialogs::current().openFileName(
        tr("载入图片"), QFileInfo(m_path).absolutePath(),
        tr("Image Files (*.bmp *.jpg *.jpeg *.gif *.png);;Bitmap Files (*.jpg *.jpeg);;"
           "Bitmap Files (*.gif);;Bitmap Files (*.bmp)"));
    // A cancelled dialog returns an empty name and leaves the window unchanged.
    if (!chosen.isEmpty())
        loadFile(chosen);
}

// The format follows the name's extension: .gif and .bmp as named, anything else as JPEG
// under the name with ".jpg".
void PictureWindow::exportPicture() {
    const QImage &picture = Panel1->picture();
    if (picture.isNull()) {
        ShowMess(tr("没有可以输出的图片。"), MessInfo);
        return;
    }
    const QString chosen = UserDialogs::current().saveFileName(
        tr("输出图片"), QFileInfo(m_path).absolutePath(),
        tr("Bitmap Files (*.jpg *.jpeg);;Bitmap Files (*.gif);;Bitmap Files (*.bmp)"));
    if (chosen.isEmpty())
        return;
    // The extension is compared in lower case and replaced: "a/photo.GIF" is written to
    // "a/photo.gif", and "a/photo.png" or a name with no extension becomes "a/photo.jpg".
    // completeBaseName keeps inner dots, so "a.b.bmp" gives "a.b".
    const QFileInfo target(chosen);
    const QString suffix = target.suffix().toLower();
    const QString base = target.dir().filePath(target.completeBaseName());
    QString error;
    bool written = false;
    if (suffix == QLatin1String("gif")) {
        // Qt's GIF plugin may not be able to write, so the list of writable formats is checked
        // before trying.
        if (!QImageWriter::supportedImageFormats().contains("gif")) {
            ShowMess(tr("本系统不能写入 GIF 格式的图片，请输出为 JPEG 或 BMP 格式。"), MessWarning);
            return;
        }
        QImageWriter writer(base + QStringLiteral(".gif"), "gif");
        written = writer.write(picture);
        error = writer.errorString();
    } else if (suffix == QLatin1String("bmp")) {
        QImageWriter writer(base + QStringLiteral(".bmp"), "bmp");
        written = writer.write(picture);
        error = writer.errorString();
    } else {
        written = EncodeJpeg(picture, base + QStringLiteral(".jpg"), 90, &error);
    }
    // The error text comes from QImageWriter for GIF and BMP and from EncodeJpeg for JPEG.
    if (!written)
        ShowMess(tr("图片输出失败。\n原因：%1").arg(error), MessError);
}

void PictureWindow::clearPicture() {
    // An empty path is what 保存 hands back after 清空.
    m_path.clear();
    Panel1->setPicture({});
    showActualSize();
}

// Returns true when the key was used, so the callers stop the event there.
bool PictureWindow::handleKey(int key) {
    switch (key) {
    case SlashKey:
    case Qt::Key_Backspace:
    case Qt::Key_Space:
        showActualSize();
        return true;
    case Qt::Key_Escape:
        // Outside full screen Escape is passed on, so QDialog's own handling closes the window as
        // 取消 would.
        if (!m_fullScreen)
            return false;
        leaveFullScreen();
        return true;
    default:
        break;
    }
    for (const ScrollKey &scroll : ScrollKeys) {
        if (scroll.key != key)
            continue;
        QScrollBar *bar = scroll.bar == Qt::Vertical ? ScrollBox1->verticalScrollBar()
                                                     : ScrollBox1->horizontalScrollBar();
        bar->triggerAction(scroll.action);
        return true;
    }
    return false;
}

void PictureWindow::keyPressEvent(QKeyEvent *event) {
    // Only keys without modifiers are taken here; anything else goes to QDialog.
    if (event->modifiers() == Qt::NoModifier && handleKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

bool PictureWindow::eventFilter(QObject *watched, QEvent *event) {
    // The viewport's size changes with the window and full screen, and the canvas must be
    // re-centred each time.
    if (event->type() == QEvent::Resize && watched == ScrollBox1->viewport())
        placeCanvas();
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is ignored here so that keypad "/", arrows and Page keys work like the
        // main ones, unlike in keyPressEvent.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && handleKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The path is set before loading because loadFile leaves m_path unchanged when the file cannot be
// read, and 保存 should still hand back the given path.
QString EditPicture(const QString &path, QWidget *parent) {
    PictureWindow window(parent);
    window.setCurrentPath(path);
    window.loadFile(path);
    DispFormPos(&window, 0);
    return window.exec() == QDialog::Accepted ? window.currentPath() : path;
}
