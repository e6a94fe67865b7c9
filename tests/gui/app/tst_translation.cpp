// Every text a window shows comes through the translation system: with a translator installed
// that marks whatever it is asked for, no Chinese text of the program's own is left unmarked.
// A text kept in a constant made before the translator, or glued together outside tr(), shows
// up here unmarked.
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/app/AppSettings.h"
#include "gui/app/SplashScreen.h"
#include "gui/dialogs/ColumnChooserDialog.h"
#include "gui/dialogs/SortOrderDialog.h"
#include "gui/dialogs/TextPromptDialog.h"
#include "gui/register/AdvancedSearchDialog.h"
#include "gui/register/EquipmentChooser.h"
#include "gui/register/EquipmentEditor.h"
#include "core/data/RecordSet.h"
#include "gui/events/AcceptanceEditor.h"
#include "gui/events/EventListWindow.h"
#include "gui/events/EventStatisticsWindow.h"
#include "gui/events/RepairEditor.h"
#include "gui/events/TransferEditor.h"
#include "gui/register/AccessoryEditor.h"
#include "gui/register/DocumentEditor.h"
#include "gui/register/MainWindow.h"
#include "gui/register/PictureWindow.h"
#include "gui/reports/ClassifiedStatisticsWindow.h"
#include "gui/reports/ReportManagerWindow.h"
#include "gui/security/LoginDialog.h"
#include "gui/security/OperatorEditor.h"
#include "gui/security/OperatorListWindow.h"
#include "gui/security/PasswordChangeDialog.h"
#include "gui/settings/TreeCodeWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

namespace {

// A text that begins with this mark came through the installed translator.
const QString Mark = QStringLiteral("⟨译⟩");

// Stands for a translation into another language: every text it is asked for comes back marked.
class MarkingTranslator : public QTranslator {
public:
    // Reports itself as not empty, as a translator with loaded translations would.
    bool isEmpty() const override { return false; }
    // Prefixes every source text whatever its context, disambiguation or plural count, so no
    // lookup can come back untranslated.
    QString translate(const char *, const char *sourceText, const char *, int) const override {
        return Mark + QString::fromUtf8(sourceText);
    }
};

// A text counts as Chinese when any character lies in U+3400 to U+9FFF, the CJK ideograph blocks.
// Full-width punctuation alone does not count.
bool hasChinese(const QString &text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}

// The texts of the window and its controls that hold Chinese but do not begin with the mark.
QStringList unmarkedTexts(QWidget *window) {
    QStringList texts = {window->windowTitle()};
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    // Buttons give both their text and their tooltip.
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip();
    for (const QGroupBox *group : window->findChildren<QGroupBox *>())
        texts << group->title();
    for (const QAction *action : window->findChildren<QAction *>())
        texts << action->text();
    for (const QMenu *menu : window->findChildren<QMenu *>())
        texts << menu->title();
    for (const QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    // The fixtures hold no Chinese data, so every Chinese entry of a list is the program's own.
    for (const QComboBox *box : window->findChildren<QComboBox *>()) {
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    }
    for (const QListWidget *list : window->findChildren<QListWidget *>()) {
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
    }
    for (const QTableWidget *table : window->findChildren<QTableWidget *>()) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const QTableWidgetItem *title = table->horizontalHeaderItem(column))
                texts << title->text();
            for (int row = 0; row < table->rowCount(); ++row)
                texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        }
    }
    for (const QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        // Only the first column of the first top-level item is taken from each tree.
        if (tree->topLevelItemCount() > 0)
            texts << tree->topLevelItem(0)->text(0); // the root's caption
    }
    QStringList unmarked;
    for (const QString &text : texts) {
        // Only a mark at the start counts, so a marked piece glued after unmarked text is still
        // reported.
        if (hasChinese(text) && !text.startsWith(Mark))
            unmarked << window->objectName() + QStringLiteral(": ") + text;
    }
    return unmarked;
}

void seedItem(Database &dm) {
    // One item with ASCII texts, so no Chinese data appears among the main window's texts.
    QVERIFY(InsertItem(dm, {{"F_code", "A1"}, {"F_name", "lathe"}}));
}

} // namespace

// init and cleanup install the translator around each slot. Every window made inside a slot is
// therefore built with it in place, and a text built before that stays unmarked.
class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void init() { QCoreApplication::installTranslator(&m_translator); }
    void cleanup() { QCoreApplication::removeTranslator(&m_translator); }

    void mainWindowShowsOnlyTranslatedTexts();
    void windowsAndDialogsShowOnlyTranslatedTexts();
    void messagesAreTranslated();

