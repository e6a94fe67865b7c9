/*
 * Keeps a list view of picture thumbnails in step with the picture rows of the current item, and
 * adds, edits, renames and deletes those pictures. RebuildThumbnails fills the view with blank
 * icons keyed by picture id and starts a background batch. Each result is matched back through its
 * position in m_batchIds, then by id, so a result for a removed item is dropped. Each change goes
 * through the picture store, report turns its outcome into a message, and the rows are read again.
 * The view, both record sets and the batch are shared by all these steps.
 */
#include "gui/register/PicturePage.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/data/SaveFailure.h"
#include "core/register/PictureStore.h"
#include "gui/dialogs/TextPromptDialog.h"
#include "gui/register/PictureWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPixmap>

namespace {

// Each view item stores its picture's F_ID under this role, and items are found by id, never by
// their row.
constexpr int RowKeyRole = Qt::UserRole;

// What the view shows until a thumbnail is ready, and for a file that is not there.
QIcon blankIcon() {
    // An 80 by 80 transparent pixmap, used for every item at once.
    QPixmap blank(80, 80);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

PicturePage::PicturePage(Database &dm, QListWidget *view, RecordSet *pictures, RecordSet *items,
                         QWidget *itemGrid, QObject *parent)
    : QObject(parent), m_dm(dm), m_view(view), m_pictures(pictures), m_items(items),
      m_itemGrid(itemGrid) {
    setObjectName(QStringLiteral("PicturePage"));
    // Thumbnails arrive one at a time from the batch; the busy cursor stays until the batch
    // finishes.
    connect(&m_batch, &ThumbnailBatch::thumbnailReady, this, &PicturePage::showThumbnail);
    connect(&m_batch, &ThumbnailBatch::finished, this, [this] {
        m_view->unsetCursor();
        emit thumbnailsShown();
    });
}

void PicturePage::RebuildThumbnails() {
    // The old batch is cancelled and its ids dropped before the view is refilled, so result
    // indexes refer to the new list.
    m_batch.cancel();
    m_view->clear();
    m_batchIds.clear();
    // With no rows, the signal is still emitted, so anything waiting sees the page as shown.
    if (!m_pictures->isActive() || m_pictures->isEmpty()) {
        m_view->unsetCursor();
        emit thumbnailsShown();
        return;
    }
    // All rows are fetched, so rowCount covers every picture and not only the part loaded so far.
    m_pictures->fetchAll();
    QStringList paths;
    const QIcon blank = blankIcon();
    for (int row = 0; row < m_pictures->rowCount(); ++row) {
        const PictureRecord picture = LoadPicture(*m_pictures, row);
        auto *item = new QListWidgetItem(blank, picture.name, m_view);
        item->setData(RowKeyRole, picture.id);
        item->setToolTip(picture.name);
        // m_batchIds and paths grow together, so result index i names the id of row i.
        m_batchIds << picture.id;
        paths << picture.path;
    }
    m_view->setCursor(Qt::BusyCursor);
    m_batch.start(paths, m_view->palette().color(QPalette::Button));
}

// Searches the view by id, and gives null when the item has been removed in the meantime.
QListWidgetItem *PicturePage::itemOf(qint64 id) const {
    for (int i = 0; i < m_view->count(); ++i) {
        if (m_view->item(i)->data(RowKeyRole).toLongLong() == id)
            return m_view->item(i);
    }
    return nullptr;
}

void PicturePage::showThumbnail(int index, const ThumbnailBatch::Result &result) {
    // An index outside the current batch is ignored, for example one left over from a cancelled
    // batch with more pictures.
    if (index < 0 || index >= m_batchIds.size())
        return;
    const qint64 id = m_batchIds[index];
    QListWidgetItem *item = itemOf(id);
    if (!item)
        return;
    // A thumbnail replaces the blank icon. A missing file keeps the blank icon and gets a tooltip.
    // Anything else counts as a damaged file, and the user is asked whether to delete it.
    if (!result.thumbnail.isNull()) {
        item->setIcon(QIcon(QPixmap::fromImage(result.thumbnail)));
        return;
    }
    if (result.missing) {
        item->setToolTip(tr("图片文件不存在"));
        return;
    }
    // The row is looked up among the loaded rows only; if it has gone, no question is asked.
    const int row = m_pictures->locateLoaded(QStringLiteral("F_ID"), id);
    if (row >= 0)
        askToDeleteDamaged(id, LoadPicture(*m_pictures, row).path);
}

void PicturePage::askToDeleteDamaged(qint64 id, const QString &path) {
    if (ShowMess(tr("读取文件：%1时发生错误！\n该文件不是标准格式的文件，或者该文件已经被损坏！\n"
                    "是否删除当前图片文件?")
                     .arg(path),
                 MessQuestion, MessNo) != MessYes)
        return;
    // The row is found again after the question, since the rows may have been read again while it
    // was open.
    const int row = m_pictures->locateLoaded(QStringLiteral("F_ID"), id);
    if (row < 0 || !report(::DeletePicture(m_dm, LoadPicture(*m_pictures, row))))
        return;
    // Only this view item is removed, so the others keep their thumbnails; then the rows are read
    // again.
    delete itemOf(id);
    m_pictures->requery();
}

std::optional<PictureRecord> PicturePage::selectedPicture(const QString &emptyMessage,
                                                          const QString &noSelectionMessage) {
    // An inactive or empty set gives the first message, and no selected item gives the second. An
    // id no longer in the rows means another operator deleted the picture.
    if (!m_pictures->isActive() || m_pictures->isEmpty()) {
        ShowMess(emptyMessage, MessError);
        return std::nullopt;
    }
    QListWidgetItem *item = m_view->currentItem();
    if (!item || !item->isSelected()) {
        ShowMess(noSelectionMessage, MessInfo);
        return std::nullopt;
    }
    const int row = m_pictures->locate(QStringLiteral("F_ID"), item->data(RowKeyRole));
    if (row < 0) {
        ShowMess(tr("该图片资料已被其他操作员删除。"), MessWarning);
        return std::nullopt;
    }
    return LoadPicture(*m_pictures, row);
}

// The dialog keeps asking until the name can be a file of the item's own that no picture has,
// with the extension the file really gets; the picture's present name is always allowed.
QString PicturePage::askName(const QString &proposal, qint64 itemId, const QString &extension,
                             const QString &currentName) {
    // The comparison with the present name ignores case; for example, with the present name Pump,
    // typing pump is accepted without the file check.
    TextPromptDialog dialog(TextPromptDialog::Kind::Value, m_view->window());
    dialog.SetValuePrompt(tr("请输入图片的名称："));
    dialog.setPictureNameCheck([&](const QString &text) {
        const QString name = text.trimmed();
        if (!currentName.isEmpty() && name.toLower() == currentName.toLower())
            return QString();
        if (const QString problem = PictureNameProblem(name); !problem.isEmpty())
            return problem;
        if (QFileInfo::exists(PictureFilePath(itemId, name, extension)))
            return tr("当前文件名已经存在，请更换图片名！");
        return QString();
    });
    // The trimmed answer is returned; AddPicture stops on an empty one.
    return dialog.AskPictureName(proposal).trimmed();
}

// Says what kept a change from being made; true when it was made.
bool PicturePage::report(const PictureChange &change) {
    // Done and Unchanged count as success, and each named failure has its own message. Refused
    // falls through to the database's cause.
    switch (change.outcome) {
    case PictureChange::Done:
    case PictureChange::Unchanged:
        return true;
    case PictureChange::UnsafeName:
        ShowMess(change.cause, MessWarning);
        return false;
    case PictureChange::FileExists:
        ShowMess(tr("当前文件名已经存在，请更换图片名！"), MessInfo);
        return false;
    case PictureChange::FileFailed:
        ShowMess(tr("图片文件操作失败，图片资料没有更改。\n原因：%1").arg(change.cause),
                 MessWarning);
        return false;
    case PictureChange::ChangedMeanwhile:
        ShowMess(tr("该图片资料已被其他操作员修改，请重新打开后再修改。"), MessWarning);
        return false;
    case PictureChange::Gone:
        ShowMess(tr("该图片资料已被其他操作员删除。"), MessWarning);
        return false;
    case PictureChange::Refused:
        break;
    }
    // The callback gives readable names for the two picture columns so the cause can mention them;
    // other columns get an empty name.
    const QString cause = SaveFailureCause(m_dm, [](const QString &column) {
        if (column.compare(QLatin1String("F_fileName"), Qt::CaseInsensitive) == 0)
            return tr("图片名称");
        if (column.compare(QLatin1String("F_imagePath"), Qt::CaseInsensitive) == 0)
            return tr("图片文件路径");
        return QString();
    });
    ShowMess(cause.isEmpty() ? tr("保存失败，请检测数据库连接！")
                             : tr("保存失败，请检测数据库连接！") + QLatin1Char('\n') + cause,
             MessError);
    return false;
}

// Reads the rows again and rebuilds; `selectRow` is the position to select again (-1: none).
void PicturePage::afterChange(int selectRow) {
    m_pictures->requery();
    RebuildThumbnails();
    // Nothing is selected when -1 is given or no picture is left. A position past the end selects
    // the last picture; for example, 5 with 3 items selects row 2.
    if (selectRow < 0 || m_view->count() == 0)
        return;
    m_view->setFocus();
    m_view->setCurrentRow(std::min(selectRow, m_view->count() - 1));
}

void PicturePage::AddPicture() {
    // A picture needs a current item; otherwise the focus goes back to the item grid, if there is
    // one.
    if (!m_items->isActive() || m_items->isEmpty() || m_items->currentRow() < 0) {
        ShowMess(tr("请先选择要增加配件信息的设备！"), MessInfo);
        if (m_itemGrid)
            m_itemGrid->setFocus();
        return;
    }
    const QString source = UserDialogs::current().openFileName(
        tr("选择图片"), QString(),
        tr("Image Files (*.bmp *.jpg *.jpeg *.png *.gif);;Bitmap Files (*.jpg *.jpeg);;"
           "Bitmap Files (*.bmp)"));
    if (source.isEmpty())
        return;
    const qint64 itemId = m_items->currentValue(QStringLiteral("F_ID")).toLongLong();
    const QString extension = PictureExtensionOf(source);
    // The proposed name is the source file name up to its first dot; for example, pump.front.jpg
    // proposes pump.
    const QString name =
        askName(QFileInfo(source).fileName().section(u'.', 0, 0), itemId, extension, QString());
    if (name.isEmpty())
        return;
    PictureChange added = ::AddPicture(m_dm, itemId, source, name);
    // Another user may have put a file of that name there since the name was checked.
    if (added.outcome == PictureChange::FileExists &&
        ShowMess(tr("此图片文件名已经存在，是否覆盖当前文件！"), MessQuestion, MessNo) == MessYes)
        added = ::AddPicture(m_dm, itemId, source, name, true);
    else if (added.outcome == PictureChange::FileExists)
        return;
    // Whatever the outcome, it is reported and the rows are rebuilt, with nothing selected.
    report(added);
    afterChange(-1);
}

void PicturePage::EditPicture() {
    const std::optional<PictureRecord> picture =
        selectedPicture(tr("此表为空，没有配件图片需要修改！"),
                        tr("没有图片选择，请选择需要修改的配件图片！"));
    if (!picture)
        return;
    // The position is kept so that the picture now at the same place is selected after the
    // rebuild.
    const int position = m_view->currentRow();
    const QString chosen = ::EditPicture(picture->path, m_view->window());
    if (chosen.isEmpty()) {
        // The window was cleared and saved: the picture goes, after a question, rather than
        // leaving a row that names no file.
        if (ShowMess(tr("图片已被清空，是否删除当前图片“%1”？").arg(picture->name), MessQuestion,
                     MessNo) != MessYes)
            return;
        report(::DeletePicture(m_dm, *picture));
        afterChange(position);
        return;
    }
    // An Unchanged replacement leaves the view as it is, with no message and no re-read.
    const PictureChange replaced = ReplacePictureFile(m_dm, *picture, chosen);
    if (replaced.outcome == PictureChange::Unchanged)
        return;
    report(replaced);
    afterChange(position);
}

void PicturePage::DeletePicture() {
    const std::optional<PictureRecord> picture =
        selectedPicture(tr("此表为空，没有图片信息记录需要删除！"),
                        tr("没有图片选择，请选择需要删除的配件图片！"));
    if (!picture)
        return;
    if (ShowMess(tr("真的要删除当前图片 “%1”吗？").arg(picture->name), MessQuestion, MessNo) !=
        MessYes)
        return;
    // A deletion that fails keeps its item in the view.
    if (!report(::DeletePicture(m_dm, *picture)))
        return;
    // Only that item is removed; the others keep their thumbnails without a rebuild.
    delete itemOf(picture->id);
    m_pictures->requery();
}

void PicturePage::RenamePicture() {
    const std::optional<PictureRecord> picture =
        selectedPicture(tr("此表为空，没有配件图片名称需要修改！"),
                        tr("没有图片选择，请选择需要更名的配件图片！"));
    if (!picture)
        return;
    // The present name is proposed, and the name check always allows it.
    const QString name = askName(picture->name, picture->itemId,
                                 PictureExtensionOf(picture->path), picture->name);
    const PictureChange renamed = ::RenamePicture(m_dm, *picture, name);
    if (renamed.outcome == PictureChange::Unchanged || !report(renamed))
        return;
    // The view item is renamed in place, so the thumbnails are not rebuilt.
    if (QListWidgetItem *item = itemOf(picture->id)) {
        item->setText(name);
        item->setToolTip(name);
    }
    m_pictures->requery();
}
