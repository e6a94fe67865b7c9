/*
 * Drives the report designer as a user would, then checks both its in-memory template and the file
 * it saves. Each case writes a sample template with ReportTemplateFile, reads it back and opens a
 * ReportDesigner on that result. It then sends synthetic mouse events to the view's viewport and
 * key clicks to the view. Scene coordinates are millimetres, so a drag by a scene offset gives an
 * exactly predictable geometry. Results are read from the DesignerDocument's report, selection and
 * undo stack, and after Ctrl+S from the file read back. Message boxes go through the environment's
 * scripted dialogs, whose answers must be queued before the action that asks; modal openings are
 * caught by onModalWindow, registered before the call that blocks.
 */
#include "GuiSteps.h"
#include "TestEnv.h"
#include "core/reports/ReportTemplateFile.h"
#include "gui/reports/DesignerDocument.h"
#include "gui/reports/DesignerScene.h"
#include "gui/reports/ReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// Objects sit on whole millimetres, so a drag's end can be predicted exactly.
ReportTemplate sampleTemplate() {
    ReportTemplate report;
    report.title = QStringLiteral("设备档案列表");

    // The header is band 0 and holds MemoDate, the program-filled object that the copy test
    // expects to stay findable.
    ReportBand header;
    header.kind = ReportBandKind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = 14;
    ReportObject title;
    title.name = QStringLiteral("MemoDate");
    title.text = QStringLiteral("统计日期");
    title.geometry = QRectF(10, 2, 60, 8);
    header.objects << title;

    // The data band is band 1, 20 mm tall. The barcode ends at 14 mm (2 + 12), which is the lowest
    // the band's height may be dragged.
    ReportBand data;
    data.kind = ReportBandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.dataSet = QStringLiteral("frxMain");
    data.height = 20;
    ReportObject name;
    name.name = QStringLiteral("MemoName");
    name.text = QStringLiteral("[frxMain.F_name]");
    name.geometry = QRectF(5, 4, 40, 6);
    ReportObject code;
    code.kind = ReportObjectKind::Barcode;
    code.name = QStringLiteral("Barcode1");
    code.text = QStringLiteral("[frxMain.F_code]");
    code.geometry = QRectF(100, 2, 40, 12);
    data.objects << name << code;

    ReportBand footer;
    footer.kind = ReportBandKind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 10;
    ReportObject rule;
    rule.kind = ReportObjectKind::Line;
    // A zero-height line across the full 190 mm width, so the footer has one object for the
    // band-kind and paste checks.
    rule.geometry = QRectF(0, 1, 190, 0);
    footer.objects << rule;

    report.bands << header << data << footer;
    return report;
}

// Each ObjectRef is band index then object index into sampleTemplate's bands.
const ObjectRef DateMemo{0, 0};
const ObjectRef NameMemo{1, 0};
const ObjectRef CodeBarcode{1, 1};

// These are the data sets and fields the designer offers. frxDM is chosen as a band's data set,
// and frxDM.F_useDept is inserted by the field picker.
QHash<QString, QStringList> sampleFields() {
    return {{QStringLiteral("frxMain"), {QStringLiteral("F_code"), QStringLiteral("F_name")}},
            {QStringLiteral("frxDM"), {QStringLiteral("F_useDept")}}};
}

ReportTemplate readBack(const QString &path) {
    const ReportTemplateRead read = ReportTemplateFile::read(path);
    // The lambda gives QVERIFY2 a void function to return from, since readBack returns a value. A
    // file that fails to read, or is missing, marks the test failed and returns whatever report
    // the read holds.
    [&] { QVERIFY2(read.ok() && !read.missing, qPrintable(read.error)); }();
    return read.report;
}

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    // Gives an empty array when the file cannot be opened. Comparing these bytes shows whether a
    // save touched the file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // The event carries the local point and its global position and is sent synchronously, so the
    // designer has handled it before the next line runs.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

