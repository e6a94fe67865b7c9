// export-100k: the equipment list of 100,000 items to an .xlsx workbook. Ours: a new connection,
// the list's record set under a DataGrid with the 'setmain' columns, and WriteGridWorkbook (every
// row read, every cell written by its column's rule, the workbook written and renamed into
// place). Reference: a plain libxlsxwriter loop in constant-memory mode writing the same values
// read straight through SQLite: the same cells, the same formats, the same empty cells.
#include "harness/Stopwatch.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/schema/Schema.h"
#include "core/spreadsheet/XlsxExport.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridExport.h"
#include "gui/widgets/GridLayouts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringConverter>
#include <QTextStream>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>
#include <ctime>

namespace {

constexpr qint64 Items = 100000;
// The statement the equipment list opens. The reference instead names the columns explicitly and
// orders by F_ID.
const char *const ListSql = "select * from Sets where (1=1) ";
// Both workbooks use this sheet name.
const char *const SheetName = "设备管理资料";

// The sheet's XML without the style numbers, which the two sides may number differently.
QByteArray sheetCells(const QString &path) {
    // unzip -p writes the sheet's XML to standard output. Any failure returns an empty array,
    // which setUp treats as a mismatch.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0)
        return {};
    // Strips each style attribute. For example, `<c r="A2" s="3">` becomes `<c r="A2">`, so only
    // cell positions, types and values are compared.
    static const QRegularExpression style(QStringLiteral(" s=\"\\d+\""));
    return QString::fromUtf8(unzip.readAllStandardOutput()).remove(style).toUtf8();
}

// The fields of one CSV line as written; quoted fields may hold separators and doubled quotes.
// Not the import's CSV reader: it types what it reads ("001" would become 1), and this check is
// of the text a spreadsheet shows.
QStringList csvFields(const QString &line) {
    // Trace for `a,"b,""c""",`: "a" ends at the first comma; the quoted part keeps its comma and
    // turns each doubled quote into one, giving `b,"c"`; the trailing comma leaves a last empty
    // field. The result is three fields.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended even when empty, so a line ending in a comma still has its final
    // empty field.
    fields << field;
    return fields;
}

class Export100k final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;

private:
    std::optional<double> runOurs(const QString &path, QString *error);
    bool readBackByLibreOffice(const QString &path, QString *error);
    std::optional<double> runReference(const QString &path, QString *error);

    QString m_register;
    QTemporaryDir m_out;
    // The 'setmain' column set defines both workbooks' columns, titles and number formats, and the
    // read-back's expectations.
    QList<DataGridColumn> m_columns;
};

bool Export100k::setUp(Registers &registers, QString *error) {
    const auto path = registers.path(Items, error);
    if (!path)
        return false;
    m_register = *path;
    m_columns = BuiltInGridColumns(QStringLiteral("setmain"));
    const QString ourFile = m_out.filePath(QStringLiteral("ours.xlsx"));
    const QString referenceFile = m_out.filePath(QStringLiteral("reference.xlsx"));
    // Both workbooks are written once here, then their sheet cells are compared.
    if (!runOurs(ourFile, error) || !runReference(referenceFile, error))
        return false;
    const QByteArray ourCells = sheetCells(ourFile);
    if (ourCells.isEmpty() || ourCells != sheetCells(referenceFile)) {
        *error = QStringLiteral("the two workbooks' cells differ (kept in %1)").arg(m_out.path());
        // Keeps the temporary folder after a mismatch so both workbooks can be inspected.
        m_out.setAutoRemove(false);
        return false;
    }
    return readBackByLibreOffice(ourFile, error);
}

