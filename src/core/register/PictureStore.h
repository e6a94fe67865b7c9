#pragma once

#include <QString>

#include <optional>

class Database;
class RecordSet;

// The pictures of equipment items: a row of t_imageREC per picture, the file itself in the
// images folder of the application folder. Every change here keeps the two in step: when the
// file cannot be copied, renamed or deleted, no row is written or changed, and when the row
// cannot be written, the file is left as it was.
//
// Files are named after the owning item's key and the picture's name ("12_pump.jpg"), so two
// items may each have a picture called "pump" without sharing, and deleting, one file; the name
// the user gave stays in F_fileName.

// One row of t_imageREC.
struct PictureRecord {
    qint64 id = 0;     // F_ID
    qint64 itemId = 0; // F_mainID, the owning item's F_ID
    QString name;      // F_fileName, the caption under the thumbnail
    QString path;      // F_imagePath, where the file is
    QString extension; // F_fileExt, with its dot
    qint64 stamp = 0;  // F_stamp as read
};

// The row `row` of an open list of t_imageREC.
PictureRecord LoadPicture(const RecordSet &pictures, int row);

// What became of a change.
struct PictureChange {
    enum Outcome {
        Done,
        Unchanged,        // nothing to do (the same name, the same file)
        UnsafeName,       // `cause` says why the name cannot be a file name
        FileExists,       // a picture file of that name is there already
        FileFailed,       // the file could not be copied, renamed or deleted (`cause`)
        ChangedMeanwhile, // another user changed the row since it was read
        Gone,             // another user deleted the row
        Refused,          // the database refused (Database::lastFailure() tells why)
    };
    Outcome outcome = Refused;
    QString cause;
    explicit operator bool() const { return outcome == Done; }
};

// Why `name` cannot name a picture (empty when it can): a name is used in a file name of the
// images folder, so it may not hold separators, "..", characters some file systems refuse,
// control characters, nor begin or end with a dot or a blank, and it must fit F_fileName.
QString PictureNameProblem(const QString &name);

// The extension a picture file keeps (".jpg"): the copied file's own, with its dot; empty for a
// file without one.
QString PictureExtensionOf(const QString &file);

// The file a picture called `name` of the item `itemId` is stored in.
QString PictureFilePath(qint64 itemId, const QString &name, const QString &extension);

// Copies `source` into the images folder (made when missing) as the picture `name` of the item
// `itemId` and writes its row. With `overwrite` an existing file of that name is replaced,
// otherwise FileExists.
PictureChange AddPicture(Database &dm, qint64 itemId, const QString &source, const QString &name,
                         bool overwrite = false);

// Puts the file `source` in place of the picture's file: copied in under the picture's name
// with the new file's extension, the row pointed at it, and the old file deleted once nothing
// refers to it any more. The name stays.
PictureChange ReplacePictureFile(Database &dm, const PictureRecord &picture, const QString &source);

// Renames the picture and its file; Unchanged when the trimmed name is empty or the same but
// for letter case.
PictureChange RenamePicture(Database &dm, const PictureRecord &picture, const QString &newName);

// Deletes the picture's file and its row. A file that is already gone is no obstacle; a file
// outside the images folder is never deleted, only the row.
PictureChange DeletePicture(Database &dm, const PictureRecord &picture);

// Deletes the files of pictures whose rows are gone (an item deleted with its pictures): those in
// the images folder that no remaining row names. A file that cannot be deleted stays.
void DeleteUnusedPictureFiles(Database &dm, const QStringList &paths);
