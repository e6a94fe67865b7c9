/*
 * Turns a save result into what the user sees, returning true only when saved. A change made
 * meanwhile shows the caller's warning text.
 */
#include "gui/widgets/SaveReport.h"

#include "core/app/UserDialogs.h"
#include "core/data/SaveFailure.h"

#include <QCoreApplication>

bool ReportSave(const Database &dm, const SaveResult &result, const QString &changedMeanwhile,
                const std::function<QString(const QString &column)> &fieldCaption) {
    switch (result.status) {
    case SaveResult::Saved:
        return true;
    case SaveResult::ChangedMeanwhile:
        ShowMess(changedMeanwhile, MessWarning);
        return false;
    case SaveResult::Refused:
        break;
    }
    // A refusal falls through to here. SaveFailureCause's text, if any, is added on its own line
    // below the general message.
    const QString failed = QCoreApplication::translate("SaveReport", "保存失败，请检测数据库连接！");
    const QString cause = SaveFailureCause(dm, fieldCaption);
    ShowMess(cause.isEmpty() ? failed : failed + QLatin1Char('\n') + cause, MessError);
    return false;
}