// A spreadsheet application reads our workbook as the grid shows the list: LibreOffice converts
// it to CSV (cells as shown), and every cell is compared with the register's value in the
// grid's rule: money columns as numbers with two decimals, the rest as text, no-date and empty
// values as empty cells.
bool Export100k::readBackByLibreOffice(const QString &path, QString *error) {
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                   QStringLiteral("--outdir"), m_out.path(), path});
    // LibreOffice names its output after the input's base name in the out folder; for example,
    // ours.xlsx becomes ours.csv.
    QFile csv(m_out.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    if (!soffice.waitForFinished(900000) || soffice.exitCode() != 0 ||
        !csv.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("LibreOffice did not read the workbook back: %1")
                     .arg(QString::fromLocal8Bit(soffice.readAllStandardError()));
        return false;
    }
    QStringList fields;
    for (const DataGridColumn &column : std::as_const(m_columns))
        fields << column.fieldName;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // The same select as the reference, with columns in the grid's order and rows by F_ID, so row
    // n of the CSV lines up with step n of this statement.
    const QByteArray sql =
        QStringLiteral("select %1 from Sets order by F_ID").arg(fields.join(u',')).toUtf8();
    if (sqlite3_open_v2(m_register.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("cannot read the register: %1").arg(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    QTextStream in(&csv);
    in.setEncoding(QStringConverter::Utf8);
    // Fills the error and returns false, so `ok = mismatch(...)` both records the cell and ends
    // both loops.
    const auto mismatch = [&](qint64 row, int column, const QString &shown, const QString &value) {
        *error = QStringLiteral("LibreOffice shows row %1 column %2 as \"%3\", the grid has \"%4\"")
                     .arg(row)
                     .arg(m_columns[column].title, shown, value);
        return false;
    };
    // The CSV's first line must be exactly the column titles in order.
    bool ok = csvFields(in.readLine()) == [this] {
        QStringList titles;
        for (const DataGridColumn &column : std::as_const(m_columns))
            titles << column.title;
        return titles;
    }();
    if (!ok)
        *error = QStringLiteral("LibreOffice shows other column titles");
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
    qint64 row = 0;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        ++row;
        // One CSV line is read per register row. A line with fewer fields gives empty cells
        // through value().
        const QStringList shown = csvFields(in.readLine());
        for (int c = 0; ok && c < m_columns.size(); ++c) {
            const QString cell = shown.value(c);
            const int type = sqlite3_column_type(statement, c);
            const QString value =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)));
            // A column with a display format holding a stored number is compared as a number with
            // a tolerance of 0.0051. This accepts two-decimal rounding: 12.345 shown as 12.35
            // differs by 0.005.
            if (!m_columns[c].displayFormat.isEmpty() &&
                (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                bool number = false;
                const double read = cell.toDouble(&number);
                if (!number || qAbs(read - sqlite3_column_double(statement, c)) > 0.0051)
                    ok = mismatch(row, c, cell, value);
                continue;
            }
            // A NULL column gives a null text pointer and so an empty expected value, matching the
            // empty cell the reference leaves.
            QString expected = value;
            // Other numbers are expected as 15 significant digits, matching the reference's %.15g
            // text.
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
                expected = QString::number(sqlite3_column_double(statement, c), 'g', 15);
            else if (isoDate.match(value).hasMatch() &&
                     value < QLatin1String(Schema::FirstRealDate))
                expected.clear();
            // An ISO date string that sorts before Schema::FirstRealDate is expected as an empty
            // cell, as the reference skips it.
            if (cell != expected)
                ok = mismatch(row, c, cell, expected);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The register must have exactly Items rows, and the CSV must have no line beyond them.
    if (ok && row != Items) {
        *error = QStringLiteral("LibreOffice read %1 rows").arg(row);
        ok = false;
    }
    if (ok && !in.readLine().isEmpty()) {
        *error = QStringLiteral("LibreOffice read more rows than the list has");
        ok = false;
    }
    if (ok)
        QTextStream(stdout) << "export-100k: read back by LibreOffice, " << Items
                            << " rows match the grid\n";
    return ok;
}

std::optional<double> Export100k::runOurs(const QString &path, QString *error) {
    QFile::remove(path);
    // The clock covers connecting, opening the list and writing the workbook. The block closes all
    // three before the clock stops.
    const Clock::time_point start = Clock::now();
    {
        Database dm;
        if (!dm.connectTo(m_register, error))
            return std::nullopt;
        RecordSet records;
        DataGrid grid;
        grid.setColumns(m_columns);
        grid.setRecordSet(&records);
        if (!dm.OpenQuerySQL(SqlStatement(QString::fromLatin1(ListSql)), records)) {
            *error = QStringLiteral("OpenQuerySQL failed: ") + dm.lastError();
            return std::nullopt;
        }
        if (WriteGridWorkbook(&grid, path, QString::fromUtf8(SheetName), error) !=
            GridExportResult::Written)
            return std::nullopt;
    }
    const double elapsed = secondsSince(start);
    // Anything under 10 bytes per item, 1,000,000 bytes for 100,000 items, is taken as a failed
    // export.
    if (QFileInfo(path).size() < Items * 10) {
        *error = QStringLiteral("ours wrote %1 bytes").arg(QFileInfo(path).size());
        return std::nullopt;
    }
    return elapsed;
}

std::optional<double> Export100k::ours(QString *error) {
    return runOurs(m_out.filePath(QStringLiteral("ours.xlsx")), error);
}

std::optional<double> Export100k::runReference(const QString &path, QString *error) {
    QFile::remove(path);
    QStringList fields;
    for (const DataGridColumn &column : std::as_const(m_columns))
        fields << column.fieldName;
    const QByteArray sql =
        QStringLiteral("select %1 from Sets order by F_ID").arg(fields.join(u',')).toUtf8();
    // The reference's clock also includes opening its connection, as ours does.
    const Clock::time_point start = Clock::now();
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // A failed open or prepare leaves ok false. The workbook is still created and closed, and the
    // error is reported after it.
    bool ok = sqlite3_open_v2(m_register.toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK;
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter writes each row out as it goes, which needs rows in
    // increasing order, as this loop gives them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, SheetName);
    lxw_format *text = workbook_add_format(book);
    // "@" is the text number format, so strings such as "001" stay as written instead of being
    // read as numbers.
    format_set_num_format(text, "@");
    // One format per grid column, and null where the column has no display format.
    std::vector<lxw_format *> formats;
    for (const DataGridColumn &column : std::as_const(m_columns)) {
        lxw_format *format = nullptr;
        if (!column.displayFormat.isEmpty()) {
            format = workbook_add_format(book);
            format_set_num_format(format, column.displayFormat.toUtf8().constData());
        }
        formats.push_back(format);
    }
    // The title row is written without a format.
    for (int c = 0; c < m_columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), m_columns[c].title.toUtf8().constData(),
                               nullptr);
    const int noDateLength = int(strlen(Schema::FirstRealDate));
    lxw_row_t row = 1;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < int(formats.size()); ++c) {
            const int type = sqlite3_column_type(statement, c);
            // NULL columns are skipped, leaving the cell empty.
            if (type == SQLITE_NULL)
                continue;
            if (formats[c] && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                worksheet_write_number(sheet, row, lxw_col_t(c),
                                       sqlite3_column_double(statement, c), formats[c]);
                continue;
            }
            char number[32];
            const char *value;
            // Numbers in a column without a format are written as text with 15 significant digits.
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                snprintf(number, sizeof number, "%.15g", sqlite3_column_double(statement, c));
                value = number;
            } else {
                value = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
            }
            const int length = int(strlen(value));
            // A value counts as no-date if it is at least as long as Schema::FirstRealDate, starts
            // with a digit, has dashes at positions 4 and 7, and sorts below FirstRealDate over
            // that length. Such a value, like an empty string, gets no cell.
            const bool noDate = length >= noDateLength && value[4] == '-' && value[7] == '-' &&
                                strncmp(value, Schema::FirstRealDate, noDateLength) < 0 &&
                                value[0] >= '0' && value[0] <= '9';
            if (length == 0 || noDate)
                continue;
            worksheet_write_string(sheet, row, lxw_col_t(c), value, text);
        }
        ++row;
    }
    // The SQLite message is taken before the connection closes.
    const QString sqliteError = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // workbook_close writes the file, so its result is where write failures appear.
    const lxw_error closed = workbook_close(book);
    const double elapsed = secondsSince(start);
    // The title row plus every item means row ends at Items + 1.
    if (!ok || closed != LXW_NO_ERROR || row != Items + 1) {
        *error = QStringLiteral("reference failed after %1 rows: %2 %3")
                     .arg(row)
                     .arg(sqliteError, QString::fromUtf8(lxw_strerror(closed)));
        return std::nullopt;
    }
    return elapsed;
}