private:
    // The translator is installed by address, so it must outlive each slot that installs it.
    MarkingTranslator m_translator;
};

void TestTranslation::mainWindowShowsOnlyTranslatedTexts() {
    MainWindowFixture f(seedItem);
    const QStringList unmarked = unmarkedTexts(f.window.get());
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
    // The title begins with the mark followed by the program's name.
    QVERIFY(f.window->windowTitle().startsWith(Mark + QStringLiteral("檀昕")));
}

void TestTranslation::windowsAndDialogsShowOnlyTranslatedTexts() {
    TestEnv env;
    // The windows stay alive until they are all checked, so their children still exist.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<SplashScreen>());
    windows.push_back(std::make_unique<EquipmentEditor>(env.dm(), nullptr));
    windows.push_back(std::make_unique<AdvancedSearchDialog>(env.dm(), TreePicker()));
    windows.push_back(std::make_unique<EquipmentChooser>(env.dm(), nullptr));
    windows.push_back(std::make_unique<LoginDialog>(env.dm(), nullptr));
    windows.push_back(std::make_unique<OperatorListWindow>(env.dm()));
    windows.push_back(std::make_unique<OperatorEditor>(env.dm()));
    windows.push_back(std::make_unique<PasswordChangeDialog>(env.dm(), "admin"));
    windows.push_back(std::make_unique<TextPromptDialog>(TextPromptDialog::Kind::Value));
    windows.push_back(std::make_unique<TextPromptDialog>(TextPromptDialog::Kind::Name));
    windows.push_back(std::make_unique<SortOrderDialog>());
    windows.push_back(std::make_unique<ColumnChooserDialog>());
    auto tree = std::make_unique<TreeCodeWindow>(env.dm());
    // SetMode must succeed before the window's texts are read.
    QVERIFY(tree->SetMode(TreeMode::ManageDepartments));
    windows.push_back(std::move(tree));
    // The windows of an item's details and of its history.
    RecordSet items, accessories, documents, repairs, transfers, acceptances;
    // The editors below take these record sets, one per table, as their data.
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from Sets"), items));
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from t_setREC"), accessories));
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from t_fileREC"), documents));
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from t_wxREC"), repairs));
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from t_dbREC"), transfers));
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from t_ysREC"), acceptances));
    windows.push_back(std::make_unique<AccessoryEditor>(env.dm(), items, &accessories));
    windows.push_back(std::make_unique<DocumentEditor>(env.dm(), items, &documents));
    windows.push_back(std::make_unique<PictureWindow>());
    windows.push_back(std::make_unique<RepairEditor>(env.dm(), repairs));
    windows.push_back(std::make_unique<TransferEditor>(env.dm(), transfers));
    windows.push_back(std::make_unique<AcceptanceEditor>(env.dm(), acceptances));
    // Each event kind gets both a list window and a statistics window.
    for (EventKind kind : {EventKind::Repair, EventKind::Transfer, EventKind::Acceptance}) {
        windows.push_back(std::make_unique<EventListWindow>(env.dm(), kind, EventEditorOpener()));
        windows.push_back(std::make_unique<EventStatisticsWindow>(env.dm(), kind));
    }
    windows.push_back(std::make_unique<ClassifiedStatisticsWindow>(env.dm(), nullptr));
    windows.push_back(std::make_unique<ReportManagerWindow>(ReportManagerWindow::RunReport()));
    for (const auto &window : windows) {
        const QStringList unmarked = unmarkedTexts(window.get());
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
    }
}

// Messages made when they are shown, in the core and in the windows, come translated too.
void TestTranslation::messagesAreTranslated() {
    TestEnv env;
    // With the table dropped, the delete below fails, and that failure shows one message through
    // the dialogs.
    QVERIFY(env.dm().ExecuteSQL("drop table t_treecode"));
    QVERIFY(!env.dm().ExecuteSQL("delete from t_treecode"));
    // The message exists and starts with the mark, so it was built after the translator was
    // installed.
    QCOMPARE(env.dialogs().messageTexts().size(), 1);
    QVERIFY(env.dialogs().messageTexts().first().startsWith(Mark));
    // The product name is also translated when it is asked for.
    QVERIFY(AppSettings::ProductName().startsWith(Mark));
    // Null start and end dates give the default wording. Each piece is translated on its own, so
    // the mark appears three times and the joining ' 至 ' stays unmarked.
    QCOMPARE(Database::GetReportDateText(std::nullopt, std::nullopt),
             Mark + QStringLiteral("统计日期：自 ") + Mark + QStringLiteral("启用系统") +
                 QStringLiteral(" 至 ") + Mark + QStringLiteral("记帐最后一天"));
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
