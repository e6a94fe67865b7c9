#pragma once

#include "core/data/StampedUpdate.h"

#include <QString>

#include <optional>

class Database;

// The one row of SysInfo: the organisation that uses the register, its profile and the folder
// the backups go to.
struct CompanyInfo {
    qint64 id = 0; // 0 when the register has no row yet
    qint64 stamp = 0;
    QString companyName; // F_Code
    QString address;     // F_Name
    QString manager;     // F_Manager
    QString phone;       // F_Phone
    QString mobile;      // F_HandPhone
    QString homepage;    // F_Homepage
    QString email;       // F_Email
    QString backupFolder; // F_BakPath
    QString legalRepresentative; // F_Enroler
    QString profile;     // F_Mem
};

// The first row; an empty CompanyInfo when there is none; nothing after a database error (shown).
std::optional<CompanyInfo> ReadCompanyInfo(Database &dm);

// Writes every field, trimmed, into the row that was read, only while it still has the stamp it
// was read with; a register without the row gets one.
SaveResult SaveCompanyInfo(Database &dm, const CompanyInfo &info);

// Whether a text may be opened as a mail address: only letters A–Z and a–z, digits, '-', '.',
// '_' and '@'; an '@' with something before it; no "..". The part after the first '@' has at
// least 4 characters and a '.' with at least three characters after the first one.
bool IsMailAddress(const QString &text);

// What the homepage field opens: the text itself when it names the web scheme, else the text
// after "http://"; empty for an empty text.
QString HomepageUrl(const QString &text);
