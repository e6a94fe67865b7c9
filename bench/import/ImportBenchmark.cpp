// import-20k: a workbook of 20,000 equipment rows in the model workbook's columns, saved as .xls
// by a spreadsheet application (LibreOffice, headless, once; kept with the registers). Ours: what
// the import wizard does from the file to the written rows: the workbook read, the mapping of
// cfg_import, the preview built and checked (codes looked up in the register), and the rows
// written in one transaction into a new register. Reference: python3's xlrd only reading every
// cell of the same file, as a command.
#include "harness/Stopwatch.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/schema/DatabaseFile.h"
#include "core/spreadsheet/EquipmentImport.h"
#include "core/spreadsheet/ImportPreview.h"
#include "core/spreadsheet/SheetReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>

namespace {

// Data rows in the workbook; with its heading row the sheet holds Rows + 1 rows, which both sides
// check.
constexpr int Rows = 20000;

// The headings of the shipped model workbook, which the default mapping feeds from.
const char *const Headings =
    "设备编号,设备名称,设备类型,设备规格,主机编号,制造厂家,出厂日期,出厂编号,购置日期,设备原值,"
    "启用日期,安装地点,使用部门,设备状态,数量,单位,单价,金额合计,验收使用情况,使用人员,备注信息,"
    "制单人员,其他费用,备用文本1,备用文本2,备用文本3,备用文本4,备用文本5,备用数值2,备用数值3,"
    "备用数值4,备用数值5";

// Builds data row n as one CSV line of 32 fields in the order of Headings. No field holds a comma
// or a quote, so joining with commas needs no quoting.
QString csvRow(int n) {
    static const QStringList names = {"数控车床", "立式加工中心", "空压机", "台式电脑", "激光打印机",
                                      "叉车", "变压器", "投影仪"};
    static const QStringList types = {"\\机床\\车床", "\\机床\\加工中心", "\\动力设备",
                                      "\\办公设备\\电脑", "\\办公设备\\打印机"};
    static const QStringList depts = {"\\生产部\\一车间", "\\生产部\\二车间", "\\行政部",
                                      "\\财务部", "\\仓储部"};
    // The day is n % 3000 days after the first day, so rows n and n + 3000 share all three date
    // fields.
    const QString date = QDate(2015, 1, 1).addDays(n % 3000).toString(Qt::ISODate);
    // Prices fall from 1000 to 250999; n = 7 gives 1000 + 259 = 1259, and the total field 1459.
    const double price = 1000 + (n * 37) % 250000;
    // IM%06d gives each n from 1 to Rows its own code, with n = 7 giving IM000007, so codes never
    // repeat within the workbook.
    return QStringList{QString::asprintf("IM%06d", n), names[n % names.size()],
                       types[n % types.size()], QStringLiteral("型号-%1").arg(n % 97),
                       QStringLiteral("H-%1").arg(n), QStringLiteral("东方机械厂"), date,
                       QStringLiteral("CC%1").arg(n * 7), date, QString::number(price), date,
                       QStringLiteral("厂区%1号楼").arg(n % 12), depts[n % depts.size()],
                       QStringLiteral("在用"), QStringLiteral("1"), QStringLiteral("台"),
                       QString::number(price), QString::number(price + 200),
                       QStringLiteral("验收合格"), QStringLiteral("王工"),
                       n % 5 ? QString() : QStringLiteral("每季度保养"),
                       QStringLiteral("李会计"), QStringLiteral("200"), QString(), QString(),
                       QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0"), QString::number(n % 10)}
        .join(u',');
}

// The .xls, made when missing: the rows written as CSV and converted by LibreOffice, under a
// temporary name until complete.
std::optional<QString> workbookIn(const QString &folder, QString *error) {
    // The name carries only the row count, so an existing file is used as it is even after csvRow
    // changes.
    const QString path = QDir(folder).filePath(QStringLiteral("import-%1.xls").arg(Rows));
    if (QFileInfo::exists(path))
        return path;
    // The CSV and the converter's output live in a temporary folder removed when this returns.
    // Only a finished .xls is moved to the cache, so a conversion that stops part-way never leaves
    // a file that the exists check above would take.
    QTemporaryDir work;
    const QString csv = work.filePath(QStringLiteral("import.csv"));
    {
        // The inner scope destroys the stream and then the file, which flushes and closes it
        // before LibreOffice reads it.
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write %1").arg(csv);
            return std::nullopt;
        }
        QTextStream out(&file);
        // The encoding is set to UTF-8 rather than left to the locale, so the headings' characters
        // are written the same on every machine.
        out.setEncoding(QStringConverter::Utf8);
        out << QString::fromUtf8(Headings) << '\n';
        for (int n = 1; n <= Rows; ++n)
            out << csvRow(n) << '\n';
    }
    QProcess soffice;
    // soffice is found through PATH; its output lands in the same temporary folder, named after
    // the CSV.
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                   QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"),
                   QStringLiteral("--outdir"), work.path(), csv});
    // Ten minutes at most. A zero exit code alone is not taken as success; the converted file must
    // also be there.
    if (!soffice.waitForFinished(600000) || soffice.exitCode() != 0 ||
        !QFile::exists(work.filePath(QStringLiteral("import.xls")))) {
        *error = QStringLiteral("LibreOffice did not convert the workbook: %1")
                     .arg(QString::fromLocal8Bit(soffice.readAllStandardError()));
        return std::nullopt;
    }
    // A rename can fail between file systems, such as from the system's temporary folder to the
    // cache, so a copy is tried next.
    if (!QFile::rename(work.filePath(QStringLiteral("import.xls")), path) &&
        !QFile::copy(work.filePath(QStringLiteral("import.xls")), path)) {
        *error = QStringLiteral("cannot keep %1").arg(path);
        return std::nullopt;
    }
    return path;
}

