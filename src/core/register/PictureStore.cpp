/*
 * Keeps each picture's row in t_imageREC and its file in the images folder in step. Names are
 * checked first, and the target path is built from the item key and the name. New copies are
 * staged in a QSaveFile and put in place only after the row is written inside a transaction.
 * Renames and deletes move the file first and move it back when the row cannot be changed or
 * committed. Updates go through UpdateIfUnchangedInTransaction with the stamp read with the row,
 * and an old file is deleted only when it lies directly in the images folder and no other row
 * names it.
 */
#include "core/register/PictureStore.h"

#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/data/StampedUpdate.h"
#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <functional>

namespace {

// Passed to the schema's width lookup and to the stamped updates; the statements below write the
// table name out themselves.
const QString Table = QStringLiteral("t_imageREC");

QString translate(const char *text) { return QCoreApplication::translate("PictureStore", text); }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

PictureChange outcome(PictureChange::Outcome result, const QString &cause = {}) {
    return {result, cause};
}

PictureChange fileFailed(const QString &cause) { return {PictureChange::FileFailed, cause}; }

PictureChange outcomeOf(StampedWrite write) {
    // Each StampedWrite maps to the outcome of the same name, except Failed, which falls through
    // to Refused.
    switch (write) {
    case StampedWrite::Written:
        return outcome(PictureChange::Done);
    case StampedWrite::ChangedMeanwhile:
        return outcome(PictureChange::ChangedMeanwhile);
    case StampedWrite::Gone:
        return outcome(PictureChange::Gone);
    case StampedWrite::Failed:
        break;
    }
    return outcome(PictureChange::Refused);
}

// Only files the program put in its images folder are ever renamed or deleted; a row read from
// elsewhere may name any file at all.
bool inImagesFolder(const QString &path) {
    // The file's directory is compared with the folder, so a file in a subfolder does not count;
    // both sides are made absolute and cleaned first, and this comparison keeps letter case,
    // unlike samePath.
    const QString folder = QDir::cleanPath(QFileInfo(AppPaths::imagesFolder()).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == folder;
}

bool samePath(const QString &a, const QString &b) {
    // Letter case is ignored and both paths are made absolute, so "C:/Img/A.JPG" and
    // "c:/img/a.jpg" count as the same file.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()).toLower() ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath()).toLower();
}

// Rows written before files were named per item may share one file; it goes with the last.
bool otherRowsUse(Database &dm, const QString &path, qint64 id) {
    // Leaving out the row's own key counts only other rows; DeleteUnusedPictureFiles passes -1,
    // which no positive key equals, so every remaining row counts there.
    return dm.GetSQLInt(SqlStatement(QStringLiteral("select count(*) from t_imageREC where "
                                                    "F_imagePath = ? and F_ID <> ?"),
                                     {path, id})) > 0;
}

// A copy that takes the place of its target only when committed, so that a refused row leaves
// whatever file was there untouched.
class StagedCopy {
public:
    // QSaveFile writes to a temporary file and changes the target only at commit, and one
    // destroyed without commit discards that file, so every early return leaves the target as it
    // was.
    explicit StagedCopy(const QString &target) : m_out(target) {}

    bool write(const QString &source, QString &cause) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            cause = translate("不能读取文件“%1”：%2").arg(shown(source), in.errorString());
            return false;
        }
        if (!m_out.open(QIODevice::WriteOnly)) {
            cause = translate("不能写入文件“%1”：%2").arg(shown(m_out.fileName()), m_out.errorString());
            return false;
        }
        // Copies in 64 KiB chunks: a negative read is an error, zero is the end of the file, and a
        // write shorter than the chunk is a failure.
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 read = in.read(buffer.data(), buffer.size());
            if (read < 0) {
                cause = translate("不能读取文件“%1”：%2").arg(shown(source), in.errorString());
                return false;
            }
            if (read == 0)
                return true;
            if (m_out.write(buffer.constData(), read) != read) {
                cause = translate("不能写入文件“%1”：%2")
                            .arg(shown(m_out.fileName()), m_out.errorString());
                return false;
            }
        }
    }

    bool commit(QString &cause) {
        if (m_out.commit())
            return true;
        cause = translate("不能写入文件“%1”：%2").arg(shown(m_out.fileName()), m_out.errorString());
        return false;
    }