std::optional<double> Export100k::reference(QString *error) {
    return runReference(m_out.filePath(QStringLiteral("reference.xlsx")), error);
}

// Ours in its parts: opening the list, its count, walking its rows without writing them, then
// writing them without the progress window, the whole export, and the reference; each in time
// passed and in this thread's processor time, which other work on the machine hardly changes.
void Export100k::explain(QTextStream &out) {
    QElapsedTimer step;
    // This thread's processor time in milliseconds, from CLOCK_THREAD_CPUTIME_ID.
    const auto threadCpu = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    double cpuStart = threadCpu();
    // Prints the wall and processor time since the previous lap, then restarts both.
    const auto lap = [&](const char *what) {
        const double cpuNow = threadCpu();
        out << QString::asprintf("  %-50s %9.2f ms (processor %9.2f ms)\n", what,
                                 double(step.nsecsElapsed()) / 1e6, cpuNow - cpuStart);
        out.flush();
        cpuStart = cpuNow;
        step.restart();
    };
    step.start();
    Database dm;
    dm.connectTo(m_register);
    RecordSet records;
    DataGrid grid;
    grid.setColumns(m_columns);
    grid.setRecordSet(&records);
    dm.OpenQuerySQL(SqlStatement(QString::fromLatin1(ListSql)), records);
    lap("connect and open the list");
    // Opening the list and counting it are timed as separate laps.
    records.waitForTotals();
    lap("count the list");
    QStringList fields;
    QList<ExportColumn> columns;
    for (const DataGridColumn &column : std::as_const(m_columns)) {
        fields << column.fieldName;
        columns << ExportColumn{column.title, column.displayFormat.trimmed()};
    }
    qint64 walked = 0;
    // The callback always returns true, so every row is walked and only counted.
    records.walkRows(fields, [&walked](const QList<QVariant> &) { return ++walked > 0; });
    lap("walk every row, nothing written");
    QString error;
    {
        // Writes through XlsxExport directly, without the grid. The block closes it before
        // WriteGridWorkbook writes the same file again.
        XlsxExport workbook(m_out.filePath(QStringLiteral("explain.xlsx")),
                            QString::fromUtf8(SheetName), columns);
        workbook.start(&error);
        records.walkRows(fields, [&workbook](const QList<QVariant> &values) {
            workbook.addRow(values);
            return true;
        });
        lap("walk and add every row, no progress window");
        workbook.finish(&error);
        lap("finish the workbook");
    }
    WriteGridWorkbook(&grid, m_out.filePath(QStringLiteral("explain.xlsx")),
                      QString::fromUtf8(SheetName), &error);
    lap("WriteGridWorkbook (count, walk and write)");
    // Walks again after reordering by F_code, to time the walk in another order.
    records.reorder({QStringLiteral("F_code")});
    walked = 0;
    records.walkRows(fields, [&walked](const QList<QVariant> &) { return ++walked > 0; });
    lap("walk every row in code order, nothing written");
    // The reference rewrites reference.xlsx; its result and error are not checked here.
    reference(&error);
    lap("reference, whole");
}

} // namespace

std::unique_ptr<PairedBenchmark> CreateExport100kBenchmark() {
    return std::make_unique<Export100k>();
}