// Presses at `from`, moves in steps with the button held, releases at `to`.
void drag(QWidget *widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    // Four moves with the left button held each cover a quarter of the way, in integer steps. For
    // example, a drag from (0, 0) to (100, 40) moves through (25, 10), (50, 20), (75, 30) and
    // (100, 40).
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step)
        sendMouse(widget, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton,
                  Qt::LeftButton, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

void click(QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

// A click on a check box's square: a box that fills its row has no text under its middle.
void toggle(QCheckBox *box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The designer on a template file written from `report`, shown.
struct DesignerFixture {
    // The environment has no database. The file is named frSetList.fr3 in its folder, and
    // failed-save messages are expected to contain that name. original keeps the template as
    // written, for the undo test.
    TestEnv env{TestEnv::WithoutDatabase};
    QString path = env.path(QStringLiteral("frSetList.fr3"));
    ReportTemplate original;
    std::unique_ptr<ReportDesigner> designer;

    // The designer opens on what the file gives back rather than on report itself, so every edit
    // starts from the round-tripped template. Waiting for activation ensures that key clicks reach
    // the window.
    explicit DesignerFixture(const ReportTemplate &report = sampleTemplate()) : original(report) {
        QString error;
        [&] { QVERIFY2(ReportTemplateFile::write(path, report, &error), qPrintable(error)); }();
        designer = std::make_unique<ReportDesigner>(path, readBack(path), sampleFields());
        designer->resize(1400, 1000);
        designer->show();
        designer->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(designer.get())); }();
    }

    DesignerDocument *document() { return designer->document(); }
    const ReportTemplate &report() { return document()->report(); }
    QWidget *viewport() { return designer->view()->viewport(); }
    QPoint at(QPointF scenePoint) {
        const QPoint point = designer->view()->mapFromScene(scenePoint);
        // A point off the view would miss the viewport, so the helper fails here instead of
        // letting a click land nowhere.
        [&] { QVERIFY2(viewport()->rect().contains(point), "the point is off the view"); }();
        return point;
    }
    // A point `mm` from an object's top-left corner.
    QPoint inObject(ObjectRef ref, QPointF mm = {2, 2}) {
        return at(designer->scene()->objectRect(ref).topLeft() + mm);
    }
    // Reads the document's current template, not the file.
    QRectF geometry(ObjectRef ref) { return report().bands[ref.band].objects[ref.object].geometry; }
    void select(ObjectRef ref) { click(viewport(), inObject(ref)); }
    template <typename T> T *control(const char *name) {
        T *found = designer->findChild<T *>(QString::fromLatin1(name));
        [&] { QVERIFY2(found, name); }();
        return found;
    }
    void trigger(const char *action) { control<QAction>(action)->trigger(); }
    // Saves through the Ctrl+S shortcut on the view, the same way a user would.
    void save() { QTest::keyClick(designer->view(), Qt::Key_S, Qt::ControlModifier); }
};

// One edit through the panel, and what it must leave in the template.
using DesignerStep = std::function<void(DesignerFixture &)>;
using TemplateCheck = std::function<bool(const ReportTemplate &)>;

} // namespace

// These declarations let QTest::addColumn and QFETCH carry std::function values.
Q_DECLARE_METATYPE(DesignerStep)
Q_DECLARE_METATYPE(TemplateCheck)

class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void roundTripOfADraggedObject();
    void draggingSnapsAndStaysInsideTheBand_data();
    void draggingSnapsAndStaysInsideTheBand();
    void resizingWithAHandle_data();
    void resizingWithAHandle();
    void bandHeightByItsLowerEdge();
    void selectionAndArrowKeys();
    void propertyEditsReachTheFile_data();
    void propertyEditsReachTheFile();
    void fieldPickerInsertsAtTheCursor();
    void addingAndDeletingBandsAndObjects();
    void copiesDoNotTakeAFilledName();
    void undoRestoresEveryStep();
    void failedSaveKeepsTheChanges_data();
    void failedSaveKeepsTheChanges();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();
    void missingTemplateOpensEmptyAndSavingCreatesIt();
    void malformedTemplateIsNotOpened();
};

// Open a template file, drag an object with the mouse, save, open the file again: the object is
// where it was put, and nothing else changed.
void TestReportDesigner::roundTripOfADraggedObject() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path(QStringLiteral("frSetList.fr3"));
    QString error;
    QVERIFY2(ReportTemplateFile::write(path, sampleTemplate(), &error), qPrintable(error));

    bool opened = false;
    // OpenReportDesigner runs the designer modally and returns only after Escape closes it, so the
    // handler must be registered before that call.
    onModalWindow(
        QStringLiteral("frxDesignerForm"),
        [&](QWidget *window) {
            auto *designer = static_cast<ReportDesigner *>(window);
            window->resize(1400, 1000);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QWidget *viewport = designer->view()->viewport();
            // The grab point is 3 mm inside the memo's corner, so the press lands on the object's
            // body.
            const QRectF object = designer->scene()->objectRect(NameMemo);
            const QPointF grab = object.topLeft() + QPointF(3, 3);
            drag(viewport, designer->view()->mapFromScene(grab),
                 designer->view()->mapFromScene(grab + QPointF(30, 7)));
            QTest::keyClick(designer->view(), Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Escape);
        },
        &opened);
    OpenReportDesigner(path, sampleFields());
    QVERIFY(opened);
    QVERIFY2(env.dialogs().messages.isEmpty(), qPrintable(env.dialogs().messageTexts().join('\n')));

    ReportTemplate expected = sampleTemplate();
    // The memo started at (5, 4), and the drag of (30, 7) ends at (35, 11).
    expected.bands[1].objects[0].geometry = QRectF(35, 11, 40, 6);
    const ReportTemplate saved = readBack(path);
    QCOMPARE(saved.bands[1].objects[0].geometry, expected.bands[1].objects[0].geometry);
    // Comparing the whole template shows that saving changed nothing but the dragged memo.
    QVERIFY(saved == expected);
}

