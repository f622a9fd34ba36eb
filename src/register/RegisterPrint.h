#pragma once
// Printing the prepared register tables: which page rows a print takes (the six page selections,
// alike for the large and the small book), the print settings read from the settings file at every
// print, and the row source the register layouts walk: one page row at a time with its owner lines,
// rights, annotations, declarations and pledges, so memory does not grow with the register.

#include "register/RegisterTables.h"
#include "reports/Pipeline.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orv {
class IniFile;
}

namespace orv::reg {

enum class PageSelection { All, Declarations, FirstPages, BlankPages, TitlesOnly, AllButFirstAndLast };

// Command-line words: tumu, beyanlar, ilk, bos, tapular, ilk-son-haric.
std::optional<PageSelection> pageSelectionFromWord(const QString& word);
QString pageSelectionWord(PageSelection selection);
// The window's radio-button captions, in the window's order.
QString pageSelectionCaption(PageSelection selection);

// "SELECT <columns> FROM KUTUK_B|K_KUTUK R WHERE … ORDER BY R.ID" for the selection; no values
// are spliced (the markers are constants of the program).
QString pageSelectionSql(RegisterKind kind, PageSelection selection, const QString& columns = QStringLiteral("R.*"));
// Number of page rows and the page-row IDs of a selection (the window's "current/N" box and label).
int countSelectedPages(db::Connection& conn, RegisterKind kind, PageSelection selection);

enum class RegisterSide { Left, Right };

struct FontSetting {
    QString family = QStringLiteral("Arial");
    double size = 9;
};

// Everything the register prints read from the settings file (sections BTAPU, KTAPU, KUTUK).
struct RegisterPrintSettings {
    // Pre-printed margins (mm): [large left, large right, small left, small right].
    struct Margins {
        double left = 15, right = 15, top = 15, bottom = 10;
    };
    Margins margins[4];
    QString yevmiye;  // BTAPU/YEVMIYE
    QString kadastro; // KUTUK/KADASTRO
    FontSetting owner[2];          // BKMALIK/KKMALIK with MFONT ([0] large, [1] small)
    FontSetting page[2], sheet[2], block[2], parcel[2], area[2], place[2], kind[2], nature[2];
    bool areaBold = true;          // BALFONTST
    FontSetting declarations[2];   // BEYANBFONT/BEYANBBOYUT, BEYANKFONT/BEYANKBOYUT
    FontSetting annotations;       // SERHFONT/SERHFONTBOYUT
    bool annotationsGrow = true;   // SERHBOYUT == 1
    double rightsLeft = 231;       // HAKSOL
    QRectF largeNature = QRectF(230.717, 81.756, 85, 11.906);
    QRectF smallNature = QRectF(140.229, 19.8, 71.967, 12.7);
    QRectF smallPageRef = QRectF(12.965, 12.965, 32.279, 6); // KSAYFA_L, KSAYFA_T, KSAYFA_W
};

RegisterPrintSettings readRegisterPrintSettings(const IniFile& ini);

// One page row of a selection at a time, with computed fields: the page columns, SEMT of the work
// area, OWNER1…OWNERn, ISTILK1…, ISTSON1…, ISTPAY1… (owner lines of the page), HAKLAR (rights,
// one line each), SERH (annotations), BEYANLAR (declarations of K_PARSEL_ID), and the pledge
// columns R_HARF, R_MAH, R_KISI, R_BORC, R_FAIZ, R_DERECE, R_MUDDET, R_TRH, R_NO, R_DUSUNCE (one
// line per pledge of K_PARSEL_ID).
class RegisterPagePipeline : public reports::Pipeline {
public:
    RegisterPagePipeline(db::Connection& conn, RegisterKind kind, PageSelection selection);
    ~RegisterPagePipeline() override;
    bool first() override;
    bool next() override;
    bool hasRow() const override { return m_hasRow; }
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    int count() const override;
    // Moves to page `index` (0-based) of the selection; false past the end.
    bool seek(int index);

private:
    void load();
    db::Connection& m_conn;
    RegisterKind m_kind;
    PageSelection m_selection;
    std::unique_ptr<db::Statement> m_pages, m_owners, m_rights, m_declarations, m_pledges;
    QHash<QString, QVariant> m_row;
    QString m_semt;
    bool m_hasRow = false;
    mutable std::optional<int> m_count;
};

} // namespace orv::reg
