/*
 * Decides which links may leave the program and hands them to the desktop. open() first checks the
 * link with isAllowed(), reduces a mail link to what mailLink() rebuilds, and offers the result to
 * the desktop portal over D-Bus. Only when no portal answers does it fall back to
 * QDesktopServices, with Qt's own messages redacted during that call. A portal's refusal is final.
 * Folders take a separate way, checked for being absolute and existing.
 */
#include "platform/browser/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <utility>

Q_LOGGING_CATEGORY(lcDesktopOpener, "tanvex.platform.browser")

namespace tanvex::platform::browser {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kOpenUriInterface = QStringLiteral("org.freedesktop.portal.OpenURI");

// One address: no second address, no field, no space and no comment in it.
bool isOneAddress(const QString& address)
{
    static const char* const oneAddress = R"re([^\s@,;?&<>()"\\]+@[^\s@,;?&<>()"\\/]+)re";
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(oneAddress)));
    return pattern.match(address).hasMatch();
}

// The bus said that nothing answers there: no portal, or none with this call.
bool noPortalThere(const QString& errorName)
{
    // NoReply and Timeout count as no portal, so a call that outlasts kPortalLimitMs goes on to
    // the fallback. An error name not listed here is taken as a refusal, which ends the attempt.
    return errorName == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
           errorName == u"org.freedesktop.DBus.Error.NameHasNoOwner" ||
           errorName == u"org.freedesktop.DBus.Error.UnknownMethod" ||
           errorName == u"org.freedesktop.DBus.Error.UnknownObject" ||
           errorName == u"org.freedesktop.DBus.Error.UnknownInterface" ||
           errorName == u"org.freedesktop.DBus.Error.NoReply" || errorName == u"org.freedesktop.DBus.Error.Timeout" ||
           errorName == u"org.freedesktop.DBus.Error.Disconnected" ||
           errorName == u"org.freedesktop.DBus.Error.Spawn.ChildExited";
}

// Qt quotes the whole link in its own warnings when nothing on the desktop opens it ("Unable to
// detect a web browser to launch '…'"), and a link may carry the user's data (the support form's
// link holds the account's e-mail address in its query). While one of these lives, every message
// names the link only without its user information, query and fragment. One at a time, on the
// main thread (messages of other threads are redacted as well meanwhile).
class LinkRedactedInMessages {
public:
    explicit LinkRedactedInMessages(const QUrl& link)
    {
        const QUrl safe = link.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        Redaction& r = redaction();
        const std::lock_guard guard(r.lock);
        r.replacements.clear();
        // The handler searches for plain text, so each way a message may spell the link needs its
        // own entry.
        for (const auto form : {QUrl::FullyEncoded, QUrl::PrettyDecoded}) {
            r.replacements.append({link.toString(form), safe.toString(form)});
        }
        r.replacements.append({link.toDisplayString(), safe.toDisplayString()});
        // Installed under the lock, so a message from another thread waits in the handler until
        // `previous` is set. A second object made while this one lives would store the handler
        // itself as `previous`, and it would then call itself without end.
        r.previous = qInstallMessageHandler(&redacted);
    }
    ~LinkRedactedInMessages()
    {
        Redaction& r = redaction();
        const std::lock_guard guard(r.lock);
        qInstallMessageHandler(r.previous);
        r.replacements.clear();
    }
    LinkRedactedInMessages(const LinkRedactedInMessages&) = delete;
    LinkRedactedInMessages& operator=(const LinkRedactedInMessages&) = delete;

private:
    struct Redaction {
        std::mutex lock;
        QList<std::pair<QString, QString>> replacements; // each form of the link, its safe form
        QtMessageHandler previous = nullptr;
    };
    // Shared by the whole process, because a Qt message handler is a plain function and gets no
    // object to read its state from.
    static Redaction& redaction()
    {
        static Redaction r;
        return r;
    }
    static void redacted(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        Redaction& r = redaction();
        QString safe = text;
        QtMessageHandler previous = nullptr;
        {
            const std::lock_guard guard(r.lock);
            for (const auto& [form, replacement] : r.replacements) {
                // Replacing an empty string would put the replacement between all the characters
                // of the message.
                if (!form.isEmpty()) {
                    safe.replace(form, replacement);
                }
            }
            // Copied under the lock but called after its release, so messages of other threads do
            // not wait for the earlier handler's output.
            previous = r.previous;
        }
        if (previous) {
            previous(type, context, safe);
        }
    }
};

} // namespace

bool DesktopOpener::openFolder(const QString& /*path*/)
{
    return false;
}

