/*
 * Tests the fee controls against a project database created in a temporary folder. A small fixture
 * holds one fee-rate row and five parcels. Each test runs a control and reads the parcel fee
 * columns back, checking amounts as rate × base / 1000, where base is area × unit value plus
 * building value. Besides the bulk run by nature, locality or dry/irrigated values, the tests
 * cover owner exemption behind a question, one-decimal rounding, the table-wide rate update,
 * building values by age band and the command line. The last test matches the bulk run against a
 * row-by-row reference, value for value and storage class for storage class.
 */
#include "controls/BulkFees.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/rules/FeeRate.h"
#include "db/Template.h"
#include "sample/SampleGenerator.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::controls;
using orv::db::Connection;

namespace {

// Four parcels: titled/untitled, present/absent, own rate/table rate, exempt; plus a locked one.
struct FeeProject {
    // The temporary folder owns the database file and, being declared first, is destroyed after
    // the connection that uses it.
    QTemporaryDir dir;
    Connection conn;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;

    // Creates the schema and a fee row with rates 9, 5.4, 5.4 and 4 and a minimum of 0. Parcel 1
    // is titled and dry; parcel 2 has a building value of 500; parcel 3 has its own rate 9 and
    // nature 2, whose unit value is NULL. Parcel 4 is exempt with nature 3, which has no row, and
    // parcel 5 is locked.
    FeeProject()
    {
        conn.open(dir.filePath(QStringLiteral("harc.tkdb")), Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        conn.execScript(QStringLiteral(
            "INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) VALUES (9, 5.4, 5.4, 4, 0);"
            "INSERT INTO KOD_NITELIK (ID, ADI, BIRIM_DEGER) VALUES (1, 'Tarla', 2), (2, 'Bağ', NULL);"
            "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kocadere'), (2, 'Yukarıova');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, BINA_DEGERI, HARC_ORANI, TAPULU, MUAF, KILITLI, NITELIK, SOKAK_MEVKI, KURU) VALUES "
            "(1, 101, 1, 1000, 0, 0, 1, 0, 0, 1, 1, 1),"
            "(2, 101, 2, 1000, 500, 0, 0, 0, 0, 1, 2, 0),"
            "(3, 101, 3, 2000, 0, 9, 0, 0, 0, 2, 1, 1),"
            "(4, 101, 4, 3000, 0, 0, 0, 1, 0, 3, 2, 0),"
            "(5, 101, 5, 3000, 0, 0, 0, 0, 1, 1, 1, 1);"));
    }

    struct Fee {
        double unit, base, amount, rate;
        int exempt;
        QVariant present;
    };
    // Reads one parcel's fee columns; an unknown id leaves every number zero and the presence
    // invalid.
    Fee fee(int id)
    {
        Fee f{};
        conn.forEach(QStringLiteral("SELECT BIRIM_M2, HARCA_ESAS_DEGER, TUTAR, HARC_ORANI, MUAF, HAZIR_BULUNAN FROM PARSEL WHERE ID = ?"),
                     {id}, [&](db::Statement& st) {
                         // Presence is kept as a QVariant so that NULL, an integer and text can be
                         // told apart.
                         f = {st.real(0), st.real(1), st.real(2), st.real(3), static_cast<int>(st.int64(4)), st.value(5)};
                     });
        return f;
    }
};

} // namespace

TEST(BulkFee, AllParcelsWithTableRatesOwnRatesExemptionAndLock)
{
    FeeProject p;
    BulkFeeRequest req;
    req.all = true;
    req.unitValue = 10;
    req.ownerPresent = true;
    // With every parcel, a unit value of 10 and the owner present, four parcels are computed and
    // the locked parcel 5 is only counted.
    const auto r = runBulkFee(p.conn, req, p.state, p.messenger, p.progress);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, 4);
    EXPECT_EQ(r.lockedSkipped, 1);

