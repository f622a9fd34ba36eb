// Project file commands: new, tables, sql, generate, and the build-time make-template.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "sample/SampleGenerator.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "minutes/MinutesStore.h"
#include "register/SampleRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace orv::cli {
namespace {

using db::Connection;
using db::DbError;
using db::ProjectFileError;

// Separators are converted only for the paths shown in messages; the commands keep working with
// the paths as given.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Opens an existing project; a missing or unreadable file is reported in Turkish with the engine's
// own words after it.
bool openProject(Context& ctx, Connection& c, const QString& path, Connection::Mode mode)
{
    // Only an existing regular file passes this check, so a missing path or a directory gets the
    // "not found" message instead of an engine error.
    if (!QFileInfo(path).isFile()) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(native(path)));
        return false;
    }
    try {
        // Only DbError is turned into a message here; any other exception from open goes up to the
        // caller.
        c.open(path, mode);
    } catch (const DbError& e) {
        ctx.messenger.error(QStringLiteral("Proje dosyası açılamadı: %1\n%2").arg(native(path), e.message()));
        return false;
    }
    return true;
}

// `new PATH`: the path actually created is the one returned by createProject, and that is the path
// reported. ProjectFileError is caught first, and its message is shown as it is; any other DbError
// is shown after a general heading.
int runNew(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PATH"));
    ctx.expectNoMore();
    try {
        const QString created = db::project::createProject(path);
        ctx.messenger.info(QStringLiteral("Yeni proje oluşturuldu: %1").arg(native(created)));
        return Success;
    } catch (const ProjectFileError& e) {
        ctx.messenger.error(e.message());
    } catch (const DbError& e) {
        ctx.messenger.error(QStringLiteral("Yeni proje oluşturulamadı.\n%1").arg(e.message()));
    }
    return Failure;
}

int runTables(Context& ctx)
{
    // Options and flags are taken before the positionals, and expectNoMore then rejects anything
    // left over.
    const bool views = ctx.takeFlag(QStringLiteral("views"));
    const QString path = ctx.takePositional(QStringLiteral("PATH"));
    ctx.expectNoMore();
    Connection c;
    if (!openProject(ctx, c, path, Connection::Mode::ReadOnly))
        return Failure;
    // Tables are listed one name per line; with --views, the views follow them, each marked with a
    // tab and "görünüm" so that the two kinds can be told apart.
    for (const QString& t : c.tableNames())
        ctx.out << t << Qt::endl;
    if (views)
        for (const QString& v : c.viewNames())
            ctx.out << v << QStringLiteral("\tgörünüm") << Qt::endl;
    return Success;
}

// A value as one cell of tab-separated output: NULL is empty; tabs, line breaks and backslashes
// are escaped so every row stays one line.
QString cell(const db::Statement& st, int column)
{
    // NULL and invalid values both print as an empty cell, so in this output they look the same as
    // an empty string.
    const QVariant v = st.value(column);
    if (v.isNull() || !v.isValid())
        return QString();
    QString s;
    // Doubles use the shortest text that reads back to the same value, so 5.4 prints as "5.4"
    // rather than with trailing binary digits.
    if (v.typeId() == QMetaType::Double)
        s = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    else if (v.typeId() == QMetaType::QByteArray)
        s = QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex());
    else
        s = v.toString();
    // Backslashes are doubled first, so the backslashes added by the later escapes are not doubled
    // again. A real tab becomes \t, while a literal backslash followed by t becomes \\t, and the
    // two stay distinguishable.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return s;
}

