// Expressions in an object's text: fields of named data sets, the page and the day, sums and
// counts, literal brackets, and the display formats of numbers and dates.
#include "core/reports/ReportExpression.h"

#include <QTest>

namespace {

// Fixed values: two data sets, a sum and a count, page 3 of 7 on line 5.
class FixedValues : public ReportValues {
public:
    // Both parts are lower-cased and joined with a dot, so names match in any case; an unknown key
    // yields an invalid QVariant.
    QVariant field(const QString &dataSet, const QString &field) const override {
        return m_fields.value(dataSet.toLower() + u'.' + field.toLower());
    }
    // Only the data set frxDM, in any case, has sums, looked up under "sum:" plus the lower-cased
    // field; any other set gives 0.
    double sum(const QString &dataSet, const QString &field) const override {
        return dataSet.compare(u"frxDM", Qt::CaseInsensitive) == 0
                   ? m_fields.value(QStringLiteral("sum:") + field.toLower()).toDouble()
                   : 0;
    }
    // frxDM counts 42 rows and any other data set counts 0.
    qint64 count(const QString &dataSet) const override {
        return dataSet.compare(u"frxDM", Qt::CaseInsensitive) == 0 ? 42 : 0;
    }
    int page() const override { return 3; }
    QString totalPages() const override { return QStringLiteral("7"); }
    int line() const override { return 5; }
    // The fixed moment makes [Date] and [Time] give 2026-02-03 and 09:08:07.
    QDateTime now() const override { return QDateTime(QDate(2026, 2, 3), QTime(9, 8, 7)); }

private:
    // Keys are lower case because field() and sum() lower-case what they look up; f_empty holds a
    // null value to test how an empty field renders.
    const QHash<QString, QVariant> m_fields = {
        {QStringLiteral("frxmain.f_name"), QStringLiteral("离心泵")},
        {QStringLiteral("frxmain.f_originvalue"), 1234567.5},
        {QStringLiteral("frxmain.f_buydate"), QStringLiteral("2024-03-05")},
        {QStringLiteral("frxmain.f_empty"), QVariant()},
        {QStringLiteral("frxdm.f_usedept"), QStringLiteral("设备科")},
        {QStringLiteral("sum:f_originvalue"), 2469135.0},
    };
};

} // namespace

class TestReportExpression : public QObject {
    Q_OBJECT

private slots:
    void evaluates_data();
    void evaluates();
    void formatsValues_data();
    void formatsValues();
    void knowsWhichPartsItUses();
};

