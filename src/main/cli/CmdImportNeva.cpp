// "import-neva": a NEVA data folder read into the minutes (--minutes, the screen's "Aktar") or into
// the large register (--register, "Kütüğe Aktar"), without a screen.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "import/neva/NevaImport.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

// Passes every text on and answers the one question of the run ("KUTUK_B Tablosu Tekrar
// Oluşturulsun mu?") with --replace.
class ReplaceAnswer : public Messenger {
public:
    // Keeps a reference to the inner messenger, so it must not outlive it. In runImportNeva it
    // lives only inside the block that also holds the connection.
    ReplaceAnswer(Messenger& inner, bool replace) : m_inner(inner), m_replace(replace) {}
    void info(const QString& text) override { m_inner.info(text); }
    void warning(const QString& text) override { m_inner.warning(text); }
    void error(const QString& text) override { m_inner.error(text); }
    // Every question gets the same answer, the --replace flag, whatever it asks. The question and
    // the answer given are logged as info, so the run's output shows what was decided.
    bool ask(const QString& question) override
    {
        m_inner.info(question + (m_replace ? QStringLiteral(" Evet (--replace)")
                                           : QStringLiteral(" Hayır (yeniden oluşturmak için --replace verilmeli)")));
        return m_replace;
    }

private:
    Messenger& m_inner;
    bool m_replace;
};

int runImportNeva(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString folder = ctx.takePositional(QStringLiteral("KLASÖR"));
    const bool minutes = ctx.takeFlag(QStringLiteral("minutes"));
    const bool reg = ctx.takeFlag(QStringLiteral("register"));
    const bool replace = ctx.takeFlag(QStringLiteral("replace"));
    ctx.expectNoMore();
    // Exactly one of --minutes and --register is allowed: when both are set or neither is, the two
    // bools are equal and UsageError is raised.
    if (minutes == reg)
        throw UsageError(QStringLiteral("--minutes ya da --register seçeneklerinden biri gerekli."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        importer::NevaResult r;
        {
            db::Connection connection(project);
            ReplaceAnswer messenger(ctx.messenger, replace);
            r = importer::importNevaFolder(connection, folder, minutes ? importer::NevaPath::Minutes : importer::NevaPath::Register,
                                           messenger, ctx.progress);
        }
        // Failures were already reported through the messenger passed to importNevaFolder, so only
        // the exit code is returned.
        if (!r.ok)
            return Failure;
        // Only the minutes path is followed by the preparation step. The register path goes
        // straight to its own summary.
        if (minutes) {
            // The preparation every open runs (area texts, views, repairs).
            if (!db::ProjectPreparer::prepareFile(project, ctx.messenger, ctx.progress).ok)
                return Failure;
            ctx.messenger.info(QStringLiteral("%1 malik satırı okundu; %2 kişi, %3 parsel, %4 malik, %5 edinme metni, "
                                              "%6 hak/beyan/şerh aktarıldı.")
                                   .arg(r.owners)
                                   .arg(r.persons)
                                   .arg(r.parcels)
                                   .arg(r.ownerRows)
                                   .arg(r.texts)
                                   .arg(r.rights));
        } else {
            // The register summary counts pages and volume separators instead of persons and
            // acquisition texts.
            ctx.messenger.info(QStringLiteral("%1 malik satırı okundu; %2 kütük sayfası, %3 cilt ayracı, %4 malik, "
                                              "%5 hak/beyan/şerh aktarıldı.")
                                   .arg(r.owners)
                                   .arg(r.parcels)
                                   .arg(r.separators)
                                   .arg(r.ownerRows)
                                   .arg(r.rights));
        }
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportNevaCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("import-neva"), QStringLiteral("import-neva PROJE KLASÖR (--minutes|--register) [--replace]"),
                      QStringLiteral("NEVA veri klasörünü (*.DBF) aktarır: --minutes tutanaklara (\"Aktar\"), --register "
                                     "büyük kütük tablolarına (\"Kütüğe Aktar\"); kütük tabloları doluysa yalnızca "
                                     "--replace ile yeniden oluşturulur. Klasöre yazılmaz."),
                      runImportNeva});
}

} // namespace orv::cli
