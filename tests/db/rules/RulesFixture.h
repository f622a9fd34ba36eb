#pragma once
// A small project with the code tables the record rules read, a data module with the rules
// attached and every dataset open, and a messenger that records every text.

#include "common/AppContext.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::test {

// Persons: 1 Ali Yılmaz (male), 2 Ayşe Kaya (female, dead), 3 Veli Demir (no sex row),
// 4..6 officials. Shares: 1 TAM, 2 İştirak, 3 1/2, 4 1/3, 5 1/4, 6 1/6.
// Parcels: 1 = 101/5 (TESPIT 4, EDINIM 1), 2 = 101/6 locked, 3 = 102/1 (TESPIT 2, EDINIM 1).
inline const char* kRulesSeed = R"(
    INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'İştirak', 1), (3, '1/2', 0), (4, '1/3', 0),
        (5, '1/4', 0), (6, '1/6', 0);
    INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('E', 'oğlu'), ('K', 'kızı');
    INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, OLM_TRH) VALUES
        (1, 'Ali', 'Yılmaz', 'Hasan', 'E', NULL), (2, 'Ayşe', 'Kaya', 'Mehmet', 'K', '1990-05-01'),
        (3, 'Veli', 'Demir', 'Osman', NULL, NULL), (4, 'Muhtar', 'Bir', '', 'E', NULL),
        (5, 'Teknisyen', 'Bir', '', 'E', NULL), (6, 'Teknisyen', 'İki', '', 'E', NULL),
        (7, 'Bilir', 'Bir', '', 'E', NULL), (8, 'Bilir', 'İki', '', 'E', NULL);
    INSERT INTO MUHTAR (KISI_ID) VALUES (4);
    INSERT INTO KAD_TEK (KISI_ID) VALUES (5), (6);
    INSERT INTO BILIRKISI (KISI_ID) VALUES (7), (8);
    INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) VALUES (1, 2, 3, 4.5, 5);
    INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, Ha, m, dm, TESPIT, EDINIM, KURU, SENETSIZLST, KILITLI,
        BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES
        (1, 101, 5, 1000, '-', '1000', '00', 4, 1, 1, 1, 0, 1000, 1000),
        (2, 101, 6, 500, '-', '0500', '00', 4, 1, 1, 1, 1, 500, 500),
        (3, 102, 1, 800, '-', '0800', '00', 2, 1, 1, 1, 0, 0, 0);
    INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY) VALUES (1, 2, 1, 1);
    INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (2, 1, 1);
)";

class RulesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("p.tkdb"));
        {
            db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
            db::schema::createSchema(c);
            c.execScript(QString::fromUtf8(kRulesSeed));
            seed(c);
        }
        db::rules::attachRecordRules(dm, ctx);
        dm.connectTo(path);
        dm.openAll();
        msg.clear();
    }
    virtual void seed(db::Connection&) {}

    db::Dataset& ds(const char* name) { return dm.ds(QString::fromLatin1(name)); }
    db::Connection& conn() { return dm.Conn(); }
    qlonglong count(const QString& sql, const QVariantList& params = {})
    {
        return conn().scalar(sql, params).toLongLong();
    }
    void toParcel(qlonglong id) { ASSERT_TRUE(ds("Parsel").locate(QStringLiteral("ID"), id)); }
    // Adds a detail row under the current parcel and posts it.
    db::PostResult addRow(const char* dataset, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        db::Dataset& d = ds(dataset);
        EXPECT_TRUE(d.append());
        for (const auto& [f, v] : values)
            d.setValue(QString::fromLatin1(f), v);
        return d.post();
    }

    QTemporaryDir dir;
    QString path;
    AppState state;
    RecordingMessenger msg;
    NullProgress progress;
    AppContext ctx{state, msg, progress, &dm};
    db::TFrmDm dm;
};

} // namespace orv::test
