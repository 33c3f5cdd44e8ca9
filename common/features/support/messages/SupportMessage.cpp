/*
 * Converts support messages between their desk form and their stored form, and writes both, as
 * well as the unread result, as text. The two conversions copy the same five fields, so going
 * there and back gives an equal message.
 */
#include "common/features/support/messages/SupportMessage.h"

namespace tanvex::common::support {

namespace {

QString fields(const QString& head, qint64 id, const QString& chatId, const QString& text, qint64 date, bool read)
{
    // The multi-argument arg replaces the markers in one pass, so a %1 inside a chat id or a
    // message text stays as it is.
    return head + QStringLiteral("(id=%1, chatId=%2, text=%3, date=%4, read=%5)")
                      .arg(QString::number(id), chatId, text, QString::number(date),
                           read ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QString toString(const SupportMessage& m)
{
    return fields(QStringLiteral("SupportMessage"), m.id, m.chatId, m.text, m.date, m.read);
}

QString toString(const SupportMessageEntity& e)
{
    return fields(QStringLiteral("SupportMessageEntity"), e.id, e.chatId, e.text, e.date, e.read);
}

SupportMessageEntity asEntity(const SupportMessage& m)
{
    return SupportMessageEntity{m.id, m.chatId, m.text, m.date, m.read};
}

SupportMessage asModel(const SupportMessageEntity& e)
{
    return SupportMessage{e.id, e.chatId, e.text, e.date, e.read};
}

qint64 SupportMessageResult::id() const
{
    if (const auto* m = std::get_if<Message>(&m_value)) {
        return m->message.id;
    }
    // Reached only when no message is held, so a value that is not Empty must be AllRead.
    return isEmpty() ? EmptyId : AllReadId;
}

const SupportMessage* SupportMessageResult::message() const
{
    const auto* m = std::get_if<Message>(&m_value);
    return m ? &m->message : nullptr;
}

QString toString(const SupportMessageResult& result)
{
    if (const SupportMessage* m = result.message()) {
        return QStringLiteral("Message(message=") + toString(*m) + u')';
    }
    return result.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("AllRead");
}

} // namespace tanvex::common::support
