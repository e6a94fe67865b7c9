#pragma once

#include "core/imaging/ThumbnailBatch.h"

#include <QObject>
#include <QVector>

#include <optional>

class Database;
class QListWidget;
class QListWidgetItem;
class RecordSet;
struct PictureChange;
struct PictureRecord;

// The pictures page of the main window: the thumbnails of the current item's pictures in the
// icon view, and the picture commands (new, change, delete, rename) on them. The view and the
// picture rows belong to the main window, which opens the rows for its current item.
class PicturePage : public QObject {
    Q_OBJECT
public:
    // `view` shows the thumbnails of the rows of `pictures` (t_imageREC of the current item of
    // `items`); `itemGrid` takes the focus when a picture is added to an empty list.
    PicturePage(Database &dm, QListWidget *view, RecordSet *pictures, RecordSet *items,
                QWidget *itemGrid, QObject *parent = nullptr);

    // Fills the view from the rows, one item per row in their order: the thumbnails are made
    // off the user-interface thread and appear as they are ready. A file that is missing shows
    // no thumbnail; one that cannot be read is offered for deletion.
    void RebuildThumbnails();
    // True while thumbnails are still being made.
    bool isBuilding() const { return m_batch.isRunning(); }

    void AddPicture();
    void EditPicture();
    void DeletePicture();
    void RenamePicture();

signals:
    // The view shows every thumbnail there is to show.
    void thumbnailsShown();

private:
    void showThumbnail(int index, const ThumbnailBatch::Result &result);
    void askToDeleteDamaged(qint64 id, const QString &path);
    QListWidgetItem *itemOf(qint64 id) const;
    // The selected thumbnail's row, or nothing after the page's message for an empty list
    // (`emptyMessage`) or no selection (`noSelectionMessage`).
    std::optional<PictureRecord> selectedPicture(const QString &emptyMessage,
                                                 const QString &noSelectionMessage);
    QString askName(const QString &proposal, qint64 itemId, const QString &extension,
                    const QString &currentName);
    void afterChange(int selectRow);
    bool report(const PictureChange &change);

    Database &m_dm;
    QListWidget *m_view;
    RecordSet *m_pictures;
    RecordSet *m_items;
    QWidget *m_itemGrid;
    ThumbnailBatch m_batch;
    QVector<qint64> m_batchIds; // the row key of each path the batch decodes
};