    // Titled and present: BIL_TAPULU 9 on 10000 → 90.
    auto f = p.fee(1);
    EXPECT_DOUBLE_EQ(f.base, 10000);
    EXPECT_DOUBLE_EQ(f.amount, 90);
    EXPECT_DOUBLE_EQ(f.rate, 9);
    EXPECT_EQ(f.present.toInt(), 1);
    // Untitled and present: BILM_TAPULU 5.4 on 10000 + 500 → 56.70.
    f = p.fee(2);
    EXPECT_DOUBLE_EQ(f.base, 10500);
    EXPECT_DOUBLE_EQ(f.amount, 56.7);
    // Own rate 9 kept, presence untouched.
    f = p.fee(3);
    // 2000 × 10 = 20000 at rate 9 gives 180.
    EXPECT_DOUBLE_EQ(f.amount, 180);
    EXPECT_DOUBLE_EQ(f.rate, 9);
    EXPECT_TRUE(f.present.isNull());
    // Exempt: fee 0, base and unit written.
    f = p.fee(4);
    EXPECT_DOUBLE_EQ(f.amount, 0);
    EXPECT_EQ(f.exempt, 1);
    // 3000 × 10 = 30000.
    EXPECT_DOUBLE_EQ(f.base, 30000);
    EXPECT_DOUBLE_EQ(f.unit, 10);
    // Locked: untouched.
    f = p.fee(5);
    EXPECT_DOUBLE_EQ(f.amount, 0);
    EXPECT_DOUBLE_EQ(f.base, 0);

    // With no nature chosen, the notice leaves the nature name empty (hence the double space) and
    // names the present rate because ownerPresent is set.
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Niteliği  olan parsellerin seçilen harç oranlarına göre hesap edilecektir. \n"
                                          " 0 olan harç oranları \"Tapusuz hazır bulunan\" olarak alınacaktır."),
                           QStringLiteral("Harc hesaplama işlemi tamamlandı.\nKilitli olduğu için hesaplanmayan parsel sayısı: 1")}));
    EXPECT_TRUE(p.state.blgUyar);
}

TEST(BulkFee, NatureFilterWithNatureUnitValues)
{
    FeeProject p;
    BulkFeeRequest req;
    req.natureId = 1;
    req.unitValue = 7;
    req.useNatureUnits = true;
    // Nature 1 selects parcels 1, 2 and 5, and useNatureUnits replaces the typed 7 with the
    // nature's unit value of 2.
    runBulkFee(p.conn, req, p.state, p.messenger, p.progress);
    EXPECT_DOUBLE_EQ(p.fee(1).unit, 2);      // nature unit value
    EXPECT_DOUBLE_EQ(p.fee(1).amount, 10.8); // titled, absent: 5.4 × 2000 / 1000
    EXPECT_DOUBLE_EQ(p.fee(2).unit, 2);
    EXPECT_DOUBLE_EQ(p.fee(3).unit, 0);      // another nature: not selected
    EXPECT_TRUE(p.messenger.texts().first().startsWith(QStringLiteral("Niteliği Tarla olan parsellerin")));
    // ownerPresent is false here, so the notice names the absent rate.
    EXPECT_TRUE(p.messenger.texts().first().contains(QStringLiteral("\"Tapusuz hazır bulunmayan\"")));

    // An empty nature unit value counts 0; a nature without a row keeps the typed value.
    p.messenger.clear();
    // The request is reset so the nature filter does not carry into the all-parcels run.
    req = {};
    req.all = true;
    req.unitValue = 7;
    req.useNatureUnits = true;
    runBulkFee(p.conn, req, p.state, p.messenger, p.progress);
    EXPECT_DOUBLE_EQ(p.fee(3).unit, 0); // Bağ: BIRIM_DEGER empty
    EXPECT_DOUBLE_EQ(p.fee(4).unit, 7); // nature 3 has no row
}

TEST(BulkFee, LocalityAndBothFilters)
{
    FeeProject p;
    BulkFeeRequest req;
    req.localityId = 2;
    req.unitValue = 1;
    EXPECT_EQ(runBulkFee(p.conn, req, p.state, p.messenger, p.progress).computed, 2); // parcels 2 and 4
    req.natureId = 1;
    EXPECT_EQ(runBulkFee(p.conn, req, p.state, p.messenger, p.progress).computed, 1); // parcel 2
}