std::optional<QUrl> DesktopOpener::mailLink(const QUrl& url)
{
    if (!url.isValid() || url.scheme().toLower() != u"mailto") {
        return std::nullopt;
    }
    const QString address = url.path(QUrl::FullyDecoded);
    if (!isOneAddress(address)) {
        return std::nullopt;
    }
    std::optional<QString> subject;
    std::optional<QString> body;
    // Split while still encoded: a %26 inside a value is part of that value, and decoding first
    // would turn it into a separator and make a new field.
    for (const QString& field : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        // Only the name is decoded, for the comparison, so "%73ubject" is found as "subject". The
        // value stays encoded as it was written. A field without "=" is a name with an empty
        // value.
        const QString name =
            QUrl::fromPercentEncoding((equals < 0 ? field : field.left(equals)).toLatin1()).trimmed().toLower();
        const QString value = equals < 0 ? QString() : field.mid(equals + 1);
        if (name == u"subject" && !subject) {
            subject = value;
        } else if (name == u"body" && !body) {
            body = value;
        }
    }
    QStringList fields;
    if (subject) {
        fields.append(QStringLiteral("subject=") + *subject);
    }
    if (body) {
        fields.append(QStringLiteral("body=") + *body);
    }
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address, QUrl::DecodedMode);
    if (!fields.isEmpty()) {
        // The fields are still percent-encoded and must be taken as they are. Strict mode does not
        // repair bad characters but makes the link invalid, which the next check catches.
        link.setQuery(fields.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    if (!link.isValid()) {
        return std::nullopt;
    }
    return link;
}

// A mail link is allowed exactly when mailLink() gives one; open() relies on this when it takes
// the result without a check.
bool DesktopOpener::isAllowed(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return !url.host().isEmpty();
    }
    return mailLink(url).has_value();
}

DesktopServicesOpener::DesktopServicesOpener(QString busAddress) : m_busAddress(std::move(busAddress))
{
    // A connection to a given bus is looked up by name, so each opener needs its own. With the
    // session bus the name stays empty and the destructor leaves that shared connection open.
    if (!m_busAddress.isEmpty()) {
        static std::atomic<int> made{0};
        m_connectionName = QStringLiteral("tanvex-desktop-opener-%1").arg(++made);
    }
}

DesktopServicesOpener::~DesktopServicesOpener()
{
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
}

DesktopServicesOpener::PortalAnswer DesktopServicesOpener::openThroughPortal(const QUrl& url) const
{
    // After the first call, connectToBus() returns the connection already open under this name.
    QDBusConnection bus = m_busAddress.isEmpty() ? QDBusConnection::sessionBus()
                                                 : QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    if (!bus.isConnected()) {
        return PortalAnswer::None;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kOpenUriInterface, QStringLiteral("OpenURI"));
    // In the order OpenURI takes them: parent window, link, options.
    call << QString() << url.toString(QUrl::FullyEncoded) << QVariantMap();
    // Blocks the calling thread until the portal answers, or for 3000 ms at most.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalLimitMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return PortalAnswer::Took;
    }
    if (noPortalThere(reply.errorName())) {
        qCInfo(lcDesktopOpener) << "no desktop portal answers:" << reply.errorName();
        return PortalAnswer::None;
    }
    qCWarning(lcDesktopOpener) << "the desktop portal refused a link:" << reply.errorName();
    return PortalAnswer::Refused;
}

bool DesktopServicesOpener::open(const QUrl& url)
{
    if (!isAllowed(url)) {
        qCWarning(lcDesktopOpener) << "refused to open a link of scheme" << url.scheme();
        return false;
    }
    // From here on only `link` may be used; `url` may still carry the dropped fields.
    const QUrl link = url.scheme().toLower() == u"mailto" ? *mailLink(url) : url;
    switch (openThroughPortal(link)) {
    case PortalAnswer::Took: return true;
    case PortalAnswer::Refused: return false;
    case PortalAnswer::None: break;
    }
    // Needs a name: an unnamed temporary would be gone before openUrl() runs. This one lives until
    // the call has returned.
    const LinkRedactedInMessages redacted(link);
    return QDesktopServices::openUrl(link);
}

bool DesktopServicesOpener::openFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isAbsolute() || !folder.isDir()) {
        qCWarning(lcDesktopOpener) << "refused to show a folder that is not there";
        return false;
    }
    // Goes straight to QDesktopServices, since isAllowed() refuses file links and open() would
    // therefore turn the folder down.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(folder.absoluteFilePath())));
}

bool NoSharePicker::shareText(const QString& /*text*/)
{
    qCInfo(lcDesktopOpener) << "this desktop has no sharing picker";
    return false;
}

} // namespace tanvex::platform::browser
