/*
 * Exchanges messages with a child process over its standard streams, one line of JSON per message.
 * The child announces itself with a first line, which the constructor reads for the PKI paths and
 * listener addresses; the accessors then answer from those stored values. Scripting, clearing and
 * reading back records go through command(), which writes one line and blocks until one line comes
 * back, so commands and answers stay paired. The destructor ends the child by closing its input.
 */
#pragma once

// Test-side driver of https_test_server.py: starts the Python server as a child process, reads its
// ports and PKI, scripts replies and reads back the recorded requests. Header-only; needs Qt Core
// and GoogleTest. The PKI is made at test time in a folder the caller owns. A test target may
// define TANVEX_TEST_SOURCE_DIR and TANVEX_TEST_PYTHON for when the environment lacks
// TANVEX_SOURCE_DIR and TANVEX_PYTHON.

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace tanvex::tests {

class HttpsTestServer {
public:
    // The name is the key by which url(), script(), requests() and the other calls pick this
    // listener later.
    struct Listener {
        QString name;
        bool tls = true;
        QString cert = QStringLiteral("server"); // "server", "other_server", "wrong_host"
        QString clientCert = QStringLiteral("none"); // "none", "optional", "required"
    };

    struct Reply {
        int status = 200;
        QString contentType = QStringLiteral("application/json");
        QByteArray body = "{}";
        QMap<QString, QString> headers;
        QString action; // "", "hang" or "close"

        [[nodiscard]] static Reply hang() { return Reply{.action = QStringLiteral("hang")}; }
        [[nodiscard]] static Reply close() { return Reply{.action = QStringLiteral("close")}; }

        [[nodiscard]] QJsonObject toJson() const
        {
            QJsonObject o;
            // An action replaces the whole reply: status, headers and body are then not sent to
            // the child at all.
            if (!action.isEmpty()) {
                o[QStringLiteral("action")] = action;
                return o;
            }
            o[QStringLiteral("status")] = status;
            o[QStringLiteral("content_type")] = contentType;
            // A JSON string carries text, so the body has to be valid UTF-8; other bytes would
            // turn into replacement characters.
            o[QStringLiteral("body")] = QString::fromUtf8(body);
            QJsonObject h;
            for (auto it = headers.begin(); it != headers.end(); ++it) {
                h[it.key()] = it.value();
            }
            o[QStringLiteral("headers")] = h;
            return o;
        }
    };

    // Blocks until the child has announced itself, and throws std::runtime_error if it does not
    // start or gives no line. After a throw the destructor below does not run; QProcess's own
    // destructor then kills the child.
    HttpsTestServer(const QList<Listener>& listeners, const QString& pkiDir)
    {
        QJsonArray listenerList;
        for (const auto& l : listeners) {
            listenerList.append(QJsonObject{{QStringLiteral("name"), l.name},
                                            {QStringLiteral("tls"), l.tls},
                                            {QStringLiteral("cert"), l.cert},
                                            {QStringLiteral("client_cert"), l.clientCert}});
        }
        // A listener with only its name set to "a" gives
        // {"listeners":[{"cert":"server","client_cert":"none","name":"a","tls":true}]}.
        const QString config = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("listeners"), listenerList}}).toJson(QJsonDocument::Compact));
        const QString script =
            sourceDirectory() + QStringLiteral("/tests/support/https_test_server/https_test_server.py");
        m_process.setProgram(pythonProgram());
        // The arguments go to the program as a list without a shell, so the quotes in the JSON
        // need no escaping.
        m_process.setArguments({script, QStringLiteral("--pki"), pkiDir, QStringLiteral("--config"), config});
        // Error output goes straight to the test's own, which keeps Python's messages visible and
        // out of the answers on standard output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            throw std::runtime_error("https_test_server did not start");
        }
        // This line comes without a command. It has to be taken off the pipe first, or the first
        // command() would read it as its answer.
        const QJsonObject ready = readLine();
        m_pki = ready[QStringLiteral("pki")].toObject();
        const QJsonObject ls = ready[QStringLiteral("listeners")].toObject();
        for (auto it = ls.begin(); it != ls.end(); ++it) {
            m_urls[it.key()] = QUrl(it.value().toObject()[QStringLiteral("url")].toString());
        }
    }

    // Closing the write channel gives the child end of input, its cue to finish. If it is still
    // running after 5 seconds it is killed, so that it does not outlive the test.
    ~HttpsTestServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // "https://127.0.0.1:PORT" (or http for a plain listener).
    [[nodiscard]] QUrl url(const QString& name) const { return m_urls.value(name); }
    // An unknown name gives an empty string, because the lookup in url() falls back to an empty
    // QUrl.
    [[nodiscard]] QString baseUrl(const QString& name) const { return url(name).toString(); }
    // A path of the PKI: "ca_cert", "ca_bundle", "client_identity", "other_ca_cert", ...
    [[nodiscard]] QString pkiPath(const QString& key) const { return m_pki[key].toString(); }
    [[nodiscard]] QString passphrase() const { return m_pki[QStringLiteral("client_identity_passphrase")].toString(); }
    [[nodiscard]] QString pkiDirectory() const { return m_pki[QStringLiteral("directory")].toString(); }

    // Sends the whole list in one command, in list order, and returns only once the child has
    // answered. Throws if the answer holds an error.
    void script(const QString& name, const QList<Reply>& replies)
    {
        QJsonArray rs;
        for (const auto& r : replies) {
            rs.append(r.toJson());
        }
        command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("script")},
                            {QStringLiteral("listener"), name},
                            {QStringLiteral("replies"), rs}});
    }
    void setDefault(const QString& name, const Reply& reply)
    {
        command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("default")},
                            {QStringLiteral("listener"), name},
                            {QStringLiteral("reply"), reply.toJson()}});
    }
    // Asks the child anew on every call, so the result is a snapshot. An answer without the field
    // gives an empty array.
    [[nodiscard]] QJsonArray requests(const QString& name)
    {
        return command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("requests")},
                                   {QStringLiteral("listener"), name}})[QStringLiteral("requests")]
            .toArray();
    }
    // Sends the same command as requests() and picks another field of the answer; 0 if the field
    // is absent.
    [[nodiscard]] int handshakeFailures(const QString& name)
    {
        return command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("requests")},
                                   {QStringLiteral("listener"), name}})[QStringLiteral("handshake_failures")]
            .toInt();
    }
    void clear() { command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clear")}}); }

private:
    // TANVEX_SOURCE_DIR from the test environment, else the TANVEX_TEST_SOURCE_DIR the test was built with.
    static QString sourceDirectory()
    {
        QString dir = qEnvironmentVariable("TANVEX_SOURCE_DIR");
#ifdef TANVEX_TEST_SOURCE_DIR
        // A variable that is set but empty counts the same as one that is not set.
        if (dir.isEmpty()) {
            dir = QStringLiteral(TANVEX_TEST_SOURCE_DIR);
        }
#endif
        return dir;
    }

    // TANVEX_PYTHON from the test environment, else TANVEX_TEST_PYTHON, else python3 on the PATH.
    static QString pythonProgram()
    {
        QString python = qEnvironmentVariable("TANVEX_PYTHON");
#ifdef TANVEX_TEST_PYTHON
        if (python.isEmpty()) {
            python = QStringLiteral(TANVEX_TEST_PYTHON);
        }
#endif
        return python.isEmpty() ? QStringLiteral("python3") : python;
    }

    // The one path for commands after the start. The answer is read even when the caller ignores
    // it, as clear() does; left on the pipe, it would be taken for the answer to the next command.
    QJsonObject command(const QJsonObject& cmd)
    {
        // The newline marks the end of the message. Compact JSON holds no raw newline, since one
        // inside a string is escaped, so a command cannot be split in two.
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + '\n');
        m_process.waitForBytesWritten(5000);
        const QJsonObject answer = readLine();
        if (answer.contains(QStringLiteral("error"))) {
            throw std::runtime_error(answer[QStringLiteral("error")].toString().toStdString());
        }
        return answer;
    }

    // Blocks until a complete line is buffered. The 20 seconds apply to each wait for new data,
    // not to the whole line.
    QJsonObject readLine()
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(20000)) {
                // The child may have written its last line just before it ended, so a complete
                // line in the buffer is still returned before giving up.
                if (!m_process.canReadLine()) {
                    throw std::runtime_error("https_test_server gave no answer");
                }
            }
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    // Its standard input carries the commands and its standard output the answers; nothing else
    // may read from or write to it.
    QProcess m_process;
    QJsonObject m_pki;
    QMap<QString, QUrl> m_urls;
};

} // namespace tanvex::tests
