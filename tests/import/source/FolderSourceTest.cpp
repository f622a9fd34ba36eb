// Folders of dBASE and Paradox tables behind the source interface. The dBASE fixtures are written by
// python3-dbf, the Paradox ones by pxlib's writer, and one Paradox table is given below byte by byte,
// so neither reader is checked only against the library it reads with.
#include "import/source/DbfFolderSource.h"
#include "import/source/ParadoxFolderSource.h"
#include "support/FolderDigest.h"
#include "support/ParadoxWriter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::test::folderDigest;

namespace {

std::vector<QVariantList> rowsOf(const SourceDatabase& s, const QString& table)
{
    std::vector<QVariantList> rows;
    s.forEachRow(table, [&](const QVariantList& r) {
        rows.push_back(r);
        return true;
    });
    return rows;
}

bool writeDbfFixtures(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {orv::test::sourcePath(QStringLiteral("tests/import/data/write_dbf.py")), folder});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3-dbf writer failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

class DbfFolderSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeDbfFixtures(dir.path())); }
    QTemporaryDir dir;
};

TEST_F(DbfFolderSourceTest, TablesColumnsAndTypes)
{
    DbfFolderSource s(dir.path());
    EXPECT_EQ(s.kind(), SourceDatabase::Kind::DbfFolder);
    EXPECT_EQ(s.tableNames(), (QStringList{QStringLiteral("KISI"), QStringLiteral("TR1254"), QStringLiteral("UTF")}));
    const auto t = s.table(QStringLiteral("kısı"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, QStringLiteral("KISI"));
    ASSERT_EQ(t->columns.size(), 6u);
    const std::vector<std::pair<QString, SourceType>> expected = {
        {QStringLiteral("ADI"), SourceType::Text},       {QStringLiteral("SIRA"), SourceType::Integer},
        {QStringLiteral("ALAN"), SourceType::Real},      {QStringLiteral("ORAN"), SourceType::Real},
        {QStringLiteral("TARIH"), SourceType::DateTime}, {QStringLiteral("VAR"), SourceType::Boolean}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t->columns[i].name, expected[i].first);
        EXPECT_EQ(t->columns[i].type, expected[i].second) << i;
    }
    EXPECT_EQ(t->columns[2].declType, QStringLiteral("N(10,2)"));
    EXPECT_EQ(t->columnIndex(QStringLiteral("tarıh")), 4);
    EXPECT_FALSE(s.table(QStringLiteral("YOK")));
}

