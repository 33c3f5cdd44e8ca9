/*
 * Turns text into a strictly parsed URL and hands it to the desktop opener. Web links and mail
 * messages go through openAndTell, which adds the notice to the user on failure; settings links
 * call open directly and drop the answer. Sharing bypasses URLs and goes to the share picker.
 */
#include "common/presentation/platform/ExternalBrowserImpl.h"

#include "common/core/utils/UuidUtils.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcExternalBrowser, "tanvex.browser")

namespace tanvex::common::presentation {

ExternalBrowserImpl::ExternalBrowserImpl(std::shared_ptr<platform::browser::DesktopOpener> opener,
                                         std::shared_ptr<platform::browser::SharePicker> sharePicker,
                                         std::shared_ptr<OpenFailureNotice> notice)
    : m_opener(std::move(opener)), m_sharePicker(std::move(sharePicker)), m_notice(std::move(notice))
{
}

bool ExternalBrowserImpl::open(const QString& text)
{
    // Strict parsing refuses malformed text, such as a stray space, instead of repairing it.
    // "example.com" parses as a valid relative URL, so the scheme is checked separately.
    const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return false;
    }
    return m_opener->open(url);
}

bool ExternalBrowserImpl::openAndTell(const QString& text)
{
    if (open(text)) {
        return true;
    }
    // The text may have failed to parse, so its kind is read from the text itself: " MAILTO:x"
    // still gets the mail notice.
    tellFailure(text.trimmed().startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive));
    return false;
}

void ExternalBrowserImpl::tellFailure(bool mail) const
{
    if (!m_notice) {
        return;
    }
    if (mail) {
        m_notice->cannotOpenMail();
    } else {
        m_notice->cannotOpenLink();
    }
}

bool ExternalBrowserImpl::openUrl(const QString& url)
{
    return openAndTell(utils::replaceWildcards(url));
}

coroutines::Task<bool> ExternalBrowserImpl::openAndWaitUrl(QString url)
{
    co_return openAndTell(url);
}

QString ExternalBrowserImpl::encodeUriComponent(const QString& text)
{
    // Letters, digits and - . _ ~ stay as they are by default, and the five characters listed are
    // added to them. "a b&c" becomes "a%20b%26c".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral("!'()*")));
}

std::optional<QString> ExternalBrowserImpl::mailLink(const QString& mail, const QString& subject)
{
    if (mail.contains(QLatin1Char('?')) || mail.contains(QLatin1Char('&'))) {
        return std::nullopt;
    }
    // The address goes in unencoded, while an "&" in the subject becomes "%26" and cannot start
    // another field.
    return QStringLiteral("mailto:") + mail + QStringLiteral("?subject=") + encodeUriComponent(subject);
}

bool ExternalBrowserImpl::openMail(const QString& mail, const QString& subject)
{
    auto link = mailLink(mail, subject);
    if (!link) {
        qCWarning(lcExternalBrowser) << "refused a mail address with query characters";
        // A refused address never reaches openAndTell, so the notice is given here; every other
        // failure is told there, once.
        tellFailure(true);
        return false;
    }
    return openAndTell(*link);
}

void ExternalBrowserImpl::openSettings(const QString& settingsUri)
{
    (void)open(utils::replaceWildcards(SettingsScheme + settingsUri));
}

bool ExternalBrowserImpl::openSharing(const QString& text)
{
    return m_sharePicker->shareText(text);
}

} // namespace tanvex::common::presentation
