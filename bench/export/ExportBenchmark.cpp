// export-100k: the equipment list of 100,000 items to an .xlsx workbook. Ours: a new connection,
// the list's record set under a DataGrid with the 'setmain' columns, and WriteGridWorkbook (every
// row read, every cell written by its column's rule, the workbook written and renamed into
// place). Reference: a plain libxlsxwriter loop in constant-memory mode writing the same values
// read straight through SQLite: the same cells, the same formats, the same empty cells.
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/schema/Schema.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridExport.h"
#include "gui/widgets/GridLayouts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>

namespace {

constexpr qint64 Items = 100000;
const char *const ListSql = "select * from Sets where (1=1) ";
const char *const SheetName = "设备管理资料";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sheet's XML without the style numbers, which the two sides may number differently.
QByteArray sheetCells(const QString &path) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0)
        return {};
    static const QRegularExpression style(QStringLiteral(" s=\"\\d+\""));
    return QString::fromUtf8(unzip.readAllStandardOutput()).remove(style).toUtf8();
}

class Export100k final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;

private:
    std::optional<double> runOurs(const QString &path, QString *error);
    std::optional<double> runReference(const QString &path, QString *error);

    QString m_register;
    QTemporaryDir m_out;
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
    if (!runOurs(ourFile, error) || !runReference(referenceFile, error))
        return false;
    const QByteArray ourCells = sheetCells(ourFile);
    if (ourCells.isEmpty() || ourCells != sheetCells(referenceFile)) {
        *error = QStringLiteral("the two workbooks' cells differ (kept in %1)").arg(m_out.path());
        m_out.setAutoRemove(false);
        return false;
    }
    return true;
}

std::optional<double> Export100k::runOurs(const QString &path, QString *error) {
    QFile::remove(path);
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
    const Clock::time_point start = Clock::now();
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    bool ok = sqlite3_open_v2(m_register.toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK;
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, SheetName);
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    std::vector<lxw_format *> formats;
    for (const DataGridColumn &column : std::as_const(m_columns)) {
        lxw_format *format = nullptr;
        if (!column.displayFormat.isEmpty()) {
            format = workbook_add_format(book);
            format_set_num_format(format, column.displayFormat.toUtf8().constData());
        }
        formats.push_back(format);
    }
    for (int c = 0; c < m_columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), m_columns[c].title.toUtf8().constData(),
                               nullptr);
    const int noDateLength = int(strlen(Schema::FirstRealDate));
    lxw_row_t row = 1;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < int(formats.size()); ++c) {
            const int type = sqlite3_column_type(statement, c);
            if (type == SQLITE_NULL)
                continue;
            if (formats[c] && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                worksheet_write_number(sheet, row, lxw_col_t(c),
                                       sqlite3_column_double(statement, c), formats[c]);
                continue;
            }
            char number[32];
            const char *value;
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                snprintf(number, sizeof number, "%.15g", sqlite3_column_double(statement, c));
                value = number;
            } else {
                value = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
            }
            const int length = int(strlen(value));
            const bool noDate = length >= noDateLength && value[4] == '-' && value[7] == '-' &&
                                strncmp(value, Schema::FirstRealDate, noDateLength) < 0 &&
                                value[0] >= '0' && value[0] <= '9';
            if (length == 0 || noDate)
                continue;
            worksheet_write_string(sheet, row, lxw_col_t(c), value, text);
        }
        ++row;
    }
    const QString sqliteError = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    const lxw_error closed = workbook_close(book);
    const double elapsed = secondsSince(start);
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

// Ours in its parts: reading every row into the record set, then writing the workbook.
void Export100k::explain(QTextStream &out) {
    QElapsedTimer step;
    step.start();
    Database dm;
    dm.connectTo(m_register);
    RecordSet records;
    DataGrid grid;
    grid.setColumns(m_columns);
    grid.setRecordSet(&records);
    dm.OpenQuerySQL(SqlStatement(QString::fromLatin1(ListSql)), records);
    records.fetchAll();
    out << QString::asprintf("  %-50s %9.2f ms\n", "open and fetchAll",
                             double(step.nsecsElapsed()) / 1e6);
    step.restart();
    QString error;
    WriteGridWorkbook(&grid, m_out.filePath(QStringLiteral("explain.xlsx")),
                      QString::fromUtf8(SheetName), &error);
    out << QString::asprintf("  %-50s %9.2f ms\n", "WriteGridWorkbook (rows held)",
                             double(step.nsecsElapsed()) / 1e6);
    step.restart();
    reference(&error);
    out << QString::asprintf("  %-50s %9.2f ms\n", "reference, whole",
                             double(step.nsecsElapsed()) / 1e6);
}

} // namespace

std::unique_ptr<PairedBenchmark> CreateExport100kBenchmark() {
    return std::make_unique<Export100k>();
}