TEST_F(DbfFolderSourceTest, RowsSkipDeletedAndDecodeEveryType)
{
    DbfFolderSource s(dir.path());
    const auto rows = rowsOf(s, QStringLiteral("kisi"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(s.rowCount(QStringLiteral("KISI")), 3);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("ŞÜKRÜ IŞIK"), qint64(1), 1234.5, 0.25, QStringLiteral("2020-01-02"), qint64(1)}));
    EXPECT_EQ(rows[1][0], QStringLiteral("ÇAĞRI ÖĞE"));
    EXPECT_EQ(rows[1][2], 0.0);
    EXPECT_EQ(rows[1][3], -2.5);
    EXPECT_TRUE(rows[1][4].isNull());
    EXPECT_EQ(rows[1][5], qint64(0));
    // The empty record: no number, no date, no logical.
    for (int c = 1; c < 6; ++c)
        EXPECT_TRUE(rows[2][c].isNull()) << c;
    // The loop stops when asked.
    int seen = 0;
    s.forEachRow(QStringLiteral("KISI"), [&](const QVariantList&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST_F(DbfFolderSourceTest, CodePagesByDriverByteAndCpgFile)
{
    DbfFolderSource s(dir.path());
    struct Case {
        const char* table;
        const char* codePage;
        QString text;
    };
    const Case cases[] = {{"KISI", "857", QStringLiteral("ŞÜKRÜ IŞIK")},
                          {"TR1254", "1254", QStringLiteral("ĞÜŞİÖÇ")},
                          {"UTF", "UTF-8", QStringLiteral("ıİğ")}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.codePageOf(QString::fromLatin1(c.table)), QString::fromLatin1(c.codePage)) << c.table;
        EXPECT_EQ(rowsOf(s, QString::fromLatin1(c.table)).front().front(), c.text) << c.table;
    }
}

TEST_F(DbfFolderSourceTest, FolderIsNeverWritten)
{
    const auto before = folderDigest(dir.path());
    {
        DbfFolderSource s(dir.path());
        for (const QString& t : s.tableNames()) {
            s.table(t);
            rowsOf(s, t);
            s.rowCount(t);
        }
    }
    EXPECT_EQ(folderDigest(dir.path()), before);
}

TEST(DbfFolderSource, BadFolderAndBadFile)
{
    EXPECT_THROW(DbfFolderSource(QStringLiteral("/yok/klasor")), SourceError);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("BOZUK.DBF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bozuk");
    f.close();
    DbfFolderSource s(dir.path());
    try {
        s.forEachRow(QStringLiteral("BOZUK"), [](const QVariantList&) { return true; });
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_TRUE(e.message.startsWith(QStringLiteral("Kaynak veritabanı okunamadı: "))) << e.message.toStdString();
    }
    EXPECT_THROW(s.forEachRow(QStringLiteral("YOK"), [](const QVariantList&) { return true; }), SourceError);
}


// A header whose record count the file cannot hold (found by fuzzing: four billion records in a
// 52-byte file kept the reader seeking past the end for minutes) is refused at once.
TEST_F(DbfFolderSourceTest, RecordCountBeyondTheFileRefused)
{
    QFile f(dir.filePath(QStringLiteral("KISI.DBF")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(4));
    f.write(QByteArray("\xff\xff\xff\x7f", 4));
    f.close();
    DbfFolderSource s(dir.path());
    for (const bool counting : {false, true}) {
        try {
            if (counting)
                s.rowCount(QStringLiteral("KISI"));
            else
                rowsOf(s, QStringLiteral("KISI"));
            ADD_FAILURE() << "no error";
        } catch (const SourceError& e) {
            EXPECT_TRUE(e.message.contains(QStringLiteral("dosya bozuk"))) << e.message.toStdString();
        }
    }
    EXPECT_EQ(s.rowCount(QStringLiteral("TR1254")), 1); // the other tables still read
}

// ---- Paradox -------------------------------------------------------------------------------

using orv::test::cp857;
using orv::test::PxField;

// Writes a Paradox table with pxlib's writer; `fill` puts each record's values into the buffer.
void writeParadox(const QString& path, const std::vector<PxField>& fields, int records, const orv::test::PxFill& fill,
                  const QString& blobPath = {})
{
    ASSERT_TRUE(orv::test::writePxTable(path, fields, records, fill, blobPath)) << path.toStdString();
}

TEST(ParadoxFolderSource, PxlibWrittenTableEveryType)
{
    QTemporaryDir dir;
    const std::vector<PxField> fields = {{"Adi", pxfAlpha, 20},   {"Sira", pxfShort, 2},    {"Tasno", pxfLong, 4},
                                         {"No", pxfAutoInc, 4},   {"Alan", pxfNumber, 8},   {"Tarih", pxfDate, 4},
                                         {"Var", pxfLogical, 1},  {"Not", pxfMemoBLOb, 30}};
    const int n = 300; // several data blocks
    writeParadox(dir.filePath(QStringLiteral("Mulkiyet.DB")), fields, n,
                 [&](pxdoc_t* doc, int r, char* d, const std::vector<int>& o) {
                     QByteArray name = cp857(QStringLiteral("ŞÜKRÜ %1").arg(r));
                     PX_put_data_alpha(doc, d + o[0], 20, name.data());
                     PX_put_data_short(doc, d + o[1], 2, static_cast<short>(r - 5));
                     PX_put_data_long(doc, d + o[2], 4, 100000 + r);
                     PX_put_data_long(doc, d + o[3], 4, r + 1);
                     PX_put_data_double(doc, d + o[4], 8, r == 1 ? -12.75 : r * 0.5);
                     PX_put_data_long(doc, d + o[5], 4, PX_GregorianToSdn(2020, 1, 2) - 1721425);
                     PX_put_data_byte(doc, d + o[6], 1, r % 2 ? 1 : 0);
                     if (r == 0) {
                         QByteArray memo = cp857(QStringLiteral("İĞNE ÇÖP notu"));
                         PX_put_data_blob(doc, d + o[7], 30, memo.data(), memo.size());
                     }
                     if (r == 2) { // a row of nulls but its text
                         std::fill(d + o[1], d + o[7], 0);
                     }
                 },
                 dir.filePath(QStringLiteral("Mulkiyet.MB")));
    const auto before = folderDigest(dir.path());
    ParadoxFolderSource s(dir.path());
    EXPECT_EQ(s.kind(), SourceDatabase::Kind::ParadoxFolder);
    EXPECT_EQ(s.tableNames(), QStringList{QStringLiteral("Mulkiyet")});
    const auto t = s.table(QStringLiteral("MULKIYET"));
    ASSERT_TRUE(t);
    const std::vector<SourceType> types = {SourceType::Text,     SourceType::Integer, SourceType::Integer,
                                           SourceType::Integer,  SourceType::Real,    SourceType::DateTime,
                                           SourceType::Boolean,  SourceType::Text};
    ASSERT_EQ(t->columns.size(), types.size());
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(t->columns[i].type, types[i]) << i;
    EXPECT_EQ(t->columns[7].declType, QStringLiteral("Memo(30)"));
    const auto rows = rowsOf(s, QStringLiteral("mulkiyet"));
    ASSERT_EQ(rows.size(), size_t(n));
    EXPECT_EQ(s.rowCount(QStringLiteral("Mulkiyet")), n);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("ŞÜKRÜ 0"), qint64(-5), qint64(100000), qint64(1), 0.0,
                                     QStringLiteral("2020-01-02"), qint64(0), QStringLiteral("İĞNE ÇÖP notu")}));
    EXPECT_EQ(rows[1][4], -12.75);
    EXPECT_EQ(rows[1][6], qint64(1));
    EXPECT_TRUE(rows[1][7].isNull());
    EXPECT_EQ(rows[2][0], QStringLiteral("ŞÜKRÜ 2"));
    for (int c = 1; c < 8; ++c)
        EXPECT_TRUE(rows[2][c].isNull()) << c;
    for (int r = 0; r < n; ++r) {
        if (r != 2) { // the row of nulls
            ASSERT_EQ(rows[static_cast<size_t>(r)][2], qint64(100000 + r)) << "stored order";
        }
    }
    EXPECT_EQ(folderDigest(dir.path()), before);
}

