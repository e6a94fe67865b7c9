#pragma once

#include "gui/reports/DesignerDocument.h"

#include <QHash>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// A colour chosen from a menu of common colours or the colour dialog; with `allowsNone` the menu
// starts with "none" (a transparent fill).
class ColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColorButton(bool allowsNone, QWidget *parent = nullptr);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

signals:
    void colorPicked(const QColor &color);

private:
    void pick(const QColor &color);

    QColor m_color;
};

// The properties of what is selected, on three pages: the selected objects (a change applies to
// all of them), the current band, and the page setup. Each edit is one step of the document's
// history; typing into a box folds into one step.
class DesignerProperties : public QTabWidget {
    Q_OBJECT
public:
    DesignerProperties(DesignerDocument *document, const QHash<QString, QStringList> &dataSetFields,
                       QWidget *parent = nullptr);

private:
    QWidget *buildObjectPage(const QHash<QString, QStringList> &dataSetFields);
    QWidget *buildBandPage(const QHash<QString, QStringList> &dataSetFields);
    QWidget *buildPagePage();
    void refresh();
    void refreshObject();
    void refreshBand();
    void refreshPage();

    void editObjects(const QString &text, const QString &key,
                     const std::function<void(ReportObject &)> &edit);
    void editBand(const QString &text, const QString &key,
                  const std::function<void(ReportBand &)> &edit);
    void editPage(const QString &text, const QString &key,
                  const std::function<void(ReportPageSetup &)> &edit);
    // Each box switches one flag of a part of the selected objects (a font style, a frame side).
    template <typename Part>
    void bindSwitches(const QString &text, Part ReportObject::*part,
                      std::initializer_list<std::pair<QCheckBox *, bool Part::*>> switches);
    void editGeometry();
    void editAlignment();
    void insertField(const QString &dataSet, const QString &field);
    void insertText(const QString &text);

    DesignerDocument *m_document;
    bool m_refreshing = false;

    QWidget *m_objectPage = nullptr;
    QLineEdit *edtName = nullptr;
    QPlainTextEdit *memText = nullptr;
    QToolButton *btnInsertField = nullptr;
    QComboBox *cbDisplayFormat = nullptr;
    QDoubleSpinBox *spLeft = nullptr;
    QDoubleSpinBox *spTop = nullptr;
    QDoubleSpinBox *spWidth = nullptr;
    QDoubleSpinBox *spHeight = nullptr;
    QFontComboBox *cbFontFamily = nullptr;
    QDoubleSpinBox *spFontSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QComboBox *cbHorizontal = nullptr;
    QComboBox *cbVertical = nullptr;
    QCheckBox *chkWordWrap = nullptr;
    QCheckBox *chkFrameLeft = nullptr;
    QCheckBox *chkFrameTop = nullptr;
    QCheckBox *chkFrameRight = nullptr;
    QCheckBox *chkFrameBottom = nullptr;
    QDoubleSpinBox *spFrameWidth = nullptr;
    QDoubleSpinBox *spLineWidth = nullptr;
    ColorButton *btnFillColor = nullptr;
    ColorButton *btnTextColor = nullptr;
    QComboBox *cbBarcodeKind = nullptr;
    QCheckBox *chkKeepAspect = nullptr;

    QWidget *m_bandPage = nullptr;
    QComboBox *cbBandKind = nullptr;
    QDoubleSpinBox *spBandHeight = nullptr;
    QComboBox *cbDataSet = nullptr;
    QLineEdit *edtGroupExpression = nullptr;
    QCheckBox *chkStartNewPage = nullptr;
    QSpinBox *spColumns = nullptr;
    QDoubleSpinBox *spColumnGap = nullptr;

    QComboBox *cbPaper = nullptr;
    QDoubleSpinBox *spPaperWidth = nullptr;
    QDoubleSpinBox *spPaperHeight = nullptr;
    QCheckBox *chkLandscape = nullptr;
    QDoubleSpinBox *spMarginLeft = nullptr;
    QDoubleSpinBox *spMarginTop = nullptr;
    QDoubleSpinBox *spMarginRight = nullptr;
    QDoubleSpinBox *spMarginBottom = nullptr;
};