void TestReportDesigner::draggingSnapsAndStaysInsideTheBand_data() {
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QRectF>("expected");
    // The data band is 190 mm wide (A4 less the margins) and 20 mm tall; the memo is 40 × 6
    // at (5, 4).
    QTest::newRow("whole millimetres") << QPointF(20, 5) << QRectF(25, 9, 40, 6);
    // The memo moves to (5 + 10.3, 4 + 2.7) = (15.3, 6.7), which snaps to (15, 7).
    QTest::newRow("to the nearest line") << QPointF(10.3, 2.7) << QRectF(15, 7, 40, 6);
    QTest::newRow("past the left and top") << QPointF(-60, -30) << QRectF(0, 0, 40, 6);
    // The far limits are 190 − 40 = 150 across and 20 − 6 = 14 down.
    QTest::newRow("past the right and bottom") << QPointF(400, 60) << QRectF(150, 14, 40, 6);
}

void TestReportDesigner::draggingSnapsAndStaysInsideTheBand() {
    QFETCH(QPointF, by);
    QFETCH(QRectF, expected);
    DesignerFixture f;
    // The press lands 2 mm inside the memo's corner; no selection is made first.
    const QPointF grab = f.designer->scene()->objectRect(NameMemo).topLeft() + QPointF(2, 2);
    const QPoint from = f.at(grab);
    // The end may lie outside the view: the item is dragged there all the same.
    const QPoint to = f.designer->view()->mapFromScene(grab + by);
    drag(f.viewport(), from, to);
    QCOMPARE(f.geometry(NameMemo), expected);
    QCOMPARE(f.report().bands[1].objects.size(), 2);
    // The barcode and the object count stay as they were; only the dragged memo changes.
    QCOMPARE(f.geometry(CodeBarcode), QRectF(100, 2, 40, 12));
    QVERIFY(f.document()->isModified());
}

void TestReportDesigner::resizingWithAHandle_data() {
    QTest::addColumn<QPointF>("handle"); // relative to the memo's top-left, in mm
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QRectF>("expected");
    // The memo is 40 × 6 at (5, 4) in a band 190 × 20.
    QTest::newRow("bottom-right grows") << QPointF(40, 6) << QPointF(10, 3) << QRectF(5, 4, 50, 9);
    QTest::newRow("left side shrinks") << QPointF(0, 3) << QPointF(15, 0) << QRectF(20, 4, 25, 6);
    // The right edge stays at 45, so dragging the left side 80 mm to the right stops at 44,
    // leaving a width of 1.
    QTest::newRow("left side past the right keeps a millimetre")
        << QPointF(0, 3) << QPointF(80, 0) << QRectF(44, 4, 1, 6);
    // From a top of 4, the bottom can go no further than the band's 20 mm, giving a height of 16.
    QTest::newRow("bottom stops at the band")
        << QPointF(20, 6) << QPointF(0, 40) << QRectF(5, 4, 40, 16);
    // The right and bottom stay at 45 and 10 while the corner stops at (0, 0).
    QTest::newRow("top-left stops at the corner")
        << QPointF(0, 0) << QPointF(-30, -30) << QRectF(0, 0, 45, 10);
}

void TestReportDesigner::resizingWithAHandle() {
    QFETCH(QPointF, handle);
    QFETCH(QPointF, by);
    QFETCH(QRectF, expected);
    DesignerFixture f;
    // The memo is selected first, so its handles are under the grab point.
    f.select(NameMemo);
    QCOMPARE(f.document()->selectedObjects(), QList<ObjectRef>{NameMemo});
    const QPointF grab = f.designer->scene()->objectRect(NameMemo).topLeft() + handle;
    drag(f.viewport(), f.at(grab), f.designer->view()->mapFromScene(grab + by));
    QCOMPARE(f.geometry(NameMemo), expected);
    // The whole drag forms one undo step, labelled 调整大小.
    QCOMPARE(f.document()->undoStack()->undoText(), QStringLiteral("调整大小"));
}

void TestReportDesigner::bandHeightByItsLowerEdge() {
    DesignerFixture f;
    const QRectF band = f.designer->scene()->bandRect(1);
    // The press lands 0.4 mm above the data band's lower edge and 150 mm in, to the right of the
    // barcode (100–140), so it picks up the edge and no object.
    const QPointF edge(band.left() + 150, band.bottom() - 0.4);
    drag(f.viewport(), f.at(edge), f.designer->view()->mapFromScene(edge + QPointF(0, 7)));
    // 20 + 7 = 27.
    QCOMPARE(f.report().bands[1].height, 27.0);
    // The footer moved down with it.
    QCOMPARE(f.designer->scene()->bandRect(2).top(),
             f.designer->scene()->bandRect(1).bottom() + DesignerScene::stripHeight);

    // Not above the lowest object (the barcode ends at 14 mm).
    const QPointF lower(band.left() + 150, f.designer->scene()->bandRect(1).bottom() - 0.4);
    drag(f.viewport(), f.at(lower), f.designer->view()->mapFromScene(lower - QPointF(0, 25)));
    QCOMPARE(f.report().bands[1].height, 14.0);
    QCOMPARE(f.geometry(CodeBarcode), QRectF(100, 2, 40, 12));

    f.save();
    QCOMPARE(readBack(f.path).bands[1].height, 14.0);
}

