/*
 * Builds the designer's properties panel: tabs for the first selected object, the current band and
 * the page. Every control writes to the DesignerDocument through editObjects, editBand or
 * editPage, which turn the edit into an undoable change; text and number controls pass a merge
 * key, so typing folds into one step. The panel listens to changed() and selectionChanged() and
 * reloads every control from the document. During that reload, m_refreshing is set, so the signals
 * the controls emit while being loaded record nothing. ColorButton is a menu of colour swatches
 * that reports the user's pick through colorPicked and takes programmatic colours silently.
 */
#include "gui/reports/DesignerProperties.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>

namespace {

// One entry of the paper box.
struct Paper {
    const char *name; // marked for translation where it has words
    QSizeF size;      // mm, portrait
};

// The paper box lists these in this order, followed by a custom entry at index std::size(papers).
// refreshPage() maps a template's paper size back to one of these indexes.
const Paper papers[] = {
    {"A4", {210, 297}},
    {"A5", {148, 210}},
    {"Letter", {215.9, 279.4}},
};

// Keyboard tracking is off, so valueChanged fires on arrow steps, Enter or focus loss rather than
// on every typed digit. A half-typed value therefore never becomes a step.
QDoubleSpinBox *millimetreBox(const QString &name, double maximum, QWidget *parent) {
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

QCheckBox *checkBox(const QString &name, const QString &text, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// The trailing stretch keeps the row's widgets packed to the left.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets) {
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return holder;
}

// The +1 on both sides is there because qFuzzyCompare cannot judge values near 0. Example: 0 and
// 1e-13 compare as 1 and 1.0000000000001, which count as equal. A box whose value already matches
// is left untouched and emits nothing.
void setIfDifferent(QDoubleSpinBox *box, double value) {
    if (!qFuzzyCompare(box->value() + 1, value + 1))
        box->setValue(value);
}

// An invalid colour, meaning "none", is drawn as white with a red diagonal.
QIcon swatch(const QColor &color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color.isValid() ? color : QColor(Qt::white));
    if (!color.isValid()) {
        QPainter painter(&pixmap);
        painter.setPen(Qt::red);
        painter.drawLine(0, 15, 15, 0);
    }
    return QIcon(pixmap);
}

// Alignment flags in the order of the boxes' items.
const Qt::Alignment horizontalFlags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                         Qt::AlignJustify};
const Qt::Alignment verticalFlags[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

// Returns the position of the first flag in `flags` that is set in `alignment`, or 0 when none is.
// Example: AlignRight | AlignBottom gives 2 in the horizontal list and 2 in the vertical list.
template <typename Flags> int indexOfFlag(Qt::Alignment alignment, const Flags &flags) {
    for (int i = 0; i < int(std::size(flags)); ++i) {
        if (alignment & flags[i])
            return i;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

ColorButton::ColorButton(bool allowsNone, QWidget *parent) : QToolButton(parent) {
    // A click opens the menu at once instead of needing a press on an arrow.
    setPopupMode(InstantPopup);
    auto *menu = new QMenu(this);
    // Only buttons that allow "none" offer it; that entry picks an invalid colour.
    if (allowsNone) {
        QAction *none = menu->addAction(swatch({}), tr("无"));
        none->setObjectName(QStringLiteral("colorNone"));
        connect(none, &QAction::triggered, this, [this] { pick({}); });
    }
    const QColor common[] = {Qt::black,
                             Qt::white,
                             Qt::gray,
                             Qt::lightGray,
                             Qt::red,
                             Qt::darkRed,
                             Qt::green,
                             Qt::darkGreen,
                             Qt::blue,
                             Qt::darkBlue,
                             Qt::yellow,
                             QColor(255, 240, 200),
                             QColor(220, 235, 250),
                             QColor(230, 245, 225)};
    for (const QColor &color : common) {
        // Each entry is labelled with the colour's name, such as "#ff0000", and its object name is
        // "color" followed by that name.
        QAction *action = menu->addAction(swatch(color), color.name());
        action->setObjectName(QStringLiteral("color") + color.name());
        connect(action, &QAction::triggered, this, [this, color] { pick(color); });
    }
    menu->addSeparator();
    QAction *other = menu->addAction(tr("其他颜色…"));
    connect(other, &QAction::triggered, this, [this] {
        // The dialog opens on the current colour, or on white when there is none. Cancelling
        // returns an invalid colour, which picks nothing.
        const QColor color = QColorDialog::getColor(m_color.isValid() ? m_color : Qt::white, this);
        if (color.isValid())
            pick(color);
    });
    setMenu(menu);
    // The button starts showing "none" until refresh gives it the object's colour.
    setColor({});
}

// Setting a colour shows it but emits nothing. This is what lets refreshObject() load colours
// without making edits.
void ColorButton::setColor(const QColor &color) {
    m_color = color;
    setIcon(swatch(color));
    setText(color.isValid() ? color.name() : tr("无"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// Only a choice from the menu or the dialog emits colorPicked, after the button already shows the
// new colour.
void ColorButton::pick(const QColor &color) {
    setColor(color);
    emit colorPicked(color);
}

// ---------------------------------------------------------------------------------------------

DesignerProperties::DesignerProperties(DesignerDocument *document,
                                       const QHash<QString, QStringList> &dataSetFields,
                                       QWidget *parent)
    : QTabWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("propertiesPanel"));
    m_objectPage = buildObjectPage(dataSetFields);
    m_bandPage = buildBandPage(dataSetFields);
    // Each page sits in a borderless scroll area that resizes it, so a long form scrolls instead
    // of being squeezed.
    const auto scrolled = [this](QWidget *page) {
        auto *area = new QScrollArea(this);
        area->setWidget(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        return area;
    };
    addTab(scrolled(m_objectPage), tr("对象"));
    addTab(scrolled(m_bandPage), tr("区段"));
    addTab(scrolled(buildPagePage()), tr("页面"));
    // Both an edit (including undo and redo) and a new selection reload every page.
    connect(m_document, &DesignerDocument::changed, this, &DesignerProperties::refresh);
    connect(m_document, &DesignerDocument::selectionChanged, this, &DesignerProperties::refresh);
    // The controls get their values from the document before the panel is first shown.
    refresh();
}

// Binds each check box to one bool of a sub-structure of every selected object, reached through
// two member pointers. Example: chkBold on sets object.font.bold to true. There is no merge key,
// so each toggle is a step of its own.
template <typename Part>
void DesignerProperties::bindSwitches(
    const QString &text, Part ReportObject::*part,
    std::initializer_list<std::pair<QCheckBox *, bool Part::*>> switches) {
    for (const auto &[box, member] : switches) {
        connect(box, &QCheckBox::toggled, this, [this, text, part, member](bool on) {
            editObjects(text, {}, [&](ReportObject &object) { (object.*part).*member = on; });
        });
    }
}

QWidget *DesignerProperties::buildObjectPage(const QHash<QString, QStringList> &dataSetFields) {
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);

    // textEdited fires only for the user's typing, not for setText() in refreshObject(). The
    // "name" key folds a whole typed name into one step.
    edtName = new QLineEdit(page);
    edtName->setObjectName(QStringLiteral("edtName"));
    connect(edtName, &QLineEdit::textEdited, this, [this](const QString &text) {
        editObjects(tr("修改名称"), QStringLiteral("name"),
                    [&](ReportObject &object) { object.name = text.trimmed(); });
    });
    form->addRow(tr("名称"), edtName);

    memText = new QPlainTextEdit(page);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setTabChangesFocus(true);
    memText->setMaximumHeight(80);
    // textChanged also fires for setPlainText() and for insertText(), so the m_refreshing check in
    // editObjects is what keeps a reload from becoming an edit.
    connect(memText, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memText->toPlainText();
        editObjects(tr("修改文本"), QStringLiteral("text"),
                    [&](ReportObject &object) { object.text = text; });
    });
    form->addRow(tr("文本/表达式"), memText);

    btnInsertField = new QToolButton(page);
    btnInsertField->setObjectName(QStringLiteral("btnInsertField"));
    btnInsertField->setText(tr("插入字段"));
    btnInsertField->setPopupMode(QToolButton::InstantPopup);
    auto *fieldMenu = new QMenu(btnInsertField);
    // Data sets appear in sorted order. Each field action is named "dataSet.field" and inserts
    // "[dataSet.field]".
    QStringList dataSets = dataSetFields.keys();
    dataSets.sort();
    for (const QString &dataSet : std::as_const(dataSets)) {
        QMenu *setMenu = fieldMenu->addMenu(dataSet);
        setMenu->setObjectName(QStringLiteral("fields_") + dataSet);
        for (const QString &field : dataSetFields.value(dataSet)) {
            QAction *action = setMenu->addAction(field);
            action->setObjectName(dataSet + QLatin1Char('.') + field);
            connect(action, &QAction::triggered, this,
                    [this, dataSet, field] { insertField(dataSet, field); });
        }
    }
    QMenu *variables = fieldMenu->addMenu(tr("系统变量"));
    // Each variable is inserted as its name in brackets, such as "[Page]". The captions are marked
    // here for translation and translated by tr() when the menu is built.
    const std::pair<const char *, const char *> systemValues[] = {
        {"Date", QT_TR_NOOP("日期")},
        {"Time", QT_TR_NOOP("时间")},
        {"Page", QT_TR_NOOP("页码")},
        {"TotalPages", QT_TR_NOOP("总页数")},
        {"Line", QT_TR_NOOP("行号")}};
    for (const auto &[variable, caption] : systemValues) {
        const QString expression = QLatin1Char('[') + QLatin1String(variable) + QLatin1Char(']');
        QAction *action = variables->addAction(tr(caption) + QStringLiteral("  ") + expression);
        action->setObjectName(QLatin1String(variable));
        connect(action, &QAction::triggered, this, [this, expression] { insertText(expression); });
    }
    btnInsertField->setMenu(fieldMenu);
    form->addRow(QString(), btnInsertField);

    cbDisplayFormat = new QComboBox(page);
    cbDisplayFormat->setObjectName(QStringLiteral("cbDisplayFormat"));
    cbDisplayFormat->setEditable(true);
    // The empty first item means no format. The box is editable, so any typed format is taken as
    // well, and each typed character folds into the one "format" step.
    cbDisplayFormat->addItems({QString(), QStringLiteral("#,##0.00"), QStringLiteral("0"),
                               QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年MM月dd日")});
    connect(cbDisplayFormat, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        editObjects(tr("修改显示格式"), QStringLiteral("format"),
                    [&](ReportObject &object) { object.displayFormat = text.trimmed(); });
    });
    form->addRow(tr("显示格式"), cbDisplayFormat);

    spLeft = millimetreBox(QStringLiteral("spLeft"), 2000, page);
    spTop = millimetreBox(QStringLiteral("spTop"), 2000, page);
    spWidth = millimetreBox(QStringLiteral("spWidth"), 2000, page);
    spHeight = millimetreBox(QStringLiteral("spHeight"), 2000, page);
    // All four boxes go to editGeometry, which reads all four at once, so changing one box sends a
    // whole rectangle.
    for (QDoubleSpinBox *box : {spLeft, spTop, spWidth, spHeight})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignerProperties::editGeometry);
    form->addRow(tr("左/上"), row(page, {spLeft, spTop}));
    form->addRow(tr("宽/高"), row(page, {spWidth, spHeight}));

    cbFontFamily = new QFontComboBox(page);
    cbFontFamily->setObjectName(QStringLiteral("cbFontFamily"));
    connect(cbFontFamily, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        editObjects(tr("修改字体"), QStringLiteral("family"),
                    [&](ReportObject &object) { object.font.family = font.family(); });
    });
    spFontSize = new QDoubleSpinBox(page);
    spFontSize->setObjectName(QStringLiteral("spFontSize"));
    spFontSize->setRange(1, 200);
    spFontSize->setDecimals(1);
    spFontSize->setKeyboardTracking(false);
    // With keyboard tracking off, a typed size arrives once. Arrow steps fold into one "size"
    // step.
    connect(spFontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        editObjects(tr("修改字号"), QStringLiteral("size"),
                    [&](ReportObject &object) { object.font.pointSize = size; });
    });
    form->addRow(tr("字体"), cbFontFamily);
    form->addRow(tr("字号"), spFontSize);

    chkBold = checkBox(QStringLiteral("chkBold"), tr("粗体"), page);
    chkItalic = checkBox(QStringLiteral("chkItalic"), tr("斜体"), page);
    chkUnderline = checkBox(QStringLiteral("chkUnderline"), tr("下划线"), page);
    // The font's bold, italic and underline are separate steps that share one name in the history.
    bindSwitches(tr("修改字形"), &ReportObject::font,
                 {{chkBold, &ReportFont::bold},
                  {chkItalic, &ReportFont::italic},
                  {chkUnderline, &ReportFont::underline}});
    form->addRow(QString(), row(page, {chkBold, chkItalic, chkUnderline}));

    cbHorizontal = new QComboBox(page);
    cbHorizontal->setObjectName(QStringLiteral("cbHorizontal"));
    // The item order must match horizontalFlags, and below it verticalFlags, because indexes are
    // mapped between them.
    cbHorizontal->addItems({tr("左对齐"), tr("居中"), tr("右对齐"), tr("两端对齐")});
    cbVertical = new QComboBox(page);
    cbVertical->setObjectName(QStringLiteral("cbVertical"));
    cbVertical->addItems({tr("顶端"), tr("垂直居中"), tr("底端")});
    // Either box sends the combination of both boxes' current choices.
    for (QComboBox *box : {cbHorizontal, cbVertical})
        connect(box, &QComboBox::currentIndexChanged, this, &DesignerProperties::editAlignment);
    form->addRow(tr("对齐"), row(page, {cbHorizontal, cbVertical}));

    chkWordWrap = checkBox(QStringLiteral("chkWordWrap"), tr("自动换行"), page);
    connect(chkWordWrap, &QCheckBox::toggled, this, [this](bool on) {
        editObjects(tr("修改换行"), {}, [&](ReportObject &object) { object.wordWrap = on; });
    });
    form->addRow(QString(), chkWordWrap);

    chkFrameLeft = checkBox(QStringLiteral("chkFrameLeft"), tr("左"), page);
    chkFrameTop = checkBox(QStringLiteral("chkFrameTop"), tr("上"), page);
    chkFrameRight = checkBox(QStringLiteral("chkFrameRight"), tr("右"), page);
    chkFrameBottom = checkBox(QStringLiteral("chkFrameBottom"), tr("下"), page);
    // Each side of the frame is a separate bool of the object's frame, bound like the font styles
    // above.
    bindSwitches(tr("修改边框"), &ReportObject::frame,
                 {{chkFrameLeft, &ReportFrame::left},
                  {chkFrameTop, &ReportFrame::top},
                  {chkFrameRight, &ReportFrame::right},
                  {chkFrameBottom, &ReportFrame::bottom}});
    form->addRow(tr("边框"), row(page, {chkFrameLeft, chkFrameTop, chkFrameRight, chkFrameBottom}));
    // Frame and line widths are limited to 0–5 mm in steps of 0.1.
    spFrameWidth = millimetreBox(QStringLiteral("spFrameWidth"), 5, page);
    spFrameWidth->setSingleStep(0.1);
    connect(spFrameWidth, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        editObjects(tr("修改边框宽度"), QStringLiteral("frameWidth"),
                    [&](ReportObject &object) { object.frame.width = width; });
    });
    form->addRow(tr("边框宽度"), spFrameWidth);
    spLineWidth = millimetreBox(QStringLiteral("spLineWidth"), 5, page);
    spLineWidth->setSingleStep(0.1);
    connect(spLineWidth, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        editObjects(tr("修改线宽"), QStringLiteral("lineWidth"),
                    [&](ReportObject &object) { object.lineWidth = width; });
    });
    form->addRow(tr("线宽"), spLineWidth);

    // The fill colour may be "none", while the text colour always holds a real colour.
    btnFillColor = new ColorButton(true, page);
    btnFillColor->setObjectName(QStringLiteral("btnFillColor"));
    connect(btnFillColor, &ColorButton::colorPicked, this, [this](const QColor &color) {
        editObjects(tr("修改填充色"), {}, [&](ReportObject &object) { object.fillColor = color; });
    });
    btnTextColor = new ColorButton(false, page);
    btnTextColor->setObjectName(QStringLiteral("btnTextColor"));
    connect(btnTextColor, &ColorButton::colorPicked, this, [this](const QColor &color) {
        editObjects(tr("修改文字颜色"), {},
                    [&](ReportObject &object) { object.textColor = color; });
    });
    form->addRow(tr("填充色"), btnFillColor);
    form->addRow(tr("文字颜色"), btnTextColor);

    cbBarcodeKind = new QComboBox(page);
    cbBarcodeKind->setObjectName(QStringLiteral("cbBarcodeKind"));
    cbBarcodeKind->addItems({QStringLiteral("Code 128"), QStringLiteral("QR")});
    connect(cbBarcodeKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        editObjects(tr("修改条码类型"), {}, [&](ReportObject &object) {
            // Index 1 is QR. Any other index, including -1 for an empty box, gives Code 128.
            object.barcodeKind = index == 1 ? BarcodeKind::QrCode : BarcodeKind::Code128;
        });
    });
    form->addRow(tr("条码类型"), cbBarcodeKind);

    chkKeepAspect = checkBox(QStringLiteral("chkKeepAspect"), tr("保持比例"), page);
    connect(chkKeepAspect, &QCheckBox::toggled, this, [this](bool on) {
        editObjects(tr("修改保持比例"), {},
                    [&](ReportObject &object) { object.keepAspectRatio = on; });
    });
    form->addRow(QString(), chkKeepAspect);
    return page;
}

