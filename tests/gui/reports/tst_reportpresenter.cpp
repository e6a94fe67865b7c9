// The running program's presenter: a request's template read from its file, the program's
// texts placed into named objects as they stand, laid out over the data offered and shown in the
// preview; a malformed template refused with its file and line; the designer opened on the file
// with the offered data sets' fields.
#include "GuiSteps.h"
#include "TestEnv.h"
#include "core/reports/ReportCatalogue.h"
#include "core/reports/ReportData.h"
#include "gui/reports/DesktopReportPresenter.h"
#include "gui/reports/ReportDesigner.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

// Two rows a page: the item codes, and the period line the program fills.
const char *const ListTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="列表">
  <page width="210" height="50" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <band kind="pageHeader" height="8">
    <text name="MemoDate" x="0" y="0" width="190" height="6" text="（期间）"/>
  </band>
  <band kind="masterData" height="10" dataSet="frxDM">
    <text x="0" y="0" width="60" height="8" text="[frxDM.F_code]"/>
  </band>
</report>
)";

bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

ReportRequest listRequest(TestEnv &env, const QByteArray &templateContent) {
    ReportRequest request;
    request.templateName = QStringLiteral("\\Qr\\list.fr3");
    request.templatePath = env.path("list.fr3");
    if (!templateContent.isEmpty() && !writeFile(request.templatePath, templateContent))
        qFatal("cannot write the template");
    request.dataSets.insert(QStringLiteral("frxDM"),
                            ReportDataOf(env.dm(), SqlStatement("select * from Sets order by F_code")));
    return request;
}

// Whether the preview's find turns up `text` (it says so when it does not).
bool previewHolds(QWidget *preview, TestEnv &env, const QString &text) {
    const int before = int(env.dialogs().messages.size());
    auto *find = preview->findChild<QLineEdit *>("FindE");
    find->setText(text);
    preview->findChild<QAction *>("FindB")->trigger();
    return env.dialogs().messages.size() == before;
}

} // namespace

class TestReportPresenter : public QObject {
    Q_OBJECT
private slots:
    void previewFillsObjectsAndLaysOutTheData();
    void aMissingTemplatePreviewsEmpty();
    void designOffersTheDataSetsFields();
    // Last: its watch for a preview that must not open outlasts the test.
    void aMalformedTemplateIsRefusedWithItsLine();
};

void TestReportPresenter::previewFillsObjectsAndLaysOutTheData() {
    TestEnv env;
    for (const char *code : {"A-01", "A-02", "A-03", "A-04", "A-05"})
        QVERIFY(env.dm().ExecuteSQL(SqlStatement("insert into Sets (F_code) values (?)", {code})));
    ReportRequest request = listRequest(env, ListTemplate);
    request.objectTexts.insert(QStringLiteral("memodate"), QStringLiteral("统计日期：自 [启用系统]"));

    bool opened = false;
    int pages = 0;
    QStringList found;
    onModalWindow("frxPreviewForm", [&](QWidget *preview) {
        pages = preview->findChild<QSpinBox *>("PageE")->maximum();
        for (const QString &text : {QStringLiteral("A-01"), QStringLiteral("A-05"),
                                    QStringLiteral("统计日期：自 [启用系统]"), QStringLiteral("（期间）")})
            if (previewHolds(preview, env, text))
                found << text;

        preview->findChild<QAction *>("CloseB")->trigger();
    }, &opened);
    DesktopReportPresenter().preview(request, nullptr);
    QVERIFY(opened);
    QCOMPARE(pages, 3); // five rows, two a page
    // The placed text stands as given, brackets and all; the template's own text is gone.
    QCOMPARE(found, QStringList({"A-01", "A-05", "统计日期：自 [启用系统]"}));
    QCOMPARE(env.dialogs().messages.size(), 1); // "没有找到…" for the template's own text
}

void TestReportPresenter::aMalformedTemplateIsRefusedWithItsLine() {
    TestEnv env;
    ReportRequest request = listRequest(env, "<?xml version=\"1.0\"?>\n<report version=\"1\">\n<band kind=\"nonsense\"/>\n</report>\n");
    bool opened = false;
    onModalWindow("frxPreviewForm", [](QWidget *preview) { preview->close(); }, &opened);
    DesktopReportPresenter().preview(request, nullptr);
    QVERIFY(!opened);
    QCOMPARE(env.dialogs().messages.size(), 1);
    const auto &message = env.dialogs().messages.first();
    QCOMPARE(message.kind, int(MessError));
    QVERIFY2(message.text.contains("list.fr3") && message.text.contains("第 3 行"),
             qPrintable(message.text));
}

void TestReportPresenter::aMissingTemplatePreviewsEmpty() {
    TestEnv env;
    ReportRequest request = listRequest(env, {});
    bool opened = false;
    int pages = 0;
    onModalWindow("frxPreviewForm", [&pages](QWidget *preview) {
        pages = preview->findChild<QSpinBox *>("PageE")->maximum();
        preview->findChild<QAction *>("CloseB")->trigger();
    }, &opened);
    DesktopReportPresenter().preview(request, nullptr);
    QVERIFY(opened);
    QCOMPARE(pages, 1);
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestReportPresenter::designOffersTheDataSetsFields() {
    TestEnv env;
    ReportRequest request = listRequest(env, ListTemplate);
    bool opened = false;
    bool offered = false;
    onModalWindow("frxDesignerForm", [&offered](QWidget *window) {
        // The field picker offers each field of each data set.
        offered = window->findChild<QAction *>("frxDM.F_code") != nullptr &&
                  window->findChild<QAction *>("frxDM.F_name") != nullptr;
        static_cast<ReportDesigner *>(window)->reject();
    }, &opened);
    DesktopReportPresenter().design(request, nullptr);
    QVERIFY(opened);
    QVERIFY(offered);
}

QTEST_MAIN(TestReportPresenter)
#include "tst_reportpresenter.moc"