void TestReportDesigner::selectionAndArrowKeys() {
    DesignerFixture f;
    f.select(NameMemo);
    // Shift-click adds the barcode to the selection, and the current band becomes their shared
    // band 1.
    click(f.viewport(), f.inObject(CodeBarcode), Qt::ShiftModifier);
    QCOMPARE(f.document()->selectedObjects(), (QList<ObjectRef>{NameMemo, CodeBarcode}));
    QCOMPARE(f.document()->currentBand(), 1);

    // Arrow keys move every selected object a millimetre; one object at its band's edge stays.
    QTest::keyClick(f.designer->view(), Qt::Key_Right);
    QTest::keyClick(f.designer->view(), Qt::Key_Up);
    QTest::keyClick(f.designer->view(), Qt::Key_Up);
    QTest::keyClick(f.designer->view(), Qt::Key_Up);
    // The memo moves from (5, 4) to (6, 1). The barcode goes from a top of 2 to 0 after two
    // presses and then stays, while the memo takes the third, so each object is limited on its
    // own.
    QCOMPARE(f.geometry(NameMemo), QRectF(6, 1, 40, 6));
    QCOMPARE(f.geometry(CodeBarcode), QRectF(101, 0, 40, 12));

    // A click on an empty spot of the band clears the selection but keeps the band.
    const QRectF band = f.designer->scene()->bandRect(1);
    // At 70 mm the point lies between the memo, which ends at 46, and the barcode, which starts at
    // 101; at 17 mm it lies below both.
    click(f.viewport(), f.at(band.topLeft() + QPointF(70, 17)));
    QVERIFY(f.document()->selectedObjects().isEmpty());
    QCOMPARE(f.document()->currentBand(), 1);

    // A rubber band across both selects both, and the other band's memo not.
    drag(f.viewport(), f.at(band.topLeft() + QPointF(3, 17)),
         f.at(band.topLeft() + QPointF(105, 5)));
    QCOMPARE(f.document()->selectedObjects(), (QList<ObjectRef>{NameMemo, CodeBarcode}));

    // Off the grid, Shift moves exactly a millimetre and the plain key to the next line.
    f.document()->change(QStringLiteral("test"), [](ReportTemplate &report) {
        report.bands[1].objects[0].geometry.moveLeft(6.5);
    });
    f.select(NameMemo);
    QTest::keyClick(f.designer->view(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.geometry(NameMemo).left(), 7.5);
    QTest::keyClick(f.designer->view(), Qt::Key_Right);
    // 6.5 + 1 gives 7.5, then the plain key goes to 8, the next whole millimetre.
    QCOMPARE(f.geometry(NameMemo).left(), 8.0);
}

void TestReportDesigner::propertyEditsReachTheFile_data() {
    QTest::addColumn<DesignerStep>("edit");
    QTest::addColumn<TemplateCheck>("check");

    // Each wrapped step first clicks the name memo, so the panel shows its properties.
    const auto onMemo = [](DesignerStep step) {
        return DesignerStep([step](DesignerFixture &f) {
            f.select(NameMemo);
            step(f);
        });
    };
    // Returns a copy of band 1's first object.
    const auto memo = [](const ReportTemplate &report) { return report.bands[1].objects[0]; };

    // Quotes, <, & and > in the name must survive the save and read unchanged.
    QTest::newRow("name with quotes") << onMemo([](DesignerFixture &f) {
        auto *box = f.control<QLineEdit>("edtName");
        box->selectAll();
        typeInto(box, QStringLiteral("Memo\"'<&>名称"));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).name == QStringLiteral("Memo\"'<&>名称");
    });
    QTest::newRow("text over several lines") << onMemo([](DesignerFixture &f) {
        f.control<QPlainTextEdit>("memText")->setPlainText(
            QStringLiteral("合计：[Sum(frxMain.F_num)]\n第二行 \"引号\""));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).text == QStringLiteral("合计：[Sum(frxMain.F_num)]\n第二行 \"引号\"");
    });
    QTest::newRow("over-long text") << onMemo([](DesignerFixture &f) {
        // 20000 copies of one character have to reach the file unchanged.
        f.control<QPlainTextEdit>("memText")->setPlainText(QString(20000, QChar(0x957F)));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).text == QString(20000, QChar(0x957F));
    });
    QTest::newRow("emptied text") << onMemo([](DesignerFixture &f) {
        f.control<QPlainTextEdit>("memText")->clear();
    }) << TemplateCheck([=](const ReportTemplate &r) { return memo(r).text.isEmpty(); });
    QTest::newRow("display format") << onMemo([](DesignerFixture &f) {
        f.control<QComboBox>("cbDisplayFormat")->setCurrentText(QStringLiteral("#,##0.00"));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).displayFormat == "#,##0.00";
    });
    QTest::newRow("font") << onMemo([](DesignerFixture &f) {
        auto *family = f.control<QFontComboBox>("cbFontFamily");
        // DejaVu Serif is used where it is installed, otherwise entry 0. The check asks only for a
        // family other than Arial, the default a new object gets.
        family->setCurrentIndex(family->findText(QStringLiteral("DejaVu Serif")) >= 0
                                    ? family->findText(QStringLiteral("DejaVu Serif"))
                                    : 0);
        f.control<QDoubleSpinBox>("spFontSize")->setValue(14.5);
        toggle(f.control<QCheckBox>("chkBold"));
        toggle(f.control<QCheckBox>("chkItalic"));
        toggle(f.control<QCheckBox>("chkUnderline"));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        const ReportFont font = memo(r).font;
        return font.pointSize == 14.5 && font.bold && font.italic && font.underline &&
               !font.family.isEmpty() && font.family != QStringLiteral("Arial");
    });
    QTest::newRow("alignment and no word wrap") << onMemo([](DesignerFixture &f) {
        // Entry 2 of each alignment box is expected to give right and bottom alignment.
        f.control<QComboBox>("cbHorizontal")->setCurrentIndex(2);
        f.control<QComboBox>("cbVertical")->setCurrentIndex(2);
        toggle(f.control<QCheckBox>("chkWordWrap"));
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).alignment == (Qt::AlignRight | Qt::AlignBottom) && !memo(r).wordWrap;
    });
    QTest::newRow("frame sides and width") << onMemo([](DesignerFixture &f) {
        toggle(f.control<QCheckBox>("chkFrameLeft"));
        toggle(f.control<QCheckBox>("chkFrameBottom"));
        f.control<QDoubleSpinBox>("spFrameWidth")->setValue(0.5);
    }) << TemplateCheck([=](const ReportTemplate &r) {
        const ReportFrame frame = memo(r).frame;
        return frame.left && frame.bottom && !frame.top && !frame.right && frame.width == 0.5;
    });
    QTest::newRow("fill and text colour") << onMemo([](DesignerFixture &f) {
        // The colour menus hold actions named by hex value; these two give yellow and blue.
        f.control<QToolButton>("btnFillColor")
            ->menu()
            ->findChild<QAction *>("color#ffff00")
            ->trigger();
        f.control<QToolButton>("btnTextColor")
            ->menu()
            ->findChild<QAction *>("color#0000ff")
            ->trigger();
    }) << TemplateCheck([=](const ReportTemplate &r) {
        return memo(r).fillColor == QColor(Qt::yellow) && memo(r).textColor == QColor(Qt::blue);
    });
    QTest::newRow("position typed past the band is kept inside")
        << onMemo([](DesignerFixture &f) { f.control<QDoubleSpinBox>("spLeft")->setValue(180); })
        << TemplateCheck(
               [=](const ReportTemplate &r) { return memo(r).geometry == QRectF(150, 4, 40, 6); });
    QTest::newRow("barcode kind") << DesignerStep([](DesignerFixture &f) {
        f.select(CodeBarcode);
        // Entry 1 of the barcode kinds is expected to be the QR code.
        f.control<QComboBox>("cbBarcodeKind")->setCurrentIndex(1);
    }) << TemplateCheck([](const ReportTemplate &r) {
        return r.bands[1].objects[1].barcodeKind == BarcodeKind::QrCode;
    });
    QTest::newRow("band data set, columns and new page") << onMemo([](DesignerFixture &f) {
        f.control<QComboBox>("cbDataSet")->setCurrentText(QStringLiteral("frxDM"));
        f.control<QSpinBox>("spColumns")->setValue(3);
        f.control<QDoubleSpinBox>("spColumnGap")->setValue(4);
        toggle(f.control<QCheckBox>("chkStartNewPage"));
    }) << TemplateCheck([](const ReportTemplate &r) {
        const ReportBand &band = r.bands[1];
        // Three columns of 60.67 mm: the barcode moved in from the right.
        return band.dataSet == "frxDM" && band.columns == 3 && band.columnGap == 4 &&
               band.startNewPage && band.objects[1].geometry.right() <= (190 - 8) / 3.0;
    });
    QTest::newRow("band kind, chosen by its title strip") << DesignerStep([](DesignerFixture &f) {
        const QRectF footer = f.designer->scene()->bandRect(2);
        // The click lands half a strip above the footer's top, on its title strip, which makes the
        // footer the current band. Turning it into a report summary keeps its line and leaves band
        // 1 alone.
        click(f.viewport(), f.at(footer.topLeft() + QPointF(50, -DesignerScene::stripHeight / 2)));
        auto *kind = f.control<QComboBox>("cbBandKind");
        kind->setCurrentIndex(kind->findText(QStringLiteral("报表汇总")));
    }) << TemplateCheck([](const ReportTemplate &r) {
        return r.bands[2].kind == ReportBandKind::ReportSummary && r.bands[2].objects.size() == 1 &&
               r.bands[1].kind == ReportBandKind::MasterData;
    });
    QTest::newRow("group header expression") << DesignerStep([](DesignerFixture &f) {
        // The group header goes in at index 1, ahead of the master data, making four bands. The
        // expression and height are applied to it as the current band.
        f.control<QAction>("actAddGroupHeader")->trigger();
        typeInto(f.control<QLineEdit>("edtGroupExpression"), QStringLiteral("frxDM.F_useDept"));
        f.control<QDoubleSpinBox>("spBandHeight")->setValue(12);
    }) << TemplateCheck([](const ReportTemplate &r) {
        return r.bands.size() == 4 && r.bands[1].kind == ReportBandKind::GroupHeader &&
               r.bands[1].groupExpression == "frxDM.F_useDept" && r.bands[1].height == 12;
    });
    QTest::newRow("page setup") << DesignerStep([](DesignerFixture &f) {
        auto *paper = f.control<QComboBox>("cbPaper");
        // setCurrentIndex does not emit activated, so the signal is emitted here. Paper entry 1
        // must set 148 × 210, and the untouched top and right margins stay at 10.
        paper->setCurrentIndex(1);
        emit paper->activated(1);
        toggle(f.control<QCheckBox>("chkLandscape"));
        f.control<QDoubleSpinBox>("spMarginLeft")->setValue(15);
        f.control<QDoubleSpinBox>("spMarginBottom")->setValue(12.5);
    }) << TemplateCheck([](const ReportTemplate &r) {
        return r.page.paperSize == QSizeF(148, 210) && r.page.landscape &&
               r.page.margins == QMarginsF(15, 10, 10, 12.5);
    });
}

