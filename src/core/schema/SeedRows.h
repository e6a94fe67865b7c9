#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Fills a newly created database with the rows the program reads but never creates.
// On failure `error` is the database's error, with its result code.
bool WriteSeedRows(QSqlDatabase &db, QSqlError *error);
