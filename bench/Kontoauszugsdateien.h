// Statement files for the benchmarks: MT940 and camt.053 with the same
// transactions (statements of 500, German structured details, March 2026).
#pragma once
#include <QByteArray>

namespace kivo::bench {

// Each transaction becomes a :61: line and a :86: line. Every 500 transactions form one statement,
// which opens with :20:, :25:, :28C: and :60F: and closes with :62F: and a "-" line.
inline QByteArray mt940Datei(int anzahl)
{
    QByteArray roh;
    // Only a capacity hint, at roughly 210 bytes per transaction. The loop appends past it if the
    // estimate is short.
    roh.reserve(anzahl * 210);
    for (int i = 0; i < anzahl; ++i) {
        // A new statement starts at every multiple of 500, and for i > 0 the previous one is
        // closed first. The statement number is i/500+1 padded to five digits, so i = 1000 gives
        // "00003/001".
        if (i % 500 == 0) {
            if (i > 0)
                roh += ":62F:C261231EUR1000,00\r\n-\r\n";
            roh += ":20:STARTUMS\r\n:25:DE89370400440532013000\r\n:28C:" + QByteArray::number(i / 500 + 1).rightJustified(5, '0')
                + "/001\r\n:60F:C260101EUR1000,00\r\n";
        }
        // The day cycles through 1..28, so every March date is valid. For example, i = 30 gives
        // "03".
        const QByteArray tag = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        // Rows with i not divisible by 3 are debits. The amount is 10 + i%900 with i%100 cents: i
        // = 1234 gives day 03, D, 344,34. Day and amount together repeat every 6,300 transactions
        // (the lcm of 28 and 900).
        roh += ":61:2603" + tag + "03" + tag + (i % 3 ? "D" : "C") + QByteArray::number(10 + i % 900) + "," + QByteArray::number(i % 100).rightJustified(2, '0')
            + "NTRFNONREF\r\n:86:166?00SEPA-UEBERWEISUNG?109310?20EREF+" + QByteArray::number(i) + "?21SVWZ+Rechnung " + QByteArray::number(i)
            + " vom 0" + QByteArray::number(1 + i % 9) + ".03.2026?22Kundennummer 4711?30COBADEFFXXX?31DE02120300000000202051?32M\xFC"
            "hlenwerke Rhein GmbH\r\n";
    }
    // The loop only closes a statement when the next one begins, so the last one is closed here.
    roh += ":62F:C261231EUR1000,00\r\n-\r\n";
    return roh;
}

// Builds the same transactions as mt940Datei, one Ntry each, with a Stmt per 500. The amounts,
// days, debit/credit side and reference numbers come from identical formulas, so both files
// describe equal entries.
inline QByteArray camtDatei(int anzahl)
{
    QByteArray xml;
    xml.reserve(anzahl * 700);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>"
           "<GrpHdr><MsgId>B</MsgId><CreDtTm>2026-03-31T20:00:00</CreDtTm></GrpHdr>\n";
    for (int i = 0; i < anzahl; ++i) {
        if (i % 500 == 0) {
            if (i > 0)
                xml += "</Stmt>\n";
            // Id counts from 0, while ElctrncSeqNb counts from 1 and matches the :28C: number of
            // the MT940 file.
            xml += "<Stmt><Id>S" + QByteArray::number(i / 500) + "</Id><ElctrncSeqNb>" + QByteArray::number(i / 500 + 1)
                + "</ElctrncSeqNb><Acct><Id><IBAN>DE89370400440532013000</IBAN></Id></Acct>\n";
        }
        const QByteArray tag = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        // EndToEndId carries i, like EREF+ in the :86: line. The creditor name is encoded with two
        // bytes here, matching the declared UTF-8, but with one byte in the MT940 file.
        xml += "<Ntry><Amt Ccy=\"EUR\">" + QByteArray::number(10 + i % 900) + "." + QByteArray::number(i % 100).rightJustified(2, '0')
            + "</Amt><CdtDbtInd>" + (i % 3 ? "DBIT" : "CRDT") + "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-" + tag
            + "</Dt></BookgDt><ValDt><Dt>2026-03-" + tag + "</Dt></ValDt><BkTxCd><Prtry><Cd>NTRF+166</Cd><Issr>DK</Issr></Prtry></BkTxCd>"
              "<NtryDtls><TxDtls><Refs><EndToEndId>" + QByteArray::number(i) + "</EndToEndId></Refs><RltdPties><Cdtr><Pty><Nm>M\xC3\xBC"
              "hlenwerke Rhein GmbH</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>DE02120300000000202051</IBAN></Id></CdtrAcct></RltdPties>"
              "<RltdAgts><CdtrAgt><FinInstnId><BICFI>COBADEFFXXX</BICFI></FinInstnId></CdtrAgt></RltdAgts><RmtInf><Ustrd>Rechnung "
            + QByteArray::number(i) + " vom 0" + QByteArray::number(1 + i % 9) + ".03.2026 Kundennummer 4711</Ustrd></RmtInf></TxDtls></NtryDtls>"
              "<AddtlNtryInf>SEPA-UEBERWEISUNG</AddtlNtryInf></Ntry>\n";
    }
    xml += "</Stmt></BkToCstmrStmt></Document>\n";
    return xml;
}

} // namespace kivo::bench