// Each edit of the panel changes the selection's properties, and saving writes them.
void TestReportDesigner::propertyEditsReachTheFile() {
    QFETCH(DesignerStep, edit);
    QFETCH(TemplateCheck, check);
    DesignerFixture f;
    edit(f);
    // The template is checked first in memory; then, after saving, the check requires no messages,
    // no unsaved state and the same result in the file.
    QVERIFY2(check(f.report()), "the edit did not reach the template");
    f.save();
    QVERIFY2(f.env.dialogs().messages.isEmpty(),
             qPrintable(f.env.dialogs().messageTexts().join('\n')));
    QVERIFY(!f.document()->isModified());
    QVERIFY2(check(readBack(f.path)), "the edit did not reach the file");
}

void TestReportDesigner::fieldPickerInsertsAtTheCursor() {
    DesignerFixture f;
    f.select(DateMemo);
    auto *text = f.control<QPlainTextEdit>("memText");
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(2); // after "统计"
    text->setTextCursor(cursor);
    auto *picker = f.control<QToolButton>("btnInsertField");
    // The picker must be usable while a text object is selected. Its menu actions are named data
    // set, dot, field.
    QVERIFY(picker->isEnabled());
    picker->menu()->findChild<QAction *>("frxDM.F_useDept")->trigger();
    QCOMPARE(f.report().bands[0].objects[0].text, QStringLiteral("统计[frxDM.F_useDept]日期"));
    // One step of the history.
    f.document()->undoStack()->undo();
    QCOMPARE(f.report().bands[0].objects[0].text, QStringLiteral("统计日期"));
}

