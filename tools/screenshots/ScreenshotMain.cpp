// Shows the register's windows on a sample register and saves what they look like:
//   zorbsets-screenshots OUTPUT-FOLDER
// Run it on a real display server (scripts/screenshots uses Xvfb) to see what users see.
#include "SampleRegister.h"
#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/app/AppSettings.h"
#include "gui/register/MainWindow.h"
#include "core/schema/DatabaseFile.h"
#include "gui/register/EquipmentEditor.h"
#include "gui/register/PicturePage.h"
#include "gui/register/PictureWindow.h"
#include "gui/reports/ReportPreviewWindow.h"
#include "core/data/RecordSet.h"
#include "core/data/SqlStatement.h"
#include "core/imaging/JpegCodec.h"
#include "core/register/PictureStore.h"
#include "gui/security/CommandPermissions.h"
#include "gui/settings/TreeCodeWindow.h"
#include "gui/events/EventListWindow.h"
#include "gui/events/EventStatisticsWindow.h"
#include "gui/widgets/DataGrid.h"
#include "gui/reports/DesignerDocument.h"
#include "gui/reports/ReportDesigner.h"
#include "core/reports/ReportData.h"
#include "core/reports/ReportPainter.h"
#include "core/reports/ReportRenderer.h"
#include "core/reports/ReportTemplateFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Runs the event loop 20 times with 10 ms pauses, about 200 ms in all, so layouts, repaints and
// queued signals happen before a window is grabbed.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Grabs the widget's current look after settling; QImage picks the file format from the path's
// suffix. Each result is printed so a run's output lists every file.
bool save(QWidget *window, const QString &path) {
    settle();
    const bool ok = window->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

// Saves the modal window that `open` shows, then closes it.
bool saveModal(const QString &path, const std::function<void()> &open,
               const std::function<void(QWidget *)> &prepare = {}) {
    bool ok = false;
    // The timer is armed before open() because open() blocks in the modal window's event loop; the
    // timer then fires inside that loop 300 ms later. If no modal widget is active at that moment,
    // nothing is saved and the result stays false.
    QTimer::singleShot(300, [&] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            if (prepare)
                prepare(window);
            ok = save(window, path);
            window->close();
        }
    });
    // Returns once close() has ended the modal loop; ok is set by the lambda, which captures it by
    // reference.
    open();
    return ok;
}

// A few pictures of different shapes for the current item, made here so the tool needs no files.
QStringList addSamplePictures(Database &dm, qint64 itemId, const QString &folder) {
    // Each sample name serves as the text drawn on the image, the picture's title and its file
    // name.
    struct Sample {
        const char *name;
        QSize size;
        QColor from;
        QColor to;
    };
    const Sample samples[] = {{"铭牌", {640, 480}, QColor(40, 90, 160), QColor(170, 210, 240)},
                              {"正面", {480, 640}, QColor(120, 60, 20), QColor(240, 200, 120)},
                              {"控制面板", {500, 500}, QColor(30, 110, 60), QColor(190, 235, 170)},
                              {"安装位置", {900, 400}, QColor(90, 90, 90), QColor(230, 230, 230)}};
    QStringList paths;
    for (const Sample &sample : samples) {
        QImage image(sample.size, QImage::Format_RGB32);
        QPainter painter(&image);
        // A diagonal gradient from corner to corner, with a translucent rounded frame inset 60 px
        // and the name drawn at one eighth of the height, for example 60 px on a 480 px image.
        QLinearGradient gradient(0, 0, sample.size.width(), sample.size.height());
        gradient.setColorAt(0, sample.from);
        gradient.setColorAt(1, sample.to);
        painter.fillRect(image.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 8));
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRoundedRect(image.rect().adjusted(60, 60, -60, -60), 30, 30);
        QFont font = painter.font();
        font.setPixelSize(sample.size.height() / 8);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(sample.name));
        // Painting is ended before encoding so the image holds every stroke.
        painter.end();
        const QString path = QDir(folder).filePath(QString::fromUtf8(sample.name) + ".jpg");
        // Only a picture that both encodes and is added to the register is returned, and its path
        // comes from PictureFilePath, not from the temporary file in the folder.
        if (EncodeJpeg(image, path) && AddPicture(dm, itemId, path, QString::fromUtf8(sample.name)))
            paths << PictureFilePath(itemId, QString::fromUtf8(sample.name), ".jpg");
    }
    return paths;
}