QWidget *DesignerProperties::buildBandPage(const QHash<QString, QStringList> &dataSetFields) {
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);

    cbBandKind = new QComboBox(page);
    cbBandKind->setObjectName(QStringLiteral("cbBandKind"));
    // Each item carries the kind's numeric value, which refreshBand() looks up with findData().
    for (ReportBandKind kind : BandKinds())
        cbBandKind->addItem(BandKindCaption(kind), int(kind));
    connect(cbBandKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto kind = ReportBandKind(cbBandKind->itemData(index).toInt());
        editBand(tr("修改区段类型"), {}, [&](ReportBand &band) { band.kind = kind; });
    });
    form->addRow(tr("类型"), cbBandKind);

    spBandHeight = millimetreBox(QStringLiteral("spBandHeight"), 1000, page);
    connect(spBandHeight, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        editBand(tr("修改区段高度"), QStringLiteral("bandHeight"), [&](ReportBand &band) {
            // The height never goes below 1 or below the lowest object bottom. Example: 5 typed
            // into a band whose objects reach 12 gives 12.
            band.height = std::max({height, 1.0, DesignerGeometry::contentHeight(band)});
        });
    });
    form->addRow(tr("高度"), spBandHeight);

    cbDataSet = new QComboBox(page);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    cbDataSet->setEditable(true);
    QStringList dataSets = dataSetFields.keys();
    dataSets.sort();
    // An empty first entry lets a band have no data set. Because the box is editable, a name
    // outside the list is accepted as well.
    cbDataSet->addItems(QStringList{QString()} + dataSets);
    connect(cbDataSet, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        editBand(tr("修改数据集"), QStringLiteral("dataSet"),
                 [&](ReportBand &band) { band.dataSet = text.trimmed(); });
    });
    form->addRow(tr("数据集"), cbDataSet);

    edtGroupExpression = new QLineEdit(page);
    edtGroupExpression->setObjectName(QStringLiteral("edtGroupExpression"));
    connect(edtGroupExpression, &QLineEdit::textEdited, this, [this](const QString &text) {
        editBand(tr("修改分组条件"), QStringLiteral("group"),
                 [&](ReportBand &band) { band.groupExpression = text.trimmed(); });
    });
    form->addRow(tr("分组条件"), edtGroupExpression);

    chkStartNewPage = checkBox(QStringLiteral("chkStartNewPage"), tr("每行新起一页"), page);
    connect(chkStartNewPage, &QCheckBox::toggled, this, [this](bool on) {
        editBand(tr("修改分页"), {}, [&](ReportBand &band) { band.startNewPage = on; });
    });
    form->addRow(QString(), chkStartNewPage);

    spColumns = new QSpinBox(page);
    spColumns->setObjectName(QStringLiteral("spColumns"));
    // The column count is kept between 1 and 20.
    spColumns->setRange(1, 20);
    spColumns->setKeyboardTracking(false);
    connect(spColumns, &QSpinBox::valueChanged, this, [this](int columns) {
        editBand(tr("修改列数"), QStringLiteral("columns"),
                 [&](ReportBand &band) { band.columns = columns; });
    });
    form->addRow(tr("列数"), spColumns);
    spColumnGap = millimetreBox(QStringLiteral("spColumnGap"), 100, page);
    connect(spColumnGap, &QDoubleSpinBox::valueChanged, this, [this](double gap) {
        editBand(tr("修改列间距"), QStringLiteral("columnGap"),
                 [&](ReportBand &band) { band.columnGap = gap; });
    });
    form->addRow(tr("列间距"), spColumnGap);
    return page;
}

