/*
 * One coroutine, displayLoop, takes messages from a queue shared with the manager and publishes
 * each as the current message for its display time. showMessage adds to that queue on the main
 * thread and withdraw removes from it. Both can wake the loop by raising a counter, because the
 * loop's waits react to a changed value while the deque itself gives no signal.
 */
#include "common/presentation/snackbar/SnackBarManager.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Dispatch.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcSnackBar, "tanvex.snackbar")

namespace tanvex::common::presentation {

using coroutines::Task;

size_t qHash(const SnackBarInfo& info, size_t seed)
{
    quint32 h = static_cast<quint32>(text::qHash(info.text));
    h = h * 31u + static_cast<quint32>(info.type);
    h = h * 31u + static_cast<quint32>(info.duration ? ::qHash(info.duration->count()) : 0);
    return ::qHash(h, seed);
}

QString toString(const SnackBarInfo& info)
{
    // Indexed by the enum value, so the order must follow SnackBarInfo::Type; an enumerator added
    // there needs a name here, or the lookup reads past the array.
    static const char* const types[] = {"Info", "Success", "Error"};
    const QString duration =
        info.duration ? QString::number(static_cast<double>(info.duration->count()) / 1000.0) + QLatin1Char('s')
                      : QStringLiteral("null");
    // One arg() call fills the three places in a single pass, so a "%2" inside the message text
    // stays as it is.
    return QStringLiteral("SnackBarInfo(text=%1, type=%2, duration=%3)")
        .arg(text::toString(info.text), QString::fromLatin1(types[info.type]), duration);
}

SnackBarManager::SnackBarManager(std::shared_ptr<utils::LocaleManager> locale, std::shared_ptr<TextReader> texts,
                                 const coroutines::CoroutineScope& scope)
    : m_scope(coroutines::CoroutineScope::childOf(scope))
{
    m_scope.launch(displayLoop(std::move(locale), std::move(texts), m_queue, m_message));
}

SnackBarManager::~SnackBarManager()
{
    m_scope.cancel();
}

void SnackBarManager::showMessage(SnackBarInfo info)
{
    // Captures the queue and not the manager, so a post that runs after the manager is gone still
    // has a queue to write to. The message goes in before the counter rises, since the loop looks
    // at the deque when woken.
    auto enqueue = [queue = m_queue, info = std::move(info)]() {
        queue->messages.push_back(info);
        queue->added.setValue(queue->added.value() + 1);
    };
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        enqueue();
    } else {
        coroutines::postToMain(std::move(enqueue));
    }
}

void SnackBarManager::withdraw(const SnackBarInfo& info)
{
    std::erase(m_queue->messages, info);
    if (m_message.value() == info) {
        m_queue->withdrawn.setValue(m_queue->withdrawn.value() + 1);
    }
}

Task<void> SnackBarManager::displayLoop(std::shared_ptr<utils::LocaleManager> locale, std::shared_ptr<TextReader> texts,
                                        std::shared_ptr<Queue> queue,
                                        coroutines::MutableStateFlow<std::optional<SnackBarInfo>> message)
{
    while (true) {
        co_await queue->added.waitUntil([queue](quint64) { return !queue->messages.empty(); });
        SnackBarInfo info = std::move(queue->messages.front());
        queue->messages.pop_front();
        // Published before the text is read, so the waits below add to the time on screen.
        message.setValue(info);
        qint64 displayMs = BaseMs;
        if (info.duration) {
            displayMs = info.duration->count();
        } else {
            try {
                const bool chinese =
                    (co_await coroutines::withTimeout(TextWaitMs, locale->isChinese())).value_or(false);
                auto text = co_await coroutines::withTimeout(TextWaitMs, texts->readText(info.text));
                if (text && *text) {
                    // Four characters give 1500 + 4 * 50 = 1700 ms; size() counts UTF-16 units, so
                    // an emoji usually counts as two or more.
                    displayMs += (chinese ? PerCharChineseMs : PerCharMs) * (*text)->size();
                } else {
                    qCWarning(lcSnackBar).noquote()
                        << "snackbar text unreadable:"
                        << (text ? (*text).error().message : QStringLiteral("no text in time"));
                }
            } catch (const coroutines::CancelledError&) {
                // Cancellation has to leave the loop; other exceptions are logged and the message
                // keeps the base time.
                throw;
            } catch (const std::exception& e) {
                qCWarning(lcSnackBar) << "snackbar text failed:" << e.what();
            }
        }
        const quint64 withdrawals = queue->withdrawn.value();
        (void)co_await coroutines::withTimeout(displayMs, queue->withdrawn.waitUntil(
                                                              [withdrawals](quint64 n) { return n != withdrawals; }));
        message.setValue(std::nullopt);
        co_await coroutines::delay(PauseMs);
    }
}

} // namespace tanvex::common::presentation