TEST(BulkFee, DryAndIrrigatedUnitValues)
{
    FeeProject p;
    BulkFeeRequest req;
    // The dry/irrigated mode computes all four unlocked parcels without the all flag. It takes the
    // dry value for parcels with KURU set and the irrigated value otherwise.
    req.mode = BulkFeeRequest::Mode::DryIrrigated;
    req.dryUnitValue = 3;
    req.irrigatedUnitValue = 8;
    const auto r = runBulkFee(p.conn, req, p.state, p.messenger, p.progress);
    EXPECT_EQ(r.computed, 4);
    EXPECT_DOUBLE_EQ(p.fee(1).unit, 3);
    EXPECT_DOUBLE_EQ(p.fee(2).unit, 8);
    // No nature notice on this tab.
    EXPECT_EQ(p.messenger.texts(),
              QStringList{QStringLiteral("Harc hesaplama işlemi tamamlandı.\nKilitli olduğu için hesaplanmayan parsel sayısı: 1")});
}

TEST(BulkFee, NothingPickedIsRefusedAndFailureRestoresTheSwitch)
{
    FeeProject p;
    BulkFeeRequest req;
    req.unitValue = 10;
    // With no all flag, nature or locality, the run is refused before any write.
    EXPECT_FALSE(runBulkFee(p.conn, req, p.state, p.messenger, p.progress).ok);
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Harcı hesaplanacak parselleri seçiniz.")});
    EXPECT_DOUBLE_EQ(p.fee(1).base, 0);

    // A database failure midway leaves BlgUyar as it was and writes nothing.
    p.conn.execScript(QStringLiteral("CREATE TRIGGER bozuk BEFORE UPDATE ON PARSEL WHEN NEW.ID = 3 BEGIN SELECT RAISE(ABORT, 'bozuk'); END;"));
    req.all = true;
    EXPECT_THROW(runBulkFee(p.conn, req, p.state, p.messenger, p.progress), db::DbError);
    EXPECT_TRUE(p.state.blgUyar);
    // Parcel 1 comes before parcel 3, yet it has no base, so the whole run is undone and not just
    // the failing row.
    EXPECT_DOUBLE_EQ(p.fee(1).base, 0);
}

TEST(BulkFee, OwnerExemptionAsksFirst)
{
    FeeProject p;
    // Person 7 owns parcels 1 and 2, and every parcel starts with an amount of 50 and a rate of 5.
    p.conn.execScript(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (7, 'Ayşe', 'Yılmaz');"
                                     "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 7, 1), (2, 7, 1);"
                                     "UPDATE PARSEL SET TUTAR = 50, HARC_ORANI = 5;"));
    // The queued answers decline the first call's question and accept the second's.
    p.messenger.queueAnswers({false, true});
    EXPECT_FALSE(exemptOwnerParcels(p.conn, 7, p.messenger));
    EXPECT_DOUBLE_EQ(p.fee(1).amount, 50);
    EXPECT_TRUE(exemptOwnerParcels(p.conn, 7, p.messenger));
    EXPECT_DOUBLE_EQ(p.fee(1).amount, 0);
    EXPECT_EQ(p.fee(2).exempt, 1);
    // Parcel 3 has no owner row for person 7 and keeps its 50.
    EXPECT_DOUBLE_EQ(p.fee(3).amount, 50);
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Maliği Ayşe Yılmaz olan Parseller Harçtan Muaf Bırakılacaktır."),
                           QStringLiteral("İşlem İptal Edildi!!!"),
                           QStringLiteral("Maliği Ayşe Yılmaz olan Parseller Harçtan Muaf Bırakılacaktır."),
                           QStringLiteral("İşlem Tamamlandı!!!")}));
    p.messenger.clear();
    // Person id 0 is refused with a message, and no question is asked.
    EXPECT_FALSE(exemptOwnerParcels(p.conn, 0, p.messenger));
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Kişi seçiniz.")});
}

