#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tanvex::testbed {

// The local fake service (tools/fake_service) as a child process, answering the testbed's
// identity. Every service of one test process keeps its PKI in one process-wide folder, so the
// test authority stays the same for the whole process (the plain clients read the extra
// authority once per process). One service runs at a time.
class FakeService {
public:
    struct Options {
        int servers = 50;
        // Further command-line arguments ("--domain-mode", "mtls1=refuse", ...).
        QStringList arguments;
    };

    // Starts the service and waits (bounded) until it listens; ready() tells whether it did.
    explicit FakeService(Options options);
    FakeService();
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    [[nodiscard]] bool ready() const { return !m_description.isEmpty(); }
    // service.json.
    [[nodiscard]] const QJsonObject& description() const { return m_description; }
    [[nodiscard]] QString text(const char* key) const;
    [[nodiscard]] QStringList list(const char* key) const;

    // The recorded requests whose path starts with `pathPrefix` (all for an empty one), oldest first.
    [[nodiscard]] QJsonArray requests(const QString& pathPrefix = {}) const;
    // The analytics forms received, oldest first.
    [[nodiscard]] QJsonArray analytics() const;
    // normal, 500, hang or refuse; false when the service refused the change.
    bool setDomainMode(const QString& domain, const QString& mode) const;
    // A request to the control endpoint; the answer's body (empty on failure).
    QByteArray control(const QByteArray& method, const QString& path, const QByteArray& body = {}) const;

    // The process-wide folder of the services' PKI, keys and logs.
    [[nodiscard]] static QString profileDirectory();

private:
    QProcess m_process;
    QJsonObject m_description;
};

} // namespace tanvex::testbed
