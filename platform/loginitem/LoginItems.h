#pragma once

#include <QString>

namespace tanvex::platform::loginitem {

// The desktop's list of programs started when the user logs in. A login item is named by its
// bundle identifier.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    // Registers (enabled) or removes the login item; true when the desktop's list now says so.
    virtual bool setEnabled(const QString& bundleIdentifier, bool enabled) = 0;
};

// On Linux the list is the XDG autostart folder: an item is the desktop entry
// "<bundle identifier>.desktop" in $XDG_CONFIG_HOME/autostart (~/.config/autostart), which
// starts `program` (the running program by default). Enabling writes the entry, replacing one
// that is there; disabling removes it (no entry is success). An identifier that is not a plain
// reverse-DNS name is refused.
class XdgAutostartLoginItems final : public LoginItems {
public:
    explicit XdgAutostartLoginItems(QString program = {});

    bool setEnabled(const QString& bundleIdentifier, bool enabled) override;

    // Removes what writes of the entry of `bundleIdentifier` that were killed left beside it (its
    // temporary files), nothing else: the folder is the desktop's, shared with other programs. For
    // the owner of the entry when it starts, before it writes one. Gives how many were removed.
    int removeInterruptedWrites(const QString& bundleIdentifier) const;

    // The entry's file for an identifier (empty when the identifier is refused).
    [[nodiscard]] static QString entryPath(const QString& bundleIdentifier);
    // The text of the entry that starts `program`.
    [[nodiscard]] static QByteArray entryText(const QString& program);

private:
    QString m_program;
};

} // namespace tanvex::platform::loginitem
