/*
 * Runs the SQL for the support messages as lambdas handed to the database's read, write and
 * observe calls. The unread count and the newest unread message are observed on the table name,
 * while the other queries and the writes are single tasks. A swap joins the clear and the save in
 * one transaction.
 */
#include "common/features/support/dao/SupportMessagesDao_Impl.h"

namespace tanvex::common::support {

using coroutines::Flow;
using coroutines::Task;
using database::SqliteConnection;
using database::SqliteStatement;

namespace {

// Must name the table that the observed queries read, since this list is what ties them to its
// writes.
const QStringList& messagesTable()
{
    static const QStringList tables{QStringLiteral("messages")};
    return tables;
}

} // namespace

Task<void> SupportMessagesDao_Impl::clearMessages()
{
    return m_db.write([](SqliteConnection& c) { c.execSQL(u"DELETE FROM messages"); });
}

Flow<qint32> SupportMessagesDao_Impl::getUnreadCount()
{
    return m_db.observe<qint32>(messagesTable(), [](SqliteConnection& c) {
        return qint32(c.queryLong(u"SELECT COUNT(*) FROM messages WHERE read = 0"));
    });
}

Task<bool> SupportMessagesDao_Impl::isMessagesNotEmpty()
{
    // EXISTS gives 1 or 0 and can stop at the first row, so no full count is needed.
    return m_db.read([](SqliteConnection& c) { return c.queryLong(u"SELECT EXISTS (SELECT * FROM messages)") != 0; });
}

Flow<std::optional<SupportMessageEntity>> SupportMessagesDao_Impl::lastUnreadMessage()
{
    return m_db.observe<std::optional<SupportMessageEntity>>(
        messagesTable(), [](SqliteConnection& c) -> std::optional<SupportMessageEntity> {
            // Columns are looked up by name below, so their order in the table does not matter.
            // Among equal dates the SQL leaves open which row comes first.
            SqliteStatement stmt = c.prepare(u"SELECT * FROM messages WHERE read = 0 ORDER BY date DESC LIMIT 1");
            const int id = stmt.requireColumn(u"id");
            const int chatId = stmt.requireColumn(u"chatId");
            const int text = stmt.requireColumn(u"text");
            const int date = stmt.requireColumn(u"date");
            const int read = stmt.requireColumn(u"read");
            if (!stmt.step()) {
                return std::nullopt;
            }
            // Filled by position, so the values must keep the field order of SupportMessageEntity.
            return SupportMessageEntity{stmt.getLong(id), stmt.getText(chatId), stmt.getText(text), stmt.getLong(date),
                                        stmt.getBoolean(read)};
        });
}

Task<qint32> SupportMessagesDao_Impl::messageCount()
{
    return m_db.read([](SqliteConnection& c) { return qint32(c.queryLong(u"SELECT COUNT(*) FROM messages")); });
}

Task<void> SupportMessagesDao_Impl::readChats(QStringList chats)
{
    return m_db.write([chats = std::move(chats)](SqliteConnection& c) {
        // May run the update several times, once per slice of the ids; all slices belong to the
        // same write call.
        c.forEachSliceOf(chats, u"UPDATE messages SET read = 1 WHERE chatId IN (",
                         [](SqliteStatement& stmt) { stmt.run(); });
    });
}

Task<void> SupportMessagesDao_Impl::saveNewMessages(QList<SupportMessageEntity> messages)
{
    return m_db.write([messages = std::move(messages)](SqliteConnection& c) {
        SqliteStatement stmt =
            c.prepare(u"INSERT OR REPLACE INTO `messages` (`id`,`chatId`,`text`,`date`,`read`) VALUES (?,?,?,?,?)");
        // One prepared statement serves all messages. It is reset after each run because SQLite
        // refuses new bindings on a statement that is still in progress. If an id occurs twice in
        // the list, the later message wins.
        for (const SupportMessageEntity& m : messages) {
            stmt.bindLong(1, m.id);
            stmt.bindText(2, m.chatId);
            stmt.bindText(3, m.text);
            stmt.bindLong(4, m.date);
            stmt.bindBoolean(5, m.read);
            stmt.run();
            stmt.reset();
        }
    });
}

Task<void> SupportMessagesDao_Impl::swapMessages(QList<SupportMessageEntity> messages)
{
    return m_db.withTransaction([this, messages = std::move(messages)]() -> Task<void> {
        // The qualified name calls the base body; a plain swapMessages would dispatch back here
        // and recurse. The clear and save inside it are virtual and so reach this class, within
        // the transaction.
        co_await SupportMessagesDao::swapMessages(messages);
    });
}

} // namespace tanvex::common::support

namespace tanvex::common::database {
std::shared_ptr<support::SupportMessagesDao> supportMessages(MainDatabase& db)
{
    return db.dao<support::SupportMessagesDao_Impl>();
}
} // namespace tanvex::common::database
