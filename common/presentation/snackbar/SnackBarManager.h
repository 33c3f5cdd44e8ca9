#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/snackbar/SnackBarInfo.h"
#include "common/presentation/text/TextReader.h"

#include <deque>
#include <memory>

namespace tanvex::common::presentation {

// Shows snackbar messages one at a time, in the order they were sent. A message without a
// duration stays 1.5 s plus 0.05 s per character of its text (0.1 s in Chinese); after each
// message `message` is empty for 0.3 s. A message whose language or text cannot be read in time
// (each wait is bounded) is shown for the base time; the loop goes on.
class SnackBarManager {
public:
    static constexpr qint64 BaseMs = 1500;
    static constexpr qint64 PerCharMs = 50;
    static constexpr qint64 PerCharChineseMs = 100;
    static constexpr qint64 PauseMs = 300;
    // How long the loop waits for the language and for a message's text.
    static constexpr qint64 TextWaitMs = 2000;

    SnackBarManager(std::shared_ptr<utils::LocaleManager> locale, std::shared_ptr<TextReader> texts,
                    const coroutines::CoroutineScope& scope = app::applicationScope());
    ~SnackBarManager();
    SnackBarManager(const SnackBarManager&) = delete;
    SnackBarManager& operator=(const SnackBarManager&) = delete;

    // Queues the message and returns at once (from any thread).
    void showMessage(SnackBarInfo info);
    // Takes back a message that is no longer true (on the main thread): a queued one equal to
    // `info` is dropped, and one on screen goes now (the pause after it follows as usual).
    void withdraw(const SnackBarInfo& info);
    // The message on screen, or none.
    [[nodiscard]] coroutines::StateFlow<std::optional<SnackBarInfo>> message() const { return m_message.asStateFlow(); }

private:
    struct Queue {
        std::deque<SnackBarInfo> messages;
        coroutines::MutableStateFlow<quint64> added{0};
        // Counts the withdrawals of the message on screen.
        coroutines::MutableStateFlow<quint64> withdrawn{0};
    };
    static coroutines::Task<void> displayLoop(std::shared_ptr<utils::LocaleManager> locale,
                                              std::shared_ptr<TextReader> texts, std::shared_ptr<Queue> queue,
                                              coroutines::MutableStateFlow<std::optional<SnackBarInfo>> message);

    coroutines::MutableStateFlow<std::optional<SnackBarInfo>> m_message{std::nullopt};
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::presentation
