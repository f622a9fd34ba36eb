// The rows every new project starts with: code tables, the fee rates, the building cost and
// depreciation classes, and one row of cadastre constants and of the work area. Each table is a
// block of tab-separated text: the first line names the columns, every further line is a row;
// \N is an empty (NULL) value. Share values are computed from their texts, not typed.
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/KeywordRows.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Template.h"

namespace orv::db::project {
namespace {

struct SeedTable {
    const char* table;
    const char* rows;
};

// Ids 3, 5, 6, 7 and 8 of KOD_EDINIM are fixed (the upgrade inserts them into old files); 1, 2 and
// 4 match the minutes kind words "Adına", "Ölü" and "Satış".
const SeedTable kSeed[] = {
    {"KOD_EDINIM", "ID\tADI\n"
                   "1\tADINA\n"
                   "2\tÖLÜ\n"
                   "3\tHİBE\n"
                   "4\tSATIŞ\n"
                   "5\tİNTİKAL-İŞTİRAK\n"
                   "6\tİNTİKAL-MÜŞTEREK\n"
                   "7\tİNTİKAL-TAKSİM\n"
                   "8\tDİĞER\n"},

    // Under acquisition ground 1, ids 2, 3 and 4 give every owner a tax, declaration or
    // undocumented row; 1 is the determination from a title record.
    {"KOD_TESPIT", "ID\tADI\n"
                   "1\tTAPU KAYDI\n"
                   "2\tVERGİ KAYDI\n"
                   "3\tEMLAK BEYANI\n"
                   "4\tBELGESİZ (ZİLYETLİK)\n"
                   "5\tKAZANDIRICI ZAMANAŞIMI\n"
                   "6\tMAHKEME İLAMI\n"},

    {"KOD_CINSIYET", "CINSIYET\tYAKINLIK\n"
                     "ERKEK\tOğlu\n"
                     "KADIN\tKızı\n"},

    // "Eşi" is the word the minutes text puts in front of the heirs.
    {"KOD_YAKINLIK", "ID\tADI\n"
                     "1\tEşi\n"
                     "2\tOğlu\n"
                     "3\tKızı\n"
                     "4\tAnnesi\n"
                     "5\tBabası\n"
                     "6\tKardeşi\n"
                     "7\tTorunu\n"
                     "8\tYeğeni\n"
                     "9\tAmcası\n"
                     "10\tHalası\n"
                     "11\tDayısı\n"
                     "12\tTeyzesi\n"},

    // Natures with a default unit value (TL/m²) for the fee.
    {"KOD_NITELIK", "ID\tADI\tBIRIM_DEGER\n"
                    "1\tTarla\t15\n"
                    "2\tSulu Tarla\t25\n"
                    "3\tBağ\t20\n"
                    "4\tBahçe\t25\n"
                    "5\tMeyvelik\t25\n"
                    "6\tZeytinlik\t30\n"
                    "7\tÇayır\t8\n"
                    "8\tKavaklık\t12\n"
                    "9\tFundalık\t4\n"
                    "10\tTaşlık\t3\n"
                    "11\tHarman Yeri\t10\n"
                    "12\tArsa\t120\n"
                    "13\tKargir Ev ve Avlusu\t180\n"
                    "14\tAhşap Ev ve Avlusu\t120\n"
                    "15\tAhır ve Avlusu\t60\n"
                    "16\tSamanlık\t45\n"
                    "17\tDükkan\t250\n"
                    "18\tBağ Evi ve Bağ\t40\n"},

    {"KOD_BELGE", "ID\tADI\n"
                  "1\tTapu Kaydı\n"
                  "2\tVergi Kaydı\n"
                  "3\tEmlak Beyannamesi\n"
                  "4\tVeraset İlamı\n"
                  "5\tNüfus Kayıt Örneği\n"
                  "6\tÖlüm Belgesi\n"
                  "7\tHarici Satış Senedi\n"
                  "8\tHibe Senedi\n"
                  "9\tTaksim Sözleşmesi\n"
                  "10\tMahkeme Kararı\n"
                  "11\tMuhtarlık Yazısı\n"
                  "12\tBilirkişi ve Tanık Beyanları\n"
                  "13\tKroki\n"
                  "14\tVekaletname\n"},

    {"KOD_BIRIMDEGER", "KOD\tBIRIM_DEGER\n"
                       "1\t3\n"
                       "2\t5\n"
                       "3\t8\n"
                       "4\t10\n"
                       "5\t15\n"
                       "6\t20\n"
                       "7\t25\n"
                       "8\t50\n"
                       "9\t100\n"
                       "10\t150\n"},

    // Fee rates in per mille: titled parcels 5.4 (owner present) and 9 (absent), untitled ones
    // twice that; the lowest fee in TL.
    {"HARC", "ID\tBIL_TAPULU\tBIL_TAPULUSUZ\tBILM_TAPULU\tBILM_TAPULUSUZ\tMIN_HARC\n"
             "1\t5.4\t9\t10.8\t18\t50\n"},

    // Depreciation percentages by construction and age band (0-3, 4-5, 6-10, 11-15, 16-20, 21-30,
    // 31-40, 41-50, 51-75, over 75 years).
    {"ASINMA_PAYI", "ID\tNEVI\tA_PAYI_0_3\tA_PAYI_4_5\tA_PAYI_6_10\tA_PAYI_11_15\tA_PAYI_16_20\tA_PAYI_21_30\t"
                    "A_PAYI_31_40\tA_PAYI_41_50\tA_PAYI_51_75\tA_PAYI_75\n"
                    "1\tBetonarme Karkas\t0\t5\t10\t10\t15\t20\t25\t30\t40\t50\n"
                    "2\tYığma Kargir\t0\t5\t10\t15\t20\t25\t30\t40\t50\t60\n"
                    "3\tYığma Yarı Kargir\t0\t5\t10\t15\t20\t30\t40\t50\t60\t70\n"
                    "4\tAhşap\t0\t5\t15\t20\t30\t40\t50\t60\t70\t80\n"
                    "5\tKerpiç ve Diğer\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\n"},

    // Building cost classes: unit cost per m² (TL) and their depreciation class (ASINMA_PAYI.ID).
    {"BIRIM_FIYAT", "ID\tNEVI\tDEGER\tTIP\n"
                    "1\tBetonarme Karkas Lüks Sınıf\t9500\t1\n"
                    "2\tBetonarme Karkas Birinci Sınıf\t7800\t1\n"
                    "3\tBetonarme Karkas İkinci Sınıf\t6400\t1\n"
                    "4\tBetonarme Karkas Üçüncü Sınıf\t5100\t1\n"
                    "5\tYığma Kargir Birinci Sınıf\t5200\t2\n"
                    "6\tYığma Kargir İkinci Sınıf\t4300\t2\n"
                    "7\tYığma Yarı Kargir\t3200\t3\n"
                    "8\tAhşap Bina\t2600\t4\n"
                    "9\tKerpiç Bina\t1400\t5\n"
                    "10\tAhır, Samanlık ve Depo\t900\t5\n"},

    {"YERLESIM", "ID\tIL\tILCE\tBELDE\tMAH_KOY\tSEMT\tMAH\n"
                 "1\tKONYA\tÇUMRA\t\\N\tKARKIN\t\\N\t\\N\n"},

    {"KAD_SBT", "ID\tBOLGE_MUD\tKAD_MUD\tKAD_MAH_ADI\tORMAN_MUH\tZIRAAT_MUH\tELEKTRONIK\n"
                "1\tKonya Kadastro Bölge Müdürlüğü\tÇumra Kadastro Müdürlüğü\tÇumra Kadastro Mahkemesi\t\\N\t\\N\t0\n"},
};

// Share texts offered in every project. Id 1 is the whole share, id 2 marks the members of an
// inheritance joint ownership ("V. İŞT.", value 1: the group's own share is in VIST_PAY).
const char* const kShares[] = {"TAM", "V. İŞT.", "1/2", "1/3", "2/3", "1/4", "3/4", "1/5", "2/5", "3/5",
                               "4/5", "1/6", "5/6", "1/8", "3/8", "5/8", "7/8", "1/9", "1/10", "1/12",
                               "5/12", "1/16", "3/16", "1/18", "1/24", "1/32"};

double shareValue(const QString& text)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return 1.0;
    return rounding::roundHalfEven(text.left(slash).toDouble() / text.mid(slash + 1).toDouble(), 10);
}

void insertTable(Connection& c, const SeedTable& seed)
{
    const QStringList lines = QString::fromUtf8(seed.rows).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList columns = lines.front().split(QLatin1Char('\t'));
    QStringList quotedCols, marks;
    for (const QString& col : columns) {
        quotedCols << schema::quoted(col);
        marks << QStringLiteral("?");
    }
    Statement st(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(schema::quoted(QString::fromLatin1(seed.table)), quotedCols.join(QLatin1Char(',')),
                             marks.join(QLatin1Char(','))));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList values = lines[i].split(QLatin1Char('\t'));
        Q_ASSERT(values.size() == columns.size());
        st.reset();
        for (qsizetype k = 0; k < values.size(); ++k) {
            // Column affinity turns numeric texts into numbers.
            if (values[k] == QLatin1String("\\N"))
                st.bindNull(static_cast<int>(k) + 1);
            else
                st.bindText(static_cast<int>(k) + 1, values[k]);
        }
        st.exec();
    }
}

} // namespace

void insertSeedRows(Connection& connection)
{
    Transaction tx(connection);
    for (const SeedTable& seed : kSeed)
        insertTable(connection, seed);
    Statement pay(connection, QStringLiteral("INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (?, ?, ?)"));
    int id = 0;
    for (const char* share : kShares) {
        const QString text = QString::fromUtf8(share);
        pay.reset();
        pay.bindInt64(1, ++id).bindText(2, text).bindDouble(3, shareValue(text));
        pay.exec();
    }
    // The keyword rows the shipped minutes templates use, so a new project expands every keyword.
    Statement rapor(connection,
                    QStringLiteral("INSERT INTO KOD_RAPOR (RAPOR_ADI, \"KEY\", Tip, \"Table\", Field) VALUES (?, ?, ?, ?, ?)"));
    for (const KeywordDef& row : standardKeywordRows()) {
        rapor.reset();
        rapor.bindAll({QStringLiteral("TUTANAK"), row.key, row.tip, row.table, row.field});
        rapor.exec();
    }
    tx.commit();
}

} // namespace orv::db::project