TEST(BulkFee, OneDecimalRoundingAndTableWideUpdate)
{
    FeeProject p;
    p.conn.execScript(QStringLiteral("UPDATE PARSEL SET TUTAR = 12.25 WHERE ID = 1; UPDATE PARSEL SET TUTAR = 12.34 WHERE ID = 2;"));
    // The rounding asks first; the queued yes lets it through.
    p.messenger.queueAnswers({true});
    EXPECT_TRUE(roundAllFeesToOneDecimal(p.conn, p.messenger));
    // Half-to-even on one decimal: 12.25 goes to 12.2, while 12.34 simply drops its last digit.
    EXPECT_DOUBLE_EQ(p.fee(1).amount, 12.2);
    EXPECT_DOUBLE_EQ(p.fee(2).amount, 12.3);

    // Sets a minimum of 30, bases of 10000 for present parcels 1 and 2, and a base of 1000 for
    // parcel 3, whose presence is NULL.
    p.conn.execScript(QStringLiteral("UPDATE HARC SET MIN_HARC = 30;"
                                     "UPDATE PARSEL SET HARCA_ESAS_DEGER = 10000, HAZIR_BULUNAN = 1 WHERE ID IN (1, 2);"
                                     "UPDATE PARSEL SET HARCA_ESAS_DEGER = 1000 WHERE ID = 3;"));
    updateFeeAmountsTableWide(p.conn, p.messenger);
    // The table-wide update rewrites rates from the fee row. Parcel 1 gets 9 (9 × 10000 / 1000 =
    // 90), and parcel 3's own rate of 9 is replaced by 4.
    EXPECT_DOUBLE_EQ(p.fee(1).rate, 9);
    EXPECT_DOUBLE_EQ(p.fee(1).amount, 90);
    // Parcel 2 is untitled and present and takes 5.4: 5.4 × 10000 / 1000 = 54.
    EXPECT_DOUBLE_EQ(p.fee(2).amount, 54);
    EXPECT_DOUBLE_EQ(p.fee(3).rate, 4);
    EXPECT_DOUBLE_EQ(p.fee(3).amount, 30); // 4 raised to the minimum
    EXPECT_DOUBLE_EQ(p.fee(4).amount, 0);  // exempt
    EXPECT_EQ(p.messenger.texts().last(), QStringLiteral("En Düşük Harç Miktarları Güncellendi"));
}

TEST(BulkFee, BuildingValuesByAgeBandAndSkippedBuildings)
{
    FeeProject p;
    // One depreciation row gives a percentage per age band, and one unit price is 100. The six
    // buildings on parcel 1 include ages 20, 21 and 76, a negative age, a missing price row and a
    // NULL age.
    p.conn.execScript(QStringLiteral(
        "INSERT INTO ASINMA_PAYI (ID, NEVI, A_PAYI_0_3, A_PAYI_4_5, A_PAYI_6_10, A_PAYI_11_15, A_PAYI_16_20, A_PAYI_21_30,"
        " A_PAYI_31_40, A_PAYI_41_50, A_PAYI_51_75, A_PAYI_75) VALUES (1, 'Betonarme', 0, 5, 10, 15, 20, 30, 40, 50, 60, 70);"
        "INSERT INTO BIRIM_FIYAT (ID, NEVI, DEGER, TIP) VALUES (1, 'Betonarme Konut', 100, 1);"
        "INSERT INTO BINA (ID, PARSEL_ID, BIRIM_F_ID, BINA_M2, BINA_YAS) VALUES "
        "(1, 1, 1, 100, 20), (2, 1, 1, 100, 21), (3, 1, 1, 100, 76), (4, 1, 1, 50, -1), (5, 1, 9, 70, 10), (6, 1, 1, 10, NULL);"));
    const auto r = computeBuildingValues(p.conn, 1, p.messenger);
    EXPECT_EQ(r.computed, 3);
    // Value is area × price less the band's percentage: 100 × 100 at 20 % gives 8000, at 30 % (age
    // 21) 7000, and at 70 % (over 75) 3000.
    EXPECT_DOUBLE_EQ(r.total, 8000 + 7000 + 3000);
    // The negative age, the unknown price row and the NULL age are skipped, and a skipped building
    // keeps a NULL value.
    EXPECT_EQ(r.skipped.size(), 3);
    EXPECT_DOUBLE_EQ(p.conn.scalar(QStringLiteral("SELECT ASINMA FROM BINA WHERE ID = 2")).toDouble(), 30);
    EXPECT_TRUE(p.conn.scalar(QStringLiteral("SELECT DEGER FROM BINA WHERE ID = 4")).isNull());
    // Skipped buildings are reported in a single message, not one per building.
    ASSERT_EQ(p.messenger.texts().size(), 1);
    EXPECT_TRUE(p.messenger.texts().first().startsWith(QStringLiteral("Yaşı veya cinsi eksik")));
}