private:
    QSaveFile m_out;
};

// Why `source` cannot be copied into the images folder, if it cannot: it is not there, or the
// folder cannot be made.
std::optional<PictureChange> cannotCopyIn(const QString &source) {
    if (!QFileInfo(source).isFile())
        return fileFailed(translate("找不到文件“%1”。").arg(shown(source)));
    // mkpath also succeeds when the folder already exists, so this only fails when it cannot be
    // made.
    if (!QDir().mkpath(AppPaths::imagesFolder()))
        return fileFailed(translate("不能建立图片文件夹“%1”。").arg(shown(AppPaths::imagesFolder())));
    return std::nullopt;
}

// Copies `source` to `target` and writes the row through `writeRow` in one transaction: the
// copy takes the target's place only once the row is written, and the row is kept only once the
// copy is in place.
PictureChange copyInWithRow(Database &dm, const QString &source, const QString &target,
                            const std::function<PictureChange()> &writeRow) {
    // Recorded before anything is written, so that a failed commit below removes only a file this
    // call created.
    const bool existed = QFileInfo::exists(target);
    StagedCopy copy(target);
    QString cause;
    if (!copy.write(source, cause))
        return fileFailed(cause);
    // The copy is still only staged here, so a row write that fails returns before the staged copy
    // is committed, and the target keeps its old content.
    Transaction transaction(dm);
    if (!transaction.isActive())
        return outcome(PictureChange::Refused);
    const PictureChange written = writeRow();
    if (!written)
        return written;
    // The file takes its place before the transaction commits, so a failing file commit returns
    // while the row is still uncommitted.
    if (!copy.commit(cause))
        return fileFailed(cause);
    if (!transaction.commit()) {
        if (!existed)
            QFile::remove(target);
        return outcome(PictureChange::Refused);
    }
    return written;
}