QWidget *DesignerProperties::buildPagePage() {
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);

    cbPaper = new QComboBox(page);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper &paper : papers)
        cbPaper->addItem(QString::fromLatin1(paper.name));
    cbPaper->addItem(tr("自定义"));
    // activated fires only for the user's choice, so refreshPage() can set the index without
    // writing a paper size back.
    connect(cbPaper, &QComboBox::activated, this, [this](int index) {
        if (index >= int(std::size(papers)))
            return; // custom: the size boxes become free, the size stays until typed
        // Picking a known paper writes its portrait size. Orientation stays with the landscape
        // box.
        editPage(tr("修改纸张"), {},
                 [&](ReportPageSetup &setup) { setup.paperSize = papers[index].size; });
    });
    form->addRow(tr("纸张"), cbPaper);

    spPaperWidth = millimetreBox(QStringLiteral("spPaperWidth"), 2000, page);
    spPaperHeight = millimetreBox(QStringLiteral("spPaperHeight"), 2000, page);
    // Paper sides of less than 20 mm cannot be entered.
    spPaperWidth->setMinimum(20);
    spPaperHeight->setMinimum(20);
    for (QDoubleSpinBox *box : {spPaperWidth, spPaperHeight}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            editPage(tr("修改纸张大小"), QStringLiteral("paperSize"), [&](ReportPageSetup &setup) {
                // Either box writes both sides, so the size always matches what both boxes show.
                setup.paperSize = {spPaperWidth->value(), spPaperHeight->value()};
            });
        });
    }
    form->addRow(tr("宽/高"), row(page, {spPaperWidth, spPaperHeight}));

    chkLandscape = checkBox(QStringLiteral("chkLandscape"), tr("横向"), page);
    connect(chkLandscape, &QCheckBox::toggled, this, [this](bool on) {
        editPage(tr("修改方向"), {}, [&](ReportPageSetup &setup) { setup.landscape = on; });
    });
    form->addRow(QString(), chkLandscape);

    spMarginLeft = millimetreBox(QStringLiteral("spMarginLeft"), 100, page);
    spMarginTop = millimetreBox(QStringLiteral("spMarginTop"), 100, page);
    spMarginRight = millimetreBox(QStringLiteral("spMarginRight"), 100, page);
    spMarginBottom = millimetreBox(QStringLiteral("spMarginBottom"), 100, page);
    for (QDoubleSpinBox *box : {spMarginLeft, spMarginTop, spMarginRight, spMarginBottom}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            editPage(tr("修改页边距"), QStringLiteral("margins"), [&](ReportPageSetup &setup) {
                // Any margin box writes all four margins from the boxes.
                setup.margins = {spMarginLeft->value(), spMarginTop->value(),
                                 spMarginRight->value(), spMarginBottom->value()};
            });
        });
    }
    form->addRow(tr("左/上边距"), row(page, {spMarginLeft, spMarginTop}));
    form->addRow(tr("右/下边距"), row(page, {spMarginRight, spMarginBottom}));
    return page;
}