void TestReportDesigner::addingAndDeletingBandsAndObjects() {
    // An empty template starts with no bands, so there is no band to click yet.
    DesignerFixture f{ReportTemplate{}};
    // Without a band an object has nowhere to go: said, nothing added.
    f.trigger("actAddText");
    // Exactly one message is shown, and no band is created as a side effect.
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QVERIFY(f.report().bands.isEmpty());

    // Bands go where the engine places their kind, whatever order they are added in.
    f.trigger("actAddPageFooter");
    f.trigger("actAddMasterData");
    f.trigger("actAddReportTitle");
    f.trigger("actAddPageHeader");
    QList<ReportBandKind> kinds;
    for (const ReportBand &band : f.report().bands)
        kinds << band.kind;
    QCOMPARE(kinds,
             (QList<ReportBandKind>{ReportBandKind::ReportTitle, ReportBandKind::PageHeader,
                                    ReportBandKind::MasterData, ReportBandKind::PageFooter}));

    // Objects go into the band last clicked.
    const QRectF data = f.designer->scene()->bandRect(2);
    click(f.viewport(), f.at(data.topLeft() + QPointF(100, 4)));
    QCOMPARE(f.document()->currentBand(), 2);
    for (const char *action :
         {"actAddText", "actAddLine", "actAddRectangle", "actAddPicture", "actAddBarcode"})
        f.trigger(action);
    const ReportBand &band = f.report().bands[2];
    QCOMPARE(band.objects.size(), 5);
    QCOMPARE(band.objects[0].kind, ReportObjectKind::Text);
    QCOMPARE(band.objects[0].name, QStringLiteral("Memo1"));
    QCOMPARE(band.objects[4].kind, ReportObjectKind::Barcode);
    // Each new object must lie within the 190 mm width and the band's height.
    for (const ReportObject &object : band.objects) {
        const QRectF &at = object.geometry;
        QVERIFY2(at.left() >= 0 && at.top() >= 0 && at.right() <= 190 && at.bottom() <= band.height,
                 qPrintable(object.name));
    }
    // No new object hides the one before it.
    QVERIFY(band.objects[1].geometry.topLeft() != band.objects[0].geometry.topLeft());

    // Delete takes the selected object, then, with none selected, the band.
    f.document()->select({ObjectRef{2, 0}}, 2);
    QTest::keyClick(f.designer->view(), Qt::Key_Delete);
    QCOMPARE(f.report().bands[2].objects.size(), 4);
    // The Delete key removed the text object, so the line is now first.
    QCOMPARE(f.report().bands[2].objects[0].kind, ReportObjectKind::Line);
    // With nothing selected, actDelete removes the current band 2, and the page footer moves into
    // its place.
    f.trigger("actDelete");
    QCOMPARE(f.report().bands.size(), 3);
    QCOMPARE(f.report().bands[2].kind, ReportBandKind::PageFooter);

    f.save();
    const ReportTemplate saved = readBack(f.path);
    // The saved file must read back exactly as the template in the editor.
    QVERIFY(saved == f.report());
    QCOMPARE(saved.bands.size(), 3);
}