// A Paradox 3.5 table built here byte by byte, each byte checked by hand against the file layout:
// two columns (Ad Alpha 10, No Long), three records in two 1 KB data blocks whose chain runs
// against their place in the file (block 2 holds records 1 and 2, then block 1 holds record 3).
QByteArray handMadeParadoxTable()
{
    QByteArray f(0x800 + 2 * 0x400, '\0');
    auto put16 = [&](int at, int v) {
        f[at] = char(v & 0xFF);
        f[at + 1] = char((v >> 8) & 0xFF);
    };
    put16(0x00, 14);     // record size: 10 + 4
    put16(0x02, 0x800);  // header size
    f[0x04] = 2;         // non-indexed table
    f[0x05] = 1;         // 1 KB blocks
    f[0x06] = 3;         // three records (32 bits)
    put16(0x0A, 2);      // blocks in use
    put16(0x0C, 2);      // blocks in the file
    put16(0x0E, 2);      // first block of the chain
    put16(0x10, 1);      // last block of the chain
    put16(0x21, 2);      // two fields
    f[0x39] = 4;         // Paradox 3.5: the field list follows the 0x58-byte header
    f[0x58] = 0x01;      // Ad: Alpha, 10 bytes
    f[0x59] = 10;
    f[0x5A] = 0x04;      // No: Long, 4 bytes
    f[0x5B] = 4;
    // 0x5C: table name pointer, 0x60: two field name pointers, 0x68: 79 bytes of table name.
    const QByteArray table("elle.db");
    f.replace(0x68, table.size(), table);
    const QByteArray names("Ad\0No\0", 6);
    f.replace(0x68 + 79, names.size(), names);

    auto record = [&](int at, const QByteArray& ad, const QByteArray& no) {
        f.replace(at, ad.size(), ad);
        f.replace(at + 10, 4, no);
    };
    const int block1 = 0x800, block2 = 0x800 + 0x400;
    // Block 2: next 1, previous 0, (records - 1) * record size = 14.
    put16(block2 + 0, 1);
    put16(block2 + 2, 0);
    put16(block2 + 4, 14);
    record(block2 + 6, QByteArray("B\x98R"), QByteArray("\x80\x00\x00\x01", 4));        // BİR, 1
    record(block2 + 6 + 14, QByteArray("\x98K\x98"), QByteArray("\x7F\xFF\xFF\xFE", 4)); // İKİ, -2
    // Block 1: next 0, previous 2, one record.
    put16(block1 + 0, 0);
    put16(block1 + 2, 2);
    put16(block1 + 4, 0);
    record(block1 + 6, QByteArray("\x9A\x80"), QByteArray(4, '\0')); // ÜÇ, no number
    return f;
}

