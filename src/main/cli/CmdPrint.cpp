// print: runs a registered report layout on a project and writes a PDF file or the page text dump.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "deeds/TitleDeeds.h"
#include "posting/PostingAddresses.h"
#include "posting/layouts/PostingLayouts.h"
#include "register/layouts/RegisterLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QFileInfo>

namespace orv::cli {
namespace {

using namespace orv::reports;

// Used only in the unknown-report message, to list every registered name separated by commas.
QString layoutList(const ReportRegistry& registry)
{
    return registry.names().join(QStringLiteral(", "));
}

// The registered name of a register side from the words of "print register"; the page selection
// and the paper go into the options.
QString registerLayoutName(const QString& book, const QString& side, bool preprinted, bool bigPaper,
                           const QString& select, QMap<QString, QString>& options)
{
    // Maps the words to RegisterLayoutOptions: --book must be large or small and --side must be
    // left or right. Ruled pages are used unless --preprinted is given, and --big-paper is
    // accepted only together with --preprinted. For example, "--book small --side right
    // --preprinted" gives a Small, Right, unruled layout name.
    reg::layouts::RegisterLayoutOptions o;
    if (book == QLatin1String("large"))
        o.book = reg::RegisterKind::Large;
    else if (book == QLatin1String("small"))
        o.book = reg::RegisterKind::Small;
    else
        throw UsageError(QStringLiteral("--book large ya da --book small verilmeli."));
    if (side == QLatin1String("left"))
        o.side = reg::RegisterSide::Left;
    else if (side == QLatin1String("right"))
        o.side = reg::RegisterSide::Right;
    else
        throw UsageError(QStringLiteral("--side left ya da --side right verilmeli."));
    if (bigPaper && !preprinted)
        throw UsageError(QStringLiteral("--big-paper yalnız --preprinted ile kullanılır."));
    o.ruled = !preprinted;
    // With no --select, "tumu" is used. The word itself is checked but stored as text in SECIM,
    // and BUYUK_KAGIT is set only for big paper. Both overwrite any --option with the same key.
    const QString word = select.isEmpty() ? QStringLiteral("tumu") : select;
    if (!reg::pageSelectionFromWord(word))
        throw UsageError(QStringLiteral("Bilinmeyen sayfa seçimi: %1 (tumu, beyanlar, ilk, bos, tapular ya da "
                                        "ilk-son-haric)")
                             .arg(word));
    options.insert(QStringLiteral("SECIM"), word);
    if (bigPaper)
        options.insert(QStringLiteral("BUYUK_KAGIT"), QStringLiteral("1"));
    return reg::layouts::registerReportName(o);
}

int runPrint(Context& ctx)
{
    // minutes-bulk is recognised only as the first argument, in any case, before any option is
    // taken. The whole context is handed to runMinutesBulk.
    if (ctx.args.value(0).compare(QLatin1String("minutes-bulk"), Qt::CaseInsensitive) == 0)
        return runMinutesBulk(ctx);
    const QString pdf = ctx.takeOption(QStringLiteral("pdf"));
    const QString dump = ctx.takeOption(QStringLiteral("dump"));
    QMap<QString, QString> options;
    // --option may be repeated. Each one is taken until takeOption returns empty, and split at the
    // first '='. The key is trimmed and uppercased and the value is kept as it is: "font=10" gives
    // FONT="10", and "A=b=c" gives A="b=c". Text without '=', or with an empty key such as "=x",
    // is a usage error.
    for (QString opt = ctx.takeOption(QStringLiteral("option")); !opt.isEmpty();
         opt = ctx.takeOption(QStringLiteral("option"))) {
        const int eq = opt.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError(QStringLiteral("Seçenek ANAHTAR=DEĞER biçiminde olmalı: %1").arg(opt));
        options.insert(opt.left(eq).trimmed().toUpper(), opt.mid(eq + 1));
    }
    // The list prints: the person of a single-person print, where the control signatures go and
    // the parcel choice of the owner parcel print.
    if (const QString person = ctx.takeOption(QStringLiteral("person")); !person.isEmpty()) {
        // --person must parse as a whole number, and it is stored trimmed as KISI_ID. Like the
        // named options below, it replaces any --option that set the same key.
        bool ok = false;
        person.toLongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--person bir KISI_ID sayısı olmalı: %1").arg(person));
        options.insert(QStringLiteral("KISI_ID"), person.trimmed());
    }
    if (const QString where = ctx.takeOption(QStringLiteral("signatures")); !where.isEmpty()) {
        if (where != QLatin1String("every") && where != QLatin1String("last"))
            throw UsageError(QStringLiteral("--signatures every ya da last olmalı: %1").arg(where));
        options.insert(QStringLiteral("SIGNATURES"), where);
    }
    if (const QString filter = ctx.takeOption(QStringLiteral("filter")); !filter.isEmpty()) {
        if (filter != QLatin1String("all") && filter != QLatin1String("disputed") && filter != QLatin1String("undisputed"))
            throw UsageError(QStringLiteral("--filter all, disputed ya da undisputed olmalı: %1").arg(filter));
        options.insert(QStringLiteral("FILTER"), filter);
    }
    // BELGESIZMALIK comes from the application state only when no --option set it, so "--option
    // BELGESIZMALIK=0" wins over the state.
    if (!options.contains(QStringLiteral("BELGESIZMALIK")))
        options.insert(QStringLiteral("BELGESIZMALIK"), ctx.state.belgesizMalik ? QStringLiteral("1") : QStringLiteral("0"));
    // The deeds and the survey folder: blocks, the block/parcel of "Seçime Göre Süz", the order of
    // the register deeds.
    const QString blocks = ctx.takeOption(QStringLiteral("blocks"));
    if (!blocks.isEmpty())
        options.insert(QStringLiteral("BLOCKS"), blocks);
    const QString deedAda = ctx.takeOption(QStringLiteral("ada"));
    const QString deedParsel = ctx.takeOption(QStringLiteral("parsel"));
    const bool byOwner = ctx.takeFlag(QStringLiteral("by-owner"));
    const bool byParcel = ctx.takeFlag(QStringLiteral("by-parcel"));
    // --by-parcel sets ORDER=parcel. --by-owner adds no option, but it leaves numberPages on for
    // the register deeds.
    if (byOwner && byParcel)
        throw UsageError(QStringLiteral("--by-owner ile --by-parcel birlikte verilemez."));
    if (byParcel)
        options.insert(QStringLiteral("ORDER"), QStringLiteral("parcel"));
    // "print minutes": the minutes of one parcel, by side.
    const QString parcel = ctx.takeOption(QStringLiteral("parcel"));
    QStringList sides;
    // Side flags are collected in a fixed order. More than one is rejected for minutes, and any
    // side flag is rejected for other layouts.
    for (const char* side : {"front", "back", "duplex", "commission"})
        if (ctx.takeFlag(QString::fromLatin1(side)))
            sides << QString::fromLatin1(side);
    // The posting outputs: which posting, which separator lines, identity numbers in the addresses.
    const bool forest = ctx.takeFlag(QStringLiteral("forest"));
    const QString lines = ctx.takeOption(QStringLiteral("lines"));
    const bool tc = ctx.takeFlag(QStringLiteral("tc"));
    // "print register": the register sides, by book, side, paper and page selection.
    const QString book = ctx.takeOption(QStringLiteral("book"));
    const QString registerSide = ctx.takeOption(QStringLiteral("side"));
    const QString select = ctx.takeOption(QStringLiteral("select"));
    const bool preprinted = ctx.takeFlag(QStringLiteral("preprinted"));
    const bool bigPaper = ctx.takeFlag(QStringLiteral("big-paper"));
    QString layoutName = ctx.takePositional(QStringLiteral("LAYOUT"));
    const QString project = ctx.takePositional(QStringLiteral("PROJECT"));
    ctx.expectNoMore();
    // The layout word "minutes" (any case) becomes a real layout name. The text of --parcel must
    // split into two whole numbers, and the trimmed parts go into ADA and PARSEL. "--parcel 101/7"
    // with no side flag gives TUTANAK_DUBLEX, and --front gives TUTANAK_ON.
    if (layoutName.compare(QLatin1String("minutes"), Qt::CaseInsensitive) == 0) {
        const QStringList adaParsel = parcel.split(QLatin1Char('/'));
        bool okAda = false, okParsel = false;
        if (adaParsel.size() == 2) {
            adaParsel[0].toInt(&okAda);
            adaParsel[1].toInt(&okParsel);
        }
        if (!okAda || !okParsel)
            throw UsageError(QStringLiteral("--parcel ADA/PARSEL biçiminde verilmeli (örnek: --parcel 101/7)."));
        if (sides.size() > 1)
            throw UsageError(QStringLiteral("--front, --back, --duplex ve --commission seçeneklerinden yalnız biri verilebilir."));
        options.insert(QStringLiteral("ADA"), adaParsel[0].trimmed());
        options.insert(QStringLiteral("PARSEL"), adaParsel[1].trimmed());
        const QString side = sides.value(0, QStringLiteral("duplex"));
        layoutName = side == QLatin1String("front")        ? QStringLiteral("TUTANAK_ON")
                     : side == QLatin1String("back")       ? QStringLiteral("TUTANAK_ARKA")
                     : side == QLatin1String("commission") ? QStringLiteral("KOMISYON_DUBLEX")
                                                           : QStringLiteral("TUTANAK_DUBLEX");
    } else if (!parcel.isEmpty() || !sides.isEmpty()) {
        throw UsageError(QStringLiteral("--parcel ve yüz seçenekleri yalnız \"print minutes\" ile kullanılır."));
    }

    // "register" (any case) is replaced by the name that registerLayoutName builds. The
    // register-only options are rejected with any other layout.
    if (layoutName.compare(QLatin1String("register"), Qt::CaseInsensitive) == 0) {
        layoutName = registerLayoutName(book, registerSide, preprinted, bigPaper, select, options);
    } else if (!book.isEmpty() || !registerSide.isEmpty() || !select.isEmpty() || preprinted || bigPaper) {
        throw UsageError(QStringLiteral("--book, --side, --select, --preprinted ve --big-paper yalnız \"print register\" "
                                        "ile kullanılır."));
    }
    // The deed kind is found from the final layout name. --ada and --parsel need a kind on owner
    // rows. Numbers that do not parse are reported through the messenger and return Failure, not a
    // usage error.
    const std::optional<deeds::DeedKind> deed = deeds::deedKindOf(layoutName);
    if (!deedAda.isEmpty() || !deedParsel.isEmpty()) {
        if (!deed || !deeds::onOwnerRows(*deed))
            throw UsageError(QStringLiteral("--ada ve --parsel yalnız RPTAPUTEK ve TapuMaho ile kullanılır."));
        if (!deeds::parseBlockParcel(deedAda, deedParsel)) {
            ctx.messenger.error(deeds::wholeNumbersMessage());
            return Failure;
        }
        options.insert(QStringLiteral("ADA"), deedAda.trimmed());
        options.insert(QStringLiteral("PARSEL"), deedParsel.trimmed());
    }
    // Only RegisterFew and RegisterMany accept the order flags.
    const bool registerDeed = deed && (*deed == deeds::DeedKind::RegisterFew || *deed == deeds::DeedKind::RegisterMany);
    if ((byOwner || byParcel) && !registerDeed)
        throw UsageError(QStringLiteral("--by-owner ve --by-parcel yalnız OzerTM ve OzerTD ile kullanılır."));
    // "Maliğe Sıralı" numbers the register pages by owner first (once).
    const bool numberPages = registerDeed && !byParcel;

    // Posting layouts get TABLE from --forest (ASKI_ORMAN or ASKI), and LINES only when --lines is
    // given.
    const bool postingOutput = posting::layouts::isPostingLayout(layoutName);
    if (postingOutput) {
        if (!lines.isEmpty())
            options.insert(QStringLiteral("LINES"), lines);
        options.insert(QStringLiteral("TABLE"), forest ? QStringLiteral("ASKI_ORMAN") : QStringLiteral("ASKI"));
    } else if (forest || tc || !lines.isEmpty()) {
        throw UsageError(QStringLiteral("--forest, --lines ve --tc yalnız ASKI_DAR ve ASKIB_DAR ile kullanılır."));
    }

    // The lookup comes after the minutes and register names are resolved, so the registry sees the
    // real layout name. An unknown name is listed with all the registered ones.
    const ReportRegistry::Entry* entry = ctx.reports.find(layoutName);
    if (!entry)
        throw UsageError(QStringLiteral("Bilinmeyen rapor: %1. Kayıtlı raporlar: %2").arg(layoutName, layoutList(ctx.reports)));
    // At least one output is required. When both are given, the PDF is written first and the dump
    // is made from the same report object.
    if (pdf.isEmpty() && dump.isEmpty())
        throw UsageError(QStringLiteral("--pdf ÇIKTI.pdf ya da --dump ÇIKTI.txt verilmeli."));
    // A missing project is reported through the messenger and returns Failure, while the argument
    // errors above are usage errors.
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }

