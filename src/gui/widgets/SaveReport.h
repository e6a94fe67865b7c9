#pragma once

#include "core/data/StampedUpdate.h"

#include <QString>

#include <functional>

class Database;

// Tells the user why an editor's save did not happen: another user changed the row after it
// was loaded (`changedMeanwhile`, a warning), or the database refused it ("保存失败，请检测数据库
// 连接！" with the cause on a second line, a too-long text named through `fieldCaption`).
// Nothing is shown for a save that happened. True when it happened.
bool ReportSave(const Database &dm, const SaveResult &result, const QString &changedMeanwhile,
                const std::function<QString(const QString &column)> &fieldCaption);