TEST(ParadoxFolderSource, HandMadeTableInChainOrder)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ELLE.DB")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handMadeParadoxTable());
    file.close();
    ParadoxFolderSource s(dir.path());
    const auto t = s.table(QStringLiteral("elle"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->columns.size(), 2u);
    EXPECT_EQ(t->columns[0].name, QStringLiteral("Ad"));
    EXPECT_EQ(t->columns[1].type, SourceType::Integer);
    const auto rows = rowsOf(s, QStringLiteral("ELLE"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("BİR"), qint64(1)}));
    EXPECT_EQ(rows[1], (QVariantList{QStringLiteral("İKİ"), qint64(-2)}));
    EXPECT_EQ(rows[2][0], QStringLiteral("ÜÇ"));
    EXPECT_TRUE(rows[2][1].isNull());
}

// Layouts that kept pxlib reading for ever (found by fuzzing) are refused before it sees them: a
// chain of blocks that loops, one that leaves the file, a header larger than the file, and an
// encrypted table (whose block heads pxlib reads through the password).
TEST(ParadoxFolderSource, DamagedBlockLayoutRefusedAtOnce)
{
    const struct {
        const char* what;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"loop", [](QByteArray& f) { f[0x800] = 2; }},                     // block 1 points back to block 2
        {"past the end", [](QByteArray& f) { f[0x800 + 0x400] = 9; }},     // block 2 points to block 9
        {"truncated", [](QByteArray& f) { f.truncate(430); }},              // the blocks are gone
        {"block count", [](QByteArray& f) { f[0x0C] = 7; }},                // seven blocks claimed
        {"encrypted", [](QByteArray& f) { f[0x28] = 6; }},                  // a password on the table
        {"field count", [](QByteArray& f) { f[0x22] = char(200); }},        // 51,202 fields claimed
        {"record size", [](QByteArray& f) { f[0x01] = 8; }},                // records larger than a block
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QByteArray bytes = handMadeParadoxTable();
        c.damage(bytes);
        QFile file(dir.filePath(QStringLiteral("ELLE.DB")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ParadoxFolderSource s(dir.path());
        for (int call = 0; call < 3; ++call) {
            try {
                if (call == 0)
                    s.table(QStringLiteral("ELLE"));
                else if (call == 1)
                    rowsOf(s, QStringLiteral("ELLE"));
                else
                    s.rowCount(QStringLiteral("ELLE"));
                ADD_FAILURE() << c.what << " " << call << ": no error";
            } catch (const SourceError& e) {
                EXPECT_TRUE(e.message.contains(QStringLiteral("dosya bozuk")) || e.message.contains(QStringLiteral("şifreli")))
                    << c.what << ": " << e.message.toStdString();
            }
        }
    }
}

TEST(ParadoxFolderSource, UnknownTypeRefusedByName)
{
    QTemporaryDir dir;
    writeParadox(dir.filePath(QStringLiteral("is_adi.DB")), {{"No", pxfLong, 4}, {"Saat", pxfTime, 4}}, 1,
                 [](pxdoc_t* doc, int, char* d, const std::vector<int>& o) { PX_put_data_long(doc, d + o[0], 4, 1); });
    ParadoxFolderSource s(dir.path());
    try {
        s.table(QStringLiteral("IS_ADI"));
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("Saat"))) << e.message.toStdString();
        EXPECT_TRUE(e.message.contains(QStringLiteral("Time"))) << e.message.toStdString();
    }
    EXPECT_THROW(rowsOf(s, QStringLiteral("is_adi")), SourceError);
}

TEST(ParadoxFolderSource, BadFolderAndBadFile)
{
    EXPECT_THROW(ParadoxFolderSource(QStringLiteral("/yok/klasor")), SourceError);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Bozuk.DB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    f.close();
    ParadoxFolderSource s(dir.path());
    EXPECT_THROW(s.table(QStringLiteral("bozuk")), SourceError);
    EXPECT_THROW(rowsOf(s, QStringLiteral("bozuk")), SourceError);
    EXPECT_THROW(rowsOf(s, QStringLiteral("yok")), SourceError);
}

} // namespace
