/*
 * Declares PostingProject. Its constructor opens a new database in a temporary folder, creates the
 * schema and inserts the code rows, persons, parcels, owners, lawsuits, rights and pledges the
 * posting tests read. Tests hand its connection, state, messenger and progress to the builder and
 * compare results through rows() and count().
 */
#pragma once
// A small work area for the posting tests, on a bare schema: ordinary, flagged, exempt, disputed,
// block-0, ownerless and forest parcels, owners in joint-ownership groups, an owner whose share
// points nowhere and one whose sex has no code row, rights and two pledges.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QStringList>
#include <QTemporaryDir>

namespace orv::test {

// Members are built in declaration order and destroyed in reverse, so the temporary folder exists
// before the connection opens its file and outlives it.
struct PostingProject {
    QTemporaryDir dir;
    db::Connection conn;
    AppState state;
    // Keeps every message for inspection by kind; tests queue answers on it for the rebuild
    // question.
    RecordingMessenger messenger{true};
    // Progress that tests may cancel before a build.
    NullProgress progress;

    PostingProject()
    {
        // Creates the database file inside the temporary folder.
        conn.open(dir.filePath(QStringLiteral("aski.tkdb")), db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        // KOD_PAY maps share IDs to names, and 2 is İŞTİRAK with value 0. KISI 5 has sex X, which
        // has no KOD_CINSIYET row. MALIK 8 points at share 99, which has no KOD_PAY row. The
        // forest owners of parcel 7 use VIST_PAY and ISTGRUBU for two joint groups plus one owner
        // without a group.
        conn.execScript(QStringLiteral(
            "INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı');"
            "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'İŞTİRAK', 0), (3, '1/2', 0.5),"
            " (4, '1/3', 0.3333333333), (5, '1/4', 0.25);"
            "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla'), (2, 'Orman');"
            "INSERT INTO KOD_TESPIT (ID, ADI) VALUES (1, 'Tapu');"
            "INSERT INTO KOD_EDINIM (ID, ADI) VALUES (1, 'Adına');"
            "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kocadere');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, ADRES, TC_KIMLIK_NO, DOGUM_TRH) VALUES"
            " (1, 'Ali', 'Kaya', 'Veli', 'ERKEK', 'Merkez Mah.', '11111111110', '01/01/1950'),"
            " (2, 'Ayşe', 'Kaya', 'Veli', 'KADIN', 'Merkez Mah.', NULL, NULL),"
            " (3, 'Hasan', 'Demir', 'Osman', 'erkek', 'Yukarı Mah.', '22222222220', NULL),"
            " (4, 'Fatma', 'Demir', 'Osman', 'KADIN', NULL, NULL, NULL),"
            " (5, 'Mehmet', 'Yıldız', 'Ahmet', 'X', 'Aşağı Mah.', NULL, NULL),"
            " (6, 'Zeynep', 'Yıldız', 'Ahmet', 'KADIN', 'Aşağı Mah.', NULL, NULL),"
            " (7, 'Emine', 'Çelik', 'Hüseyin', 'KADIN', 'Orman Mah.', NULL, NULL),"
            " (8, 'Mustafa', 'Çelik', 'Hüseyin', 'ERKEK', 'Orman Mah.', NULL, NULL);"
            // Parcels: 1 plain, 2 flagged with three owners, rights and pledges, 3 flagged exempt in
            // block 0, 4 flagged disputed, 5 flagged without owners, 6 flagged with incomplete
            // owners, 7-9 forest (grouped; exempt disputed block 0; without owners).
            "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, TESPIT, EDINIM,"
            " TUTAR, HARC_ORANI, HARCA_ESAS_DEGER, MUAF, INCELENECEK, ORMAN_TUTANAGI, SAYFA, CILT, DUSUNCELER) VALUES"
            " (1, 101, 1, 'F1', 1250.5, '-', '1250', '50', 1, 1, 1, 1, 12.5, 4, 3125, 0, 0, 0, 1, 1, NULL),"
            " (2, 101, 2, 'F1', 20000, '-2-', '0000', '00', 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 2, 1, 'Not'),"
            " (3, 0, 5, 'F2', 300, '-', '0300', '00', 1, NULL, NULL, NULL, 7, 4, 1750, 1, 1, 0, 3, 1, NULL),"
            " (4, 101, 3, 'F1', 400, '-', '0400', '00', 1, 1, 1, 1, 1.6, 4, 400, 0, 1, 0, 4, 1, NULL),"
            " (5, 102, 1, 'F3', 500, '-', '0500', '00', 1, 1, 1, 1, NULL, NULL, NULL, 0, 1, 0, 5, 1, NULL),"
            " (6, 102, 2, 'F3', 600, '-', '0600', '00', 1, 1, 1, 1, 2.4, 4, 600, 0, 1, 0, 6, 1, NULL),"
            " (7, 103, 1, 'F4', 90000, '-9-', '0000', '00', 2, 1, 1, 1, 36, 4, 9000, 0, 0, 1, 7, 1, NULL),"
            " (8, 0, 7, 'F4', 700, '-', '0700', '00', 2, 1, 1, 1, 2.8, 4, 700, 1, 0, 1, 8, 1, NULL),"
            " (9, 103, 2, 'F4', 800, '-', '0800', '00', 2, 1, 1, 1, 3.2, 4, 800, 0, 0, 1, 9, 1, NULL);"
            // Owners (MALIK.ID gives the order inside a parcel).
            "INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES"
            " (1, 2, 2, 5, NULL, 0), (2, 2, 1, 3, NULL, 0), (3, 2, 3, 5, NULL, 0),"
            " (4, 3, 4, 1, NULL, 0),"
            " (5, 4, 1, 3, NULL, 0), (6, 4, 2, 3, NULL, 0),"
            " (7, 6, 5, 3, NULL, 0), (8, 6, 6, 99, NULL, 0),"
            " (20, 7, 8, 2, 4, 2), (21, 7, 7, 2, 4, 2), (22, 7, 1, 3, NULL, NULL), (23, 7, 2, 2, 3, 1),"
            " (24, 7, 3, 2, 3, 1), (25, 7, 4, 2, 3, 1),"
            " (26, 8, 5, 3, NULL, 0), (27, 8, 6, 3, NULL, 0);"
            "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO) VALUES (4, '2024/1'), (8, '2024/2');"
            "INSERT INTO HAKLAR (PARSEL_ID, SERH, HAKLAR, BEYANLAR) VALUES"
            " (2, 'Kira şerhi', NULL, 'Bina vardır'), (2, '', 'Geçit hakkı', NULL), (7, NULL, NULL, 'Orman sınırı');"
            "INSERT INTO REHINLER (PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO,"
            " DUSUNCELER) VALUES (2, 'A', 'Ziraat', 3, 1500.5, 12, 1, '5 yıl', '2020-03-05', 44, NULL),"
            " (2, 'B', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    }

    // The rows of a table in ID order, the given columns joined by "|" (NULL as "∅").
    QStringList rows(const QString& table, const QString& columns, const QString& where = {})
    {
        QStringList out;
        // Columns, table and filter are spliced into the SQL as text, so table may be a subquery
        // and where must start with WHERE; the source needs an ID column for the ordering.
        conn.forEach(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY ID").arg(columns, table, where), {},
                     [&](db::Statement& st) {
                         QStringList cells;
                         // NULL is printed as ∅ to tell it apart from an empty string, which
                         // prints as nothing.
                         for (int i = 0; i < st.columnCount(); ++i)
                             cells << (st.isNull(i) ? QStringLiteral("∅") : st.value(i).toString());
                         out << cells.join(QLatin1Char('|'));
                     });
        return out;
    }
    // Row count of a table, or of any source spliced in as its name.
    int count(const QString& table) { return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

} // namespace orv::test
