/*
 * Renders a report into a PDF file through QSaveFile, so the target path only changes when the
 * final commit succeeds. The target directory is checked first, and each failure returns false
 * with a German message in fehler. The writer draws at 300 dpi, and the page setup follows the
 * orientation of the report's template.
 */
#include "reports/PdfAusgabe.h"
#include "reports/Bandrenderer.h"
#include "common/Dateirechte.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace kivo {

bool BerichtAlsPdf(const Bericht& bericht, const QString& pfad, QString& fehler)
{
    const QFileInfo info(pfad);
    if (!info.absoluteDir().exists()) {
        fehler = QStringLiteral("Das Verzeichnis %1 gibt es nicht; das PDF-Dokument wurde nicht geschrieben.").arg(info.absolutePath());
        return false;
    }
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly)) {
        fehler = QStringLiteral("Das PDF-Dokument %1 konnte nicht geschrieben werden: %2").arg(pfad, datei.errorString());
        return false;
    }
    // The file permissions come from DateirechteImOrdner for the target folder and are set before
    // any content is written.
    datei.setPermissions(DateirechteImOrdner(info.absolutePath()));
    {
        QPdfWriter pdf(&datei);
        pdf.setResolution(300);
        pdf.setTitle(bericht.kopf.berichtsname);
        pdf.setCreator(QStringLiteral("KIVO Belegerfassung"));
        Bandrenderer renderer(bericht);
        Bandrenderer::seiteEinrichten(pdf, bericht.vorlage.quer);
        renderer.alleSeitenZeichnen(pdf);
    }
    if (!datei.commit()) {
        fehler = QStringLiteral("Das PDF-Dokument %1 konnte nicht gespeichert werden: %2").arg(pfad, datei.errorString());
        return false;
    }
    return true;
}

} // namespace kivo
