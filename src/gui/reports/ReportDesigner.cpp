/*
 * Implements the report designer dialog, which edits one template held by a DesignerDocument; the
 * scene and view draw it, the properties panel edits the selection, and every change goes through
 * the document's undo stack. Actions built here call the document or the dialog's own clipboard
 * helpers, and their enabled state follows the document's selection. Saving writes the document's
 * template back to the path it was read from and marks the history clean; closing asks first while
 * unsaved changes exist. OpenReportDesigner reads the file and runs the dialog modally.
 */
#include "gui/reports/ReportDesigner.h"

#include "core/app/UserDialogs.h"
#include "core/reports/ReportTemplateFile.h"
#include "gui/reports/DesignerDocument.h"
#include "gui/reports/DesignerProperties.h"
#include "gui/reports/DesignerScene.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <QUndoStack>

namespace {

// One insert-object command: the action's object name, its caption, the prefix freeObjectName
// numbers, and the size in millimetres a new object starts with; a line has zero height.
struct NewObject {
    ReportObjectKind kind;
    const char *actionName;
    const char *caption; // marked for translation
    const char *namePrefix;
    QSizeF size; // mm
};

// The order of this table is the order of the insert actions in the menu and toolbar; addObject
// falls back to the first entry for a kind not listed here.
const NewObject newObjects[] = {
    {ReportObjectKind::Text,
     "actAddText",
     QT_TRANSLATE_NOOP("ReportDesigner", "文本"),
     "Memo",
     {40, 6}},
    {ReportObjectKind::Line,
     "actAddLine",
     QT_TRANSLATE_NOOP("ReportDesigner", "直线"),
     "Line",
     {40, 0}},
    {ReportObjectKind::Rectangle,
     "actAddRectangle",
     QT_TRANSLATE_NOOP("ReportDesigner", "矩形"),
     "Shape",
     {30, 15}},
    {ReportObjectKind::Picture,
     "actAddPicture",
     QT_TRANSLATE_NOOP("ReportDesigner", "图片"),
     "Picture",
     {25, 25}},
    {ReportObjectKind::Barcode,
     "actAddBarcode",
     QT_TRANSLATE_NOOP("ReportDesigner", "条码"),
     "Barcode",
     {40, 12}},
};

// The object names of the band actions, in the order of BandKinds().
const char *const bandActionNames[] = {
    "actAddReportTitle", "actAddPageHeader",    "actAddColumnHeader",
    "actAddGroupHeader", "actAddMasterData",    "actAddDetailData",
    "actAddGroupFooter", "actAddReportSummary", "actAddPageFooter"};

// Heights are in millimetres; any kind not named below, such as a group header or master data
// band, gets 8.
double defaultBandHeight(ReportBandKind kind) {
    switch (kind) {
    case ReportBandKind::ReportTitle:
        return 15;
    case ReportBandKind::PageHeader:
    case ReportBandKind::PageFooter:
    case ReportBandKind::ReportSummary:
        return 10;
    default:
        return 8;
    }
}

// The name a copy gets: the original's letters with the next free number, so a pasted
// "MemoDate" does not hide the one the program fills.
QString nameOfCopy(const ReportTemplate &report, const QString &name) {
    // A nameless object stays nameless, and no number is added to it.
    if (name.isEmpty())
        return name;
    QString prefix = name;
    // Only trailing digits go: "Memo12" gives the prefix "Memo", while "12" leaves nothing and the
    // whole name is used as the prefix instead.
    prefix.remove(QRegularExpression(QStringLiteral("\\d+$")));
    return DesignerGeometry::freeObjectName(report, prefix.isEmpty() ? name : prefix);
}

} // namespace

