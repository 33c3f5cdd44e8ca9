#include "platform/loginitem/LoginItems.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tanvex::platform::loginitem {

namespace {
Q_LOGGING_CATEGORY(lcLoginItems, "tanvex.platform.loginitem")

// "com.corvane.pyrelle.LauncherApplication": letters, digits and hyphens between dots.
bool isPlainIdentifier(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return pattern.match(id).hasMatch();
}

// An argument of the entry's Exec key: quoted, with the characters the entry format reserves
// inside quotes escaped, then the backslashes of the string value escaped once more.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A field code sign stands for itself when doubled.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // A line break would end the key.
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return value;
}
} // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(QString program) : m_program(std::move(program))
{
}

QString XdgAutostartLoginItems::entryPath(const QString& bundleIdentifier)
{
    if (!isPlainIdentifier(bundleIdentifier)) {
        return {};
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + bundleIdentifier + QStringLiteral(".desktop"));
}

QByteArray XdgAutostartLoginItems::entryText(const QString& program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Tanvex\n");
    text += QStringLiteral("Exec=") + execArgument(program) + QLatin1Char('\n');
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

int XdgAutostartLoginItems::removeInterruptedWrites(const QString& bundleIdentifier) const
{
    const QString path = entryPath(bundleIdentifier);
    if (path.isEmpty()) {
        return 0;
    }
    const int removed = common::utils::removeInterruptedWrites(path);
    if (removed > 0) {
        qCInfo(lcLoginItems).noquote() << "removed" << removed << "files of interrupted writes of" << path;
    }
    return removed;
}

bool XdgAutostartLoginItems::setEnabled(const QString& bundleIdentifier, bool enabled)
{
    const QString path = entryPath(bundleIdentifier);
    if (path.isEmpty()) {
        qCWarning(lcLoginItems) << "Refused a login item with the identifier" << bundleIdentifier;
        return false;
    }
    if (!enabled) {
        return !QFile::exists(path) || QFile::remove(path);
    }
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    if (program.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // In place whole or not at all: a cut entry would start nothing, or something else.
    if (const auto written = common::utils::writeWholeFile(path, entryText(program)); !written) {
        qCWarning(lcLoginItems).noquote()
            << QStringLiteral("Cannot write the login item %1: %2").arg(path, written.error().message);
        return false;
    }
    return true;
}

} // namespace tanvex::platform::loginitem
