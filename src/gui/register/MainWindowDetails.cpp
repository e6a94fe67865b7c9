// The main window's commands on the details of the current item: new, edit and delete on the
// accessories and documents pages; on the pictures page these and rename go to the picture page.
#include "gui/register/MainWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/RecordSet.h"
#include "core/register/DetailStore.h"
#include "gui/register/AccessoryEditor.h"
#include "gui/register/DocumentEditor.h"
#include "gui/register/PicturePage.h"
#include "gui/widgets/DataGrid.h"

#include <QAction>
#include <QTabWidget>

#include <memory>

namespace {

enum Kind { AccessoryKind = 1, PictureKind = 2, DocumentKind = 3 };

// What the commands say and do on one detail page.
struct DetailPage {
    const char *noItem;    // 新增 on an empty equipment list
    const char *noRows;    // 修改 on an empty detail list
    const char *question;  // 删除, with the row's name or date for %1
    const char *nameField; // the field the question names
    bool (*remove)(Database &dm, qint64 id);
};

// Marked for translation here, translated where they are shown.
const DetailPage AccessoryPage = {
    QT_TRANSLATE_NOOP("MainWindow", "请先选择要增加配件信息的设备！"),
    QT_TRANSLATE_NOOP("MainWindow", "此表为空，没有配件信息记录需要修改！"),
    QT_TRANSLATE_NOOP("MainWindow", "真的要删除配件名称为 %1 配件记录吗？"), "F_name",
    &DeleteAccessory};
const DetailPage DocumentPage = {
    QT_TRANSLATE_NOOP("MainWindow", "请先选择要增加文档信息的设备！"),
    QT_TRANSLATE_NOOP("MainWindow", "此表为空，没有文档信息记录需要修改！"),
    QT_TRANSLATE_NOOP("MainWindow", "真的要删除当前%1日的文档记录吗？"), "F_FileDate",
    &DeleteDocument};

const DetailPage *pageOfKind(int kind) {
    switch (kind) {
    case AccessoryKind:
        return &AccessoryPage;
    case DocumentKind:
        return &DocumentPage;
    default:
        return nullptr;
    }
}

} // namespace

int MainWindow::DetailKind() const { return rpcList->currentIndex() + 1; }

void MainWindow::newDetail() {
    if (DetailKind() == PictureKind)
        return m_picturePage->AddPicture();
    const DetailPage *page = pageOfKind(DetailKind());
    if (!page)
        return;
    if (m_qryMain->isEmpty() || m_qryMain->currentRow() < 0) {
        ShowMess(tr(page->noItem), MessInfo);
        DBGridEh1->setFocus();
        return;
    }
    openDetailEditor(false);
}

void MainWindow::editDetail() {
    if (DetailKind() == PictureKind)
        return m_picturePage->EditPicture();
    const DetailPage *page = pageOfKind(DetailKind());
    if (!page)
        return;
    const RecordSet *rows = DetailKind() == AccessoryKind ? m_qryDetail1 : m_qryDetail3;
    if (rows->isEmpty() || rows->currentRow() < 0) {
        ShowMess(tr(page->noRows), MessError);
        return;
    }
    openDetailEditor(true);
}

// After each save the page's list is read again and shows the row saved.
void MainWindow::openDetailEditor(bool edit) {
    const bool accessories = DetailKind() == AccessoryKind;
    RecordSet *rows = accessories ? m_qryDetail1 : m_qryDetail3;
    std::unique_ptr<DetailEditor> editor;
    if (accessories)
        editor = std::make_unique<AccessoryEditor>(m_dm, *m_qryMain, rows, this);
    else
        editor = std::make_unique<DocumentEditor>(m_dm, *m_qryMain, rows, this);
    connect(editor.get(), &DetailEditor::saved, this, [rows](qint64 id) {
        if (rows->requery())
            rows->locate(QStringLiteral("F_ID"), id);
    });
    editor->ShowEditor(edit ? DetailEditor::Mode::EditRow : DetailEditor::Mode::NewRow);
}

void MainWindow::deleteDetail() {
    const int kind = DetailKind();
    const DetailPage *page = pageOfKind(kind);
    if (kind == PictureKind)
        return m_picturePage->DeletePicture();
    if (!page) {
        ShowMess(tr("请点击一下相关的表格。"), MessInfo);
        return;
    }
    RecordSet *rows = kind == AccessoryKind ? m_qryDetail1 : m_qryDetail3;
    if (rows->currentRow() < 0)
        return;
    QString named = rows->currentValue(QString::fromLatin1(page->nameField)).toString();
    if (kind == DocumentKind)
        named = named.left(10);
    if (ShowMess(tr(page->question).arg(named), MessQuestion, MessNo) != MessYes)
        return;
    if (page->remove(m_dm, rows->currentValue(QStringLiteral("F_ID")).toLongLong()))
        rows->requery();
}

// Only pictures have names of their own to change.
void MainWindow::renameDetail() {
    if (DetailKind() == PictureKind)
        m_picturePage->RenamePicture();
}
