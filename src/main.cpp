#include "core/maintenance/CommandLine.h"
#include "gui/app/StartUp.h"

#include <QApplication>
#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[]) {
#ifdef SIGXFSZ
    // A file-size limit then fails the write, which is reported like a full disk, instead of
    // killing the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (RunsWithoutDesktop(arguments)) {
        QCoreApplication console(argc, argv);
        return *RunCommandLine(arguments);
    }
    QApplication app(argc, argv);
    return RunApplication(app);
}