void TestReportDesigner::copiesDoNotTakeAFilledName() {
    DesignerFixture f;
    f.select(DateMemo);
    f.trigger("actCopy");
    f.trigger("actPaste");
    f.trigger("actPaste");
    const ReportBand &band = f.report().bands[0];
    QCOMPARE(band.objects.size(), 3);
    QCOMPARE(band.objects[1].name, QStringLiteral("MemoDate1"));
    QCOMPARE(band.objects[2].name, QStringLiteral("MemoDate2"));
    QCOMPARE(band.objects[1].text, band.objects[0].text);
    // Each paste lands 2 mm right of and below its source at (10, 2).
    QCOMPARE(band.objects[1].geometry, QRectF(12, 4, 60, 8));
    // The program still fills the original.
    QCOMPARE(f.report().findObject(QStringLiteral("MemoDate")), &band.objects[0]);
    // The selection follows the last paste, the copy at index 2.
    QCOMPARE(f.document()->selectedObjects(), (QList<ObjectRef>{ObjectRef{0, 2}}));

    // Cutting removes the selected MemoDate2 and keeps it for the next paste.
    f.trigger("actCut");
    QCOMPARE(f.report().bands[0].objects.size(), 2);
    // Into another band: the copy goes where the user clicked.
    click(f.viewport(), f.at(f.designer->scene()->bandRect(2).topLeft() + QPointF(150, 5)));
    f.trigger("actPaste");
    QCOMPARE(f.report().bands[2].objects.size(), 2);
    // MemoDate2 is free again, so the copy takes that name. The footer's line plus the copy makes
    // two objects.
    QCOMPARE(f.report().bands[2].objects[1].name, QStringLiteral("MemoDate2"));
}

// Every kind of change is undone back to the file's template, and redone to where it was.
void TestReportDesigner::undoRestoresEveryStep() {
    DesignerFixture f;
    const QPointF grab = f.designer->scene()->objectRect(NameMemo).topLeft() + QPointF(2, 2);
    drag(f.viewport(), f.at(grab), f.at(grab + QPointF(12, 3)));
    f.select(CodeBarcode);
    f.control<QComboBox>("cbBarcodeKind")->setCurrentIndex(1);
    // The name box is not cleared first, so the typed letters add to the barcode's name.
    typeInto(f.control<QLineEdit>("edtName"), QStringLiteral("XY"));
    f.trigger("actAddMasterData");
    f.trigger("actAddText");
    f.select({0, 0});
    f.trigger("actDelete");
    f.control<QCheckBox>("chkLandscape")->click();
    const ReportTemplate changed = f.report();
    QVERIFY(!(changed == f.original));

    QUndoStack *history = f.document()->undoStack();
    // Typing a name is one step, not one per key.
    QCOMPARE(history->count(), 7);
    while (history->canUndo())
        f.trigger("actUndo");
    QVERIFY(f.report() == f.original);
    // Undoing back to the opening state counts as unmodified.
    QVERIFY(!f.document()->isModified());
    // The panel shows the template as it is again.
    QVERIFY(!f.control<QCheckBox>("chkLandscape")->isChecked());
    // Redo must lead back to exactly the template before the undos.
    while (history->canRedo())
        f.trigger("actRedo");
    QVERIFY(f.report() == changed);
}

void TestReportDesigner::failedSaveKeepsTheChanges_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TestReportDesigner::failedSaveKeepsTheChanges() {
    QFETCH(bool, folder);
    DesignerFixture f;
    // The bytes are kept before the edit, to show that a failed save leaves the file as it was.
    const QByteArray before = fileBytes(f.path);
    f.select(NameMemo);
    // The Down key moves the memo's top from 4 to 5.
    QTest::keyClick(f.designer->view(), Qt::Key_Down);
    const ReportTemplate changed = f.report();
    {
        // The path is unwritable only inside this block, so the save after the block can succeed.
        UnwritablePath unwritable(folder ? f.env.folder() : f.path);
        if (!unwritable.isActive())
            QSKIP("this machine cannot make a path unwritable");
        f.save();
        QCOMPARE(f.env.dialogs().messages.size(), 1);
        const ScriptedDialogs::Message message = f.env.dialogs().messages.first();
        QCOMPARE(message.kind, int(MessError));
        // The error names the template file.
        QVERIFY2(message.text.contains(QStringLiteral("frSetList.fr3")), qPrintable(message.text));
        QCOMPARE(fileBytes(f.path), before);
        QVERIFY(f.document()->isModified());
        QVERIFY(f.report() == changed);

        // Closing still asks, and a yes that cannot save keeps the window open.
        f.env.dialogs().answers << MessYes;
        f.designer->close();
        QVERIFY(f.designer->isVisible());
        // The close adds two messages to the first error, and the window stays visible.
        QCOMPARE(f.env.dialogs().messages.size(), 3);
    }
    f.save();
    // With the path writable again, the save succeeds without a message and writes the moved memo
    // at (5, 5).
    QCOMPARE(f.env.dialogs().messages.size(), 3);
    QCOMPARE(readBack(f.path).bands[1].objects[0].geometry, QRectF(5, 5, 40, 6));
}