// Each run of ours imports into a new register made before its clock starts; the reference only
// reads the workbook.
class Import20k final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;

private:
    // A new, empty register for the next run of ours, made outside the timing.
    std::optional<QString> freshRegister(QString *error);

    // The cached workbook's path, set by setUp.
    QString m_workbook;
    // Holds the run registers; deleted with the benchmark.
    QTemporaryDir m_work;
    // Number of the newest register made, 0 before any.
    int m_run = 0;
};

bool Import20k::setUp(Registers &registers, QString *error) {
    const auto workbook = workbookIn(registers.folder(), error);
    if (!workbook)
        return false;
    m_workbook = *workbook;
    // One run of each side before any timing proves both work; whichever fails first stops the
    // setup with its error.
    return ours(error) && reference(error);
}

std::optional<QString> Import20k::freshRegister(QString *error) {
    // The register of the run before is closed by now.
    QFile::remove(m_work.filePath(QStringLiteral("run%1.db").arg(m_run)));
    const QString path = m_work.filePath(QStringLiteral("run%1.db").arg(++m_run));
    if (!DatabaseFile::create(path, error))
        return std::nullopt;
    return path;
}

std::optional<double> Import20k::ours(QString *error) {
    const auto target = freshRegister(error);
    if (!target)
        return std::nullopt;
    Database dm;
    if (!dm.connectTo(*target, error))
        return std::nullopt;
    // The clock starts after the register is made and connected, so only the work from opening the
    // workbook to the written rows is timed.
    const Clock::time_point start = Clock::now();
    const auto reader = OpenWorkbook(m_workbook, error);
    if (!reader)
        return std::nullopt;
    const auto rows = reader->readRows(0, error);
    // The heading row comes back as row 0, hence Rows + 1.
    if (!rows || rows->size() != Rows + 1) {
        *error = QStringLiteral("read %1 rows").arg(rows ? rows->size() : -1);
        return std::nullopt;
    }
    QStringList headings;
    for (const QVariant &heading : rows->first())
        headings << heading.toString();
    const auto fields = LoadImportMapping(dm, QStringLiteral("sets"));
    if (!fields)
        return std::nullopt;
    ImportPreview preview;
    // The lookup holds dm by reference, which stays valid through build and the write below, both
    // within dm's lifetime.
    preview.setCodeLookup([&dm](const QStringList &codes) {
        return CodesInRegister(dm, QStringLiteral("sets"), codes);
    });
    preview.reset(QStringLiteral("sets"), *fields);
    preview.build(headings, *rows);
    // Any problem fails the run with the first reason, so a timed run is one that wrote every row.
    if (preview.hasProblems()) {
        *error = QStringLiteral("the preview has problems: %1")
                     .arg(preview.problems().first().reason);
        return std::nullopt;
    }
    const ImportWrite written = WriteImportRows(dm, preview, false);
    // The clock stops after the write; the count and the checks after it are not timed.
    const double elapsed = secondsSince(start);
    // The count is read back from the register itself, so 19999 rows inserted, or 20001 rows
    // present, both fail the run.
    const QString count = dm.GetSQLValue(SqlStatement("select count(*) from Sets"));
    if (written.outcome != ImportWrite::Written || written.inserted != Rows ||
        count != QString::number(Rows)) {
        *error = QStringLiteral("wrote %1 rows, the register holds %2: %3")
                     .arg(written.inserted)
                     .arg(count, dm.lastError());
        return std::nullopt;
    }
    return elapsed;
}

