/*
 * Runs the Python fake service as a child process and gives tests its addresses and a way to send
 * it control requests. The constructor blocks until the service has written service.json into the
 * temporary profile, or gives up, so a test checks ready() before it relies on the other methods.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

// The local fake service in a throw-away profile, for the tests of one suite.
class FakeService {
public:
    FakeService()
    {
        const QString python = qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3"));
        const QString script =
            qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tools/fake_service/fake_service.py");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python, {script, QStringLiteral("--profile"), m_profile.path(), QStringLiteral("--servers"),
                                 QStringLiteral("20")});
        const QString jsonPath = m_profile.filePath(QStringLiteral("service.json"));
        // Up to 300 rounds of 100 ms, about 30 seconds, cut short when the process ends or never
        // started.
        for (int i = 0; i < 300 && m_process.state() != QProcess::NotRunning; ++i) {
            QFile file(jsonPath);
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
                // A file caught half written doesn't parse to an object, so the next round reads
                // it again.
                if (doc.isObject()) {
                    m_service = doc.object();
                    return;
                }
            }
            m_process.waitForFinished(100);
        }
    }
    ~FakeService()
    {
        m_process.terminate();
        // Gives the service 5 seconds to end by itself before it is killed.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    [[nodiscard]] bool ready() const { return !m_service.isEmpty(); }
    [[nodiscard]] const QJsonObject& service() const { return m_service; }
    [[nodiscard]] QString text(const char* key) const { return m_service.value(QLatin1String(key)).toString(); }
    [[nodiscard]] QString profile() const { return m_profile.path(); }
    [[nodiscard]] QString firstUrl(const char* key) const
    {
        // A missing key or an empty array gives an empty string.
        return m_service.value(QLatin1String(key)).toArray().first().toString();
    }

    // A control request; the answer's body.
    QByteArray control(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(text("control_url") + path));
        QNetworkReply* reply = network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        // A failed request emits finished as well, so the wait ends and the body may be empty.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

private:
    // Declared before the process, so the folder is removed only after the process object is gone.
    QTemporaryDir m_profile;
    QProcess m_process;
    QJsonObject m_service;
};