void TestReportDesigner::closingWithUnsavedChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves and closes") << int(MessYes) << true << true;
    QTest::newRow("no closes without saving") << int(MessNo) << true << false;
    QTest::newRow("cancel stays open") << int(MessCancel) << false << false;
}

void TestReportDesigner::closingWithUnsavedChanges() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    DesignerFixture f;
    const QByteArray before = fileBytes(f.path);

    // Unchanged: closes without a question.
    {
        // A separate fixture with its own environment, so its dialogs are checked apart from f's.
        DesignerFixture unchanged;
        QTest::keyClick(unchanged.designer.get(), Qt::Key_Escape);
        QVERIFY(!unchanged.designer->isVisible());
        QVERIFY(unchanged.env.dialogs().messages.isEmpty());
    }

    f.select(NameMemo);
    QTest::keyClick(f.designer->view(), Qt::Key_Right);
    // The answer is queued before Escape triggers the question.
    f.env.dialogs().answers << answer;
    QTest::keyClick(f.designer.get(), Qt::Key_Escape);
    QVERIFY(
        f.env.dialogs().wasShown(QStringLiteral("是否保存对报表模板的修改？"), MessQuestionCancel));
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
    QCOMPARE(f.designer->isVisible(), !closes);
    // The file's bytes differ only when the answer saved.
    QCOMPARE(fileBytes(f.path) != before, saved);
    if (saved)
        QCOMPARE(readBack(f.path).bands[1].objects[0].geometry, QRectF(6, 4, 40, 6));
    // Yes leaves the document unmodified; no and cancel keep the change pending.
    QCOMPARE(f.document()->isModified(), !saved);
}

void TestReportDesigner::missingTemplateOpensEmptyAndSavingCreatesIt() {
    TestEnv env(TestEnv::WithoutDatabase);
    // Nothing is written to this path, so the template file does not exist.
    const QString path = env.path(QStringLiteral("frSetCard.fr3"));
    bool opened = false;
    onModalWindow(
        QStringLiteral("frxDesignerForm"),
        [&](QWidget *window) {
            auto *designer = static_cast<ReportDesigner *>(window);
            const ReportTemplate &report = designer->document()->report();
            // A missing template opens as A4 portrait with 10 mm margins on every side and no
            // bands.
            QCOMPARE(report.page.paperSize, QSizeF(210, 297));
            QVERIFY(!report.page.landscape);
            QCOMPARE(report.page.margins, QMarginsF(10, 10, 10, 10));
            QVERIFY(report.bands.isEmpty());
            designer->findChild<QAction *>(QStringLiteral("actAddMasterData"))->trigger();
            designer->findChild<QAction *>(QStringLiteral("actAddText"))->trigger();
            // save() returns true once the file has been written.
            QVERIFY(designer->save());
            window->close();
        },
        &opened);
    OpenReportDesigner(path, {});
    QVERIFY(opened);
    QVERIFY(env.dialogs().messages.isEmpty());
    const ReportTemplate saved = readBack(path);
    QCOMPARE(saved.bands.size(), 1);
    QCOMPARE(saved.bands[0].objects.size(), 1);
    // The new text object carries the default font, Arial at 10 points.
    QCOMPARE(saved.bands[0].objects[0].font, ReportFont{});
    QCOMPARE(saved.bands[0].objects[0].font.family, QStringLiteral("Arial"));
    QCOMPARE(saved.bands[0].objects[0].font.pointSize, 10.0);
}

// A file that is not a template is reported, and the designer does not open: saving the empty
// page over it would lose it.
void TestReportDesigner::malformedTemplateIsNotOpened() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path(QStringLiteral("frSetBq.fr3"));
    // A cut-off template that cannot be parsed as one.
    const QByteArray junk = "<report><band kind=\"MasterData\"><object";
    QVERIFY(WriteJunkFile(path, junk));
    bool opened = false;
    // The timer runs on the next event-loop pass, inside a modal loop if one started. If the
    // designer did open, it is noted and closed, so the run cannot stall.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            opened = true;
            window->close();
        }
    });
    OpenReportDesigner(path, {});
    // When no modal loop ran, this lets the timer fire before opened is checked.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(env.dialogs().messages.size(), 1);
    QCOMPARE(env.dialogs().messages.first().kind, int(MessError));
    QVERIFY2(env.dialogs().messages.first().text.contains(QStringLiteral("frSetBq.fr3")),
             qPrintable(env.dialogs().messages.first().text));
    // The file's bytes must be unchanged, so nothing was written over it.
    QCOMPARE(fileBytes(path), junk);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
