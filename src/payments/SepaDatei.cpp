/*
 * Builds SEPA credit transfer (pain.001) and direct debit (pain.008) XML from the SepaDokument's
 * header, payment information and transaction list, and writes it only after it passes the XSD
 * schemas. The start methods reset the document and the add methods normalise and append orders. A
 * direct debit reuses the transfer list with its mandate fields filled. The create methods clear
 * FehlerListe, check the date and the orders, build the XML and hand it to schreiben. schreiben
 * validates the XML against each schema, maps message lines back to orders via auftragsbeginne,
 * writes the file and, on success, empties the transactions. FehlerListe is the shared place where
 * every step leaves its messages.
 */
#include "payments/SepaDatei.h"
#include "common/Bankdatendatei.h"

#include "payments/Sepa.h"
#include "payments/XsdPruefung.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <QCoreApplication>

#include <atomic>
#include <cmath>

namespace kivo {

namespace {

// The XML Schema instance namespace, bound to the prefix xsi for schemaLocation.
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString datum(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Sums whole cents in 64 bits, so the control sums match the per-transaction amounts exactly.
qint64 summe(const QList<tCreditTransferTransaction>& liste)
{
    qint64 s = 0;
    for (const auto& t : liste)
        s += t.Betrag.cent();
    return s;
}

// One element with text; a "/" path builds the parents with it.
void element(QXmlStreamWriter& w, const QString& pfad, const QString& text)
{
    // Example: "InitgPty/Nm" opens InitgPty, writes Nm with the text and closes InitgPty; a path
    // without a slash writes one text element.
    const QStringList teile = pfad.split(QLatin1Char('/'));
    for (int i = 0; i < teile.size() - 1; ++i)
        w.writeStartElement(teile[i]);
    w.writeTextElement(teile.last(), text);
    for (int i = 0; i < teile.size() - 1; ++i)
        w.writeEndElement();
}

void betragElement(QXmlStreamWriter& w, const QString& name, qint64 cent)
{
    // Writes, for example, <InstdAmt Ccy="EUR">12.50</InstdAmt>; the currency is always EUR.
    w.writeStartElement(name);
    w.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    w.writeCharacters(SepaBetrag(cent));
    w.writeEndElement();
}

void bic(QXmlStreamWriter& w, const QString& agent, const QString& wert, SepaFormat f)
{
    // The current schemas name the element BICFI and the older ones BIC; an empty value still
    // writes the element.
    element(w, agent + QStringLiteral("/FinInstnId/") + (f == SepaFormat::Aktuell ? QStringLiteral("BICFI") : QStringLiteral("BIC")), wert);
}

// The payee's (or payer's) bank: the current versions allow leaving it out
// when the BIC is unknown; a transfer omits the agent, a direct debit names
// it NOTPROVIDED. The older versions need it (checked before writing).
void partnerBank(QXmlStreamWriter& w, const QString& agent, const QString& wert, SepaFormat f, bool lastschrift)
{
    // In the older format the BIC element is written even when empty; in the current one an empty
    // BIC on a transfer writes nothing at all.
    if (!wert.isEmpty() || f == SepaFormat::Alt)
        bic(w, agent, wert, f);
    else if (lastschrift)
        element(w, agent + QStringLiteral("/FinInstnId/Othr/Id"), QStringLiteral("NOTPROVIDED"));
}

void kopf(QXmlStreamWriter& w, const QString& ns, const QString& wurzel, const QDateTime& jetzt, int anzahl, qint64 cent, const QString& firma)
{
    // Leaves Document and the root element open for the caller's PmtInf blocks; the caller's
    // writeEndDocument closes them.
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeDefaultNamespace(ns);
    w.writeNamespace(kXsi, QStringLiteral("xsi"));
    w.writeStartElement(ns, QStringLiteral("Document"));
    // The schema name is the text after the last colon of the namespace, for example
    // pain.001.001.09, giving schemaLocation "<ns> pain.001.001.09.xsd".
    const QString schema = ns.section(QLatin1Char(':'), -1);
    w.writeAttribute(kXsi, QStringLiteral("schemaLocation"), ns + QLatin1Char(' ') + schema + QStringLiteral(".xsd"));
    w.writeStartElement(wurzel);
    w.writeStartElement(QStringLiteral("GrpHdr"));
    element(w, QStringLiteral("MsgId"), SepaKennung(jetzt));
    element(w, QStringLiteral("CreDtTm"), jetzt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    // Count and control sum here cover all transactions of the document; direct debit blocks
    // repeat them per block.
    element(w, QStringLiteral("NbOfTxs"), QString::number(anzahl));
    element(w, QStringLiteral("CtrlSum"), SepaBetrag(cent));
    element(w, QStringLiteral("InitgPty/Nm"), SEPATextBereinigen(firma, 70));
    w.writeEndElement();
}

} // namespace

QString SequenceTypeText(tSequenceType t)
{
    switch (t) {
    case tSequenceType::sqOOFF: return QStringLiteral("OOFF");
    case tSequenceType::sqFRST: return QStringLiteral("FRST");
    case tSequenceType::sqRCUR: return QStringLiteral("RCUR");
    case tSequenceType::sqFNAL: return QStringLiteral("FNAL");
    }
    // Reached only for values outside the four enumerators; the caller then gets an empty text.
    return QString();
}

QString SepaKennung(const QDateTime& jetzt)
{
    // Seconds, the process and a running count: files written in the same
    // minute, or by two workstations in the same second, differ.
    static std::atomic<int> zaehler{0};
    // At most 14 + 1 + 5 + 1 + 4 = 25 characters, digits and hyphens only. The atomic counter is
    // shared by every call in the process and wraps from 9999 to 0.
    return jetzt.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid() % 100000)
        + QLatin1Char('-') + QString::number(++zaehler % 10000);
}

QString SepaBetrag(qint64 cent)
{
    const QString vorzeichen = cent < 0 ? QStringLiteral("-") : QString();
    // Example: -1234 gives "-12.34" and 5 gives "0.05"; the cents are padded to two places.
    cent = std::llabs(cent);
    return vorzeichen + QString::number(cent / 100) + QLatin1Char('.') + QString::number(cent % 100).rightJustified(2, QLatin1Char('0'));
}

void SepaDokument::SEPAUeberweisungenBeginnen(const QString& firma, const QString& pmtInfId, const QString& iban, bool sammelbuchung,
                                              const QString& bic, const QDate& ausfuehrung)
{
    // Resets the whole document: earlier transactions and messages go, and the creditor identifier
    // is emptied. The direct debit start sets it again afterwards.
    GroupHeader = {firma, 0, Betrag()};
    PaymentInformation = {pmtInfId, QString(), ausfuehrung, iban, bic, sammelbuchung};
    CreditTransferTransactions.clear();
    FehlerListe.clear();
}

void SepaDokument::SEPAUeberweisungHinzufuegen(const QString& endToEndId, const QString& iban, const QString& bic, const QString& verwendung,
                                               const QString& name, Betrag betrag)
{
    tCreditTransferTransaction t;
    t.EndToEndIdentificationID = endToEndId;
    t.Betrag = betrag;
    // Stored already normalised, so the checks and the XML see capitals without blanks. The
    // purpose is cut to 140 and the name to 70 SEPA characters; a name may end up empty, which
    // auftraegePruefen reports. The end-to-end identification is taken unchanged.
    t.IBAN = IBANNormalisieren(iban);
    t.BIC = BICNormalisieren(bic);
    t.Verwendung = SEPATextBereinigen(verwendung, 140);
    t.NameTransaktionspartner = SEPATextBereinigen(name, 70);
    CreditTransferTransactions.append(t);
}

void SepaDokument::SEPALastschriftenBeginnen(const QString& firma, const QString& pmtInfId, const QString& glaeubigerID, bool sammelbuchung,
                                             const QString& bic, const QString& iban, const QDate& einzug)
{
    // The collection date is stored as Ausfuehrungsdatum; bic and iban arrive in the opposite
    // order to the transfer start and are passed on matched.
    SEPAUeberweisungenBeginnen(firma, pmtInfId, iban, sammelbuchung, bic, einzug);
    PaymentInformation.GlaeubigerID = glaeubigerID;
}

void SepaDokument::SEPALastschriftHinzufuegen(const QString& endToEndId, const QString& iban, const QString& bic, const QString& verwendung,
                                              const QDate& unterschrift, tSequenceType sequenz, const QString& mandat, const QString& name,
                                              Betrag betrag)
{
    SEPAUeberweisungHinzufuegen(endToEndId, iban, bic, verwendung, name, betrag);
    // Relies on the append just made; the mandate reference is stored as given, without
    // MandatsreferenzBilden.
    CreditTransferTransactions.last().MandatsunterschriftDatum = unterschrift;
    CreditTransferTransactions.last().SequenceType = sequenz;
    CreditTransferTransactions.last().Mandatsreferenz = mandat;
}

QByteArray SepaDokument::UeberweisungXml(SepaFormat format, const QDateTime& jetzt) const
{
    const bool aktuell = format == SepaFormat::Aktuell;
    const QString ns = aktuell ? QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09")
                               : QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.002.03");
    const qint64 cent = summe(CreditTransferTransactions);
    const int anzahl = int(CreditTransferTransactions.size());
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    kopf(w, ns, QStringLiteral("CstmrCdtTrfInitn"), jetzt, anzahl, cent, GroupHeader.NameAuftraggeber);
    w.writeStartElement(QStringLiteral("PmtInf"));
    element(w, QStringLiteral("PmtInfId"), PaymentInformation.PaymentInformationID);
    element(w, QStringLiteral("PmtMtd"), QStringLiteral("TRF"));
    element(w, QStringLiteral("BtchBookg"), PaymentInformation.Sammelbuchung ? QStringLiteral("true") : QStringLiteral("false"));
    element(w, QStringLiteral("NbOfTxs"), QString::number(anzahl));
    element(w, QStringLiteral("CtrlSum"), SepaBetrag(cent));
    element(w, QStringLiteral("PmtTpInf/SvcLvl/Cd"), QStringLiteral("SEPA"));
    // Due today or earlier: the banks read 1999-01-01 as "at once".
    const QDate ausfuehrung = PaymentInformation.Ausfuehrungsdatum > jetzt.date() ? PaymentInformation.Ausfuehrungsdatum : QDate(1999, 1, 1);
    // The current schema wraps the date in a Dt child; the older one writes it directly.
    element(w, aktuell ? QStringLiteral("ReqdExctnDt/Dt") : QStringLiteral("ReqdExctnDt"), datum(ausfuehrung));
    element(w, QStringLiteral("Dbtr/Nm"), SEPATextBereinigen(GroupHeader.NameAuftraggeber, 70));
    element(w, QStringLiteral("DbtrAcct/Id/IBAN"), IBANNormalisieren(PaymentInformation.IBAN));
    bic(w, QStringLiteral("DbtrAgt"), PaymentInformation.BIC, format);
    element(w, QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
    for (const auto& t : CreditTransferTransactions) {
        w.writeStartElement(QStringLiteral("CdtTrfTxInf"));
        // An empty end-to-end identification is written as NOTPROVIDED.
        element(w, QStringLiteral("PmtId/EndToEndId"), t.EndToEndIdentificationID.isEmpty() ? QStringLiteral("NOTPROVIDED") : t.EndToEndIdentificationID);
        w.writeStartElement(QStringLiteral("Amt"));
        betragElement(w, QStringLiteral("InstdAmt"), t.Betrag.cent());
        // Closes Amt.
        w.writeEndElement();
        partnerBank(w, QStringLiteral("CdtrAgt"), t.BIC, format, false);
        element(w, QStringLiteral("Cdtr/Nm"), t.NameTransaktionspartner);
        element(w, QStringLiteral("CdtrAcct/Id/IBAN"), t.IBAN);
        if (!t.Verwendung.isEmpty())
            element(w, QStringLiteral("RmtInf/Ustrd"), t.Verwendung);
        w.writeEndElement();
    }
    // Closes PmtInf, the root and Document, which are still open.
    w.writeEndDocument();
    return xml;
}

QByteArray SepaDokument::LastschriftXml(SepaFormat format, const QDateTime& jetzt) const
{
    const bool aktuell = format == SepaFormat::Aktuell;
    const QString ns = aktuell ? QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.08")
                               : QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.002.02");
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    kopf(w, ns, QStringLiteral("CstmrDrctDbtInitn"), jetzt, int(CreditTransferTransactions.size()), summe(CreditTransferTransactions),
         GroupHeader.NameAuftraggeber);
    // Blocks follow this fixed order; auftragsbeginne rebuilds the same order to map message lines
    // to orders.
    const tSequenceType typen[] = {tSequenceType::sqOOFF, tSequenceType::sqFRST, tSequenceType::sqRCUR, tSequenceType::sqFNAL};
    for (int position = 0; position < 4; ++position) {
        QList<tCreditTransferTransaction> block;
        for (const auto& t : CreditTransferTransactions)
            if (t.SequenceType == typen[position])
                block << t;
        if (block.isEmpty())
            continue;
        w.writeStartElement(QStringLiteral("PmtInf"));
        // The suffix is the position in typen, not a running block number: a file with only
        // recurring debits has the single block <id>-2.
        element(w, QStringLiteral("PmtInfId"), PaymentInformation.PaymentInformationID + QLatin1Char('-') + QString::number(position));
        element(w, QStringLiteral("PmtMtd"), QStringLiteral("DD"));
        element(w, QStringLiteral("NbOfTxs"), QString::number(block.size()));
        element(w, QStringLiteral("CtrlSum"), SepaBetrag(summe(block)));
        w.writeStartElement(QStringLiteral("PmtTpInf"));
        element(w, QStringLiteral("SvcLvl/Cd"), QStringLiteral("SEPA"));
        element(w, QStringLiteral("LclInstrm/Cd"), QStringLiteral("CORE"));
        element(w, QStringLiteral("SeqTp"), SequenceTypeText(typen[position]));
        w.writeEndElement();
        // The collection date is written as stored, without the 1999-01-01 replacement the
        // transfers use.
        element(w, QStringLiteral("ReqdColltnDt"), datum(PaymentInformation.Ausfuehrungsdatum));
        element(w, QStringLiteral("Cdtr/Nm"), SEPATextBereinigen(GroupHeader.NameAuftraggeber, 70));
        element(w, QStringLiteral("CdtrAcct/Id/IBAN"), IBANNormalisieren(PaymentInformation.IBAN));
        bic(w, QStringLiteral("CdtrAgt"), PaymentInformation.BIC, format);
        element(w, QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
        // Four nested elements are opened here and closed by the four writeEndElement calls after
        // SchmeNm.
        w.writeStartElement(QStringLiteral("CdtrSchmeId"));
        w.writeStartElement(QStringLiteral("Id"));
        w.writeStartElement(QStringLiteral("PrvtId"));
        w.writeStartElement(QStringLiteral("Othr"));
        element(w, QStringLiteral("Id"), PaymentInformation.GlaeubigerID);
        element(w, QStringLiteral("SchmeNm/Prtry"), QStringLiteral("SEPA"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        for (const auto& t : block) {
            w.writeStartElement(QStringLiteral("DrctDbtTxInf"));
            element(w, QStringLiteral("PmtId/EndToEndId"), t.EndToEndIdentificationID.isEmpty() ? QStringLiteral("NOTPROVIDED") : t.EndToEndIdentificationID);
            betragElement(w, QStringLiteral("InstdAmt"), t.Betrag.cent());
            w.writeStartElement(QStringLiteral("DrctDbtTx"));
            w.writeStartElement(QStringLiteral("MndtRltdInf"));
            element(w, QStringLiteral("MndtId"), t.Mandatsreferenz);
            element(w, QStringLiteral("DtOfSgntr"), datum(t.MandatsunterschriftDatum));
            element(w, QStringLiteral("AmdmntInd"), QStringLiteral("false"));
            w.writeEndElement();
            w.writeEndElement();
            // The debtor's bank; with an empty BIC the current format writes NOTPROVIDED.
            partnerBank(w, QStringLiteral("DbtrAgt"), t.BIC, format, true);
            element(w, QStringLiteral("Dbtr/Nm"), t.NameTransaktionspartner);
            element(w, QStringLiteral("DbtrAcct/Id/IBAN"), t.IBAN);
            if (!t.Verwendung.isEmpty())
                element(w, QStringLiteral("RmtInf/Ustrd"), t.Verwendung);
            w.writeEndElement();
        }
        // Closes this block's PmtInf.
        w.writeEndElement();
    }
    w.writeEndDocument();
    return xml;
}

QList<QPair<int, QString>> SepaDokument::auftragsbeginne(const QByteArray& xml, bool lastschrift) const
{
    // The orders in the order they were written: transfers as added, direct
    // debits in blocks by sequence type.
    QList<int> reihenfolge;
    if (lastschrift) {
        for (tSequenceType typ : {tSequenceType::sqOOFF, tSequenceType::sqFRST, tSequenceType::sqRCUR, tSequenceType::sqFNAL})
            for (int i = 0; i < CreditTransferTransactions.size(); ++i)
                if (CreditTransferTransactions[i].SequenceType == typ)
                    reihenfolge << i;
    } else {
        for (int i = 0; i < CreditTransferTransactions.size(); ++i)
            reihenfolge << i;
    }
    // Matching relies on auto-formatting putting each start tag on its own line; the k-th line
    // that contains it belongs to reihenfolge[k].
    const QByteArray start = lastschrift ? QByteArrayLiteral("<DrctDbtTxInf>") : QByteArrayLiteral("<CdtTrfTxInf>");
    const QList<QByteArray> zeilen = xml.split('\n');
    QList<QPair<int, QString>> beginne;
    for (int z = 0; z < zeilen.size() && beginne.size() < reihenfolge.size(); ++z)
        if (zeilen[z].contains(start)) {
            const int i = reihenfolge[beginne.size()];
            // Line numbers count from 1; orders are numbered as they were added, not as they were
            // written.
            beginne.append({z + 1, QStringLiteral("Auftrag %1 (%2)").arg(i + 1).arg(CreditTransferTransactions[i].NameTransaktionspartner)});
        }
    return beginne;
}

bool SepaDokument::schreiben(const QByteArray& xml, bool lastschrift, const QStringList& schemata, const QString& dateiname)
{
    // Every message in German, with the order (the last one begun before its line) and the field it concerns.
    const QList<QPair<int, QString>> beginne = auftragsbeginne(xml, lastschrift);
    // A message before the first order's line goes to the header data; otherwise it goes to the
    // last order begun at or before its line.
    auto stelle = [&beginne](int zeile) {
        QString wo = QStringLiteral("Kopf- und Auftraggeberdaten");
        for (const auto& [ab, auftrag] : beginne)
            if (ab <= zeile)
                wo = auftrag;
        return wo;
    };
    QStringList meldungen;
    for (const QString& schema : schemata) {
        QList<XsdMeldung> stellen;
        // Each schema is checked in turn; a message a later schema repeats is kept only once.
        if (XsdPruefen(xml, schema, stellen))
            continue;
        for (const XsdMeldung& m : stellen) {
            const QString zeile = QStringLiteral("%1, Feld %2: %3").arg(stelle(m.zeile), m.feld, m.text);
            if (!meldungen.contains(zeile))
                meldungen << zeile;
        }
    }
    if (!meldungen.isEmpty()) {
        // The heading names only the first schema, even when the messages came from a later one.
        FehlerListe << QStringLiteral("Die Datei entspricht nicht den Regeln der Banken für %1:").arg(schemata.first());
        FehlerListe << meldungen;
        return false;
    }
    // The file is written only when every schema passed.
    if (!BankdatenDateiSchreiben(dateiname, xml)) {
        FehlerListe << QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(dateiname);
        return false;
    }
    // Only after a successful write are the transactions dropped, so a new file needs new orders;
    // after a failure they stay for correction and retry.
    CreditTransferTransactions.clear();
    FehlerListe.clear();
    return true;
}

bool SepaDokument::auftraegePruefen(SepaFormat format, bool lastschrift)
{
    // 99,999,999,999 cents is 999,999,999.99 €, the upper bound named in the message.
    const Betrag hoechster = Cent(99'999'999'999);
    for (int i = 0; i < CreditTransferTransactions.size(); ++i) {
        const tCreditTransferTransaction& t = CreditTransferTransactions[i];
        const QString wer = QStringLiteral("Auftrag %1 (%2)").arg(i + 1).arg(t.NameTransaktionspartner);
        if (t.NameTransaktionspartner.trimmed().isEmpty())
            FehlerListe << QStringLiteral("Auftrag %1: Der Name des Zahlungspartners enthält keine in SEPA zulässigen Zeichen.").arg(i + 1);
        // The SEPA country check runs only for a valid IBAN, so each order gets at most one IBAN
        // message.
        if (!IBANGueltig(t.IBAN))
            FehlerListe << QStringLiteral("%1: Die IBAN %2 ist ungültig.").arg(wer, t.IBAN);
        else if (!IBANImSepaRaum(t.IBAN))
            FehlerListe << QStringLiteral("%1: Die IBAN %2 gehört zu keinem Land des SEPA-Raums.").arg(wer, t.IBAN);
        // An empty BIC is an error only in the older format; in the current one it is written as
        // left out (transfer) or NOTPROVIDED (direct debit).
        if (t.BIC.isEmpty() && format == SepaFormat::Alt)
            FehlerListe << QStringLiteral("%1: Die BIC fehlt; die ältere Fassung der %2 verlangt sie.")
                               .arg(wer, lastschrift ? QStringLiteral("Lastschriftdatei") : QStringLiteral("Überweisungsdatei"));
        else if (!t.BIC.isEmpty() && !BICGueltig(t.BIC))
            FehlerListe << QStringLiteral("%1: Die BIC %2 ist ungültig.").arg(wer, t.BIC);
        // Several messages can arise for one order; all are collected before the result is
        // decided.
        if (!t.Betrag.istPositiv() || t.Betrag > hoechster)
            FehlerListe << QStringLiteral("%1: Der Betrag %2 € liegt nicht zwischen 0,01 € und 999.999.999,99 €.").arg(wer, t.Betrag.text());
    }
    // Messages are appended, not reset: the result is true only when FehlerListe was empty on
    // entry, which the callers ensure by clearing it first.
    return FehlerListe.isEmpty();
}

bool SepaDokument::SEPAUeberweisungsDateiErstellen(const QString& dateiname, SepaFormat format, const QDateTime& jetzt)
{
    // Messages of an earlier attempt go first; every check below stops at its first failure,
    // except auftraegePruefen, which collects the messages of all orders.
    FehlerListe.clear();
    if (CreditTransferTransactions.isEmpty()) {
        FehlerListe << QStringLiteral("Keine Transaktionen vorhanden!");
        return false;
    }
    // Today passes; UeberweisungXml then writes 1999-01-01 for immediate execution.
    if (PaymentInformation.Ausfuehrungsdatum < jetzt.date()) {
        FehlerListe << QStringLiteral("Das Ausführungsdatum darf nicht in der Vergangenheit liegen!");
        return false;
    }
    if (!auftraegePruefen(format, false))
        return false;
    // The current version is checked against the ISO schema and the German banks' subset.
    return schreiben(UeberweisungXml(format, jetzt), false,
                     format == SepaFormat::Aktuell ? QStringList{QStringLiteral("pain.001.001.09"), QStringLiteral("pain.001.001.09_GBIC_5")}
                                                   : QStringList{QStringLiteral("pain.001.002.03")},
                     dateiname);
}

bool SepaDokument::SEPALastschriftDateiErstellen(const QString& dateiname, SepaFormat format, const QDateTime& jetzt)
{
    FehlerListe.clear();
    if (CreditTransferTransactions.isEmpty()) {
        FehlerListe << QStringLiteral("Keine Transaktionen vorhanden!");
        return false;
    }
    // Only past dates fail; a collection dated today passes this check.
    if (PaymentInformation.Ausfuehrungsdatum < jetzt.date()) {
        FehlerListe << QStringLiteral("Ausführungsdatum liegt nicht in der Zukunft!");
        return false;
    }
    // Checked before the orders, so an invalid creditor identifier leaves the order messages
    // unreported.
    if (!GlaeubigerIDGueltig(PaymentInformation.GlaeubigerID)) {
        FehlerListe << QStringLiteral("Die Gläubiger-ID \"%1\" ist ungültig (Aufbau oder Prüfziffer).").arg(PaymentInformation.GlaeubigerID);
        return false;
    }
    if (!auftraegePruefen(format, true))
        return false;
    // Same path as for transfers, with the direct debit schemas: in the current format the ISO
    // schema and the GBIC subset.
    return schreiben(LastschriftXml(format, jetzt), true,
                     format == SepaFormat::Aktuell ? QStringList{QStringLiteral("pain.008.001.08"), QStringLiteral("pain.008.001.08_GBIC_5")}
                                                   : QStringList{QStringLiteral("pain.008.002.02")},
                     dateiname);
}

} // namespace kivo
