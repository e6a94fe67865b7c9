#pragma once

#include <QDialog>
#include <QList>

class Database;
class QCheckBox;

// The clearing window: the user ticks groups of data and empties them in one transaction.
class DataClearWindow : public QDialog {
    Q_OBJECT
public:
    explicit DataClearWindow(Database &dm, QWidget *parent = nullptr);

private:
    void tickAll(bool ticked);
    void clearTicked();

    Database &m_dm;
    QList<QCheckBox *> m_boxes; // in the order of DataClearing::groups()
};
