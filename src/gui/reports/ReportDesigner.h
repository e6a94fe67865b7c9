#pragma once

#include "core/reports/ReportTemplate.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class DesignerDocument;
class DesignerProperties;
class DesignerScene;
class DesignerView;
class QAction;
class QComboBox;
class QMenu;

// The report designer (frxDesignerForm): the page of a template drawn to scale with its bands
// and objects, moved and resized with the mouse or the arrow keys, their properties in a panel;
// objects and bands added, deleted, copied and pasted; every change undoable; saved to the
// template's file. Closing with unsaved changes asks whether to save them.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // `dataSetFields`: the named data sets the command makes available and their fields, for
    // the field picker and the data set box.
    ReportDesigner(const QString &templatePath, const ReportTemplate &report,
                   const QHash<QString, QStringList> &dataSetFields, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    DesignerDocument *document() const { return m_document; }
    DesignerScene *scene() const { return m_scene; }
    DesignerView *view() const { return m_view; }

    // Writes the template to its file; false, after saying why, when it cannot be written (the
    // changes stay, unsaved).
    bool save();

public slots:
    void reject() override;

private:
    void buildActions();
    void buildLayout();
    void addObject(ReportObjectKind kind);
    void addBand(ReportBandKind kind);
    void copySelection();
    void cutSelection();
    void paste();
    void showTitle();
    void showZoom(double zoom);

    QString m_path;
    DesignerDocument *m_document;
    DesignerScene *m_scene;
    DesignerView *m_view;
    DesignerProperties *m_properties;
    QList<ReportObject> m_clipboard;
    int m_pasteCount = 0;

    QAction *actSave = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actDelete = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actZoomIn = nullptr;
    QAction *actZoomOut = nullptr;
    QAction *actClose = nullptr;
    QList<QAction *> m_addObjectActions;
    QMenu *m_bandMenu = nullptr;
    QComboBox *cbZoom = nullptr;
};

// Opens the designer modally on the template at `templatePath`. A missing file opens the empty
// page (A4 portrait, 10 mm margins, Arial 10 pt) and saving creates it. A file that cannot be
// read as a template is reported and not opened, so that saving cannot overwrite it.
void OpenReportDesigner(const QString &templatePath,
                        const QHash<QString, QStringList> &dataSetFields,
                        QWidget *parent = nullptr);
