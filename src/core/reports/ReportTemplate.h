#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report template as the engine, the preview and the designer see it. The file form (XML under
// the catalogue's names in Qr/, "frSetList.fr3" and the others) is read and written by
// ReportTemplateFile; its schema is described in docs/report-templates.md.
//
// Every length is in millimetres, every font size in points; an object's geometry is relative
// to the top-left corner of its band.

struct ReportFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const ReportFrame &) const = default;
};

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont &) const = default;
};

enum class ReportObjectKind { Text, Line, Rectangle, Picture, Barcode };
enum class BarcodeKind { Code128, QrCode };

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    // The name by which the program finds an object to fill ("MemoDate", "Memo1", "Memo2");
    // may be empty.
    QString name;
    QRectF geometry; // mm, relative to the band

    // Text: literal text with expressions in square brackets ("合计：[Sum(frxMain.F_num)]").
    // Barcode: the expression whose value is encoded. Picture: the expression giving the file
    // path of the picture (a picture that cannot be read leaves the object empty).
    QString text;
    // How a number or date value of an expression is shown: empty (as read), "#,##0.00" style
    // for numbers, "yyyy-MM-dd" style for dates.
    QString displayFormat;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = true;
    QColor textColor = Qt::black;
    QColor fillColor; // invalid: transparent
    ReportFrame frame;

    // Line: drawn from the geometry's top-left to its bottom-right corner; width in mm.
    double lineWidth = 0.2;
    BarcodeKind barcodeKind = BarcodeKind::Code128;
    // Picture: keep the picture's proportions inside the geometry.
    bool keepAspectRatio = true;

    bool operator==(const ReportObject &) const = default;
};

enum class ReportBandKind {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // at the top of every page (below the title on the first)
    ColumnHeader,  // under the page header, above the first data row of a page
    GroupHeader,   // before the master rows whose groupExpression has a new value
    MasterData,    // once per row of its data set
    DetailData,    // once per row of its data set, after each master row (the set follows it)
    GroupFooter,   // after the last row of a group; sums over the group
    ReportSummary, // once, after the last row
    PageFooter,    // at the bottom of every page
};

struct ReportBand {
    ReportBandKind kind = ReportBandKind::MasterData;
    QString name;
    double height = 10; // mm
    // MasterData, DetailData: the named data set the band runs over ("frxMain", "frxDM", …).
    QString dataSet;
    // GroupHeader: the expression whose change starts a group ("frxDM.F_useDept").
    QString groupExpression;
    // MasterData: every row starts a new page (one card per item).
    bool startNewPage = false;
    // MasterData: rows laid out across the page in this many columns (labels), gap in mm.
    int columns = 1;
    double columnGap = 0;
    QList<ReportObject> objects;

    bool operator==(const ReportBand &) const = default;
};

struct ReportPageSetup {
    QSizeF paperSize{210, 297}; // mm, as for portrait
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // mm

    // The page as printed, landscape turned.
    QSizeF pageSize() const { return landscape ? paperSize.transposed() : paperSize; }
    bool operator==(const ReportPageSetup &) const = default;
};

struct ReportTemplate {
    QString title;
    ReportPageSetup page;
    // In the order the designer shows them; the engine places each by its kind.
    QList<ReportBand> bands;

    // The first object of that name in any band, or null.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    bool operator==(const ReportTemplate &) const = default;
};
