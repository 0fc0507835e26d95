/*
 * Checks Read_Csv and Csv_Record against tables as spreadsheets save them. Read_Csv takes the
 * separator from the header row, drops that row from Rows and gives each data row its record
 * number. It refuses malformed or oversized input with a message that names the row. Records
 * written by Csv_Record read back field for field. Each test walks an array of cases under
 * SCOPED_TRACE, so a failure names the case it came from.
 */
#include "Qt_Print.h"
#include "fleet/Csv_Table.h"

#include <gtest/gtest.h>

namespace {

using vo::Csv_Table;

// Builds an expected row from UTF-8 literals, so fields such as "Jürgen → 2" compare equal to what
// Read_Csv decodes from the bytes.
QStringList Row(std::initializer_list<const char*> Fields) {
    QStringList Row;
    for (const char* Field : Fields)
        Row.append(QString::fromUtf8(Field));
    return Row;
}

} // namespace

// Rows never hold the header, and Numbers counts records from 1 with the header as 1. Blank
// records count but are not returned. A quoted line break does not start a new record. So
// "\nname,x\n\nP1,1\n\r\nP2,2\n" gives {4, 6}, and the two-line field still leaves "last" at 4. A
// header with no separator at all, as in the Unicode case, reads as ','.
TEST(Csv_Table, Reads_Tables_As_Spreadsheets_Save_Them) {
    const struct {
        const char* What;
        QByteArray Bytes;
        char Separator;
        QList<QStringList> Rows;
        QList<int> Numbers;
    } Cases[] = {
        {"commas, LF",
         "name,BAUD_RTU\nP1,9600\nP2,3\n",
         ',',
         {Row({"P1", "9600"}), Row({"P2", "3"})},
         {2, 3}},
        {"semicolons, CR LF, a byte-order mark, no last line end",
         "\xEF\xBB\xBFname;TO_RTU\r\nP1;1,5\r\nP2;2",
         ';',
         {Row({"P1", "1,5"}), Row({"P2", "2"})},
         {2, 3}},
        {"quotes with separators, doubled quotes and line breaks",
         "name,x\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",\"\"\nlast,y\n",
         ',',
         {Row({"a,b", "say \"hi\""}), Row({"two\r\nlines", ""}), Row({"last", "y"})},
         {2, 3, 4}},
        {"blanks around fields, kept inside quotes",
         "name , x\n P1 ,  \" a \" \n",
         ',',
         {Row({"P1", " a "})},
         {2}},
        {"blank lines skipped but counted",
         "\nname,x\n\nP1,1\n\r\nP2,2\n",
         ',',
         {Row({"P1", "1"}), Row({"P2", "2"})},
         {4, 6}},
        {"the header's separator, not the first one of the text",
         "name;x\n\"a;b\";\"c,d\"\n",
         ';',
         {Row({"a;b", "c,d"})},
         {2}},
        {"a header only", "name,x\r\n", ',', {}, {}},
        {"Unicode kept", "name\nJürgen → 2\n", ',', {Row({"Jürgen → 2"})}, {2}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Result converts to false on failure, and Error() then holds the message that is streamed
        // into the assertion.
        const vo::Result<Csv_Table> Table = vo::Read_Csv(Case.Bytes);
        ASSERT_TRUE(Table) << Table.Error().toStdString();
        EXPECT_EQ(Table->Separator, Case.Separator);
        EXPECT_EQ(Table->Rows, Case.Rows);
        EXPECT_EQ(Table->Row_Numbers, Case.Numbers);
    }
}

// The field count of each row is measured against the header's: "row 3 has 1 fields, the first row
// 2". A byte-order mark followed only by line ends is still empty. A lone \xFC byte is no valid
// UTF-8. The limits are 200 fields per row, 3,000,000 fields in all (800,000 rows × 4 =
// 3,200,000), and 16 MiB of bytes, here exceeded by one.
TEST(Csv_Table, Refuses_What_No_Spreadsheet_Writes_Naming_The_Row) {
    const struct {
        QByteArray Bytes;
        QString Error;
    } Cases[] = {
        {"", QStringLiteral("the table is empty")},
        {"\xEF\xBB\xBF\r\n\n", QStringLiteral("the table is empty")},
        {"name,x\nP1,\"open\n", QStringLiteral("row 2: a quote is never closed")},
        {"name,x\nP1,ab\"c\n",
         QStringLiteral(
             "row 2: a quote inside a field that does not begin with one (a field that holds quotes is "
             "written in quotes, each one doubled)")},
        {"name,x\nP1,\"ab\"c\n",
         QStringLiteral(
             "row 2: a closing quote is followed by \"c\" instead of \",\" or the end of the row")},
        {"name,x\nP1,1\nP2\n", QStringLiteral("row 3 has 1 fields, the first row 2")},
        {"name,x\nP1,1,2\n", QStringLiteral("row 2 has 3 fields, the first row 2")},
        {"name\nJ\xFCrgen\n", QStringLiteral("the table is not UTF-8 text (save it as \"CSV UTF-8\")")},
        // Bounds on what a table may make of the memory: 30 MB of commas once took 2 GB.
        {"name\n" + QByteArray(1'000'000, ','), QStringLiteral("row 2 has more than 200 fields")},
        {QByteArray("a,b,c,d\n").repeated(800'000), QStringLiteral("the table has more than 3000000 fields")},
        {QByteArray(16 * 1024 * 1024 + 1, 'a'), QStringLiteral("the table is larger than 16 MiB")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Bytes.toStdString());
        const vo::Result<Csv_Table> Table = vo::Read_Csv(Case.Bytes);
        ASSERT_FALSE(Table);
        EXPECT_EQ(Table.Error(), Case.Error);
    }
}

// Each field needs quoting, contains a separator, or is empty. The same record is written twice,
// so it reads back as the header and one row equal to it. The written separator is found even
// though the fields hold both ',' and ';', because those sit inside quotes.
TEST(Csv_Table, Records_Read_Back_As_They_Were_Written) {
    const QStringList Fields = {QStringLiteral("plain"),
                                QStringLiteral("a,b"),
                                QStringLiteral("a;b"),
                                QStringLiteral("\"q\""),
                                QStringLiteral("two\nlines"),
                                QStringLiteral(" edge "),
                                QString(),
                                QStringLiteral("Jürgen")};
    for (const char Separator : {',', ';'}) {
        // Every record ends in CR LF, whichever separator is used.
        const QByteArray Bytes = vo::Csv_Record(Fields, Separator) + vo::Csv_Record(Fields, Separator);
        EXPECT_TRUE(Bytes.endsWith("\r\n"));
        const vo::Result<Csv_Table> Table = vo::Read_Csv(Bytes);
        ASSERT_TRUE(Table) << Table.Error().toStdString();
        EXPECT_EQ(Table->Separator, Separator);
        EXPECT_EQ(Table->Header, Fields);
        EXPECT_EQ(Table->Rows, QList<QStringList>{Fields});
    }
    // Found by fuzzing: a header of one field holding the other separator, and one that begins
    // with a byte-order mark, each written with "," and read back as one field.
    for (const QString& Lone : {QStringLiteral(";"), QStringLiteral("\uFEFFx")}) {
        // A header-only table is accepted, so a single record is enough to read back.
        const vo::Result<Csv_Table> Table = vo::Read_Csv(vo::Csv_Record({Lone}, ','));
        ASSERT_TRUE(Table);
        EXPECT_EQ(Table->Header, QStringList{Lone});
    }
    // The separator is the first row's that is not blank.
    EXPECT_EQ(vo::Read_Csv("\r\n  \nname;x\n")->Separator, ';');
}