void TestReportExpression::evaluates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("literal") << "设备档案列表"
                             << ""
                             << "设备档案列表";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("field") << "[frxMain.F_name]"
                           << ""
                           << "离心泵";
    QTest::newRow("field among text") << "名称：[frxMain.F_name]。"
                                      << ""
                                      << "名称：离心泵。";
    QTest::newRow("names in any case") << "[FRXMAIN.f_NAME]"
                                       << ""
                                       << "离心泵";
    // Spaces inside the brackets and quotes around the field name are ignored.
    QTest::newRow("spaces and quoted field") << "[ frxMain.\"F_name\" ]"
                                             << ""
                                             << "离心泵";
    QTest::newRow("two fields") << "[frxMain.F_name]/[frxDM.F_useDept]"
                                << ""
                                << "离心泵/设备科";
    QTest::newRow("page of pages") << "第 [Page] 页，共 [TotalPages] 页"
                                   << ""
                                   << "第 3 页，共 7 页";
    QTest::newRow("words in any case") << "[page]/[TOTALPAGES]/[line]"
                                       << ""
                                       << "3/7/5";
    QTest::newRow("date") << "[Date]"
                          << ""
                          << "2026-02-03";
    QTest::newRow("date formatted") << "[Date]"
                                    << "yyyy年MM月dd日"
                                    << "2026年02月03日";
    // A number format does not apply to a date, so the date keeps its default form.
    QTest::newRow("date under a number format") << "[Date]"
                                                << "#,##0.00"
                                                << "2026-02-03";
    QTest::newRow("time") << "[Time]"
                          << ""
                          << "09:08:07";
    QTest::newRow("sum formatted") << "合计：[Sum(frxDM.F_OriginValue)]"
                                   << "#,##0.00"
                                   << "合计：2,469,135.00";
    // The spaces around Sum and its parentheses are ignored; the format "0" gives 2469135 with no
    // decimals.
    QTest::newRow("sum spaced") << "[ sum ( frxDM.F_OriginValue ) ]"
                                << "0"
                                << "2469135";
    // The count stays "42" even though the format would give two decimals.
    QTest::newRow("count") << "共 [Count(frxDM)] 台"
                           << "#,##0.00"
                           << "共 42 台";
    QTest::newRow("number field formatted") << "[frxMain.F_OriginValue]"
                                            << "#,##0.00"
                                            << "1,234,567.50";
    QTest::newRow("date field formatted") << "[frxMain.F_buyDate]"
                                          << "yyyy年MM月dd日"
                                          << "2024年03月05日";
    QTest::newRow("format leaves text alone") << "[frxMain.F_name]"
                                              << "#,##0.00"
                                              << "离心泵";
    QTest::newRow("null field") << "<[frxMain.F_empty]>"
                                << "#,##0.00"
                                << "<>";
    // An unknown data set, field or word, and empty brackets, all render as nothing while the text
    // around them stays.
    QTest::newRow("unknown data set") << "a[frxNone.F_name]b"
                                      << ""
                                      << "ab";
    QTest::newRow("unknown field") << "a[frxMain.F_none]b"
                                   << ""
                                   << "ab";
    QTest::newRow("unknown word") << "a[Nonsense]b"
                                  << ""
                                  << "ab";
    QTest::newRow("empty brackets") << "a[]b"
                                    << ""
                                    << "ab";
    // A sum without a field and a count without a data set also render as nothing.
    QTest::newRow("sum without field") << "[Sum(frxDM)]"
                                       << ""
                                       << "";
    QTest::newRow("count of nothing") << "[Count()]"
                                      << ""
                                      << "";
    // "[[" gives a literal "[" and "]]" a literal "]", so the field name inside is not evaluated.
    QTest::newRow("escaped brackets") << "[[frxMain.F_name]]"
                                      << ""
                                      << "[frxMain.F_name]";
    // The outer brackets are escapes and the middle pair is a field: "[" + 离心泵 + "]".
    QTest::newRow("escape beside a field") << "[[[frxMain.F_name]]]"
                                           << ""
                                           << "[离心泵]";
    QTest::newRow("lone closing bracket") << "a]b"
                                          << ""
                                          << "a]b";
    // An opening bracket with no close leaves the rest of the text as written.
    QTest::newRow("unclosed bracket") << "价格[frxMain.F_name"
                                      << ""
                                      << "价格[frxMain.F_name";
}

void TestReportExpression::evaluates() {
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(ReportExpression(text, format).evaluate(FixedValues()), expected);
}

