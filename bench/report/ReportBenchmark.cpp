// report-10k: the archive list of 10,000 items to a PDF file.
//   ours: from a new connection, the list's rows as the data set frxMain, the archive-list
//   template read from its file, laid out (page headers, column headers, a row per item, page
//   sums and page numbers, the summary) and painted into a PDF file.
//   reference: LibreOffice, headless, converting the same rows (written once as CSV, untimed)
//   to a PDF file, with a profile of its own that its first run has already made.
#include "harness/Stopwatch.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/data/SqlStatement.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportRenderer.h"
#include "core/reports/ReportTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <chrono>

namespace {

// Measures one paired run of the 10,000-item archive list. setUp finds the register and the
// soffice tool, writes the CSV once and runs each side once before any timing. After that, ours
// and reference can each be called on their own. Every generated file lives in m_out: the PDFs,
// the CSV, the LibreOffice profile and the reference output folder. Each timed call checks that
// its PDF reaches a minimum size, and setUp also rejects a layout of fewer than two pages.
constexpr qint64 Items = 10000;
// Both render and writeCsv read with this statement, so ordering by F_ID gives both sides the rows
// in the same order.
const char *const ListSql = "select * from Sets order by F_ID";
// The columns the template shows, in its order.
const char *const Columns[] = {"F_code",    "F_name",    "F_type",       "F_spec",
                               "F_useDept", "F_buyDate", "F_OriginValue"};

// The field is quoted only when it holds a comma, a double quote or a newline, and inner quotes
// are doubled; for example, a"b,c becomes "a""b,c".
QString CsvField(const QString &value) {
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// ours and reference depend on the paths that setUp fills in and on the CSV it writes, so setUp
// has to succeed first.
class Report10k final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override {
        // On failure the registry has already written the error, so the result is passed on
        // unchanged.
        const auto path = registers.path(Items, error);
        if (!path)
            return false;
        m_register = *path;
        // The template is read from the source tree, a path fixed when the benchmark is compiled.
        m_template = QStringLiteral(ZORBSETS_BENCH_SOURCE_DIR "/report/ArchiveList.fr3");
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_soffice.isEmpty()) {
            *error = QStringLiteral("soffice (LibreOffice) is not installed");
            return false;
        }
        // The CSV is written outside any timing, so the reference time covers only LibreOffice's
        // own conversion.
        if (!writeCsv(error))
            return false;
        // One run of each: LibreOffice makes its profile, both warm the system's caches.
        if (!ours(error) || !reference(error))
            return false;
        // Ten thousand rows laid out on a single page would mean the page breaks never happened,
        // so fewer than two pages counts as a failed setup.
        if (m_ourPages < 2) {
            *error = QStringLiteral("ours laid out %1 pages").arg(m_ourPages);
            return false;
        }
        return true;
    }

    std::optional<double> ours(QString *error) override {
        const QString pdf = m_out.filePath(QStringLiteral("ours.pdf"));
        // The old file is removed first so that the size check below can only see this run's
        // output.
        QFile::remove(pdf);
        // The timed span covers the new connection, reading the template, the query, the layout
        // and painting the PDF.
        const Clock::time_point start = Clock::now();
        RenderedReport report;
        if (!render(report, error))
            return std::nullopt;
        const ReportExportResult written = ExportReport(report, ReportFormat::Pdf, pdf);
        const double seconds = secondsSince(start);
        // A PDF has to reach Items * 10 bytes, which is 100,000 bytes, to count as written.
        if (!written.written || QFileInfo(pdf).size() < Items * 10) {
            *error = QStringLiteral("ours wrote no PDF: %1").arg(written.error);
            return std::nullopt;
        }
        // The page count is kept for the check in setUp.
        m_ourPages = int(report.pages.size());
        return seconds;
    }

