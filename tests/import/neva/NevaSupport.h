/*
 * Builds NEVA data folders for the import tests. Rows are put together as JSON objects (parcel
 * rows, owner rows filled slot by slot, staff rows) and collected per table in a Folder.
 * Folder::write stores the tables, the slot count and the omitted names in a JSON file next to the
 * folder, then runs the Python writer on it to produce the folder's files. sampleFolder supplies
 * the shared data, makeProject gives an empty project with the schema, and folderHashes records
 * each file's SHA-1 so a test can check that an import left the folder untouched.
 */
#pragma once
// NEVA data folders for the tests, written by tests/import/data/write_neva.py (python3-dbf, an
// independent dBASE writer) from rows given here, and a project with the program's schema.

#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::test::neva {

using Row = QJsonObject;

// One owner slot's columns (n = 1 … 20); the registry place goes to NUFUS_YA8 in slot 8.
inline void putSlot(Row& row, int n, const QString& ad, const QString& soyad, const QString& baba,
                    const QString& cins = QStringLiteral("Oğlu"), const QString& pay = QStringLiteral("TAM"), int payi = 1,
                    int payda = 1, const QString& adres = QStringLiteral("KÖY"))
{
    // Every column name is a base name plus this suffix, so slot 3 fills AD3, SOYAD3, BABA3 and so
    // on.
    const QString k = QString::number(n);
    row[QStringLiteral("SIRA_NO") + k] = n;
    row[QStringLiteral("AD") + k] = ad;
    row[QStringLiteral("SOYAD") + k] = soyad;
    row[QStringLiteral("BABA") + k] = baba;
    row[QStringLiteral("PAY") + k] = pay;
    row[QStringLiteral("UYRUK") + k] = QStringLiteral("TC");
    // Slot 8 writes its place to NUFUS_YA8, and every other slot writes to NUFUS_YE<n>. The value
    // carries the slot number ("YER8" for slot 8), so a test can tell which slot a place came
    // from.
    row[(n == 8 ? QStringLiteral("NUFUS_YA") : QStringLiteral("NUFUS_YE")) + k] = QStringLiteral("YER%1").arg(n);
    row[QStringLiteral("CILT") + k] = QStringLiteral("12");
    row[QStringLiteral("SAYFA") + k] = QStringLiteral("34");
    row[QStringLiteral("DOGUM_TA") + k] = QStringLiteral("01/02/1950");
    row[QStringLiteral("ADRES") + k] = adres;
    row[QStringLiteral("CINS") + k] = cins;
    // PAYI and PAYDA are set independently of the PAY text, so a row can carry an empty PAY with
    // 1/3, as owner c in sampleFolder does.
    row[QStringLiteral("PAYI") + k] = payi;
    row[QStringLiteral("PAYDA") + k] = payda;
}

// Holds only the key columns; putSlot adds owners. A row with no slots added has an empty first
// slot, which sampleFolder uses for a parcel without an owner.
inline Row ownerRow(int ada, int parsel)
{
    return Row{{QStringLiteral("ADA"), ada}, {QStringLiteral("PARSEL"), parsel}};
}

// Except for the keys, nature and locality, every parcel gets the same values: area 1500.5,
// village ÇAMLICA, an empty MAH and the same valuation numbers.
inline Row parcelRow(int cilt, int sayfa, int ada, int parsel, const QString& cinsi = QStringLiteral("Tarla"),
                     const QString& mevkii = QStringLiteral("ÇAYIR"))
{
    return Row{{QStringLiteral("CILT_NO"), cilt},   {QStringLiteral("SAHIFE_NO"), sayfa}, {QStringLiteral("ADA"), ada},
               {QStringLiteral("PARSEL"), parsel},  {QStringLiteral("PAFTA"), QStringLiteral("F1")},
               {QStringLiteral("ALAN"), 1500.5},    {QStringLiteral("HK"), QStringLiteral("-")},
               {QStringLiteral("M2"), QStringLiteral("1500")}, {QStringLiteral("DM2"), QStringLiteral("50")},
               {QStringLiteral("CINSI"), cinsi},    {QStringLiteral("MEVKII"), mevkii},
               {QStringLiteral("KOY"), QStringLiteral("ÇAMLICA")}, {QStringLiteral("MAH"), QStringLiteral("")},
               {QStringLiteral("IL"), QStringLiteral("ANKARA")}, {QStringLiteral("ILCE"), QStringLiteral("POLATLI")},
               {QStringLiteral("ORAN"), 0.5},       {QStringLiteral("ESAS_DEGER"), 100.0}, {QStringLiteral("TUTAR"), 50.0}};
}