// `sql PATH SQL [--write]`: one statement runs on a project opened read-only unless --write is
// given.
int runSql(Context& ctx)
{
    const bool write = ctx.takeFlag(QStringLiteral("write"));
    const QString path = ctx.takePositional(QStringLiteral("PATH"));
    const QString sql = ctx.takePositional(QStringLiteral("SQL"));
    ctx.expectNoMore();
    Connection c;
    if (!openProject(ctx, c, path, write ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly))
        return Failure;
    try {
        db::Statement st(c, sql);
        // A statement with no result columns is treated as a change: it is run once and the count
        // from exec is reported instead of a table.
        if (st.columnCount() == 0) {
            const int changed = st.exec();
            ctx.messenger.info(QStringLiteral("%1 satır değişti.").arg(changed));
            return Success;
        }
        // The first output line holds the column names, joined by tabs in the same order as the
        // cells.
        QStringList header;
        for (int i = 0; i < st.columnCount(); ++i)
            header << st.columnName(i);
        ctx.out << header.join(QLatin1Char('\t')) << '\n';
        QStringList row;
        // The row list is cleared and reused on each step; each row is written as soon as it is
        // read.
        while (st.step()) {
            row.clear();
            for (int i = 0; i < st.columnCount(); ++i)
                row << cell(st, i);
            ctx.out << row.join(QLatin1Char('\t')) << '\n';
        }
        ctx.out.flush();
        return Success;
    } catch (const DbError& e) {
        // When --write was not given and the engine's message contains "readonly", the error is
        // read as a write attempt on a read-only project, and the user is told to pass --write.
        if (!write && e.message().contains(QLatin1String("readonly")))
            ctx.messenger.error(QStringLiteral("Proje salt okunur açıldı; değişiklik için --write verin.\n%1").arg(e.message()));
        else
            ctx.messenger.error(QStringLiteral("SQL çalıştırılamadı:\n%1").arg(e.message()));
        return Failure;
    }
}

// The value must parse as a 64-bit integer in [1, max], or a UsageError names the option and the
// text. The cast to int relies on max fitting in int; the single caller passes 1000000.
int positiveNumber(const QString& text, const QString& option, qint64 max)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 1 || v > max)
        throw UsageError(QStringLiteral("%1 için 1 ile %2 arasında bir sayı verin: %3").arg(option).arg(max).arg(text));
    return static_cast<int>(v);
}

int runGenerate(Context& ctx)
{
    const QString parcelsText = ctx.takeOption(QStringLiteral("parcels"));
    const QString seedText = ctx.takeOption(QStringLiteral("seed"));
    const bool force = ctx.takeFlag(QStringLiteral("force"));
    const bool registered = ctx.takeFlag(QStringLiteral("registered"));
    // withExtension is applied before the existence check, so --force and the overwrite test see
    // the same name that is built.
    const QString path = db::project::withExtension(ctx.takePositional(QStringLiteral("OUT.tkdb")));
    ctx.expectNoMore();
    sample::SampleOptions options;
    // Without --parcels or --seed, the defaults of SampleOptions stay; a seed must parse as an
    // unsigned 64-bit integer, so a negative seed is rejected.
    if (!parcelsText.isEmpty())
        options.parcels = positiveNumber(parcelsText, QStringLiteral("--parcels"), 1000000);
    if (!seedText.isEmpty()) {
        bool ok = false;
        options.seed = seedText.toULongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--seed için bir tam sayı verin: %1").arg(seedText));
    }
    // An existing output file needs --force and is deleted before the build starts; a file that
    // cannot be deleted ends the run.
    if (QFileInfo::exists(path)) {
        if (!force) {
            ctx.messenger.error(QStringLiteral("\"%1\" adlı dosya zaten var; üzerine yazmak için --force verin.").arg(native(path)));
            return Failure;
        }
        if (!QFile::remove(path)) {
            ctx.messenger.error(QStringLiteral("\"%1\" silinemedi.").arg(native(path)));
            return Failure;
        }
    }
    // Built under a temporary name: an interrupted run leaves no half-filled project behind.
    const QString temp = path + QStringLiteral(".yapiliyor.tkdb");
    // A leftover temporary file from an earlier run is removed before createProject makes it
    // again; the result of the removal is not checked.
    QFile::remove(temp);
    QElapsedTimer timer;
    timer.start();
    try {
        db::project::createProject(temp);
        sample::SampleSummary sum;
        minutes::StartedTexts texts;
        {
            Connection c(temp);
            sum = sample::generateSample(c, options, ctx.progress);
            if (registered)
                reg::assignSampleRegistration(c);
            // Every parcel gets its minutes text from the template of its kind, so the area prints
            // real minutes.
            texts = minutes::startMissingMinutesTexts(c, minutes::templateFolderForProject(path), ctx.progress);
        }
        // A failed rename throws ProjectFileError, which is caught below, where the temporary file
        // is removed.
        if (!QFile::rename(temp, path))
            throw ProjectFileError(QStringLiteral("\"%1\" dosyası yazılamadı.").arg(native(path)));
        // Elapsed milliseconds become seconds with two decimals: for example, 1234 ms prints as
        // 1.23.
        ctx.messenger.info(QStringLiteral("Örnek çalışma alanı oluşturuldu: %1\n%2 ada, %3 parsel, %4 kişi, %5 malik "
                                          "satırı, %6 diğer kayıt, %7 tutanak metni (%8 sn).")
                               .arg(native(path))
                               .arg(sum.blocks)
                               .arg(sum.parcels)
                               .arg(sum.persons)
                               .arg(sum.owners)
                               .arg(sum.records)
                               .arg(texts.started)
                               .arg(static_cast<double>(timer.elapsed()) / 1000.0, 0, 'f', 2));
        // Parcels with no matching template only cause a warning; the run still returns Success.
        if (texts.withoutTemplate > 0)
            ctx.messenger.warning(QStringLiteral("%1 parselin edinme türüne uygun tutanak örneği bulunamadı; bu "
                                                 "parsellerin tutanak metni başlatılmadı.")
                                      .arg(texts.withoutTemplate));
        return Success;
    } catch (const ProjectFileError& e) {
        // Each failure path deletes the temporary file. With --force, the old output was already
        // removed above, so a failed run leaves neither file.
        QFile::remove(temp);
        ctx.messenger.error(e.message());
    } catch (const DbError& e) {
        QFile::remove(temp);
        ctx.messenger.error(QStringLiteral("Örnek çalışma alanı oluşturulamadı.\n%1").arg(e.message()));
    } catch (const std::exception& e) {
        QFile::remove(temp);
        ctx.messenger.error(QStringLiteral("Örnek çalışma alanı oluşturulamadı.\n%1").arg(QString::fromUtf8(e.what())));
    }
    return Failure;
}

