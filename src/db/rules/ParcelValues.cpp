/*
 * Computes a parcel's undocumented areas and its Ha, m and dm texts from the values in a
 * ParcelValues, with no database access, so the caller copies the results back to its row or SQL.
 * The undocumented part runs first and the area texts second; DeriveOptions decides whether texts
 * are rewritten.
 */
#include "db/rules/ParcelValues.h"

#include "common/AreaText.h"
#include "common/Rounding.h"

namespace orv::db::rules {

namespace {

double num(const std::optional<double>& v)
{
    return v.value_or(0.0);
}

} // namespace

void deriveParcelValues(ParcelValues& p, const DeriveOptions& options)
{
    // For undocumented determination, dry land zeroes the irrigated part and fills the dry part
    // from the area when empty; irrigated land does the reverse.
    if (p.tespit == kTespitBelgesiz) {
        if (p.kuru) {
            p.belgesizSulu = 0.0;
            if (num(p.belgesizKuru) == 0.0)
                p.belgesizKuru = num(p.yuzolcum);
            if (num(p.belgesizToplam) == 0.0)
                p.belgesizToplam = num(p.belgesizKuru);
        } else {
            p.belgesizKuru = 0.0;
            if (num(p.belgesizSulu) == 0.0)
                p.belgesizSulu = num(p.yuzolcum);
            if (num(p.belgesizToplam) == 0.0)
                p.belgesizToplam = num(p.belgesizSulu) * kSuluFactor;
        }
    }
    // Whenever either part is non-zero the total is recomputed, overriding an entered total:
    // irrigated 100 and dry 40 give 100 × 2.5 + 40 = 290.
    if (num(p.belgesizKuru) != 0.0 || num(p.belgesizSulu) != 0.0)
        p.belgesizToplam = num(p.belgesizSulu) * kSuluFactor + num(p.belgesizKuru);

    const double area = num(p.yuzolcum);
    if (area > 0.0) {
        const double rounded = rounding::roundHalfEven(area, 2);
        // The comparison is made at two decimals: 1000.004 against a starting 1000.001 both round
        // to 1000.00, so the texts stay. A negative area leaves them untouched.
        const bool changed = options.newRow || !options.areaAtStart ||
                             rounding::roundHalfEven(*options.areaAtStart, 2) != rounded;
        if (changed) {
            const area::AreaTexts t = area::areaTexts(area);
            p.ha = t.ha;
            p.m = t.m;
            p.dm = t.dm;
        }
    } else if (area == 0.0) {
        // No area, no area texts: old texts would print a size the parcel no longer has.
        const area::AreaTexts none = area::areaTexts(std::nullopt);
        p.ha = none.ha;
        p.m = none.m;
        p.dm = none.dm;
    }
}

} // namespace orv::db::rules
