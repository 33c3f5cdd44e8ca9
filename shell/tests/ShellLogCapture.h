/*
 * Collects one logging category's messages by replacing Qt's message handler for the object's
 * lifetime. The destructor puts the earlier handler back and clears the filter rules. Keep only
 * one capture alive at a time, as the handler finds it through a single static pointer.
 */
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <mutex>

// Collects the lines of the shell's log category while alive.
class ShellLogCapture {
public:
    ShellLogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("VPNONETVarnok.debug=true"));
        // Set before the handler is installed, so that the first message already finds its
        // capture.
        instance() = this;
        m_previous = qInstallMessageHandler(&ShellLogCapture::handle);
    }
    ~ShellLogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        instance() = nullptr;
    }
    ShellLogCapture(const ShellLogCapture&) = delete;
    ShellLogCapture& operator=(const ShellLogCapture&) = delete;

    [[nodiscard]] QStringList lines() const
    {
        // Qt calls the handler on the thread that logs, so reads take the lock too and return a
        // copy.
        const std::lock_guard guard(m_lock);
        return m_lines;
    }
    [[nodiscard]] QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : lines()) {
            if (line.startsWith(prefix)) {
                out.push_back(line);
            }
        }
        return out;
    }

private:
    static ShellLogCapture*& instance()
    {
        static ShellLogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        ShellLogCapture* self = instance();
        // Messages of other categories are dropped while capturing, not passed to the earlier
        // handler.
        if (self && context.category && QLatin1String(context.category) == QLatin1String("VPNONETVarnok")) {
            const std::lock_guard guard(self->m_lock);
            self->m_lines.push_back(message);
        }
    }
    mutable std::mutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
