// Land register preparation from the command line: `register large|small|blank-pages|link PROJE`,
// with the screens' questions (answered by --yes/--no) and messages; and the register part of
// `demo`, a text dump of a prepared generated area.
#include "Cli.h"
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "sample/SampleGenerator.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "register/LargeRegister.h"
#include "register/PageMaintenance.h"
#include "register/SampleRegistration.h"
#include "register/SmallRegister.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orv::cli {

namespace {

int runRegister(Context& ctx)
{
    const QString step = ctx.takePositional(QStringLiteral("large|small|blank-pages|link"));
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    static const QStringList steps = {QStringLiteral("large"), QStringLiteral("small"), QStringLiteral("blank-pages"),
                                      QStringLiteral("link")};
    if (!steps.contains(step))
        throw UsageError(
            QStringLiteral("Bilinmeyen kütük işlemi: %1 (large, small, blank-pages ya da link)").arg(step));
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    try {
        db::Connection conn(path);
        bool ok = false;
        if (step == steps[0])
            ok = reg::prepareLargeRegister(conn, ctx.messenger, ctx.progress).ok;
        else if (step == steps[1])
            ok = reg::prepareSmallRegister(conn, ctx.messenger, ctx.progress).ok;
        else if (step == steps[2])
            ok = reg::addBlankPages(conn, ctx.messenger) >= 0;
        else
            ok = reg::linkPages(conn, ctx.messenger, ctx.progress) >= 0;
        return ok ? Success : Failure;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
    }
    return Failure;
}

QString cell(db::Statement& st, int column)
{
    return st.isNull(column) ? QStringLiteral("-") : st.text(column);
}

// The first pages of both registers with their owner lines, as plain text.
QString registerDump(db::Connection& c, const QString& pages, const QString& lines, int limit)
{
    QString text;
    std::vector<std::pair<qint64, QString>> rows;
    c.forEach(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, MABAAT, M_SAYFA, K_PARSEL_ID, EDN_TRH "
                             "FROM %1 ORDER BY ID LIMIT ?")
                  .arg(pages),
              {limit}, [&](db::Statement& st) {
                  rows.emplace_back(st.int64(1),
                                    QStringLiteral("ID %1  PARSEL_ID %2  Cilt %3 Sayfa %4  Ada/Parsel %5/%6  "
                                                   "MABAAT %7  M_SAYFA %8  K_PARSEL_ID %9  Edinim tarihi %10")
                                        .arg(cell(st, 0), cell(st, 1), cell(st, 2), cell(st, 3), cell(st, 4),
                                             cell(st, 5), cell(st, 6), cell(st, 7), cell(st, 8))
                                        .arg(cell(st, 9)));
              });
    db::Statement owners(
        c, QStringLiteral("SELECT MALIK, ISTILK, ISTPAY, ISTSON FROM %1 WHERE KUTUK_ID = ? ORDER BY ID").arg(lines));
    for (const auto& [key, row] : rows) {
        text += row + QLatin1Char('\n');
        owners.bind(1, key);
        while (owners.step())
            text += QStringLiteral("    %1  [%2 %3 %4]\n")
                        .arg(cell(owners, 0), cell(owners, 1), cell(owners, 2), cell(owners, 3));
        owners.reset();
    }
    return text;
}

QStringList writeRegisterDemo(const QDir& dir, Context&)
{
    const QString name = QStringLiteral("kutuk_ornek.tkdb");
    const QString project = dir.filePath(name);
    QFile::remove(project);
    db::project::createProject(project);
    db::Connection c(project);
    NullProgress quiet;
    sample::SampleOptions options;
    options.parcels = 60;
    sample::generateSample(c, options, quiet);
    reg::assignSampleRegistration(c);
    RecordingMessenger answers(true);
    if (!reg::prepareLargeRegister(c, answers, quiet).ok || !reg::prepareSmallRegister(c, answers, quiet).ok)
        throw std::runtime_error(answers.texts().join(QLatin1Char('\n')).toStdString());
    const QString text = QStringLiteral("Büyük kütük (KUTUK_B / MALIK_B), ilk sayfalar\n\n") +
                         registerDump(c, QStringLiteral("KUTUK_B"), QStringLiteral("MALIK_B"), 12) +
                         QStringLiteral("\nKüçük kütük (K_KUTUK / MALIK_K), ilk sayfalar\n\n") +
                         registerDump(c, QStringLiteral("K_KUTUK"), QStringLiteral("MALIK_K"), 12);
    QSaveFile f(dir.filePath(QStringLiteral("kutuk_ornek.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error("kutuk_ornek.txt yazılamadı.");
    return {name, QStringLiteral("kutuk_ornek.txt")};
}

} // namespace

void registerRegisterCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("register"), QStringLiteral("register large|small|blank-pages|link PROJE"),
                      QStringLiteral("Büyük/küçük kütük tablolarını hazırlar, son cildi boş sayfalarla tamamlar ya da "
                                     "kütük sayfalarının hak bağlarını yeniden kurar."),
                      runRegister});
}

void registerRegisterDemo(DemoParts& parts)
{
    parts.add({QStringLiteral("Örnek tapu kütüğü tabloları"), 70, writeRegisterDemo});
}

} // namespace orv::cli