// Moves a file aside under a name no picture has, so that it can be put back should its row
// stay after all.
QString parkFile(const QString &path, QString &cause) {
    // The parked name sits in the same folder, so the rename stays on one volume, and it begins
    // with a dot and a random UUID, while picture files begin with the item key.
    const QString parked = QFileInfo(path).absoluteDir().filePath(
        QStringLiteral(".deleting-%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    QFile file(path);
    if (!file.rename(parked)) {
        cause = translate("不能删除文件“%1”：%2").arg(shown(path), file.errorString());
        return {};
    }
    return parked;
}

} // namespace

PictureRecord LoadPicture(const RecordSet &pictures, int row) {
    PictureRecord picture;
    picture.id = pictures.value(row, QStringLiteral("F_ID")).toLongLong();
    picture.itemId = pictures.value(row, QStringLiteral("F_mainID")).toLongLong();
    picture.name = pictures.value(row, QStringLiteral("F_fileName")).toString();
    picture.path = pictures.value(row, QStringLiteral("F_imagePath")).toString();
    picture.extension = pictures.value(row, QStringLiteral("F_fileExt")).toString();
    picture.stamp = pictures.value(row, QLatin1String(Schema::StampColumn)).toLongLong();
    return picture;
}

QString PictureNameProblem(const QString &name) {
    if (name.trimmed().isEmpty())
        return translate("图片名称不能为空！");
    // A width of zero or less is taken as unknown, and then no length limit applies.
    const int width = Schema::textWidth(Table, QStringLiteral("F_fileName"));
    if (width > 0 && name.size() > width)
        return translate("图片名称太长，最多 %1 个字。").arg(width);
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    const bool badCharacter = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    // Example: " pump" passes the empty check but fails here, since it differs from its trimmed
    // form; AddPicture and RenamePicture trim first, so only a stored name from ReplacePictureFile
    // can reach that case.
    if (badCharacter || name.contains(QStringLiteral("..")) || name.startsWith(u'.') ||
        name.endsWith(u'.') || name != name.trimmed())
        return translate("图片名称“%1”不能用作文件名：不能含有 \\ / : * ? \" < > | 和控制字符，"
                         "不能含有“..”，也不能以“.”或空格开头或结尾。")
            .arg(name);
    return {};
}

QString PictureExtensionOf(const QString &file) {
    // suffix() is what follows the last dot, so "scan.tar.gz" gives ".gz" and "README" gives an
    // empty string.
    const QString suffix = QFileInfo(file).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString PictureFilePath(qint64 itemId, const QString &name, const QString &extension) {
    // Example: item 12, name "pump" and ".jpg" give the images folder followed by "12_pump.jpg";
    // name and extension go in one arg call, so a "%3" typed in a name is not replaced again.
    return AppPaths::imagesFolder() + QStringLiteral("%1_%2%3").arg(itemId).arg(name, extension);
}

PictureChange AddPicture(Database &dm, qint64 itemId, const QString &source, const QString &name,
                         bool overwrite) {
    // The trimmed form is what is checked, stored in F_fileName and used in the file name.
    const QString trimmed = name.trimmed();
    if (const QString problem = PictureNameProblem(trimmed); !problem.isEmpty())
        return outcome(PictureChange::UnsafeName, problem);
    if (const std::optional<PictureChange> failed = cannotCopyIn(source))
        return *failed;
    const QString extension = PictureExtensionOf(source);
    const QString target = PictureFilePath(itemId, trimmed, extension);
    // With overwrite, the existing file is replaced only once the new row has been written.
    if (QFileInfo::exists(target) && !overwrite)
        return outcome(PictureChange::FileExists);
    return copyInWithRow(dm, source, target, [&] {
        // Runs inside copyInWithRow's transaction; only whether the insert executed is checked,
        // not the count it reports.
        const bool inserted = dm.ExecuteCounting(SqlStatement(
            QStringLiteral("insert into T_ImageREC(F_mainID,F_imagePath,F_fileName,F_fileExt)"
                           "Values(?,?,?,?)"),
            {itemId, target, trimmed, extension}))
                                  .has_value();
        return outcome(inserted ? PictureChange::Done : PictureChange::Refused);
    });
}

PictureChange ReplacePictureFile(Database &dm, const PictureRecord &picture, const QString &source) {
    // Picking the file the picture already uses changes nothing; the comparison ignores letter
    // case.
    if (samePath(source, picture.path))
        return outcome(PictureChange::Unchanged);
    // The stored name is checked again because it becomes part of the new file name.
    if (const QString problem = PictureNameProblem(picture.name); !problem.isEmpty())
        return outcome(PictureChange::UnsafeName, problem);
    if (const std::optional<PictureChange> failed = cannotCopyIn(source))
        return *failed;
    const QString extension = PictureExtensionOf(source);
    // The name stays but the extension follows the source: replacing 12_pump.png with a .jpg file
    // writes 12_pump.jpg, and the old .png is removed below.
    const QString target = PictureFilePath(picture.itemId, picture.name, extension);
    const PictureChange written = copyInWithRow(dm, source, target, [&] {
        return outcomeOf(UpdateIfUnchangedInTransaction(
            dm, Table, {QStringLiteral("F_fileExt = ?"), QStringLiteral("F_imagePath = ?")},
            {extension, target}, picture.id, picture.stamp));
    });
    if (!written)
        return written;
    // The old file goes only after the row points at the new one, and only when it is a different
    // path, lies in the images folder and no other row still names it.
    if (!samePath(picture.path, target) && inImagesFolder(picture.path) &&
        !otherRowsUse(dm, picture.path, picture.id))
        QFile::remove(picture.path);
    return written;
}

PictureChange RenamePicture(Database &dm, const PictureRecord &picture, const QString &newName) {
    const QString trimmed = newName.trimmed();
    // Lower-case comparison means a change of letter case alone, such as "Pump" to "pump", counts
    // as no change and nothing is renamed.
    if (trimmed.isEmpty() || trimmed.toLower() == picture.name.toLower())
        return outcome(PictureChange::Unchanged);
    if (const QString problem = PictureNameProblem(trimmed); !problem.isEmpty())
        return outcome(PictureChange::UnsafeName, problem);
    if (!QFileInfo(picture.path).isFile())
        return fileFailed(translate("找不到图片文件“%1”。").arg(shown(picture.path)));
    // The target lies in the images folder, so renaming a file from elsewhere would move it there;
    // such a file is refused instead.
    if (!inImagesFolder(picture.path))
        return fileFailed(
            translate("图片文件“%1”不在图片文件夹中，不能更名。").arg(shown(picture.path)));
    // The extension comes from the current file's path, not from the row's F_fileExt.
    const QString target =
        PictureFilePath(picture.itemId, trimmed, PictureExtensionOf(picture.path));
    // An existing target, such as another picture of the same item already bearing the new name,
    // is never overwritten.
    if (QFileInfo::exists(target))
        return outcome(PictureChange::FileExists);

    QFile file(picture.path);
    // The file is renamed before the row is touched; each later failure calls putBack to rename it
    // to its old path.
    if (!file.rename(target))
        return fileFailed(translate("不能更改文件“%1”的名称：%2")
                              .arg(shown(picture.path), file.errorString()));
    const auto putBack = [&] { QFile::rename(target, picture.path); };
    Transaction transaction(dm);
    if (!transaction.isActive()) {
        putBack();
        return outcome(PictureChange::Refused);
    }
    const PictureChange written = outcomeOf(UpdateIfUnchangedInTransaction(
        dm, Table, {QStringLiteral("F_fileName = ?"), QStringLiteral("F_imagePath = ?")},
        {trimmed, target}, picture.id, picture.stamp));
    // A Done update whose commit fails is reported as Refused; ChangedMeanwhile, Gone or Refused
    // from the update is returned as it is.
    if (!written || !transaction.commit()) {
        putBack();
        return written ? outcome(PictureChange::Refused) : written;
    }
    return written;
}

PictureChange DeletePicture(Database &dm, const PictureRecord &picture) {
    // A missing file, one outside the images folder or one another row still names is left alone,
    // and only the row is deleted.
    const bool deleteFile = QFileInfo(picture.path).isFile() && inImagesFolder(picture.path) &&
                            !otherRowsUse(dm, picture.path, picture.id);
    QString parked;
    if (deleteFile) {
        QString cause;
        // Parking rather than deleting lets the file return under its old name when the row stays;
        // a file that cannot be parked stops everything before the database is touched.
        parked = parkFile(picture.path, cause);
        if (parked.isEmpty())
            return fileFailed(cause);
    }
    const auto putBack = [&] {
        if (!parked.isEmpty())
            QFile::rename(parked, picture.path);
    };
    Transaction transaction(dm);
    // No transaction, a delete that does not execute or a refused commit all end in Refused with
    // the parked file put back.
    if (!transaction.isActive() ||
        !dm.ExecuteCounting(
            SqlStatement(QStringLiteral("delete from t_imageREC where F_ID = ?"), {picture.id})) ||
        !transaction.commit()) {
        putBack();
        return outcome(PictureChange::Refused);
    }
    // The parked file is deleted only after the commit, so the row and the file go together.
    if (!parked.isEmpty())
        QFile::remove(parked);
    return outcome(PictureChange::Done);
}

void DeleteUnusedPictureFiles(Database &dm, const QStringList &paths) {
    for (const QString &path : paths) {
        // Called with paths of rows already deleted; passing -1 as the excluded key makes every
        // remaining row count, so a file any row still names survives.
        if (QFileInfo(path).isFile() && inImagesFolder(path) && !otherRowsUse(dm, path, -1))
            QFile::remove(path);
    }
}
