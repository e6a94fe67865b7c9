// stats-1M: the classified statistics on 1,000,000 items, by type over every start-of-use date
// with stopped items left out. Ours: 查询 in the window on a new connection, timed until the
// statement has run and its rows are in the window's list (with footer sums) and pie series.
// Reference: the same statement, its dates written in, run by the sqlite3 shell in a process of
// its own, timed until its output is read.
#include "harness/Stopwatch.h"
#include "harness/AppFolder.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/reports/ClassifiedStatistics.h"
#include "gui/reports/ClassifiedStatisticsWindow.h"
#include "gui/widgets/CheckDateEdit.h"

#include <QCheckBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>

#include <chrono>

namespace {

// Compares the classified-statistics window with the sqlite3 shell running the same statement on a
// register of a million items. setUp runs the shell first, and its Result becomes m_expected, the
// number both sides must match. The window run then has to reproduce that result before setup
// succeeds. Each later ours or reference call repeats its side and compares it with m_expected. A
// Result holds two numbers: the groups, counted from slices or output lines, and the items summed
// across them.
constexpr qint64 Items = 1000000;

// What both sides must reach: the number of groups and of items counted.
struct Result {
    qint64 groups = 0;
    qint64 items = 0;
    // The defaulted comparison requires both groups and items to be equal.
    bool operator==(const Result &) const = default;
};

// The shell's statement is built from this input. The window gets its settings from its own
// controls, so the two sides are matched only through the result comparison.
ClassifiedStatistics::Input benchmarkInput() {
    return {0, std::nullopt, std::nullopt, false};
}

// The statement with its bound values written in, for the shell.
QString shellStatement() {
    // Each '?' is replaced in order by the next bound value in single quotes; for example, "a = ?
    // and b = ?" with values 1 and x becomes "a = '1' and b = 'x';".
    const SqlStatement sql = ClassifiedStatistics::statement(benchmarkInput());
    QString text = sql.text;
    for (const QVariant &value : sql.values)
        text.replace(text.indexOf(QLatin1Char('?')), 1,
                     QLatin1Char('\'') + value.toString() + QLatin1Char('\''));
    return text + QLatin1Char(';');
}

class Statistics1M final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;

private:
    std::optional<Result> runOurs(double *seconds, QString *error);
    std::optional<Result> runShell(double *seconds, QString *error);

    std::unique_ptr<AppFolder> m_folder;
    QString m_shell;
    Result m_expected;
};

// The order matters: the shell's result must be stored in m_expected before the window run is
// compared with it.
bool Statistics1M::setUp(Registers &registers, QString *error) {
    m_shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (m_shell.isEmpty()) {
        *error = QStringLiteral("the sqlite3 shell is not installed");
        return false;
    }
    const auto path = registers.path(Items, error);
    if (!path)
        return false;
    m_folder = AppFolder::create(*path, error);
    if (!m_folder)
        return false;
    double seconds = 0;
    const auto shell = runShell(&seconds, error);
    if (!shell)
        return false;
    // The statement must yield at least two groups and at least half the items; fewer than 500,000
    // items counted fails setup.
    if (shell->groups < 2 || shell->items * 2 < Items) {
        *error = QStringLiteral("the statement counts %1 items in %2 groups")
                     .arg(shell->items)
                     .arg(shell->groups);
        return false;
    }
    m_expected = *shell;
    const auto own = runOurs(&seconds, error);
    if (!own)
        return false;
    if (!(*own == m_expected)) {
        *error = QStringLiteral("the window shows %1 items in %2 slices; the shell %3 in %4")
                     .arg(own->items)
                     .arg(own->groups)
                     .arg(m_expected.items)
                     .arg(m_expected.groups);
        return false;
    }
    return true;
}