    std::optional<double> reference(QString *error) override {
        const QString outFolder = m_out.filePath(QStringLiteral("reference"));
        // Clearing the folder stops an items.pdf left from an earlier run from passing the check
        // below.
        QDir(outFolder).removeRecursively();
        QProcess office;
        const Clock::time_point start = Clock::now();
        // The same profile folder under m_out is reused on every run. soffice names its output
        // after the input, so items.csv becomes items.pdf.
        office.start(m_soffice,
                     {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(m_out.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                      QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), outFolder, m_csv});
        // The run fails on a timeout after 600,000 ms (ten minutes), on a crash or on a non-zero
        // exit code.
        const bool ran = office.waitForFinished(600000) &&
                         office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0;
        // The time includes starting the soffice process, since the stopwatch starts before
        // start().
        const double seconds = secondsSince(start);
        const QString pdf = QDir(outFolder).filePath(QStringLiteral("items.pdf"));
        if (!ran || QFileInfo(pdf).size() < Items * 10) {
            *error = QStringLiteral("soffice made no PDF: %1")
                         .arg(QString::fromLocal8Bit(office.readAllStandardError()));
            return std::nullopt;
        }
        return seconds;
    }

    // Reading and laying out are timed separately from painting. The result goes to explain.pdf,
    // so the timed ours.pdf is not touched.
    void explain(QTextStream &out) override {
        QString error;
        RenderedReport report;
        Clock::time_point start = Clock::now();
        if (!render(report, &error)) {
            out << "render failed: " << error << "\n";
            return;
        }
        out << "read and laid out: " << secondsSince(start) << " s, " << report.pages.size()
            << " pages\n";
        start = Clock::now();
        const ReportExportResult written =
            ExportReport(report, ReportFormat::Pdf, m_out.filePath(QStringLiteral("explain.pdf")));
        out << "painted to PDF: " << secondsSince(start) << " s"
            << (written.written ? "" : " (failed)") << "\n";
    }

private:
    // Every call opens a new Database and reads the template again, so each timed run pays both
    // costs.
    bool render(RenderedReport &report, QString *error) {
        Database dm;
        if (!dm.connectTo(m_register, error))
            return false;
        const ReportTemplateRead read = ReportTemplateFile::read(m_template);
        // A missing template gets a message naming its path. Any other failure passes on the
        // reader's own error.
        if (!read.ok() || read.missing) {
            *error =
                read.missing ? QStringLiteral("no template at %1").arg(m_template) : read.error;
            return false;
        }
        // The list query is registered under the data set name frxMain.
        ReportDataSets data{{QStringLiteral("frxMain"), ReportDataOf(dm, SqlStatement(ListSql))}};
        report = RenderReport(read.report, data);
        return true;
    }

    // The CSV has no header row and one line per record, with fields in the order of Columns.
    bool writeCsv(QString *error) {
        m_csv = m_out.filePath(QStringLiteral("items.csv"));
        Database dm;
        if (!dm.connectTo(m_register, error))
            return false;
        const auto rows = dm.ReadRecords(SqlStatement(ListSql));
        QFile file(m_csv);
        // Both a failed query and a file that cannot be opened give the same message.
        if (!rows || !file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write %1").arg(m_csv);
            return false;
        }
        QTextStream out(&file);
        for (const QSqlRecord &row : *rows) {
            QStringList fields;
            for (const char *column : Columns)
                fields << CsvField(row.value(QLatin1String(column)).toString());
            out << fields.join(u',') << '\n';
        }
        return true;
    }

    QString m_register;
    QString m_template;
    QString m_soffice;
    QString m_csv;
    // m_out holds every generated file, and a QTemporaryDir removes its folder when it is
    // destroyed.
    QTemporaryDir m_out;
    // Set by the last successful ours run and checked in setUp.
    int m_ourPages = 0;
};

} // namespace

// Factory returning the benchmark as the PairedBenchmark interface.
std::unique_ptr<PairedBenchmark> CreateReport10kBenchmark() {
    return std::make_unique<Report10k>();
}
