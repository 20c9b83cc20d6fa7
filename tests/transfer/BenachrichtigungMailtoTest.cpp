// The mail program's address for the notice keeps subject and body whole,
// whatever characters the owner's name holds.
#include "common/ProgrammStatus.h"
#include "transfer/MonatsdateiUebertragen.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace kivo;

TEST(BenachrichtigungMailto, SonderzeichenBleibenImBetreff)
{
    // The fixed time must appear in the body as 02.04.2026 09:15:30.
    const QDateTime zeitpunkt(QDate(2026, 4, 2), QTime(9, 15, 30));
    // The names hold &, #, ?, = and %, each of which has a meaning in a URL. They must reach
    // SUBJECT unchanged after full decoding, and StrictMode rejects badly encoded text.
    for (const char* inhaber : {"Müller & Söhne #1", "A?B=C%20D", "Korn"}) {
        ProgrammStatus status;
        status.MNr = QStringLiteral("50240");
        status.Firma.Inhaber = QString::fromUtf8(inhaber);
        status.Firma.FDSachbearbeiterEMail = QStringLiteral("sb@kanzlei.de");
        const QUrl url(BenachrichtigungMailto(status, 3, 2026, zeitpunkt), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << inhaber;
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), QStringLiteral("sb@kanzlei.de")) << inhaber;
        // The absence of a fragment shows that "#" was encoded instead of ending the query.
        EXPECT_FALSE(url.hasFragment()) << inhaber;
        const QUrlQuery abfrage(url);
        EXPECT_EQ(abfrage.queryItemValue(QStringLiteral("SUBJECT"), QUrl::FullyDecoded),
                  QStringLiteral("Monatsdaten 3/2026 50240 ") + QString::fromUtf8(inhaber));
        // The body is 39 asterisks, the notice line, then 39 asterisks again, separated by
        // newlines.
        EXPECT_EQ(abfrage.queryItemValue(QStringLiteral("BODY"), QUrl::FullyDecoded),
                  QString(39, QLatin1Char('*')) + QStringLiteral("\nDie o. g. Monatsdaten wurden am 02.04.2026 09:15:30 online bereitgestellt.\n")
                      + QString(39, QLatin1Char('*')))
            << inhaber;
    }
}
