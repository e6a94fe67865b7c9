#pragma once

#include "core/data/Database.h"

#include <QFile>
#include <QTest>

// Fills the register at `path` with 3,000 items and overwrites bytes in the middle of the file,
// within the items' pages: the file still opens, but SQLite's checks find it damaged.
inline void DamageRegister(const QString &path) {
    {
        Database dm;
        QVERIFY(dm.connectTo(path));
        QVERIFY(dm.ExecuteSQL(SqlStatement(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into Sets (F_code, F_name, F_memo1) select printf('D%05d', i), '设备', "
            "printf('%0200d', i) from n")));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(file.size() / 2 / 4096 * 4096 + 100));
    QVERIFY(file.write(QByteArray(2000, char(0xA5))) > 0);
}
