#pragma once
// Writing register pages and owner lines into the page tables, and the side tables of rights and
// pledges. Plain prepared inserts; the caller holds the transaction.

#include "common/Progress.h"
#include "register/RegisterPages.h"

#include <memory>
#include <vector>

namespace orv::db {
class Connection;
class Statement;
} // namespace orv::db

namespace orv::reg {

enum class RegisterKind { Large, Small };

// KUTUK_B / K_KUTUK and MALIK_B / MALIK_K.
QString pageTable(RegisterKind kind);
QString lineTable(RegisterKind kind);

// The columns of a page row in the order readPage and PageWriter use them.
QString pageColumns();
// A page row read by "SELECT <pageColumns()> FROM KUTUK_B / K_KUTUK".
RegisterPage readPage(db::Statement& st);

// Prepared inserts of single rows, for writers that walk their own loop.
class PageWriter {
public:
    PageWriter(db::Connection& conn, RegisterKind kind);
    ~PageWriter();
    void write(const RegisterPage& page);

private:
    std::unique_ptr<db::Statement> m_insert;
};

class OwnerLineWriter {
public:
    OwnerLineWriter(db::Connection& conn, RegisterKind kind);
    ~OwnerLineWriter();
    void write(const OwnerLine& line);

private:
    RegisterKind m_kind;
    std::unique_ptr<db::Statement> m_insert;
};

// Inserts the pages; one progress step per page when `progress` is given, stopping early when it
// is cancelled (the caller then rolls back).
void insertPages(db::Connection& conn, RegisterKind kind, const std::vector<RegisterPage>& pages,
                 Progress* progress = nullptr);
// Inserts the owner lines in order (their autonumber ID keeps that order). MALIK_K takes the
// columns it has; its ISTILK and ISTSON are numbers.
void insertOwnerLines(db::Connection& conn, RegisterKind kind, const std::vector<OwnerLine>& lines);

// KUTUK_HAKLAR and KUTUK_REHINLER from HAKLAR and REHINLER without the rows of disputed parcels:
// each table is dropped where it exists and created with its final column types (BEYANLAR a memo;
// the pledgee as text, "AD SOYAD" of the person; record number and date as text, the date as
// dd/MM/yyyy), then filled by one INSERT … SELECT.
void rebuildRightsAndPledges(db::Connection& conn);

// How an importer's pledge amounts are kept: as numbers, or as the source's texts (debt, interest,
// rank and record number as VARCHAR(250), and every rights text a memo).
enum class PledgeAmounts { Numbers, Texts };

// KUTUK_HAKLAR and KUTUK_REHINLER dropped where they exist and created empty with the same final
// column types, for importers that fill them from another package's data.
void recreateEmptyRightsAndPledges(db::Connection& conn, PledgeAmounts amounts = PledgeAmounts::Numbers);

} // namespace orv::reg