    // The project is opened ReadWrite only when addresses are refreshed or pages are numbered,
    // since both write to it. Any std::exception while building or writing becomes a "Rapor
    // hazırlanamadı" message and Failure.
    try {
        // The posting outputs show the owners' current addresses: refreshed first, as the output
        // window does before every show.
        db::Connection conn(project, postingOutput || numberPages ? db::Connection::Mode::ReadWrite
                                                                  : db::Connection::Mode::ReadOnly);
        if (postingOutput)
            posting::refreshPostingAddresses(conn, options.value(QStringLiteral("TABLE")), tc);
        if (numberPages)
            deeds::numberPagesByOwner(conn);
        ReportEnv env{conn, nullptr, options};
        std::unique_ptr<Report> report = entry->build(env);
        // A failed PDF returns at once, so the dump is not attempted.
        if (!pdf.isEmpty() && !printToPdf(*report, pdf, ctx.messenger, ctx.progress))
            return Failure;
        if (!dump.isEmpty()) {
            QString text;
            // The text dump is built in memory first, and the file is opened only after the dump
            // succeeds. The file is truncated and written as UTF-8.
            if (!dumpReport(*report, text, ctx.messenger, ctx.progress))
                return Failure;
            QFile f(dump);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                ctx.messenger.error(QStringLiteral("Dosya yazılamadı: %1").arg(dump));
                return Failure;
            }
            f.write(text.toUtf8());
        }
    } catch (const std::exception& e) {
        ctx.messenger.error(QStringLiteral("Rapor hazırlanamadı: %1").arg(QString::fromUtf8(e.what())));
        return Failure;
    }
    return Success;
}

} // namespace