std::optional<double> Import20k::reference(QString *error) {
    // Summing the length of every row makes xlrd read each cell; the script prints the row count
    // and the cell total.
    static const QString script = QStringLiteral(
        "import sys, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1])\n"
        "sheet = book.sheet_by_index(0)\n"
        "cells = sum(len(sheet.row_values(r)) for r in range(sheet.nrows))\n"
        "print(sheet.nrows, cells)\n");
    QProcess python;
    // The time includes starting the interpreter and importing xlrd, not only the reading.
    const Clock::time_point start = Clock::now();
    // Debian's interpreter, which has Debian's xlrd (a python3 earlier in PATH may not).
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, m_workbook});
    const bool finished = python.waitForFinished(600000);
    const double elapsed = secondsSince(start);
    const QString out = QString::fromLatin1(python.readAllStandardOutput()).trimmed();
    // Only the row count is checked, by the output starting with Rows + 1 and a space; the cell
    // total is not.
    if (!finished || python.exitCode() != 0 || !out.startsWith(QString::number(Rows + 1) + u' ')) {
        *error = QStringLiteral("python3-xlrd: %1 %2")
                     .arg(out, QString::fromLocal8Bit(python.readAllStandardError()));
        return std::nullopt;
    }
    return elapsed;
}

// Ours in its steps.
void Import20k::explain(QTextStream &out) {
    // The same steps as ours, each lapped on its own; only a sheet that could not be read stops
    // the listing, and no result is checked.
    QString error;
    const auto target = freshRegister(&error);
    Database dm;
    if (!target || !dm.connectTo(*target, &error)) {
        out << error << '\n';
        return;
    }
    QElapsedTimer step;
    const auto lap = [&](const char *what) {
        out << QString::asprintf("  %-50s %9.2f ms\n", what, double(step.nsecsElapsed()) / 1e6);
        step.restart();
    };
    step.start();
    const auto reader = OpenWorkbook(m_workbook, &error);
    lap("open the workbook");
    const auto rows = reader ? reader->readRows(0, &error) : std::nullopt;
    lap("read the sheet");
    if (!rows)
        return;
    QStringList headings;
    for (const QVariant &heading : rows->first())
        headings << heading.toString();
    ImportPreview preview;
    preview.setCodeLookup([&dm](const QStringList &codes) {
        return CodesInRegister(dm, QStringLiteral("sets"), codes);
    });
    preview.reset(QStringLiteral("sets"), LoadImportMapping(dm, QStringLiteral("sets")).value());
    preview.build(headings, *rows);
    lap("mapping and preview (codes looked up)");
    // The write's result is not looked at here; its lap still shows how long it took.
    WriteImportRows(dm, preview, false);
    lap("write in one transaction");
}

} // namespace

// Makes a new benchmark at each call; its temporary folder and run registers last as long as that
// object.
std::unique_ptr<PairedBenchmark> CreateImport20kBenchmark() {
    return std::make_unique<Import20k>();
}
