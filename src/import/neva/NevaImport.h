#pragma once
// A NEVA work area (a folder of dBASE tables) read into the open project, one of two ways:
//   Minutes  ("Aktar"):        persons, shares, cadastre staff, natures, localities, settlement,
//                              parcels, owners, acquisition texts and rights of the minutes;
//   Register ("Kütüğe Aktar"): the large register pages (KUTUK_B), their owner lines (MALIK_B)
//                              and rights (KUTUK_HAKLAR), ready for printing.
//
// The folder is only read: every table either path needs is opened before anything changes (a
// missing or unreadable one stops the run with "<TABLO>.DBF okunamadı!!!"), the tables are copied
// into a scratch schema, the owner slots are read into a scratch work table there, and the joined
// declaration, annotation and right texts and the nature and locality numbers are worked out
// there. The project is written in one transaction; a failure, a cancel or a "Hayır" leaves it as
// it was.
//
// Owner slots: a MALIK.DBF / MALIK1.DBF row holds up to 20 owners in columns suffixed 1 … 20
// (SIRA_NO, AD, SOYAD, BABA, PAY, UYRUK, NUFUS_YE — NUFUS_YA in slot 8 —, CILT, SAYFA, DOGUM_TA,
// ADRES, CINS, PAYI, PAYDA). Reading stops at the first slot whose SIRA_NO is empty or whose SIRA_NO
// column the table lacks; a row whose first slot is empty gives no owner.

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::importer {

class SourceDatabase;
struct SourceTable;

enum class NevaPath { Minutes, Register };

// "Nevaoku".
QString nevaAction();

inline constexpr int kNevaSlots = 20;

// The tables a path reads, as file base names ("MALIK", "PARSEL", …).
QStringList nevaTables(NevaPath path);

// "<TABLO>.DBF okunamadı!!!"
QString nevaUnreadableMessage(const QString& table);

// "Bu klasördeki parseller projede zaten kayıtlı, aktarım yapılmadı: <ada>/<parsel>, …"
QString nevaAlreadyImportedMessage(const QStringList& parcels);

// One owner slot as the work table keeps it.
struct NevaOwner {
    qint64 ada = 0, parsel = 0;
    QVariant siraNo;
    QString ad, soyad, babaad, pay, uyruk, nufKayYer, cilt, sayfa, dogumTrh, adres;
    QString cinsiyet, yakinlik; // yakinlik: register path only
    qint64 payi = 0, payda = 0;
};

// Sex and kinship word of a CINS text: Minutes "Oğlu" → ("ERKEK", ""), "Kızı" → ("KADIN", ""),
// else ("." , ""); Register "Oğlu"/"OĞLU" → ("E", "Oğlu"), "Kızı"/"KIZI" → ("K", "Kızı"), else
// (".", ".").
std::pair<QString, QString> nevaSex(const QString& cins, NevaPath path);

// The owner slots of one owner-table row (see above). Empty names, volume, page and birth date
// become "."; in the register path also empty registry place, share text and nationality.
std::vector<NevaOwner> nevaOwnerSlots(const SourceTable& table, const QVariantList& row, NevaPath path);

// Where the slot columns of an owner table are (-1: the table lacks the column); found once per
// table, so that the rows are read without looking names up.
struct NevaSlotLayout {
    struct Slot {
        int siraNo = -1, ad = -1, soyad = -1, baba = -1, pay = -1, uyruk = -1, nufus = -1, cilt = -1, sayfa = -1,
            dogum = -1, adres = -1, cins = -1, payi = -1, payda = -1;
    };
    int ada = -1, parsel = -1;
    std::vector<Slot> columns; // up to the first slot whose SIRA_NO column is missing
};
NevaSlotLayout nevaSlotLayout(const SourceTable& table);
std::vector<NevaOwner> nevaOwnerSlots(const NevaSlotLayout& layout, const QVariantList& row, NevaPath path);

// A staff name split into first name and surname: two words → first word and second; three or
// more → the first two words and the rest; one word → surname alone.
std::pair<QString, QString> splitNevaStaffName(const QString& name);

// The share text of an owner: its PAY text; when that is empty, "TAM" for a whole share and
// "<payi>/<payda>" otherwise (numerator and denominator 0 read as 1).
QString nevaShareText(const NevaOwner& owner);

// Page numbering of the register path. The input: the volume and page of each parcel in volume and
// page order. The output: for each parcel its row ID, and the IDs of the volume separators. A gap
// in the page numbers skips one ID; a change of volume puts a separator between the pages.
struct NevaPagePlan {
    std::vector<qint64> pageIds;
    std::vector<qint64> separatorIds;
};
NevaPagePlan planNevaPages(const std::vector<std::pair<QString, qint64>>& volumeAndPage);

struct NevaResult {
    bool ok = false;        // committed
    bool cancelled = false; // stopped by the user, or "Hayır"
    int owners = 0;         // owner slots read (both owner tables)
    int persons = 0;        // KISI rows added (owners and staff)
    int parcels = 0;        // PARSEL rows (Minutes) or register pages of parcels (Register)
    int ownerRows = 0;      // MALIK rows (Minutes) or MALIK_B rows (Register)
    int texts = 0;          // PARSEL_TUTANAK rows (Minutes)
    int rights = 0;         // HAKLAR rows (Minutes) or KUTUK_HAKLAR rows (Register)
    int separators = 0;     // volume separator rows (Register)
    bool pledges = false;   // REHINLER.DBF holds a pledge ("Rehin var"; not transferred)
    QStringList warnings;   // what the record rules said, shown once as one list
};

// Runs one path on an open source. Messages: the refusal of a repeated "Aktar"; the question
// "KUTUK_B Tablosu Tekrar Oluşturulsun mu?" when KUTUK_B or MALIK_B holds rows; the warning list;
// "Rehin var"; "Aktarım Tamamlandı" (Minutes) or "Aktarım Tamamlandı!!!" (Register); "işlem iptal
// edildi" for a "Hayır" or a cancel; the engine's message on failure.
NevaResult importNeva(db::Connection& project, const SourceDatabase& source, NevaPath path, Messenger& messenger,
                      Progress& progress);

// The same for a folder: one that cannot be read gives "Kaynak veritabanı okunamadı: <klasör>".
NevaResult importNevaFolder(db::Connection& project, const QString& folder, NevaPath path, Messenger& messenger,
                            Progress& progress);

} // namespace orv::importer