// A template as it ships beside the program.
ReportTemplate shippedTemplate(const QString &fileName) {
    // The folder is fixed at build time by ZORBSETS_REPORT_TEMPLATES_DIR, so the tool reads the
    // same files that ship.
    return ReportTemplateFile::read(
               QDir(QStringLiteral(ZORBSETS_REPORT_TEMPLATES_DIR)).filePath(fileName))
        .report;
}

// The first page of the equipment labels over the register, as the printer would get it, at
// about a screen's resolution.
bool saveLabelPage(Database &dm, const QString &path) {
    // The data set is registered as frxMain, the same name used for the main list further down.
    ReportDataSets data = {
        {QStringLiteral("frxMain"), ReportDataOf(dm, SqlStatement("select * from Sets order by F_code"))}};
    const RenderedReport rendered = RenderReport(shippedTemplate(QStringLiteral("frSetBq.fr3")), data);
    if (rendered.pages.isEmpty())
        return false;
    // 100 dots per inch expressed per millimetre, about 3.937, so a 210 × 297 mm page becomes
    // roughly 827 × 1169 pixels.
    constexpr double dotsPerMillimetre = 100 / 25.4;
    QImage page((rendered.pageSize * dotsPerMillimetre).toSize(), QImage::Format_RGB32);
    // 3.937 × 1000 rounds to 3937 dots per metre, so the saved image carries 100 dpi.
    page.setDotsPerMeterX(qRound(dotsPerMillimetre * 1000));
    page.setDotsPerMeterY(qRound(dotsPerMillimetre * 1000));
    {
        // The painter lives in its own block so it has finished with the image before save().
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        ReportPainter(painter).paintPage(ReportPageAt(rendered, 0), rendered.pageSize);
    }
    return page.save(path);
}