void DesignerProperties::editObjects(const QString &text, const QString &key,
                                     const std::function<void(ReportObject &)> &edit) {
    // Edits are dropped while the panel loads itself from the document.
    if (!m_refreshing)
        m_document->changeSelectedObjects(text, edit, key);
}

void DesignerProperties::editBand(const QString &text, const QString &key,
                                  const std::function<void(ReportBand &)> &edit) {
    if (m_refreshing)
        return;
    // The band index is read once, at the time of the edit, and used inside the copied template.
    const int band = m_document->currentBand();
    if (band < 0)
        return;
    m_document->change(
        text,
        [&](ReportTemplate &report) {
            edit(report.bands[band]);
            // A band change can shrink its room (height, columns, gap), so objects in every band
            // are moved back inside.
            DesignerGeometry::keepObjectsInside(report);
        },
        key);
}

void DesignerProperties::editPage(const QString &text, const QString &key,
                                  const std::function<void(ReportPageSetup &)> &edit) {
    if (m_refreshing)
        return;
    m_document->change(
        text,
        [&](ReportTemplate &report) {
            edit(report.page);
            // A page made smaller keeps what is on it: objects move in from the right.
            DesignerGeometry::keepObjectsInside(report);
        },
        key);
}

void DesignerProperties::editGeometry() {
    if (m_refreshing)
        return;
    // Every selected object receives this same rectangle, each kept inside its own band.
    const QRectF wanted(spLeft->value(), spTop->value(), spWidth->value(), spHeight->value());
    // The "geometry" key folds repeated arrow steps on the boxes into one step.
    m_document->placeSelectedObjects(
        tr("修改位置"), [&](QRectF) { return wanted; }, QStringLiteral("geometry"));
    // What was kept inside the band is shown as it is, not as typed.
    refreshObject();
}

