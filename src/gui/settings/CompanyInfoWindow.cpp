/*
 * Shows and edits the single company record. Each entry of the fields() table yields one line
 * edit. The same table, read by index, copies values from the loaded CompanyInfo into the edits
 * and back out again. loadInfo keeps the record it read in m_loaded, and saveInfo starts from that
 * copy, so members the form does not show are saved unchanged. After a save that ReportSave
 * accepts, loadInfo reads the record again. Double-clicking the homepage or email box opens it
 * through UserDialogs.
 */
#include "gui/settings/CompanyInfoWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/schema/Schema.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/SaveReport.h"
#include "gui/widgets/WindowPlacement.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// buildPage takes these as an int and compares them with Field::page.
enum Page { MainPage, OtherPage };

const char *const ChangedMeanwhile = QT_TRANSLATE_NOOP(
    "CompanyInfoWindow", "公司信息已被其他操作员修改，请按“修改”重新读取后再保存。");

} // namespace

// One line edit of the window: its control, label, page, column and field.
struct CompanyInfoWindow::Field {
    const char *control;
    const char *label;
    Page page;
    const char *column;
    // The CompanyInfo member this edit shows and fills, applied with .* in loadInfo and saveInfo.
    QString CompanyInfo::*value;
};

const QList<CompanyInfoWindow::Field> &CompanyInfoWindow::fields() {
    // Order matters here. buildPage appends edits to m_edits page by page, so all main-page fields
    // must come before the other-page one for m_edits[i] to match fields()[i]. A main-page entry
    // placed after edtEnroler would pair edits with the wrong members.
    static const QList<Field> all = {
        {"edtCode", QT_TRANSLATE_NOOP("CompanyInfoWindow", "公司名称："), MainPage, "F_Code",
         &CompanyInfo::companyName},
        {"edtName", QT_TRANSLATE_NOOP("CompanyInfoWindow", "联系地址："), MainPage, "F_Name",
         &CompanyInfo::address},
        {"edtManager", QT_TRANSLATE_NOOP("CompanyInfoWindow", "负责人："), MainPage, "F_Manager",
         &CompanyInfo::manager},
        {"edtPhone", QT_TRANSLATE_NOOP("CompanyInfoWindow", "联系电话："), MainPage, "F_Phone",
         &CompanyInfo::phone},
        {"edtMovePhone", QT_TRANSLATE_NOOP("CompanyInfoWindow", "手机："), MainPage,
         "F_HandPhone", &CompanyInfo::mobile},
        {"edtHomepage", QT_TRANSLATE_NOOP("CompanyInfoWindow", "主页："), MainPage, "F_Homepage",
         &CompanyInfo::homepage},
        {"edtEmail", QT_TRANSLATE_NOOP("CompanyInfoWindow", "电子邮箱："), MainPage, "F_Email",
         &CompanyInfo::email},
        {"edtBakPath", QT_TRANSLATE_NOOP("CompanyInfoWindow", "数据备份路径："), MainPage,
         "F_BakPath", &CompanyInfo::backupFolder},
        {"edtEnroler", QT_TRANSLATE_NOOP("CompanyInfoWindow", "注册法人："), OtherPage,
         "F_Enroler", &CompanyInfo::legalRepresentative},
    };
    return all;
}

CompanyInfoWindow::CompanyInfoWindow(Database &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm) {
    setObjectName(QStringLiteral("FrmUserInfo"));
    setWindowTitle(tr("公司信息"));
    buildLayout();
    auto *keys = new FormKeys(this, nullptr);
    keys->watchControls();
    // Runs after buildLayout, because loadInfo writes into m_edits and Mem.
    loadInfo();
}

QWidget *CompanyInfoWindow::buildPage(int page) {
    // The sheet has no parent yet; addTab in buildLayout reparents it into the tab widget.
    auto *sheet = new QWidget;
    auto *row = new QHBoxLayout(sheet);
    auto *icon = new QLabel(sheet);
    icon->setPixmap(style()
                        ->standardIcon(page == MainPage ? QStyle::SP_DirHomeIcon
                                                        : QStyle::SP_FileDialogInfoView)
                        .pixmap(48, 48));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    row->addLayout(form, 1);
    for (const Field &field : fields()) {
        if (field.page != page)
            continue;
        auto *edit = new QLineEdit(sheet);
        edit->setObjectName(QLatin1String(field.control));
        // Each edit is limited to the width of its column in SysInfo.
        edit->setMaxLength(Schema::textWidth(QStringLiteral("SysInfo"),
                                             QLatin1String(field.column)));
        edit->setMinimumWidth(320);
        auto *label = new QLabel(tr(field.label), sheet);
        form->addRow(label, edit);
        m_edits << edit;
        if (edit->objectName() == QLatin1String("edtBakPath")) {
            // Carried along for the backup window, which is where it is chosen.
            edtBakPath = edit;
            // The hidden edit is still in m_edits, so it is loaded and saved with the others.
            label->hide();
            edit->hide();
        }
    }
    // Mem is made only on the other page, yet loadInfo, clearControls and saveInfo all use it, so
    // both pages must be built.
    if (page == OtherPage) {
        Mem = new QPlainTextEdit(sheet);
        Mem->setObjectName(QStringLiteral("Mem"));
        form->addRow(new QLabel(tr("公司简介："), sheet), Mem);
    }
    return sheet;
}

