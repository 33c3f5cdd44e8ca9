/*
 * Test doubles that note what they were asked before giving their preset answer, so refused
 * requests are in the lists as well.
 */
#include "platform/browser/tests/FakeDesktopOpener.h"

#include <QCoreApplication>

namespace tanvex::platform::browser::testing {

bool FakeDesktopOpener::open(const QUrl& url)
{
    opened.append(url);
    return !fail && isAllowed(url);
}

bool FakeDesktopOpener::openFolder(const QString& path)
{
    folders.append(path);
    return !fail;
}

bool FakeSharePicker::shareText(const QString& text)
{
    shared.append(text);
    return answer;
}

void FakeSavePanel::chooseSaveFile(const QString& suggestedName, const QString& fileType,
                                   std::function<void(std::optional<QString>)> done)
{
    suggested.append(suggestedName + QLatin1Char('|') + fileType);
    // Queued, so done does not run inside this call; the answer is copied now, and changing it
    // later does not affect a waiting question.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), a = answer]() { done(a); }, Qt::QueuedConnection);
}

} // namespace tanvex::platform::browser::testing