void DesignerProperties::editAlignment() {
    // currentIndex() is -1 for an empty box, so it is raised to 0 before indexing the flag tables.
    const Qt::Alignment alignment = horizontalFlags[std::max(0, cbHorizontal->currentIndex())] |
                                    verticalFlags[std::max(0, cbVertical->currentIndex())];
    editObjects(tr("修改对齐"), {}, [&](ReportObject &object) { object.alignment = alignment; });
}

void DesignerProperties::insertField(const QString &dataSet, const QString &field) {
    // A field is written as "[dataSet.field]", the same bracket form as the system variables.
    insertText(QLatin1Char('[') + dataSet + QLatin1Char('.') + field + QLatin1Char(']'));
}

void DesignerProperties::insertText(const QString &text) {
    // With nothing selected, nothing is inserted, so text never lands in the disabled editor of a
    // blank object.
    if (!m_document->firstSelectedObject())
        return;
    // Goes in where the cursor is; the edit's change signal makes it one step of the history.
    memText->textCursor().insertText(text);
}

void DesignerProperties::refresh() {
    // The flag stays set across all three page reloads, so no control signal fired during them
    // records an edit.
    m_refreshing = true;
    refreshObject();
    refreshBand();
    refreshPage();
    m_refreshing = false;
}

void DesignerProperties::refreshObject() {
    // The previous flag value is restored at the end. This lets the method run both inside
    // refresh() and alone from editGeometry().
    const bool wasRefreshing = std::exchange(m_refreshing, true);
    const ReportObject *object = m_document->firstSelectedObject();
    m_objectPage->setEnabled(object);
    // With nothing selected, a default object fills the controls, and the disabled page shows its
    // values.
    const ReportObject shown = object ? *object : ReportObject{};
    const bool text = shown.kind == ReportObjectKind::Text;
    // Lines and rectangles have no text; pictures and barcodes take an expression.
    const bool drawn =
        shown.kind == ReportObjectKind::Line || shown.kind == ReportObjectKind::Rectangle;

    // The text is set only when it differs. While the user types, each change reloads the panel,
    // and setting the same text again would reset the editor's cursor.
    if (edtName->text() != shown.name)
        edtName->setText(shown.name);
    if (memText->toPlainText() != shown.text)
        memText->setPlainText(shown.text);
    memText->setEnabled(!drawn);
    btnInsertField->setEnabled(!drawn);
    if (cbDisplayFormat->currentText() != shown.displayFormat)
        cbDisplayFormat->setCurrentText(shown.displayFormat);
    cbDisplayFormat->setEnabled(text);
    setIfDifferent(spLeft, shown.geometry.left());
    setIfDifferent(spTop, shown.geometry.top());
    setIfDifferent(spWidth, shown.geometry.width());
    setIfDifferent(spHeight, shown.geometry.height());
    // QFontComboBox may fall back to another installed family, so the family name is compared
    // first and then written as text when the box is editable.
    if (cbFontFamily->currentText() != shown.font.family) {
        cbFontFamily->setCurrentFont(QFont(shown.font.family));
        // A family this computer lacks ("Arial" on many Linux desktops) is still what the
        // template asks for and what another computer prints with: it is shown by its name.
        if (cbFontFamily->isEditable())
            cbFontFamily->setEditText(shown.font.family);
    }
    setIfDifferent(spFontSize, shown.font.pointSize);
    chkBold->setChecked(shown.font.bold);
    chkItalic->setChecked(shown.font.italic);
    chkUnderline->setChecked(shown.font.underline);
    cbHorizontal->setCurrentIndex(indexOfFlag(shown.alignment, horizontalFlags));
    cbVertical->setCurrentIndex(indexOfFlag(shown.alignment, verticalFlags));
    chkWordWrap->setChecked(shown.wordWrap);
    // Font, alignment, wrap and text colour apply only to text objects.
    for (QWidget *textControl : std::initializer_list<QWidget *>{
             cbFontFamily, spFontSize, chkBold, chkItalic, chkUnderline, cbHorizontal, cbVertical,
             chkWordWrap, btnTextColor})
        textControl->setEnabled(text);
    // Frame settings apply to everything but lines.
    for (QWidget *frameControl : std::initializer_list<QWidget *>{
             chkFrameLeft, chkFrameTop, chkFrameRight, chkFrameBottom, spFrameWidth})
        frameControl->setEnabled(shown.kind != ReportObjectKind::Line);
    chkFrameLeft->setChecked(shown.frame.left);
    chkFrameTop->setChecked(shown.frame.top);
    chkFrameRight->setChecked(shown.frame.right);
    chkFrameBottom->setChecked(shown.frame.bottom);
    setIfDifferent(spFrameWidth, shown.frame.width);
    setIfDifferent(spLineWidth, shown.lineWidth);
    // Line width applies only to lines.
    spLineWidth->setEnabled(shown.kind == ReportObjectKind::Line);
    btnFillColor->setColor(shown.fillColor);
    btnFillColor->setEnabled(shown.kind != ReportObjectKind::Line);
    btnTextColor->setColor(shown.textColor);
    cbBarcodeKind->setCurrentIndex(shown.barcodeKind == BarcodeKind::QrCode ? 1 : 0);
    cbBarcodeKind->setEnabled(shown.kind == ReportObjectKind::Barcode);
    chkKeepAspect->setChecked(shown.keepAspectRatio);
    // Only pictures and barcodes can keep their aspect ratio.
    chkKeepAspect->setEnabled(shown.kind == ReportObjectKind::Picture ||
                              shown.kind == ReportObjectKind::Barcode);
    m_refreshing = wasRefreshing;
}