// The staff names match the single rows that sampleFolder puts in BIL, MUHTAR and TEKNISYEN.
// ZIRAAT is an empty string.
inline Row staffRow(int ada, int parsel)
{
    return Row{{QStringLiteral("ADA"), ada},
               {QStringLiteral("PARSEL"), parsel},
               {QStringLiteral("TEK1"), QStringLiteral("VELİ KARA")},
               {QStringLiteral("MUHTAR"), QStringLiteral("OSMAN AK")},
               {QStringLiteral("BIL1"), QStringLiteral("KAMİL SARI")},
               {QStringLiteral("BIL2"), QStringLiteral("HASAN ÖZ")},
               {QStringLiteral("ORMAN"), QStringLiteral("ORMAN MÜH")},
               {QStringLiteral("ZIRAAT"), QStringLiteral("")}};
}

// Tables by name, each a list of rows; written as one NEVA folder.
struct Folder {
    // Table name mapped to its rows in the order add was called; the map's keys become the
    // "tables" object of the description.
    QMap<QString, QJsonArray> tables;
    // Written as the description's "omit" array; it stays empty unless a test fills it.
    QStringList omit;
    // Written as "slots"; the default of 20 matches the slot numbers 1 to 20 that putSlot is meant
    // for.
    int slotCount = 20;

    // The first add for a table name creates that table's list.
    void add(const QString& table, const Row& row) { tables[table].append(row); }

    // The description goes to folder + ".json", beside the folder rather than inside it, so it
    // does not count among the folder's files. Returns false if that file can't be opened or if
    // the writer fails.
    bool write(const QString& folder) const
    {
        QJsonObject t;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            t[it.key()] = it.value();
        QJsonObject described{{QStringLiteral("tables"), t}, {QStringLiteral("slots"), slotCount}};
        described[QStringLiteral("omit")] = QJsonArray::fromStringList(omit);
        const QString describedFile = folder + QStringLiteral(".json");
        QFile f(describedFile);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QJsonDocument(described).toJson());
        f.close();
        // The writer gets two arguments: the target folder and the description file.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {sourcePath(QStringLiteral("tests/import/data/write_neva.py")), folder, describedFile});
        // waitForFinished also returns false when the process could not start, so a missing
        // interpreter ends up here too. After 60 seconds the run counts as failed. ADD_FAILURE
        // marks the test as failed but lets it continue, and the caller still receives false.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "NEVA writer failed: " << p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }
};

