// Page conventions of the register tables. (The area's namespace is orv::reg: `register` is a
// keyword of the language.)
#include "register/RegisterPages.h"

#include <limits>
#include <unordered_map>

namespace orv::reg {
namespace {

// The decimal digits of `head` followed by those of `tail`, read as a number, plus `base`.
qint64 appendDigits(qint64 head, qint64 tail, qint64 base)
{
    // A negative number would put a minus sign in the middle of the joined digits, so it gives -1
    // instead.
    if (head < 0 || tail < 0)
        return -1;
    bool ok = false;
    // Joining as text: head 123 and tail 1 give "1231", then 1231. toLongLong fails once the
    // digits no longer fit in 64 bits.
    const qint64 joined = (QString::number(head) + QString::number(tail)).toLongLong(&ok);
    // Comparing against max − base keeps the addition itself from overflowing.
    if (!ok || joined > std::numeric_limits<qint64>::max() - base)
        return -1;
    return joined + base;
}

} // namespace

bool isMarker(qint64 key)
{
    return key == kVolumeSeparator || key == kBlankPage || key == kDisputedPage;
}

int pagesFor(int lines, int perPage)
{
    // Uses ceiling division: 31 lines at 30 per page → (31 + 29) / 30 = 2, and 30 lines → 1. No
    // lines still gives one page. perPage must be positive.
    if (lines <= 0)
        return 1;
    return (lines + perPage - 1) / perPage;
}

int pageOfLine(int line, int perPage)
{
    return (line + perPage - 1) / perPage;
}

qint64 largeContinuationKey(qint64 parcelKey, int page)
{
    return appendDigits(parcelKey, page - 1, kLargeContinuationBase);
}

qint64 smallContinuationKey(qint64 largeKey, int page)
{
    return appendDigits(largeKey, page - 1, kSmallContinuationBase);
}

std::vector<RegisterPage> fillLastVolume(qint64 lastId, int lastPage, const QVariant& volume, int pagesPerVolume)
{
    std::vector<RegisterPage> blanks;
    // A zero divisor in the modulo below would be undefined, so no blanks are made.
    if (pagesPerVolume <= 0)
        return blanks;
    qint64 id = lastId;
    int page = lastPage;
    // Ids continue one by one from lastId: lastId 500 with page 98 gives ids 501 and 502 with
    // pages 99 and 100.
    while (page % pagesPerVolume != 0) {
        ++id;
        ++page;
        RegisterPage p;
        p.id = id;
        p.parcelKey = kBlankPage;
        p.sayfa = page;
        p.cilt = volume;
        blanks.push_back(std::move(p));
    }
    return blanks;
}

std::vector<qint64> chainLinks(const std::vector<qint64>& parcelKeys)
{
    std::vector<qint64> links(parcelKeys.size());
    for (std::size_t i = 0; i < parcelKeys.size(); ++i)
        links[i] = i == 0 ? kVolumeSeparator : parcelKeys[i - 1];
    return links;
}

void chainLinks(std::vector<RegisterPage>& pages)
{
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i].linkKey = i == 0 ? kVolumeSeparator : pages[i - 1].parcelKey;
}

std::optional<std::size_t> findContinuationKeyCollision(const std::vector<RegisterPage>& pages)
{
    std::unordered_map<qint64, int> uses;
    uses.reserve(pages.size());
    // Counts each key over continuation pages and non-marker first pages. Marker rows that are not
    // continuations are left out, because they legitimately repeat.
    for (const RegisterPage& p : pages)
        if (p.continuation || !isMarker(p.parcelKey))
            ++uses[p.parcelKey];
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const RegisterPage& p = pages[i];
        // A continuation is reported when its key is negative (the -1 from a failed appendDigits),
        // a marker, or counted more than once. The index is the first such page in vector order.
        if (p.continuation && (p.parcelKey < 0 || isMarker(p.parcelKey) || uses[p.parcelKey] > 1))
            return i;
    }
    return std::nullopt;
}

QString parcelLabel(const QVariant& ada, const QVariant& parsel)
{
    return ada.toString() + QLatin1Char('/') + parsel.toString();
}

} // namespace orv::reg