void TestReportExpression::formatsValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouped two decimals") << QVariant(1234567.5) << "#,##0.00"
                                          << "1,234,567.50";
    QTest::newRow("negative") << QVariant(-1234.567) << "#,##0.00"
                              << "-1,234.57";
    // A negative number rounding to zero loses its sign: "0.00", not "-0.00".
    QTest::newRow("negative rounding to zero") << QVariant(-0.001) << "0.00"
                                               << "0.00";
    // Halves round away from zero: 2.5 → 3 and -0.125 → -0.13.
    QTest::newRow("half away from zero") << QVariant(2.5) << "0"
                                         << "3";
    QTest::newRow("half away from zero, decimals") << QVariant(-0.125) << "0.00"
                                                   << "-0.13";
    // Text that reads as a number, spaces trimmed, is formatted as that number.
    QTest::newRow("whole number from text") << QVariant(QStringLiteral(" 42.0 ")) << "0"
                                            << "42";
    QTest::newRow("integer grouped") << QVariant(1000000) << "#,##0"
                                     << "1,000,000";
    QTest::newRow("below a thousand") << QVariant(999) << "#,##0.00"
                                      << "999.00";
    // "#" decimals appear only when needed: 1.5 keeps one and 2 keeps none.
    QTest::newRow("optional decimals kept") << QVariant(1.5) << "#,##0.##"
                                            << "1.5";
    QTest::newRow("optional decimals dropped") << QVariant(2) << "#,##0.##"
                                               << "2";
    QTest::newRow("leading zeros") << QVariant(7) << "000"
                                   << "007";
    // Text before and after the number pattern is kept as written.
    QTest::newRow("text around the number") << QVariant(12) << "¥#,##0.00元"
                                            << "¥12.00元";
    // Text that is not a number, or not a date, comes back unchanged, as does a number under a
    // date format.
    QTest::newRow("text under a number format") << QVariant(QStringLiteral("abc")) << "#,##0.00"
                                                << "abc";
    QTest::newRow("date text") << QVariant(QStringLiteral("2024-03-05")) << "yyyy年MM月dd日"
                               << "2024年03月05日";
    // Date text with or without a time is parsed, so a date format and a time format can each take
    // their part of it.
    QTest::newRow("date and time text")
        << QVariant(QStringLiteral("2024-03-05 14:30:00")) << "yyyy-MM-dd"
        << "2024-03-05";
    QTest::newRow("time of a date and time")
        << QVariant(QStringLiteral("2024-03-05 14:30:00")) << "hh:mm"
        << "14:30";
    QTest::newRow("date value") << QVariant(QDate(2025, 12, 31)) << "yyyy-MM-dd"
                                << "2025-12-31";
    QTest::newRow("not a date") << QVariant(QStringLiteral("下周")) << "yyyy-MM-dd"
                                << "下周";
    QTest::newRow("number under a date format") << QVariant(12) << "yyyy-MM-dd"
                                                << "12";
    // With no format a double shows in its shortest form, 0.3 instead of 0.30000000000000004, and
    // a date shows as yyyy-MM-dd.
    QTest::newRow("double as read") << QVariant(0.1 + 0.2) << ""
                                    << "0.3";
    QTest::newRow("date as read") << QVariant(QDate(2025, 1, 2)) << ""
                                  << "2025-01-02";
    // A null value and an empty text give an empty string under any format.
    QTest::newRow("null") << QVariant() << "#,##0.00"
                          << "";
    QTest::newRow("empty text") << QVariant(QString()) << "0"
                                << "";
}

void TestReportExpression::formatsValues() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatReportValue(value, format), expected);
}

void TestReportExpression::knowsWhichPartsItUses() {
    using Kind = ReportExpression::Part::Kind;
    // uses() tells whether any part of the expression is of the given kind; here only the page
    // words appear, not a field.
    const ReportExpression footer(QStringLiteral("第 [Page] 页，共 [TotalPages] 页"));
    QVERIFY(footer.uses(Kind::TotalPages));
    QVERIFY(footer.uses(Kind::Page));
    QVERIFY(!footer.uses(Kind::Field));

    // A sum part keeps its data set and field names with their case as written, and a default
    // expression has no parts.
    const ReportExpression sum(QStringLiteral("[Sum(frxDM.F_OriginValue)]"));
    QCOMPARE(sum.parts().size(), 1);
    QCOMPARE(sum.parts().at(0).kind, Kind::Sum);
    QCOMPARE(sum.parts().at(0).dataSet, QStringLiteral("frxDM"));
    QCOMPARE(sum.parts().at(0).field, QStringLiteral("F_OriginValue"));
    QVERIFY(ReportExpression().isEmpty());
}

// The GUI-less main runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"