int runMakeTemplate(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("OUT"));
    ctx.expectNoMore();
    try {
        // The result of the remove is ignored, so a first build, where no old template exists,
        // carries on.
        QFile::remove(path); // a build step: the previous template is always replaced
        db::project::writeTemplate(path);
        return Success;
    } catch (const ProjectFileError& e) {
        ctx.messenger.error(e.message());
    } catch (const DbError& e) {
        ctx.messenger.error(QStringLiteral("Şablon oluşturulamadı.\n%1").arg(e.message()));
    }
    return Failure;
}

} // namespace

// Each command is given its name, usage line, Turkish description and handler; make-template alone
// passes a further true.
void registerProjectCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("new"), QStringLiteral("new PATH"),
                      QStringLiteral("Şablondan yeni bir proje dosyası oluşturur (.tkdb eklenir; var olan "
                                     "dosyanın üzerine yazmaz)."),
                      runNew});
    table.add(Command{QStringLiteral("tables"), QStringLiteral("tables PATH [--views]"),
                      QStringLiteral("Projedeki tabloları (--views ile görünümleri de) listeler."),
                      runTables});
    table.add(Command{QStringLiteral("sql"), QStringLiteral("sql PATH \"SELECT …\" [--write]"),
                      QStringLiteral("Bir SQL cümlesi çalıştırır ve sonucu sekmeyle ayrılmış tablo olarak "
                                     "yazar; --write verilmedikçe proje salt okunur açılır."),
                      runSql});
    table.add(Command{QStringLiteral("generate"),
                      QStringLiteral("generate OUT.tkdb --parcels N --seed S [--force] [--registered]"),
                      QStringLiteral("Aynı tohumla hep aynı olan, gerçeğe benzer bir örnek çalışma alanı "
                                     "oluşturur; --registered ile parsellere tescildeki gibi cilt/sayfa "
                                     "ve tescil tarihi verir."),
                      runGenerate});
    table.add(Command{QStringLiteral("make-template"), QStringLiteral("make-template OUT"),
                      QStringLiteral("Şablon projeyi şema tanımından ve başlangıç kayıtlarından üretir "
                                     "(derleme adımı)."),
                      runMakeTemplate, true});
}

} // namespace orv::cli