TEST(BulkFee, CommandLineRunsWithTheScreensMessages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cli.tkdb"));
    {
        Connection c(path, Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        c.execScript(QStringLiteral(
            "INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) VALUES (9, 5.4, 5.4, 4, 0);"
            "INSERT INTO KOD_NITELIK (ID, ADI, BIRIM_DEGER) VALUES (1, 'İnce Tarla', 2);"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK) VALUES (1, 1, 1, 1000, 1);"));
    }
    // The nature is matched without regard to Turkish case, and the unit accepts a decimal comma,
    // giving 1000 × 2.5 = 2500.
    auto r = orv::test::runCli({QStringLiteral("fees"), path, QStringLiteral("--nature"), QStringLiteral("ince tarla"),
                                QStringLiteral("--unit"), QStringLiteral("2,5")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Harc hesaplama işlemi tamamlandı."))) << r.out.toStdString();
    {
        Connection c(path);
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT TUTAR FROM PARSEL")).toDouble(), 10); // 2500 × 4 / 1000
    }
    r = orv::test::runCli({QStringLiteral("fees"), path});
    // Nothing picked exits with 1 and puts the screen's refusal text on stderr.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Harcı hesaplanacak parselleri seçiniz."))) << r.err.toStdString();
    r = orv::test::runCli({QStringLiteral("fees"), path, QStringLiteral("--nature"), QStringLiteral("Yok")});
    // An unknown nature and an unparsable number exit with 2, distinct from the refusal's 1.
    EXPECT_EQ(r.exitCode, 2);
    r = orv::test::runCli({QStringLiteral("fees"), path, QStringLiteral("--all"), QStringLiteral("--unit"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 2);
    // Numbers that are no finite number are refused, naming the option, and no fee is touched.
    for (const char* bad : {"NaN", "inf", "1e308", "12a5"}) {
        r = orv::test::runCli({QStringLiteral("fees"), path, QStringLiteral("--all"), QStringLiteral("--unit"), QString::fromLatin1(bad)});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_TRUE(r.err.contains(QStringLiteral("--unit: \"%1\" bir sayı değil.").arg(QString::fromLatin1(bad)))) << r.err.toStdString();
        // The dry/irrigated command refuses the same inputs for --dry.
        r = orv::test::runCli({QStringLiteral("fees-dry-irrigated"), path, QStringLiteral("--dry"), QString::fromLatin1(bad)});
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
    {
        Connection c(path);
        // The amount is still the 10 from the first run, so none of the refused calls wrote
        // anything.
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT TUTAR FROM PARSEL")).toDouble(), 10);
    }
    // Turkish grouping is read as everywhere else.
    r = orv::test::runCli({QStringLiteral("fees"), path, QStringLiteral("--all"), QStringLiteral("--unit"), QStringLiteral("1.234,5")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // --no and --yes answer the rounding's question: declining exits with 1 and accepting with 0.
    r = orv::test::runCli({QStringLiteral("--no"), QStringLiteral("fees-round"), path});
    EXPECT_EQ(r.exitCode, 1);
    r = orv::test::runCli({QStringLiteral("--yes"), QStringLiteral("fees-round"), path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Yuvarlatma İşlemi Tamamlandı."))) << r.out.toStdString();
}

// The run writes numbers as numbers: amounts and rates as reals, flags as integers, and a presence
// it does not decide stays exactly as stored.
TEST(BulkFee, WrittenValuesKeepTheirStorageClasses)
{
    FeeProject p;
    // Parcel 3 has its own rate, so its text presence 'E' must come through the run untouched.
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET HAZIR_BULUNAN = 'E' WHERE ID = 3"));
    BulkFeeRequest req;
    req.all = true;
    req.unitValue = 10;
    ASSERT_TRUE(runBulkFee(p.conn, req, p.state, p.messenger, p.progress).ok);
    const auto kinds = [&](int id) {
        QStringList out;
        p.conn.forEach(QStringLiteral("SELECT typeof(BIRIM_M2), typeof(HARCA_ESAS_DEGER), typeof(TUTAR), typeof(MUAF), "
                                      "typeof(HARC_ORANI), typeof(HAZIR_BULUNAN) FROM PARSEL WHERE ID = ?"),
                       {id}, [&](db::Statement& st) {
                           for (int c = 0; c < 6; ++c)
                               out << st.text(c);
                       });
        return out.join(QLatin1Char(' '));
    };
    // Parcel 1 takes its rate from the table, so its presence is written as an integer flag.
    EXPECT_EQ(kinds(1), QStringLiteral("real real real integer real integer"));
    EXPECT_EQ(kinds(3), QStringLiteral("real real real integer real text"));
    EXPECT_EQ(p.fee(3).present.toString(), QStringLiteral("E"));
    // The exempt parcel without a rate takes the untitled-absent rate of the HARC row.
    EXPECT_EQ(kinds(4), QStringLiteral("real real real integer real null"));
    EXPECT_DOUBLE_EQ(p.fee(4).rate, 4);
}

namespace {

// The bulk run as it was written first, one UPDATE a parcel in block/parcel order: the reference the
// set-based write must match value for value and type for type.
void bulkFeeRowByRow(Connection& conn, const BulkFeeRequest& request)
{
    const bool natureTab = request.mode == BulkFeeRequest::Mode::NatureLocality;
    const FeeRates rates = readFeeRates(conn);
    // All updates share one transaction, which is committed only after every row.
    db::Transaction tx(conn);
    db::Statement update(conn, QStringLiteral("UPDATE PARSEL SET BIRIM_M2 = ?, HARCA_ESAS_DEGER = ?, TUTAR = ?, MUAF = ?, "
                                              "HARC_ORANI = ?, HAZIR_BULUNAN = ? WHERE ID = ?"));
    // The condition starts from an always-true 1 so that each filter can be appended with AND, and
    // parameters are added in the same order.
    QString where = QStringLiteral("1");
    QVariantList params;
    if (request.natureId) {
        where += QStringLiteral(" AND p.NITELIK = ?");
        params << *request.natureId;
    }
    if (request.localityId) {
        where += QStringLiteral(" AND p.SOKAK_MEVKI = ?");
        params << *request.localityId;
    }
    // The LEFT JOIN keeps parcels whose nature has no row, giving NULL in n.ID.
    conn.forEach(QStringLiteral("SELECT p.ID, p.YUZOLCUM, p.BINA_DEGERI, p.HARC_ORANI, p.TAPULU, p.MUAF, p.KILITLI, p.KURU, "
                                "n.ID, n.BIRIM_DEGER, p.HAZIR_BULUNAN FROM PARSEL p LEFT JOIN KOD_NITELIK n ON n.ID = p.NITELIK "
                                "WHERE %1 ORDER BY p.ADA, p.PARSEL").arg(where),
                 params, [&](db::Statement& st) {
                     // Locked parcels are skipped without any write.
                     if (st.int64(6) != 0)
                         return;
                     const ParcelFeeInput in{st.real(1), st.real(2), st.real(3), st.int64(4) != 0, st.int64(5) != 0};
                     double unit = request.unitValue;
                     // The dry/irrigated tab picks its unit by KURU. Otherwise the typed value is
                     // used, replaced by the nature's value (0 when NULL) when useNatureUnits is
                     // set and the parcel's nature row exists.
                     if (!natureTab)
                         unit = st.int64(7) != 0 ? request.dryUnitValue : request.irrigatedUnitValue;
                     else if (request.useNatureUnits && !st.isNull(8))
                         unit = st.isNull(9) ? 0.0 : st.real(9);
                     const ParcelFeeResult fee = bulkParcelFee(in, unit, {request.ownerPresent, request.exempt}, rates);
                     // When defaultFeeRate gives no value, the computed rate is written as it is.
                     const double rate = db::rules::defaultFeeRate(fee.rate, rates.bilmTapulusuz).value_or(fee.rate);
                     // One prepared statement serves every row, so it is reset before rebinding.
                     update.reset();
                     update.bindDouble(1, fee.unitValue).bindDouble(2, fee.base).bindDouble(3, fee.amount);
                     update.bindInt64(4, fee.exempt ? 1 : 0).bindDouble(5, rate);
                     // Presence is written as 0 or 1 only when the rate came from the table;
                     // otherwise the stored value is bound back unchanged, NULL or text included.
                     update.bind(6, fee.rateFromTable ? QVariant(qint64(fee.ownerPresent ? 1 : 0)) : st.value(10));
                     update.bindInt64(7, st.int64(0));
                     update.exec();
                 });
    tx.commit();
}

// Every fee column of every parcel as SQL literals (exact values with their storage classes).
QStringList feeColumns(Connection& conn)
{
    QStringList out;
    // quote() renders each value as an SQL literal, so 12 and 12.0, or 1 and '1', differ in the
    // comparison.
    conn.forEach(QStringLiteral("SELECT ID, quote(BIRIM_M2), quote(HARCA_ESAS_DEGER), quote(TUTAR), quote(MUAF), "
                                "quote(HARC_ORANI), quote(HAZIR_BULUNAN) FROM PARSEL ORDER BY ID"),
                 {}, [&](db::Statement& st) {
                     QStringList row;
                     for (int c = 0; c < 7; ++c)
                         row << st.text(c);
                     out << row.join(QLatin1Char(' '));
                 });
    return out;
}

} // namespace

// A generated work area with locked parcels, own rates, exemptions, titles, presences of every kind
// and parcels without an area: the run gives exactly what the row-by-row write gave.
TEST(BulkFee, SameValuesAsTheRowByRowWrite)
{
    test::TempHome home;
    QTemporaryDir dir;
    // createProject returns the path of the database it creates.
    const QString path = db::project::createProject(dir.filePath(QStringLiteral("alan")));
    {
        Connection c(path);
        NullProgress p;
        // The 400 matches the row count checked for every request below.
        sample::generateSample(c, {400, 7}, p);
        // Moduli over ID spread locks, own rates, exemptions, titles, dry flags, four kinds of
        // presence, missing areas and building values over the parcels. Natures get unit values,
        // with every third one NULL. Some parcels point to a nature with no row, and every third
        // parcel is moved to nature 1 and locality 1 for the chosen-filter request.
        c.execScript(QStringLiteral(
            "DELETE FROM HARC; INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) "
            "VALUES (9, 5.4, 5.4, 4, 25);"
            "UPDATE PARSEL SET KILITLI = (ID % 17 = 0), HARC_ORANI = CASE WHEN ID % 5 = 0 THEN 7.5 ELSE 0 END, "
            "MUAF = (ID % 11 = 0), TAPULU = (ID % 3 = 0), KURU = (ID % 2 = 0), "
            "HAZIR_BULUNAN = CASE ID % 4 WHEN 0 THEN NULL WHEN 1 THEN 1 WHEN 2 THEN 'E' ELSE 0 END, "
            "YUZOLCUM = CASE WHEN ID % 23 = 0 THEN NULL ELSE YUZOLCUM END, BINA_DEGERI = (ID % 7) * 1000.5;"
            "UPDATE KOD_NITELIK SET BIRIM_DEGER = CASE WHEN ID % 3 = 0 THEN NULL ELSE ID * 1.25 END;"
            "UPDATE PARSEL SET NITELIK = 99999 WHERE ID % 13 = 0;"
            "UPDATE PARSEL SET NITELIK = 1, SOKAK_MEVKI = 1 WHERE ID % 3 = 1;"));
    }
    BulkFeeRequest all;
    all.all = true;
    all.unitValue = 12.35;
    BulkFeeRequest natureUnits = all;
    natureUnits.useNatureUnits = true;
    natureUnits.ownerPresent = true;
    BulkFeeRequest dryIrrigated;
    dryIrrigated.mode = BulkFeeRequest::Mode::DryIrrigated;
    dryIrrigated.dryUnitValue = 3.5;
    dryIrrigated.irrigatedUnitValue = 8.125;
    dryIrrigated.exempt = true;
    BulkFeeRequest chosen;
    chosen.natureId = 1;
    chosen.localityId = 1;
    chosen.unitValue = 4.75;
    chosen.useNatureUnits = true;
    // The requests run one after another on the same file, so each reference copy is taken from
    // the file's current state and both sides start equal.
    for (const BulkFeeRequest& request : {all, natureUnits, dryIrrigated, chosen}) {
        const QString reference = dir.filePath(QStringLiteral("ref.tkdb"));
        QFile::remove(reference);
        ASSERT_TRUE(QFile::copy(path, reference));
        Connection expected(reference);
        bulkFeeRowByRow(expected, request);
        Connection actual(path);
        AppState state;
        RecordingMessenger messenger;
        NullProgress progress;
        const BulkFeeResult run = runBulkFee(actual, request, state, messenger, progress);
        ASSERT_TRUE(run.ok);
        // Each request must both compute parcels and skip locked ones, so neither path goes
        // untested.
        EXPECT_GT(run.computed, 0);
        EXPECT_GT(run.lockedSkipped, 0);
        const QStringList want = feeColumns(expected);
        ASSERT_EQ(want.size(), 400);
        EXPECT_EQ(feeColumns(actual), want);
    }
}
