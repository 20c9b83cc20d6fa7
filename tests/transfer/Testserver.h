#pragma once
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace kivo::test {

// A server script of the test data run by the system's Python on
// 127.0.0.1: it prints its port first and ends when its stdin closes.
class Testserver {
public:
    ~Testserver()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(5000))
            m_p.kill();
        m_p.waitForFinished(2000);
    }
    // Starts the script with the arguments; the port, or 0 after a test failure.
    int starten(const QString& skript, const QStringList& argumente)
    {
        m_p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(KIVO_TESTDATEN "/") + skript} + argumente);
        if (!m_p.waitForStarted(10000) || !m_p.waitForReadyRead(20000)) {
            ADD_FAILURE() << m_p.readAllStandardError().toStdString();
            return 0;
        }
        return m_p.readLine().trimmed().toInt();
    }

private:
    QProcess m_p;
};

// A self-signed certificate for 127.0.0.1 (it is its own CA): the paths of
// certificate and key below the folder.
inline bool ZertifikatErzeugen(const QString& ordner, QString& zertifikat, QString& schluessel)
{
    zertifikat = ordner + QStringLiteral("/server.pem");
    schluessel = ordner + QStringLiteral("/server.key");
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                        QStringLiteral("-nodes"), QStringLiteral("-keyout"), schluessel, QStringLiteral("-out"), zertifikat,
                                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace kivo::test
