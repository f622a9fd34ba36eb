// The command line's shared option handling and exit codes.
#include "support/TestSupport.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

using orv::test::runCli;

// runCli returns the exit code and the captured standard output and error, and each case names
// text that must appear in each of them. Help and version exit 0. An empty command line, an
// unknown command or option, --yes with --no, an extra value, or an answer file that cannot be
// opened all exit 2.
TEST(Cli, ExitCodesAndUsageErrors)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "Kullanım: orvanta-cli", ""},
        {{QStringLiteral("version")}, 0, "Orvanta ", ""},
        {{}, 2, "", "Kullanım"},
        {{QStringLiteral("yokboylekomut")}, 2, "", "Bilinmeyen komut: yokboylekomut"},
        {{QStringLiteral("--bilinmeyen"), QStringLiteral("version")}, 2, "", "Tanınmayan seçenek"},
        {{QStringLiteral("--yes"), QStringLiteral("--no"), QStringLiteral("version")}, 2, "", "birlikte kullanılamaz"},
        {{QStringLiteral("version"), QStringLiteral("fazla")}, 2, "", "Tanınmayan değer: fazla"},
        {{QStringLiteral("--answers"), QStringLiteral("/yok/dosya"), QStringLiteral("version")}, 2, "", "Yanıt dosyası açılamadı"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        const std::string label = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << label << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.inOut))) << label << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << label << "\n" << r.err.toStdString();
    }
}

// The first line is accepted, but the second is neither answer, so the run stops with exit 2 and
// names that line.
TEST(Cli, AnswerFileMustHoldYesOrNoLines)
{
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write("evet\nbelki\n");
    f.flush();
    const auto r = runCli({QStringLiteral("--answers"), f.fileName(), QStringLiteral("version")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("belki"))) << r.err.toStdString();
}
