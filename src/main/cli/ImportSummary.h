#pragma once
// The closing line of the register imports (TESKAD, KayaSoft, …): what was written, from any
// result that counts parcels, pages, owners, rights and pledges.
#include <QString>

namespace orv::cli {

template <typename RegisterImportResult>
QString registerImportSummary(const RegisterImportResult& r)
{
    return QStringLiteral("%1 parsel, %2 kütük sayfası, %3 malik, %4 hak/beyan/şerh, %5 rehin aktarıldı.")
        .arg(r.parcels)
        .arg(r.pages)
        .arg(r.owners)
        .arg(r.rights)
        .arg(r.pledges);
}

} // namespace orv::cli
