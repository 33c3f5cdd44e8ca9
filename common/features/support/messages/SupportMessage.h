#pragma once

#include "common/features/support/dao/SupportMessageEntity.h"

#include <QString>

#include <variant>

namespace tanvex::common::support {

// One comment on the user's tickets at the support desk, as the desk delivers it.
struct SupportMessage {
    qint64 id = 0;
    QString chatId;
    QString text;
    qint64 date = 0; // the desk's time stamp: a larger value is newer
    bool read = false;

    bool operator==(const SupportMessage&) const = default;
};

[[nodiscard]] inline size_t qHash(const SupportMessage& m, size_t seed = 0)
{
    return qHashMulti(seed, m.id, m.chatId, m.text, m.date, m.read);
}

// "SupportMessage(id=1, chatId=c, text=t, date=5, read=false)".
[[nodiscard]] QString toString(const SupportMessage& message);
// "SupportMessageEntity(id=..., ...)".
[[nodiscard]] QString toString(const SupportMessageEntity& entity);

[[nodiscard]] SupportMessageEntity asEntity(const SupportMessage& message);
[[nodiscard]] SupportMessage asModel(const SupportMessageEntity& entity);

// What the stored messages say about unread answers: the newest unread message, no message at
// all, or messages that are all read. Each member has an id: the message's, -1 or -2.
class SupportMessageResult {
public:
    struct Message {
        SupportMessage message;
        bool operator==(const Message&) const = default;
    };
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct AllRead {
        bool operator==(const AllRead&) const = default;
    };
    using Value = std::variant<Message, Empty, AllRead>;

    static constexpr qint64 EmptyId = -1;
    static constexpr qint64 AllReadId = -2;

    SupportMessageResult(Message m) : m_value(std::move(m)) {} // NOLINT(google-explicit-constructor)
    SupportMessageResult(Empty e) : m_value(e) {} // NOLINT(google-explicit-constructor)
    SupportMessageResult(AllRead a) : m_value(a) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const Value& value() const { return m_value; }
    [[nodiscard]] qint64 id() const;
    // The newest unread message, or null for Empty and AllRead.
    [[nodiscard]] const SupportMessage* message() const;
    [[nodiscard]] bool isEmpty() const { return std::holds_alternative<Empty>(m_value); }
    [[nodiscard]] bool isAllRead() const { return std::holds_alternative<AllRead>(m_value); }

    bool operator==(const SupportMessageResult&) const = default;

private:
    Value m_value;
};

// "Message(message=SupportMessage(...))", "Empty" or "AllRead".
[[nodiscard]] QString toString(const SupportMessageResult& result);

} // namespace tanvex::common::support