// Sets no m_refreshing of its own and relies on refresh() having set it. Called alone, its setters
// would record edits.
void DesignerProperties::refreshBand() {
    const int index = m_document->currentBand();
    m_bandPage->setEnabled(index >= 0);
    // With no current band, a default band fills the disabled page.
    const ReportBand band = index >= 0 ? m_document->report().bands[index] : ReportBand{};
    cbBandKind->setCurrentIndex(cbBandKind->findData(int(band.kind)));
    setIfDifferent(spBandHeight, band.height);
    if (cbDataSet->currentText() != band.dataSet)
        cbDataSet->setCurrentText(band.dataSet);
    if (edtGroupExpression->text() != band.groupExpression)
        edtGroupExpression->setText(band.groupExpression);
    chkStartNewPage->setChecked(band.startNewPage);
    // QSpinBox holds whole numbers, so setting an equal value emits nothing and needs no fuzzy
    // check.
    spColumns->setValue(band.columns);
    setIfDifferent(spColumnGap, band.columnGap);
    // Only master and detail data bands read a data set. Grouping applies only to group headers,
    // and page breaks and columns only to master data.
    const bool data =
        band.kind == ReportBandKind::MasterData || band.kind == ReportBandKind::DetailData;
    cbDataSet->setEnabled(data);
    edtGroupExpression->setEnabled(band.kind == ReportBandKind::GroupHeader);
    chkStartNewPage->setEnabled(band.kind == ReportBandKind::MasterData);
    spColumns->setEnabled(band.kind == ReportBandKind::MasterData);
    spColumnGap->setEnabled(band.kind == ReportBandKind::MasterData);
}

void DesignerProperties::refreshPage() {
    const ReportPageSetup &setup = m_document->report().page;
    // Starts at the custom entry. Example: 215.9 × 279.4 selects Letter (index 2), while 200 × 300
    // matches no paper and stays at 3, the custom entry.
    int paper = int(std::size(papers));
    for (int i = 0; i < int(std::size(papers)); ++i) {
        if (papers[i].size == setup.paperSize)
            paper = i;
    }
    cbPaper->setCurrentIndex(paper);
    // The size boxes always show the template's size, whichever entry the paper box shows.
    setIfDifferent(spPaperWidth, setup.paperSize.width());
    setIfDifferent(spPaperHeight, setup.paperSize.height());
    chkLandscape->setChecked(setup.landscape);
    setIfDifferent(spMarginLeft, setup.margins.left());
    setIfDifferent(spMarginTop, setup.margins.top());
    setIfDifferent(spMarginRight, setup.margins.right());
    setIfDifferent(spMarginBottom, setup.margins.bottom());
}
