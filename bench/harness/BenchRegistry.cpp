/*
 * Gathers the paired benchmarks into one table of entries, each a name, a sentence on what is
 * timed against what, and the factory that makes that benchmark. The table is built on the first
 * call to benchmarkTable and handed back by reference after that. Each call of a factory makes a
 * new benchmark object, owned by the caller through the returned unique_ptr.
 */
#include "BenchRegistry.h"

// Each benchmark's file defines its factory; the table is the one place that lists them.
std::unique_ptr<PairedBenchmark> CreateGrid100kBenchmark();
// Each of these is declared here, not in a header, and defined in its benchmark's file; the table
// takes the address of every one, so a declaration with no definition fails at link time.
std::unique_ptr<PairedBenchmark> CreateList100kBenchmark();
std::unique_ptr<PairedBenchmark> CreateList1MBenchmark();
std::unique_ptr<PairedBenchmark> CreateKeystroke1MBenchmark();
std::unique_ptr<PairedBenchmark> CreateTyping1MBenchmark();
std::unique_ptr<PairedBenchmark> CreateScroll1MBenchmark();
std::unique_ptr<PairedBenchmark> CreateStart100kBenchmark();
std::unique_ptr<PairedBenchmark> CreateMem100kBenchmark();
std::unique_ptr<PairedBenchmark> CreateThumbnailsBenchmark();
std::unique_ptr<PairedBenchmark> CreateEvents100kBenchmark();
std::unique_ptr<PairedBenchmark> CreateExport100kBenchmark();
std::unique_ptr<PairedBenchmark> CreateReport10kBenchmark();

// The function-local static is built once, on the first call, and C++ makes that first
// initialization thread-safe; every later call returns the same vector, so a caller may keep the
// reference for the rest of the program.
const std::vector<NamedBenchmark> &benchmarkTable() {
    // Entries keep the order written here, so anything that walks the table meets them in this
    // order. The first field of each entry is its name and the second its description. The
    // registers a benchmark reads are made by the benchmark itself on first use, not by the table.
    static const std::vector<NamedBenchmark> all = {
        {"grid-100k",
         "100,000 items: the equipment list grid, sorted by code, from a new connection to its "
         "first painted screen with footer sums",
         &CreateGrid100kBenchmark},
        {"list-100k",
         "100,000 items: the main window's list after a change of filter (a type node and a "
         "one-character name search) to its first screen painted with the new final count and "
         "footer sums",
         &CreateList100kBenchmark},
        {"list-1M", "1,000,000 items: the same as list-100k", &CreateList1MBenchmark},
        {"keystroke-1M",
         "1,000,000 items: one character typed into the value box, to its first screen painted "
         "(the count follows)",
         &CreateKeystroke1MBenchmark},
        {"typing-1M",
         "1,000,000 items: five characters typed 80 ms apart, to the final count and sums shown",
         &CreateTyping1MBenchmark},
        {"scroll-1M",
         "1,000,000 items: the whole list jumped to row 500,000 and to its last row, each to "
         "its paint",
         &CreateScroll1MBenchmark},
        {"start-100k",
         "100,000 items against an empty register: a new process through the login to the main "
         "window shown with its list and idle",
         &CreateStart100kBenchmark},
        {"mem-100k",
         "100,000 items against 1,000: the resident memory (MB) of that process with the main "
         "window idle",
         &CreateMem100kBenchmark},
        {"thumbnails",
         "50 JPEG photographs of 12 megapixels to 80 x 80 thumbnails as the pictures page makes "
         "them, against vipsthumbnail making 80-pixel thumbnails of the same files",
         &CreateThumbnailsBenchmark},
        {"events-100k",
         "100,000 repair records: the repair list filtered by a period and a one-character name "
         "search, to its first screen painted with the final count and the footer sum of costs",
         &CreateEvents100kBenchmark},
        {"export-100k",
         "100,000 items: the equipment list written to an .xlsx workbook as its 导出 writes it, "
         "against a plain libxlsxwriter loop writing the same cells from SQLite",
         &CreateExport100kBenchmark},
        {"report-10k",
         "10,000 items: the archive list laid out from its template and painted to a PDF file, "
         "against LibreOffice headless converting the same rows as CSV to PDF",
         &CreateReport10kBenchmark},
    };
    return all;
}
