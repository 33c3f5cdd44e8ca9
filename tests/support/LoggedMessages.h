#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tanvex::tests {

// The messages the process logs while one of these lives, each as "<category>: <text>", handed
// on to the handler before it too. One at a time, on the main thread.
class LoggedMessages {
public:
    LoggedMessages()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&keep);
    }
    ~LoggedMessages() { qInstallMessageHandler(previous()); }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    [[nodiscard]] const QStringList& all() const { return lines(); }
    // Those that contain `text`.
    [[nodiscard]] QStringList containing(const QString& text) const { return lines().filter(text); }

private:
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        lines() << QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ") + text;
        if (previous()) {
            previous()(type, context, text);
        }
    }
};

} // namespace tanvex::tests