// The common folder of the import tests: three parcels with staff rows (101/1, 101/2 in volume 1,
// 102/5 in volume 2) and one without (101/3); owners in both owner tables; texts, rights, staff.
inline Folder sampleFolder()
{
    // Pages in volume 1 are 1, 2 and 5, so pages 3 and 4 are left out. Volume 2 holds only page 1.
    Folder f;
    f.add(QStringLiteral("PARSEL"), parcelRow(1, 1, 101, 1, QStringLiteral("Tarla"), QStringLiteral("ÇAYIR")));
    // 101/2 has a lower-case nature and no locality; 102/5 below has no nature.
    f.add(QStringLiteral("PARSEL"), parcelRow(1, 2, 101, 2, QStringLiteral("bağ"), QString()));
    f.add(QStringLiteral("PARSEL"), parcelRow(1, 5, 101, 3, QStringLiteral("Tarla"), QStringLiteral("ÇAYIR")));
    f.add(QStringLiteral("PARSEL"), parcelRow(2, 1, 102, 5, QString(), QStringLiteral("DERE")));
    // No staff row is added for 101/3.
    f.add(QStringLiteral("GOREV"), staffRow(101, 1));
    f.add(QStringLiteral("GOREV"), staffRow(101, 2));
    f.add(QStringLiteral("GOREV"), staffRow(102, 5));

    // 101/1 has two owners with half shares each, a son and a daughter of the same father.
    Row a = ownerRow(101, 1);
    putSlot(a, 1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("VELİ"), QStringLiteral("Oğlu"),
            QStringLiteral("1/2"), 1, 2);
    putSlot(a, 2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("VELİ"), QStringLiteral("Kızı"),
            QStringLiteral("1/2"), 1, 2);
    f.add(QStringLiteral("MALIK"), a);
    Row b = ownerRow(101, 2);
    putSlot(b, 1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("VELİ"), QStringLiteral("Oğlu"),
            QStringLiteral("TAM"), 1, 1);
    putSlot(b, 2, QStringLiteral("MEHMET"), QStringLiteral("KAYA"), QStringLiteral("VELİ"), QStringLiteral("Oğlu"),
            QStringLiteral("1/2"), 1, 2); // TAM and 1/2: more than the whole
    f.add(QStringLiteral("MALIK"), b);
    f.add(QStringLiteral("MALIK"), ownerRow(101, 3)); // first slot empty: no owner
    Row c = ownerRow(102, 5);
    putSlot(c, 1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("VELİ"), QStringLiteral("Oğlu"),
            QStringLiteral(""), 1, 3, QStringLiteral("ŞEHİR")); // another address: another person
    f.add(QStringLiteral("MALIK"), c);
    Row d = ownerRow(102, 5);
    // The second owner table's row for 102/5 is the treasury with a 2/3 share. Its surname is ".",
    // and father and relation are empty. Together with ALİ's 1/3 in MALIK it makes the whole.
    putSlot(d, 1, QStringLiteral("HAZİNE"), QStringLiteral("."), QString(), QString(), QStringLiteral("2/3"), 2, 3);
    f.add(QStringLiteral("MALIK1"), d);

    // BIL3 is present but empty.
    f.add(QStringLiteral("BIL"), Row{{QStringLiteral("BIL1"), QStringLiteral("KAMİL SARI")},
                                    {QStringLiteral("BIL2"), QStringLiteral("HASAN ÖZ")},
                                    {QStringLiteral("BIL3"), QStringLiteral("")}});
    f.add(QStringLiteral("MUHTAR"), Row{{QStringLiteral("MUHTAR"), QStringLiteral("OSMAN AK")}});
    f.add(QStringLiteral("TEKNISYEN"), Row{{QStringLiteral("TEKNISYEN"), QStringLiteral("VELİ KARA")}});
    f.add(QStringLiteral("MUDURLUK"), Row{{QStringLiteral("MUDURLUK"), QStringLiteral("POLATLI KADASTRO")},
                                         {QStringLiteral("MUDUR"), QStringLiteral("SELİM TAŞ")},
                                         {QStringLiteral("KONT_MUH"), QStringLiteral("AHMET CAN ER")}});
    // Acquisition texts for 101/1 (TASDIK_NO 1) and 101/3 (TASDIK_NO 3). The declaration,
    // annotation, right and pledge rows below all use TASDIK_NO 1.
    f.add(QStringLiteral("EDINME"), Row{{QStringLiteral("ADA"), 101}, {QStringLiteral("PARSEL"), 1},
                                       {QStringLiteral("EDINME"), QStringLiteral("Miras yoluyla")},
                                       {QStringLiteral("TASDIK_NO"), 1}});
    f.add(QStringLiteral("EDINME"), Row{{QStringLiteral("ADA"), 101}, {QStringLiteral("PARSEL"), 3},
                                       {QStringLiteral("EDINME"), QStringLiteral("Alınmayan parsel")},
                                       {QStringLiteral("TASDIK_NO"), 3}});
    // BEYANLARI3 is left out, so the numbered texts have a gap between 2 and 4.
    f.add(QStringLiteral("BEYANLAR"), Row{{QStringLiteral("TASDIK_NO"), 1}, {QStringLiteral("ADA"), 101},
                                         {QStringLiteral("PARSEL"), 1}, {QStringLiteral("BEYANLARI1"), QStringLiteral("Beyan")},
                                         {QStringLiteral("BEYANLARI2"), QStringLiteral("bir")},
                                         {QStringLiteral("BEYANLARI4"), QStringLiteral("dört")}});
    f.add(QStringLiteral("SERHLER"), Row{{QStringLiteral("TASDIK_NO"), 1}, {QStringLiteral("SERHLER1"), QStringLiteral("Şerh")}});
    // HAKLAR1 is empty, so only the second right carries text.
    f.add(QStringLiteral("HAKLAR"), Row{{QStringLiteral("TASDIK_NO"), 1}, {QStringLiteral("HAKLAR1"), QStringLiteral("")},
                                       {QStringLiteral("HAKLAR2"), QStringLiteral("yalnız ikinci")}});
    // A pledge row whose letter is empty.
    f.add(QStringLiteral("REHINLER"), Row{{QStringLiteral("TASDIK_NO"), 1}, {QStringLiteral("HARF"), QStringLiteral("")}});
    return f;
}

// A project file with the program's schema (and the template's code rows where a test adds them).
inline QString makeProject(const QTemporaryDir& dir, const QString& name = QStringLiteral("proje.tkdb"))
{
    const QString path = dir.filePath(name);
    // The connection exists only inside this function; callers get just the path and open the
    // project themselves.
    db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
    db::schema::createSchema(c);
    return path;
}

// Name and SHA-1 of every file of a folder.
inline QMap<QString, QByteArray> folderHashes(const QString& folder)
{
    // Keyed by bare file name. Only files are listed, so subfolders are ignored. A file that
    // cannot be opened is left out of the map rather than hashed as empty.
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return out;
}

} // namespace orv::test::neva