// The document is created first because the scene and the properties panel take it. buildActions
// must run before buildLayout, which places those actions, and after the view exists, since
// page-only actions are moved onto it.
ReportDesigner::ReportDesigner(const QString &templatePath, const ReportTemplate &report,
                               const QHash<QString, QStringList> &dataSetFields, QWidget *parent)
    : QDialog(parent), m_path(templatePath) {
    setObjectName(QStringLiteral("frxDesignerForm"));
    m_document = new DesignerDocument(report, this);
    m_scene = new DesignerScene(m_document, this);
    m_view = new DesignerView(m_scene, this);
    m_view->setObjectName(QStringLiteral("designerView"));
    m_properties = new DesignerProperties(m_document, dataSetFields, this);
    buildActions();
    buildLayout();
    // The title's modified mark follows the undo stack's clean state, so undoing back to the saved
    // state clears it again.
    connect(m_document->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::showTitle);
    connect(m_view, &DesignerView::zoomChanged, this, &ReportDesigner::showZoom);
    showTitle();
    showZoom(m_view->zoom());
    resize(1200, 800);
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner() {
    // Those who follow the document go first, and the history's last signals reach nobody half
    // destroyed.
    disconnect(m_document->undoStack(), nullptr, this, nullptr);
    // Deleting these children explicitly fixes their order; QObject's own cleanup would otherwise
    // delete them in whatever order they were created.
    delete m_view;
    delete m_scene;
    delete m_properties;
    delete m_document;
}

void ReportDesigner::buildActions() {
    const auto make = [this](const QString &name, const QString &text, const QKeySequence &keys,
                             auto slot) {
        // Each action belongs to the dialog and is added to it, so its shortcut works anywhere in
        // the window unless onPage moves it.
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    actSave =
        make(QStringLiteral("actSave"), tr("保存(&S)"), QKeySequence::Save, [this] { save(); });
    actClose =
        make(QStringLiteral("actClose"), tr("关闭(&C)"), QKeySequence(), [this] { reject(); });

    // The stack's own actions enable and disable themselves and take their text from the next
    // command to undo or redo.
    actUndo = m_document->undoStack()->createUndoAction(this, tr("撤销"));
    actUndo->setObjectName(QStringLiteral("actUndo"));
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = m_document->undoStack()->createRedoAction(this, tr("重做"));
    actRedo->setObjectName(QStringLiteral("actRedo"));
    actRedo->setShortcut(QKeySequence::Redo);
    addAction(actUndo);
    addAction(actRedo);

    // Keys that mean something else in a text box act on objects only while the page has focus.
    const auto onPage = [this](QAction *action) {
        // The shortcut context limits the key to the view and its children, and the action is
        // taken off the dialog so only the view carries it.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        removeAction(action);
        m_view->addAction(action);
        return action;
    };
    actDelete = onPage(make(QStringLiteral("actDelete"), tr("删除"), QKeySequence::Delete,
                            [this] { m_document->deleteSelection(); }));
    actCut = onPage(
        make(QStringLiteral("actCut"), tr("剪切"), QKeySequence::Cut, [this] { cutSelection(); }));
    actCopy = onPage(make(QStringLiteral("actCopy"), tr("复制"), QKeySequence::Copy,
                          [this] { copySelection(); }));
    actPaste = onPage(
        make(QStringLiteral("actPaste"), tr("粘贴"), QKeySequence::Paste, [this] { paste(); }));

    for (const NewObject &kind : newObjects) {
        // The kind is copied into the lambda, so each action adds its own kind and not the loop
        // variable's last value.
        const ReportObjectKind objectKind = kind.kind;
        m_addObjectActions << make(QString::fromLatin1(kind.actionName), tr(kind.caption),
                                   QKeySequence(), [this, objectKind] { addObject(objectKind); });
    }
    m_bandMenu = new QMenu(tr("区段"), this);
    const QList<ReportBandKind> kinds = BandKinds();
    // Index i pairs each kind with bandActionNames, which holds nine names, so BandKinds() must
    // not return more than nine.
    for (int i = 0; i < kinds.size(); ++i) {
        const ReportBandKind kind = kinds[i];
        QAction *action = m_bandMenu->addAction(BandKindCaption(kind));
        action->setObjectName(QString::fromLatin1(bandActionNames[i]));
        connect(action, &QAction::triggered, this, [this, kind] { addBand(kind); });
    }

    // Zooming in then out by the same factor returns to the same zoom: 1.0 becomes 1.25 and back
    // to 1.0.
    actZoomIn = make(QStringLiteral("actZoomIn"), tr("放大"), QKeySequence::ZoomIn,
                     [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    actZoomOut = make(QStringLiteral("actZoomOut"), tr("缩小"), QKeySequence::ZoomOut,
                      [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // Each item keeps its zoom factor as data, for example "150%" holds 1.5, which showZoom looks
    // up again.
    for (int percent : {50, 75, 100, 150, 200, 300})
        cbZoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    connect(cbZoom, &QComboBox::activated, this,
            [this](int index) { m_view->setZoom(cbZoom->itemData(index).toDouble()); });

    // Cut and copy need selected objects; delete also works on a current band. Paste is not
    // switched here and checks the clipboard and band when it runs.
    const auto updateEditing = [this] {
        const bool objects = !m_document->selectedObjects().isEmpty();
        actCut->setEnabled(objects);
        actCopy->setEnabled(objects);
        actDelete->setEnabled(objects || m_document->currentBand() >= 0);
    };
    connect(m_document, &DesignerDocument::selectionChanged, this, updateEditing);
    updateEditing();
}

void ReportDesigner::buildLayout() {
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(tr("文件(&F)"));
    file->addAction(actSave);
    file->addSeparator();
    file->addAction(actClose);
    QMenu *edit = menus->addMenu(tr("编辑(&E)"));
    edit->addActions({actUndo, actRedo});
    edit->addSeparator();
    edit->addActions({actCut, actCopy, actPaste, actDelete});
    QMenu *insert = menus->addMenu(tr("插入(&I)"));
    insert->addActions(m_addObjectActions);
    insert->addSeparator();
    insert->addMenu(m_bandMenu);
    QMenu *view = menus->addMenu(tr("视图(&V)"));
    view->addActions({actZoomIn, actZoomOut});

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(actSave);
    tools->addSeparator();
    tools->addActions({actUndo, actRedo});
    tools->addSeparator();
    tools->addActions(m_addObjectActions);
    tools->addAction(m_bandMenu->menuAction());
    tools->addAction(actDelete);
    tools->addSeparator();
    tools->addActions({actZoomOut, actZoomIn});
    tools->addWidget(cbZoom);

    auto *split = new QSplitter(this);
    split->addWidget(m_view);
    split->addWidget(m_properties);
    // Only the view grows when the dialog is resized; the properties panel keeps its width.
    split->setStretchFactor(0, 1);
    split->setSizes({880, 320});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
}

void ReportDesigner::showTitle() {
    // The "[*]" placeholder shows the modified mark only while setWindowModified is true.
    setWindowTitle(tr("报表设计 - %1[*]").arg(QFileInfo(m_path).fileName()));
    setWindowModified(m_document->isModified());
}

void ReportDesigner::showZoom(double zoom) {
    // The match is an exact comparison of factors: after one zoom in from 100% the factor is 1.25,
    // no item holds it, and "125%" is passed to setEditText.
    const int index = cbZoom->findData(zoom);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
    else
        cbZoom->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void ReportDesigner::addObject(ReportObjectKind kind) {
    const int band = m_document->currentBand();
    // New objects always go into the current band, so without one nothing is added and the user is
    // told why.
    if (band < 0) {
        ShowMess(tr("请先选中或添加一个区段，再添加对象。"), MessInfo);
        return;
    }
    const NewObject *shape = &newObjects[0];
    // The loop does not stop at the first match, so with duplicate kinds the last one would be
    // used.
    for (const NewObject &candidate : newObjects) {
        if (candidate.kind == kind)
            shape = &candidate;
    }
    const ReportTemplate &report = m_document->report();
    ReportObject object;
    object.kind = kind;
    object.name = DesignerGeometry::freeObjectName(report, QString::fromLatin1(shape->namePrefix));
    // A new object does not hide one already at the band's corner: it goes a little further on.
    QPointF at(0, 0);
    const auto taken = [&](QPointF point) {
        for (const ReportObject &other : report.bands[band].objects) {
            if (other.geometry.topLeft() == point)
                return true;
        }
        return false;
    };
    // Steps diagonally by 2 mm until no object in the band starts exactly there: with objects at
    // (0,0) and (2,2) the new one goes to (4,4). Objects that only overlap do not count.
    while (taken(at))
        at += QPointF(2, 2);
    object.geometry = QRectF(at, shape->size);
    // A rectangle gets all four sides framed, so it is visible when printed.
    if (kind == ReportObjectKind::Rectangle)
        object.frame = ReportFrame{true, true, true, true};
    // The insertion becomes one undo step named after the kind's caption.
    m_document->addObjects(band, {object}, tr("添加%1").arg(tr(shape->caption)));
    m_view->setFocus();
}

void ReportDesigner::addBand(ReportBandKind kind) {
    ReportBand band;
    band.kind = kind;
    band.height = defaultBandHeight(kind);
    m_document->addBand(band);
}

// The clipboard is a private list of copies in this dialog, not the system clipboard, and it
// survives later edits of the originals. Resetting the count makes the first paste after a copy
// land 2 mm from the originals.
void ReportDesigner::copySelection() {
    m_clipboard.clear();
    for (const ObjectRef &ref : m_document->selectedObjects())
        m_clipboard << m_document->report().bands[ref.band].objects[ref.object];
    m_pasteCount = 0;
}

void ReportDesigner::cutSelection() {
    // The copy must be taken before deleting, since deletion removes the objects the copy reads.
    copySelection();
    m_document->deleteSelection();
}

void ReportDesigner::paste() {
    const int band = m_document->currentBand();
    if (m_clipboard.isEmpty() || band < 0)
        return;
    // Each paste moves further from the originals: the first by 2 mm, the second by 4 mm, so
    // repeated pastes do not stack on each other.
    ++m_pasteCount;
    // Names are checked against a local copy of the template, which grows with each copy, so two
    // copies of "Memo1" become two different names.
    ReportTemplate named = m_document->report();
    QList<ReportObject> copies;
    for (ReportObject object : std::as_const(m_clipboard)) {
        object.geometry.translate(2.0 * m_pasteCount, 2.0 * m_pasteCount);
        object.name = nameOfCopy(named, object.name);
        // Taken names include those of the copies before it.
        named.bands[band].objects << object;
        copies << object;
    }
    // All copies go into the current band in one undo step, whichever bands they were copied from,
    // keeping their positions relative to the band.
    m_document->addObjects(band, copies, tr("粘贴"));
}

bool ReportDesigner::save() {
    QString error;
    // A failed write leaves the history unmarked, and the false result keeps reject from closing.
    if (!ReportTemplateFile::write(m_path, m_document->report(), &error)) {
        // The writer's sentence names the file and why it could not be written.
        ShowMess(error, MessError);
        return false;
    }
    // Marking the document saved sets the clean state, which clears the title's modified mark
    // through showTitle.
    m_document->markSaved();
    return true;
}

void ReportDesigner::reject() {
    if (m_document->isModified()) {
        // Cancel keeps the dialog open, Yes saves and closes only if saving worked, and No closes
        // without saving.
        const int answer = ShowMess(tr("是否保存对报表模板的修改？"), MessQuestionCancel, MessYes);
        if (answer == MessCancel)
            return;
        if (answer == MessYes && !save())
            return;
    }
    QDialog::reject();
}

void OpenReportDesigner(const QString &templatePath,
                        const QHash<QString, QStringList> &dataSetFields, QWidget *parent) {
    // An unreadable template shows the reader's error and no designer opens.
    const ReportTemplateRead read = ReportTemplateFile::read(templatePath);
    if (!read.ok()) {
        ShowMess(read.error, MessError);
        return;
    }
    ReportDesigner designer(templatePath, read.report, dataSetFields, parent);
    // The dialog runs modally and is destroyed when exec returns, so any unsaved edits are lost
    // unless the reject prompt saved them.
    designer.exec();
}
