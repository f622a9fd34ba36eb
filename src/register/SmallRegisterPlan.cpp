// The small register computed in memory from the large register's rows and lines.
#include "register/SmallRegister.h"

namespace orv::reg {
namespace {

// A volume separator row, with only the id and the separator key set.
RegisterPage separator(qint64 id)
{
    RegisterPage p;
    p.id = id;
    p.parcelKey = kVolumeSeparator;
    return p;
}

// "57/1": a small page's reference to its large page.
QString pageRef(const QString& largePage, int n)
{
    return largePage + QLatin1Char('/') + QString::number(n);
}

} // namespace

// Walks the sources in order and gives every row, separators included, the next serial id.
// pageCount counts real pages only, and after each kPagesPerVolume-th page a separator row opens
// the next volume.
SmallRegisterPlan planSmallRegister(const SmallRegisterInput& in)
{
    SmallRegisterPlan plan;
    static const std::vector<OwnerLine> kNoLines;
    qint64 serial = 0;
    int pageCount = 0;
    int volume = 1;
    for (const RegisterPage& src : in.sources) {
        ++serial;
        ++pageCount;
        const auto found = in.lines.find(src.parcelKey);
        const std::vector<OwnerLine>& lines = found == in.lines.end() ? kNoLines : found->second;
        // The number of small pages this source's owner lines fill.
        const int pages = pagesFor(static_cast<int>(lines.size()), kSmallPageLines);
        const QString large = QString::number(src.sayfa.toLongLong());

        // The first small page is the large page in the small volume, without the area; later
        // pages carry the identification only.
        RegisterPage first = src;
        first.id = serial;
        first.continuation = false;
        first.cilt = volume;
        first.yuzolcum = QVariant();
        first.mSayfa = large;
        // The first page links to "large/1" only when continuation pages follow.
        first.mabaat = pages > 1 ? QVariant(pageRef(large, 1)) : QVariant();
        plan.pages.push_back(std::move(first));

        std::vector<qint64> keys{src.parcelKey};
        for (int n = 2; n <= pages; ++n) {
            ++serial;
            // The count is tested before this page is counted. If the first page was the last of a
            // volume, this continuation gets a separator and the next volume first, and the serial
            // skips one id for the separator.
            if (pageCount % kPagesPerVolume == 0) {
                ++volume;
                plan.pages.push_back(separator(serial));
                ++serial;
            }
            ++pageCount;
            RegisterPage next = src;
            next.id = serial;
            next.parcelKey = smallContinuationKey(src.parcelKey, n);
            next.continuation = true;
            next.cilt = volume;
            next.yuzolcum = next.ha = next.m = next.dm = next.nitelik = next.nevi = QVariant();
            // Continuation n is "large/(n-1)" and points to "large/n" until the last. For large
            // page 57 with three small pages: 57 points to 57/1, 57/1 to 57/2, and 57/2 to
            // nothing.
            next.mSayfa = pageRef(large, n - 1);
            next.mabaat = n < pages ? QVariant(pageRef(large, n)) : QVariant();
            keys.push_back(next.parcelKey);
            plan.pages.push_back(std::move(next));
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            OwnerLine line = lines[k];
            // Line k (counting from 1) goes to the key of the small page pageOfLine puts it on;
            // keys holds the first page's key, then each continuation's key in order.
            line.pageKey = keys[static_cast<std::size_t>(pageOfLine(static_cast<int>(k) + 1, kSmallPageLines) - 1)];
            plan.lines.push_back(std::move(line));
        }
        // A volume filled exactly by this source's last page closes with a separator, so the next
        // source starts in the new volume.
        if (pageCount % kPagesPerVolume == 0) {
            ++serial;
            ++volume;
            plan.pages.push_back(separator(serial));
        }
    }
    // Two blank rows end the register and take the last serial ids.
    for (int i = 0; i < 2; ++i) {
        RegisterPage blank;
        blank.id = ++serial;
        blank.parcelKey = kBlankPage;
        plan.pages.push_back(std::move(blank));
    }
    chainLinks(plan.pages);
    // The first page found by findContinuationKeyCollision is reported by its "ada/parsel", and
    // prepareSmallRegister then refuses to write.
    if (const auto at = findContinuationKeyCollision(plan.pages))
        plan.keyCollision = parcelLabel(plan.pages[*at].ada, plan.pages[*at].parsel);
    return plan;
}

} // namespace orv::reg
