/*
 * Builds the document form on the shared detail dialog and adds handling for where a document is
 * kept. The fields are bound to t_fileREC columns, and the file-type and keeper lists refill each
 * time they are entered. The location box works with two actions. Its pick request runs
 * chooseLocation, a file dialog that also fills in the document name. The 打开 button runs
 * openLocation, which hands a web or mail address or an existing file to the desktop. clearFields
 * and loadFields fill the form through showRecord, with today standing in for a missing date.
 * checkFields and saveFields read the form back through fields().
 */
#include "gui/register/DocumentEditor.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "gui/widgets/PickEdit.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// The memos are reached with the mouse; Tab and Enter pass them by.
QPlainTextEdit *memo(QWidget *parent, const char *name) {
    auto *edit = Named(new QPlainTextEdit(parent), name);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setTabChangesFocus(true);
    return edit;
}

// A web or mail address as typed; anything else is a file.
bool isAddress(const QString &location) {
    const QUrl url(location);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

} // namespace

DocumentEditor::DocumentEditor(Database &dm, const RecordSet &items, RecordSet *documents,
                               QWidget *parent)
    : DetailEditor(dm, items, documents,
                   {"frmFileRecEdit", "Memo3", "t_fileREC", tr("设备文档信息 - 新增"),
                    tr("设备文档信息 - 修改"),
                    tr("该文档资料已被其他操作员修改，请重新打开后再修改。"),
                    &DocumentFieldCaption, QSize(633, 423)},
                   parent) {
    // The date shows as year-month-day with a calendar popup, and is reached by mouse only, like
    // the memos.
    dtpFileDate = Named(new QDateEdit(this), "dtpFileDate");
    dtpFileDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpFileDate->setCalendarPopup(true);
    dtpFileDate->setFocusPolicy(Qt::ClickFocus);
    cbbFileType = NewPickList(this, "cbbFileType");
    cbbEmpName = NewPickList(this, "cbbEmpName");
    edtFileName = Named(new QLineEdit(this), "edtFileName");
    cbeAddress = Named(new PickEdit(this), "cbeAddress");
    BitBtn1 = Named(new QPushButton(tr("打开"), this), "BitBtn1");
    memo1 = memo(this, "memo1");
    Memo2 = memo(this, "Memo2");

    // The memos are bound too, so a problem with their columns still moves the focus to them.
    for (const auto &[box, column] :
         {std::pair<QWidget *, const char *>{dtpFileDate, "F_FileDate"},
          {cbbFileType, "F_FileType"}, {cbbEmpName, "F_empName"}, {edtFileName, "F_FileName"},
          {cbeAddress, "F_address"}, {memo1, "F_memo1"}, {Memo2, "F_memo2"}})
        bindColumn(box, column);
    addPickList(cbbFileType, Database::PickListSql(QStringLiteral("filetype")));
    addPickList(cbbEmpName, Database::PickListSql(QStringLiteral("useemp")));
    // The location box's pick button opens the file dialog; 打开 opens whatever the box holds.
    connect(cbeAddress, &PickEdit::pickRequested, this, &DocumentEditor::chooseLocation);
    connect(BitBtn1, &QPushButton::clicked, this, &DocumentEditor::openLocation);

    QGridLayout *grid = fieldGrid();
    const auto place = [grid](int row, int column, const QString &caption, QWidget *field,
                              int span = 1) {
        grid->addWidget(CaptionFor(caption, field), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
    };
    place(0, 0, tr("文档日期："), dtpFileDate);
    place(0, 1, tr("文档类型："), cbbFileType);
    place(1, 0, tr("管理人员："), cbbEmpName);
    place(2, 0, tr("文档名称："), edtFileName, 2);
    // The location box and its button share one cell that spans grid columns 1 to 3, the width of
    // a two-pair field, and the box takes the spare room.
    auto *location = new QHBoxLayout;
    location->setSpacing(2);
    location->addWidget(cbeAddress, 1);
    location->addWidget(BitBtn1);
    grid->addWidget(CaptionFor(tr("存放位置："), cbeAddress), 3, 0);
    grid->addLayout(location, 3, 1, 1, 3);
    place(4, 0, tr("文档内容："), memo1, 2);
    place(5, 0, tr("备注信息："), Memo2, 2);
    // The date and the memos are left out because they take focus only by click.
    finishBuilding({cbbFileType, cbbEmpName, edtFileName, cbeAddress, BitBtn1});
}

void DocumentEditor::clearFields() {
    DocumentRecord empty;
    // A new document is dated today.
    empty.fileDate = QDate::currentDate();
    showRecord(empty);
}

qint64 DocumentEditor::loadFields(const RecordSet &details, int row) {
    DocumentRecord record = LoadDocument(details, row);
    // A row with no valid date shows today, so the date box never displays an empty value.
    if (!record.fileDate.isValid())
        record.fileDate = QDate::currentDate();
    showRecord(record);
    return record.stamp;
}

void DocumentEditor::showRecord(const DocumentRecord &record) {
    dtpFileDate->setDate(record.fileDate);
    // No item stays selected; each box's edit text shows the stored value whether or not its list
    // holds it.
    for (const auto &[box, text] : {std::pair{cbbFileType, record.fileType},
                                    std::pair{cbbEmpName, record.empName}}) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    edtFileName->setText(record.fileName);
    cbeAddress->setText(record.address);
    memo1->setPlainText(record.memo1);
    Memo2->setPlainText(record.memo2);
}

DocumentRecord DocumentEditor::fields() const {
    DocumentRecord r;
    r.fileDate = dtpFileDate->date();
    r.fileType = cbbFileType->currentText();
    r.empName = cbbEmpName->currentText();
    r.fileName = edtFileName->text();
    r.address = cbeAddress->text();
    r.memo1 = memo1->toPlainText();
    r.memo2 = Memo2->toPlainText();
    return r;
}

// The check works on the form as typed, before anything is written.
std::optional<DetailProblem> DocumentEditor::checkFields() const { return CheckDocument(fields()); }

// The stamp loaded with the row lets SaveDocument refuse an edit of a row changed since.
SaveResult DocumentEditor::saveFields(qint64 owner, std::optional<qint64> editId, qint64 stamp) {
    DocumentRecord record = fields();
    record.stamp = stamp;
    return SaveDocument(dm(), record, owner, editId);
}

// The date takes focus by click only, but the dialog still places the focus on it
// programmatically.
QWidget *DocumentEditor::firstField() const { return dtpFileDate; }

// The chosen file is where the document is kept, and its name names the document. A path the
// column cannot hold is not taken: cut short, it would point somewhere else.
void DocumentEditor::chooseLocation() {
    // The dialog starts in the folder of the current location. An empty box, or a folder that no
    // longer exists, leaves the start folder to the dialog.
    const QString current = cbeAddress->text().trimmed();
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString path = UserDialogs::current().openFileName(
        tr("选择文档文件"), QFileInfo::exists(folder) ? folder : QString(), tr("所有文件(*)"));
    // An empty path means the dialog was cancelled; the fields stay as they were.
    if (path.isEmpty())
        return;
    // The limit is the one bindColumn took from the column's width.
    if (path.size() > cbeAddress->maxLength()) {
        ShowMess(tr("所选文件的路径太长（最多 %1 个字），请把文件放到路径较短的文件夹后再选择。")
                     .arg(cbeAddress->maxLength()),
                 MessWarning);
        return;
    }
    cbeAddress->setText(path);
    // The name is the last path part: choosing /srv/docs/manual.pdf sets manual.pdf, replacing any
    // typed name.
    edtFileName->setText(QFileInfo(path).fileName());
}

// A web or mail address opens in its program; a file that is not there is said so rather than
// left to the desktop to fail without a word.
void DocumentEditor::openLocation() {
    const QString location = cbeAddress->text().trimmed();
    if (location.isEmpty())
        return;
    const QUrl typed(location);
    const QString path = typed.isLocalFile() ? typed.toLocalFile() : location;
    QUrl url;
    if (isAddress(location)) {
        url = typed;
    } else if (QFileInfo::exists(path)) {
        // The absolute path makes a relative text resolve against the program's working folder
        // before it is handed to the desktop.
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    } else {
        ShowMess(tr("没有找到文件“%1”。").arg(location), MessWarning);
        return;
    }
    // A failure reported by the desktop is shown with the location as the user typed it.
    if (!UserDialogs::current().openUrl(url))
        ShowMess(tr("无法打开“%1”。").arg(location), MessWarning);
}