void useApplicationFont(QApplication &app) {
    // The application font changes only when the family is installed; otherwise Qt's default font
    // stays.
    if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPointSize(10);
        app.setFont(font);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // QApplication has already taken its own options, such as -platform, out of argc and argv, so
    // only the output folder should remain.
    if (argc != 2) {
        QTextStream(stderr) << "usage: zorbsets-screenshots OUTPUT-FOLDER" << Qt::endl;
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());
    // A temporary home is set before any path is resolved below, so the database and pictures land
    // in a folder that is deleted when home goes out of scope.
    QTemporaryDir home;
    qputenv(AppPaths::HomeVariable, QFile::encodeName(home.path()));
    useApplicationFont(app);

    const QString database = AppPaths::databaseFileIn(AppPaths::defaultDataFolder());
    Database dm;
    QString error;
    // The calls short-circuit in order; only the first two fill error, so a failing
    // FillSampleRegister prints an empty message.
    if (!DatabaseFile::create(database, &error) || !dm.connectTo(database, &error) ||
        !FillSampleRegister(dm)) {
        QTextStream(stderr) << "cannot prepare the sample register: " << error << Qt::endl;
        return 1;
    }

    // The operator is set before the window is built and its command limits are applied for that
    // name.
    AppSettings::CurrentOperator = QStringLiteral("admin");
    MainWindow main(dm);
    SetLimits(dm, &main, AppSettings::CurrentOperator);
    main.showOperator(AppSettings::CurrentOperator, QDateTime::currentDateTime());
    main.resize(1280, 800);
    main.show();
    settle();
    // The third row is made current so the editor and pictures below open on an item; without the
    // grid the current row is left as it is.
    if (auto *grid = main.findChild<DataGrid *>(QStringLiteral("DBGridEh1")))
        grid->setCurrentRow(2);
    bool ok = save(&main, output.filePath(QStringLiteral("main-window.png")));
    // ok is written after each saveModal so every screenshot is still attempted after an earlier
    // one fails.
    ok = saveModal(output.filePath(QStringLiteral("equipment-editor.png")),
                   [&] { main.openEquipmentEditor(EquipmentEditor::Mode::EditItem, main.treePicker()); }) &&
         ok;
    ok = saveModal(output.filePath(QStringLiteral("tree-window.png")),
                   [&] { ManageTreeCodes(dm, TreeMode::ManageTypes, &main); },
                   [](QWidget *window) {
                       if (auto *tree = window->findChild<QTreeWidget *>())
                           tree->expandAll();
                   }) &&
         ok;

    // The pictures page of the current item, and one of its pictures in the picture window.
    const qint64 itemId = main.QryMain().currentValue(QStringLiteral("F_ID")).toLongLong();
    const QStringList pictures = addSamplePictures(dm, itemId, home.path());
    const int row = main.QryMain().currentRow(); // stepping away and back reopens the details
    main.QryMain().setCurrentRow(row + 1);
    main.QryMain().setCurrentRow(row);
    main.findChild<QListWidget *>(QStringLiteral("ListView1"))->setCurrentRow(1);
    auto *page = main.findChild<PicturePage *>(QStringLiteral("PicturePage"));
    // Waits for the picture page to finish building, at most 500 settles (about 100 s); with no
    // page the loop ends at once.
    for (int i = 0; i < 500 && page && page->isBuilding(); ++i)
        settle();
    // Without sample pictures the run counts as failed and neither picture screenshot is taken.
    ok = !pictures.isEmpty() && save(&main, output.filePath(QStringLiteral("pictures-page.png"))) && ok;
    if (!pictures.isEmpty())
        ok = saveModal(output.filePath(QStringLiteral("picture-window.png")),
                       [&] { EditPicture(pictures.first(), &main); }) &&
             ok;
    ok = saveModal(output.filePath(QStringLiteral("repair-list.png")),
                   [&] {
                       // The window lives on the stack inside open(), so exec() blocks until the
                       // timer in saveModal closes it.
                       EventListWindow window(dm, EventKind::Repair, {}, &main);
                       window.exec();
                   }) &&
         ok;
    ok = saveModal(output.filePath(QStringLiteral("transfer-statistics.png")),
                   [&] {
                       EventStatisticsWindow window(dm, EventKind::Transfer, {}, &main);
                       window.exec();
                   },
                   [](QWidget *window) {
                       // Clicking the query button fills the statistics before the grab.
                       if (auto *query = window->findChild<QToolButton *>(QStringLiteral("tbQuery")))
                           query->click();
                   }) &&
         ok;
    // The preview renders the rows currently in the main window's query, not a new select.
    ReportDataSets mainList = {{QStringLiteral("frxMain"), ReportDataOf(main.QryMain())}};
    const RenderedReport archiveList =
        RenderReport(shippedTemplate(QStringLiteral("frSetList.fr3")), mainList);
    ok = saveModal(output.filePath(QStringLiteral("report-preview.png")),
                   [&] { ShowReportPreview(archiveList, &main); }) &&
         ok;
    ok = saveModal(output.filePath(QStringLiteral("report-designer.png")),
                   [&] {
                       // The designer's file path points into the temporary home, so nothing
                       // beside the program is written; the field list offers four columns of
                       // frxMain.
                       ReportDesigner designer(home.filePath(QStringLiteral("frSetList.fr3")),
                                               shippedTemplate(QStringLiteral("frSetList.fr3")),
                                               {{QStringLiteral("frxMain"),
                                                 {QStringLiteral("F_code"), QStringLiteral("F_name"),
                                                  QStringLiteral("F_useDept"),
                                                  QStringLiteral("F_price")}}},
                                               &main);
                       designer.exec();
                   },
                   [](QWidget *window) {
                       // The active modal widget here is taken to be the designer opened just
                       // above.
                       auto *designer = static_cast<ReportDesigner *>(window);
                       designer->resize(1280, 800);
                       designer->document()->select({ObjectRef{2, 1}}, 2);
                   }) &&
         ok;
    // The label page is painted straight to an image, with no window.
    ok = saveLabelPage(dm, output.filePath(QStringLiteral("report-labels.png"))) && ok;
    main.hide();
    // Exits 0 only when every screenshot was written.
    return ok ? 0 : 1;
}
