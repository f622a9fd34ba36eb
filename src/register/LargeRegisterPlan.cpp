// The large register computed in memory: page rows, owner lines, links and the findings that
// refuse a run. No database here, so importers and tests use it on plain data.
#include "common/Dates.h"
#include "register/LargeRegister.h"
#include "register/OwnerText.h"

namespace orv::reg {
namespace {

QVariant textOrNull(const QString& s)
{
    // An empty text is stored as a null value, so an unformatted date gives NULL rather than "".
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A page row with the identification every page of a parcel carries.
RegisterPage identification(qint64 id, qint64 key, const RegisterParcel& p, const LargeRegisterInput& in)
{
    // Each page of a parcel repeats its volume, page, block, parcel, sheet, village and quarter.
    // parcelKey tells the first page, continuation pages and special rows apart.
    RegisterPage page;
    page.id = id;
    page.parcelKey = key;
    page.cilt = p.cilt;
    page.sayfa = p.sayfa;
    page.ada = p.ada;
    page.parsel = p.parsel;
    page.pafta = p.pafta;
    page.koy = in.koy;
    page.mah = in.mah;
    page.edinim = kCadastreAcquisition;
    return page;
}

// Owner lines of one parcel, with the joint-ownership brackets: ISTILK on a group's first line,
// ISTPAY on its middle line (position ⌈size / 2⌉), ISTSON on its last line.
void addOwnerLines(const RegisterParcel& parcel, const std::vector<RegisterOwner>& owners,
                   const std::vector<qint64>& pageKeys, const LargeRegisterInput& in, LargeRegisterPlan& plan)
{
    // This group state belongs to one parcel. Each call starts again at group 0, so groups never
    // run across parcels.
    int currentGroup = 0;
    int position = 0;
    int size = 0;
    int middle = 0;
    for (std::size_t k = 0; k < owners.size(); ++k) {
        const RegisterOwner& o = owners[k];
        OwnerLine line;
        // pageOfLine gives the 1-based page for the line's 1-based position, and subtracting 1
        // indexes pageKeys. With N lines per page, owner N+1 lands on pageKeys[1], the first
        // continuation page. pageKeys must hold one key per needed page.
        line.pageKey = pageKeys[static_cast<std::size_t>(pageOfLine(static_cast<int>(k) + 1, kLargePageLines) - 1)];
        line.ad = o.ad;
        line.soyad = o.soyad;
        line.babaad = o.babaad;
        line.yakinlik = o.yakinlik;
        line.pay = o.pay;
        line.malik = composeOwnerText(o.ad, o.soyad, o.babaad, o.yakinlik, o.pay);
        line.nufKayYer = o.nufKayYer;
        line.dogumTrh = o.dogumTrh;
        line.uyruk = o.uyruk;
        line.cinsiyet = o.cinsiyet;
        line.haneKutuk = o.haneKutuk;
        if (o.group > 0) {
            line.istGrubu = o.group;
            // A change of group number starts a new group. This relies on owners being sorted by
            // group.
            if (o.group != currentGroup) {
                currentGroup = o.group;
                position = 1;
                line.istIlk = QString::number(o.group);
                const auto it = in.groupSizes.find({parcel.id, o.group});
                size = it == in.groupSizes.end() ? 0 : it->second;
                // middle is ⌈size/2⌉: size 5 gives 3 and size 4 gives 2. When no count was found,
                // size and middle are 0 and never equal a position, so the group gets ISTILK but
                // no ISTPAY or ISTSON.
                middle = (size + 1) / 2;
            }
            if (position == middle)
                line.istPay = o.groupShare;
            // In a one-member group, the only line gets ISTILK, ISTPAY and ISTSON together,
            // because position, middle and size are all 1.
            if (position == size)
                line.istSon = QString::number(o.group);
            ++position;
        }
        plan.lines.push_back(std::move(line));
    }
}

QString ownerName(const RegisterOwner& o)
{
    // Produces the owner's name for finding messages, trimmed so that a missing part leaves no
    // stray space.
    return (o.ad.toString().trimmed() + QLatin1Char(' ') + o.soyad.toString().trimmed()).trimmed();
}

} // namespace

QString listForMessage(const QStringList& items, int limit)
{
    // Example: 45 items with limit 40 give the first 40 lines plus "… ve 5 kayıt daha".
    QStringList shown = items.mid(0, limit);
    if (items.size() > limit)
        shown << QStringLiteral("… ve %1 kayıt daha").arg(items.size() - limit);
    return shown.join(QLatin1Char('\n'));
}

LargeRegisterPlan planLargeRegister(const LargeRegisterInput& in)
{
    LargeRegisterPlan plan;
    plan.parcels = static_cast<int>(in.parcels.size());
    // A parcel without owner rows uses this empty list, so it still gets its first page and no
    // owner lines.
    static const std::vector<RegisterOwner> kNoOwners;
    // serial is the page ID. It rises once per page, continuation page and volume separator, so
    // IDs follow plan order.
    qint64 serial = 0;
    for (std::size_t i = 0; i < in.parcels.size(); ++i) {
        const RegisterParcel& p = in.parcels[i];
        const QString label = parcelLabel(p.ada, p.parsel);
        ++serial;
        int needed = 1;
        // A disputed parcel gets one page with the disputed key and no owner lines. Its shares and
        // registration date are not checked.
        if (p.disputed) {
            plan.pages.push_back(identification(serial, kDisputedPage, p, in));
        } else {
            const auto found = in.owners.find(p.id);
            const std::vector<RegisterOwner>& owners = found == in.owners.end() ? kNoOwners : found->second;
            for (const RegisterOwner& o : owners)
                if (!o.shareResolved)
                    plan.unresolvedShares << label + QLatin1Char(' ') + ownerName(o);
            if (!p.registered.isValid())
                plan.missingDates << label;
            const QVariant ednTrh = textOrNull(dates::format(p.registered));
            needed = pagesFor(static_cast<int>(owners.size()), kLargePageLines);
            // Continuation pages are numbered from the parcel's own page number onward.
            const int firstPage = p.sayfa.toInt();

            RegisterPage first = identification(serial, p.id, p, in);
            first.yuzolcum = p.yuzolcum;
            first.ha = p.ha;
            first.m = p.m;
            first.dm = p.dm;
            first.mevkii = p.mevkii;
            first.nitelik = p.nitelik;
            first.nevi = p.nevi;
            first.ednTrh = ednTrh;
            // mabaat holds the number of the next page. Example: SAYFA 40 and needed 3 give the
            // first page mabaat 41, then page 41 with mabaat 42, then page 42 with none.
            if (needed > 1)
                first.mabaat = firstPage + 1;
            plan.pages.push_back(std::move(first));

            // The first page's key is the parcel id, followed by one continuation key per extra
            // page, in page order.
            std::vector<qint64> pageKeys{p.id};
            for (int s = 2; s <= needed; ++s) {
                ++serial;
                RegisterPage next = identification(serial, largeContinuationKey(p.id, s), p, in);
                next.continuation = true;
                next.sayfa = firstPage + s - 1;
                next.mevkii = p.mevkii;
                next.ednTrh = ednTrh;
                if (s < needed)
                    next.mabaat = firstPage + s;
                pageKeys.push_back(next.parcelKey);
                plan.pages.push_back(std::move(next));
            }
            addOwnerLines(p, owners, pageKeys, in, plan);
        }

        if (i + 1 < in.parcels.size()) {
            const RegisterParcel& next = in.parcels[i + 1];
            if (next.cilt == p.cilt) {
                // The reservation is the page gap to the next parcel in the same volume. Example:
                // SAYFA 40, with the next parcel at 43, reserves 3; needing 4 pages overflows, and
                // needing 2 is underused.
                const int reserved = next.sayfa.toInt() - p.sayfa.toInt();
                if (needed > reserved)
                    plan.overflowing << label;
                else if (needed < reserved)
                    plan.underused << label;
            } else {
                // A volume change gets a separator row carrying only an ID and the separator key.
                // No overflow check is made across volumes or after the last parcel.
                ++serial;
                RegisterPage separator;
                separator.id = serial;
                separator.parcelKey = kVolumeSeparator;
                plan.pages.push_back(std::move(separator));
            }
        }
    }

    if (!plan.pages.empty()) {
        const RegisterPage& last = plan.pages.back();
        // Blank pages are added after the last page, from its ID, page number and volume.
        auto blanks = fillLastVolume(last.id, last.sayfa.toInt(), last.cilt);
        plan.pages.insert(plan.pages.end(), std::make_move_iterator(blanks.begin()),
                          std::make_move_iterator(blanks.end()));
    }
    // Links are chained only after every page, separator and blank page is in place.
    chainLinks(plan.pages);
    // Only the first collision is reported, labelled with that page's block and parcel.
    if (const auto at = findContinuationKeyCollision(plan.pages))
        plan.keyCollision = parcelLabel(plan.pages[*at].ada, plan.pages[*at].parsel);
    return plan;
}

} // namespace orv::reg
