#pragma once

#include <QFileInfo>
#include <QString>
#include <QUrl>

// The URI that opens a SQLite file in a given mode: "rw" opens an existing file for reading and
// writing and never creates one, "ro" reads only. Any character of the path survives, since the
// path is percent-encoded.
inline QString SqliteFileUri(const QString &path, const char *mode) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

// How long a statement waits behind another user's lock before it fails as busy.
inline constexpr int SqliteBusyTimeoutMs = 5000;

// Connect options that go with SqliteFileUri.
inline QString SqliteUriOptions() {
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyTimeoutMs);
}