QWidget *CompanyInfoWindow::buildButtons() {
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->addStretch();
    const auto button = [strip, row](const char *name, const QString &text) {
        auto *created = new QPushButton(text, strip);
        created->setObjectName(QLatin1String(name));
        created->setAutoDefault(false);
        row->addWidget(created);
        return created;
    };
    BitBtn1 = button("BitBtn1", tr("重填"));
    BitBtn3 = button("BitBtn3", tr("修改"));
    BitBtn2 = button("BitBtn2", tr("保存"));
    BitBtn4 = button("BitBtn4", tr("关闭"));
    connect(BitBtn1, &QPushButton::clicked, this, &CompanyInfoWindow::clearControls);
    // This button discards the form's text and reads the record again, which picks up the newer
    // stamp that the changed-meanwhile message asks the user to fetch.
    connect(BitBtn3, &QPushButton::clicked, this, &CompanyInfoWindow::loadInfo);
    connect(BitBtn2, &QPushButton::clicked, this, &CompanyInfoWindow::saveInfo);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    return strip;
}

void CompanyInfoWindow::buildLayout() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildPage(MainPage), tr("主要资料"));
    PageControl1->addTab(buildPage(OtherPage), tr("其他资料"));
    PageControl1->addTab(new QWidget, tr("其他设置"));
    // The third tab stays in the widget but is hidden, at index 2.
    PageControl1->setTabVisible(2, false);
    // findChild searches every descendant, so it finds the edits once addTab has placed the sheets
    // under this window's tab widget.
    edtHomepage = findChild<QLineEdit *>(QStringLiteral("edtHomepage"));
    edtEmail = findChild<QLineEdit *>(QStringLiteral("edtEmail"));
    for (QLineEdit *link : {edtHomepage, edtEmail}) {
        link->setCursor(Qt::PointingHandCursor);
        // Double clicks on these two edits are handled in eventFilter.
        link->installEventFilter(this);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(buildButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CompanyInfoWindow::loadInfo() {
    const std::optional<CompanyInfo> info = ReadCompanyInfo(m_dm);
    // A failed read leaves both the form and m_loaded as they were.
    if (!info)
        return;
    m_loaded = *info;
    for (qsizetype index = 0; index < m_edits.size(); ++index)
        m_edits[index]->setText(m_loaded.*(fields()[index].value));
    Mem->setPlainText(m_loaded.profile);
}

// The backup folder stays: it is not shown here, so it could not be typed in again.
void CompanyInfoWindow::clearControls() {
    for (QLineEdit *edit : std::as_const(m_edits)) {
        if (edit != edtBakPath)
            edit->clear();
    }
    Mem->clear();
}

void CompanyInfoWindow::saveInfo() {
    // Starting from m_loaded keeps every member that has no control here as it was read.
    CompanyInfo info = m_loaded;
    for (qsizetype index = 0; index < m_edits.size(); ++index)
        info.*(fields()[index].value) = m_edits[index]->text().trimmed();
    info.profile = Mem->toPlainText().trimmed();
    // The backup folder is checked before anything is written. If the user declines, or the folder
    // cannot be made, nothing is saved.
    if (!backupFolderReady(info.backupFolder))
        return;
    const SaveResult result = SaveCompanyInfo(m_dm, info);
    // The callable turns a column name from ReportSave into its form label, with the full-width
    // colon removed. F_Mem maps to the profile label, and an unknown column maps to an empty
    // string.
    const bool saved = ReportSave(m_dm, result, tr(ChangedMeanwhile), [](const QString &column) {
        QString label;
        if (column.compare(QLatin1String("F_Mem"), Qt::CaseInsensitive) == 0)
            label = tr("公司简介：");
        for (const Field &field : fields()) {
            if (column.compare(QLatin1String(field.column), Qt::CaseInsensitive) == 0)
                label = tr(field.label);
        }
        return label.remove(u'：');
    });
    // The new stamp is read back, so the next save is not taken for someone else's.
    if (saved)
        loadInfo();
}

// No folder chosen yet (a new register) is no folder to make.
bool CompanyInfoWindow::backupFolderReady(const QString &folder) {
    // An existing folder is accepted without asking.
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return true;
    if (ShowMess(tr("当前目录") + folder + tr(" 不存在，是否创建！"), MessQuestion) != MessYes)
        return false;
    // isDir is checked again after mkpath, so the path must really be a folder before the save
    // goes ahead.
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    ShowMess(tr("目录") + folder + tr("创建失败,请检测路径是否合法!"), MessError);
    return false;
}

bool CompanyInfoWindow::eventFilter(QObject *watched, QEvent *event) {
    // The event is not consumed, so the edit still handles the double click itself.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == edtHomepage)
            openHomepage();
        else if (watched == edtEmail)
            openMail();
    }
    return QDialog::eventFilter(watched, event);
}

void CompanyInfoWindow::openHomepage() {
    // An empty result from HomepageUrl opens nothing.
    const QString url = HomepageUrl(edtHomepage->text());
    if (!url.isEmpty())
        UserDialogs::current().openUrl(QUrl(url));
}

void CompanyInfoWindow::openMail() {
    const QString address = edtEmail->text().trimmed();
    // Only a text that IsMailAddress accepts is turned into a mailto link; any other text does
    // nothing.
    if (IsMailAddress(address))
        UserDialogs::current().openUrl(QUrl(QStringLiteral("mailto:") + address +
                                            QStringLiteral("?subject")));
}

void EditCompanyInfo(Database &dm, QWidget *parent) {
    // The window lives on the stack and is run modally; it is sized before it is centred.
    CompanyInfoWindow window(dm, parent);
    window.adjustSize();
    CentreOnParent(&window);
    window.exec();
}
