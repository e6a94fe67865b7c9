/*
 * Builds a modal folder picker from a combo of drive or volume roots, a tree of the chosen root's
 * folders and an editable path line whose trimmed text is the result. The constructor gathers the
 * roots, selects the one holding the initial folder, shows it, and then puts the initial folder
 * back into the path line. Signals are connected only after that, so this setup does not trigger
 * the handlers. After that, choosing a root re-roots the tree and writes the root into the line,
 * and clicking or moving to a folder writes that folder's path.
 */
#include "gui/maintenance/FolderChooser.h"

#include "gui/widgets/WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// The roots a folder can be chosen under, each once, the file-system root first.
QStringList driveRoots() {
    QStringList roots;
    // QDir::drives gives the drive roots on Windows and just the file-system root elsewhere;
    // upper-casing makes "c:\" and "C:\" the same entry.
    for (const QFileInfo &drive : QDir::drives())
        roots << QDir::toNativeSeparators(drive.absoluteFilePath()).toUpper();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are skipped, so the list offers no root that
        // cannot be browsed.
        if (!volume.isValid() || !volume.isReady())
            continue;
        QString root = QDir::toNativeSeparators(volume.rootPath());
#ifdef Q_OS_WIN
        // Only on Windows are volume roots upper-cased to match the drive entries; elsewhere mount
        // paths keep their case.
        root = root.toUpper();
#endif
        // A volume root already present from the drive list is dropped, so each root appears once
        // and the drives keep their leading places.
        if (!roots.contains(root))
            roots << root;
    }
    return roots;
}

// The drive of `folder`: the longest root it lies under.
int driveOf(const QStringList &roots, const QString &folder) {
    // The folder is made absolute, cleaned and given native separators so it compares in the
    // roots' own form; an empty folder resolves to the current directory.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    // With no matching root, index 0 (the first root) is chosen.
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < roots.size(); ++i) {
        const QString &root = roots[i];
        // A match must end at a separator boundary: "/mnt/data2" is not under "/mnt/data", but
        // "/mnt/data/x" is, and a root ending in a separator such as "/" or "C:\" matches any path
        // starting with it.
        const bool under = path.startsWith(root, Qt::CaseInsensitive) &&
                           (path.size() == root.size() || root.endsWith(QDir::separator()) ||
                            path.at(root.size()) == QDir::separator());
        // The longest matching root wins: for "/mnt/data/x" with roots "/" and "/mnt/data", the
        // index of "/mnt/data" is returned.
        if (under && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace

FolderChooser::FolderChooser(const QString &initialFolder, QWidget *parent)
    : QDialog(parent), DriveList(new QComboBox(this)), FolderList(new QTreeView(this)),
      PathEdit(new QLineEdit(this)), m_folders(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("DlgSelectPath"));
    setWindowTitle(tr("选择文件路径"));
    DriveList->setObjectName(QStringLiteral("DriveList"));
    FolderList->setObjectName(QStringLiteral("FolderList"));
    PathEdit->setObjectName(QStringLiteral("PathEdit"));

    // Folders only, without "." and "..", plus drives so the roots themselves can be listed.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FolderList->setModel(m_folders);
    // Hides every column after the name (size, type, date), leaving only folder names.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        FolderList->hideColumn(column);
    FolderList->setHeaderHidden(true);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    auto *cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("驱动器:"), this), 0, 0);
    layout->addWidget(DriveList, 0, 1);
    layout->addWidget(FolderList, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("路径名："), this), 2, 0);
    layout->addWidget(PathEdit, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(420, 360);

    const QStringList roots = driveRoots();
    DriveList->addItems(roots);
    DriveList->setCurrentIndex(driveOf(roots, initialFolder.trimmed()));
    showDrive(DriveList->currentIndex());
    // showDrive just wrote the root into the line; the trimmed initial folder replaces it so the
    // dialog opens on the caller's folder.
    PathEdit->setText(initialFolder.trimmed());
    connect(DriveList, &QComboBox::currentIndexChanged, this, &FolderChooser::showDrive);
    // Both a click and a keyboard move of the current item feed showFolder, so the line follows
    // either kind of navigation.
    connect(FolderList, &QTreeView::clicked, this, &FolderChooser::showFolder);
    connect(FolderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooser::showFolder);
    CentreOnScreen(this);
}

QString FolderChooser::chosenFolder() const { return PathEdit->text().trimmed(); }

void FolderChooser::showDrive(int index) {
    // The combo reports -1 when it has no current item; there is no root to show then.
    if (index < 0)
        return;
    const QString root = DriveList->itemText(index);
    // setRootPath starts the model watching that root and returns its index, which the tree then
    // uses as its top.
    FolderList->setRootIndex(m_folders->setRootPath(root));
    PathEdit->setText(root);
}

void FolderChooser::showFolder(const QModelIndex &index) {
    if (index.isValid())
        PathEdit->setText(QDir::toNativeSeparators(m_folders->filePath(index)));
}

QString SelectPath(QWidget *parent, const QString &initialFolder) {
    FolderChooser chooser(initialFolder, parent);
    // On cancel the initial folder comes back untrimmed, exactly as passed in.
    return chooser.exec() == QDialog::Accepted ? chooser.chosenFolder() : initialFolder;
}