std::optional<Result> Statistics1M::runOurs(double *seconds, QString *error) {
    // The application folder is put into effect before the window's connection is opened.
    m_folder->useInThisProcess();
    Database dm;
    if (!dm.connectTo(m_folder->databaseFile(), error))
        return std::nullopt;
    ClassifiedStatisticsWindow window(dm, nullptr);
    window.show();
    // Both dates open, without the refresh each change would run.
    for (const char *name : {"dtpfromDate", "dtptoDate"}) {
        auto *picker = window.findChild<CheckDateEdit *>(QString::fromLatin1(name));
        // The blocker holds for one loop pass, so each checkbox changes without emitting its
        // signals.
        const QSignalBlocker quiet(picker);
        picker->checkBox()->setChecked(false);
    }
    auto *query = window.findChild<QPushButton *>(QStringLiteral("btnCX"));
    const Clock::time_point start = Clock::now();
    // click() emits its signals before it returns, so the stopwatch covers the work done in the
    // slots connected to the button.
    query->click();
    *seconds = secondsSince(start);
    Result shown;
    // Each slice counts as one group. Slice values are doubles and are cut to whole items when
    // summed.
    for (QPieSlice *slice : window.series()->slices()) {
        ++shown.groups;
        shown.items += qint64(slice->value());
    }
    // The list must have one row per pie slice.
    if (window.records().rowCount() != shown.groups) {
        *error = QStringLiteral("the list holds %1 rows, the chart %2 slices")
                     .arg(window.records().rowCount())
                     .arg(shown.groups);
        return std::nullopt;
    }
    return shown;
}

std::optional<Result> Statistics1M::runShell(double *seconds, QString *error) {
    QProcess shell;
    const Clock::time_point start = Clock::now();
    shell.start(m_shell, {QStringLiteral("-readonly"), QStringLiteral("-separator"),
                          QStringLiteral("|"), m_folder->databaseFile(), shellStatement()});
    const bool ran = shell.waitForFinished(600000) && shell.exitStatus() == QProcess::NormalExit &&
                     shell.exitCode() == 0;
    // The output is read before the clock stops, so the time includes reading it.
    const QByteArray output = shell.readAllStandardOutput();
    *seconds = secondsSince(start);
    if (!ran) {
        *error = QStringLiteral("sqlite3 failed: ") +
                 QString::fromLocal8Bit(shell.readAllStandardError());
        return std::nullopt;
    }
    Result result;
    // Each non-empty line with at least two fields is one group, and its second field is that
    // group's count; for example, A|120 adds one group and 120 items.
    for (const QByteArray &line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 2)
            continue;
        ++result.groups;
        result.items += fields.at(1).toLongLong();
    }
    return result;
}

std::optional<double> Statistics1M::ours(QString *error) {
    double seconds = 0;
    const auto shown = runOurs(&seconds, error);
    if (!shown)
        return std::nullopt;
    // Each repeated window run must match the setup result exactly.
    if (!(*shown == m_expected)) {
        *error = QStringLiteral("the window shows %1 items").arg(shown->items);
        return std::nullopt;
    }
    return seconds;
}

std::optional<double> Statistics1M::reference(QString *error) {
    double seconds = 0;
    const auto result = runShell(&seconds, error);
    if (!result)
        return std::nullopt;
    // Each repeated shell run must match the setup result exactly.
    if (!(*result == m_expected)) {
        *error = QStringLiteral("the shell counted %1 items").arg(result->items);
        return std::nullopt;
    }
    return seconds;
}

// Prints the statement, the expected totals and one untimed-setup run of each side. A shell run
// that fails adds no line.
void Statistics1M::explain(QTextStream &out) {
    out << "  statement: " << shellStatement() << "\n";
    out << "  expected: " << m_expected.items << " items in " << m_expected.groups << " groups\n";
    QString error;
    double seconds = 0;
    if (runOurs(&seconds, &error))
        out << QString::asprintf("  ours:  %8.2f ms\n", seconds * 1000);
    else
        out << "  " << error << "\n";
    if (runShell(&seconds, &error))
        out << QString::asprintf("  shell: %8.2f ms\n", seconds * 1000);
}

} // namespace

// Factory returning the benchmark as the PairedBenchmark interface.
std::unique_ptr<PairedBenchmark> CreateStatistics1MBenchmark() {
    return std::make_unique<Statistics1M>();
}