// Registers the single "print" command. Its usage text lists the option groups that runPrint
// accepts for each family of layouts.
void registerPrintCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("print"),
                      QStringLiteral("print LAYOUT PROJECT --pdf OUT.pdf | --dump OUT.txt [--option KEY=VALUE]...\n"
                                     "print ASKI_DAR|ASKIB_DAR PROJECT [--forest] [--lines owners|parcels|none] [--tc] --pdf OUT.pdf | --dump OUT.txt\n"
                                     "print minutes-bulk PROJECT (--all | --range START END [--blocks A,B] | --blocks A,B) "
                                     "[--vertical] --pdf-dir DIR\n"
                                     "  (her parsel ayrı bir PDF; yalnız tek sayfalık tutanaklar basılır, diğerleri \"çok sayfalı\")\n"
                                     "print RPTESLIM|RPBORDRO|RPBORDRO2|RepUygTapu|RepUygTapuD|RPKARTEKS PROJECT --pdf OUT.pdf | --dump OUT.txt\n"
                                     "print RPTAPU1|RPTAPU|RPTAPUTEK|TapuMaho|OzerTM|OzerTD|RPFEN|RPFEN2 PROJECT [--blocks A,B] "
                                     "[--ada N --parsel N] [--by-owner|--by-parcel] [--option DUPLEX=vertical] --pdf OUT.pdf | --dump OUT.txt\n"
                                     "  (tapu senetleri; --ada/--parsel yalnız RPTAPUTEK ve TapuMaho, --by-owner/--by-parcel "
                                     "yalnız OzerTM ve OzerTD ile)\n"
                                     "print minutes PROJECT --parcel ADA/PARSEL [--front|--back|--duplex|--commission] "
                                     "--pdf OUT.pdf | --dump OUT.txt [--option KEY=VALUE]...\n"
                                     "  (orman parselinde arka yüz ve dublex orman düzeniyle basılır; [TUTANAK] ayarları "
                                     "ayar dosyasından okunur, --option SENET=1, ELK=1, FONT=10 gibi değerlerle değiştirilebilir)\n"
                                     "print RPBELGESIZ|RPHIBE|RPSATIS|RPVERASET|RPDAVALI|RPKomisyon1|RPKomisyon2|REPMALIK|RPMALIYE|"
                                     "REPBELGESIZ PROJECT [--person KISI_ID] [--signatures every|last] "
                                     "[--filter all|disputed|undisputed] --pdf OUT.pdf | --dump OUT.txt\n"
                                     "  (belgesiz listeleri --option BELGESIZMALIK=0 ile BELGESIZ kayıtlarından kurulur)\n"
                                     "print register PROJECT --book large|small --side left|right [--preprinted [--big-paper]] "
                                     "[--select tumu|beyanlar|ilk|bos|tapular|ilk-son-haric] --pdf OUT.pdf | --dump OUT.txt\n"
                                     "  (matbu sayfaların kenar, yazı tipi ve konumları ayar dosyasının BTAPU, KTAPU ve KUTUK "
                                     "bölümlerinden okunur)"),
                      QStringLiteral("Kayıtlı bir raporu PDF dosyasına ya da sayfa dökümüne yazar."), runPrint});
}

} // namespace orv::cli
