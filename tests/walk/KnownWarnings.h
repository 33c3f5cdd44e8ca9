#pragma once

// What the walk makes of the program's messages: it fails on every warning, critical message or
// fatal error the program prints (its own categories and Qt's), but for the few below, which
// come from outside the program and cannot be mended in it. Shared by the walk inside the
// program (WalkDriver.cpp, which hears the messages) and the walk test (WalkTest.cpp, which reads
// the program's whole output, its end included), so both go by the same list.
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

namespace tanvex::walk {

// The program's messages in its output, as the walk test has Qt print them (QT_MESSAGE_PATTERN):
// "<type> <category>: <message>", the type one of debug, info, warning, critical, fatal.
inline constexpr const char* kMessagePattern = "%{type} %{category}: %{message}";

// The known outside warnings, each the start of its message in its category.
struct KnownWarning {
    const char* category;
    const char* start;
};

inline constexpr std::array kKnownWarnings{
    // Qt 6.4's web engine module registers three of its own value types for QML in a form its
    // QML engine warns about, once, when the first help window imports the module (later Qt
    // versions register them differently). Nothing in the program's QML uses them.
    KnownWarning{"default", "QWebEngineCertificateError is neither a QObject"},
    KnownWarning{"default", "QWebEngineFullScreenRequest is neither a QObject"},
    KnownWarning{"default", "QWebEngineLoadingInfo is neither a QObject"},
    // The offscreen platform the walk draws on: it raises no window, opens no link itself (the
    // walk's desktop has no mail program, which a step shows the user being told), and has no
    // OpenGL for the help window's scene graph (the walk checks only that the page was asked for).
    KnownWarning{"default", "This plugin does not support raise()"},
    KnownWarning{"default", "This plugin does not support QPlatformServices::openUrl() for 'mailto:"},
    KnownWarning{"default", "No suitable graphics backend found"},
    // The walk's machine: no session bus on purpose (the profile's secrets stay in its own file,
    // which the program says), and no way to the internet, where a site's icon comes from.
    KnownWarning{"tanvex.keychain", "No Secret Service answered; secrets are kept in "},
    KnownWarning{"tanvex.images.dataimage", "nothing to draw for web/https://www.google.com/s2/favicons?"},
};

// The warnings the walk itself brings about in the second start, which the program must print:
// the service sends a list that does not decipher there, and a list that was not updated is told.
inline constexpr std::array kSecondStartWarnings{
    KnownWarning{"tanvex.servers.repository", "The server list was not updated: Bad padding"},
};

// The name of the second start's phase (TANVEX_WALK_PHASE).
inline constexpr const char* kSecondStartPhase = "again";

// The phases of a sign-up after a sign-out and of the start after it, with the address the user
// signs up with.
inline constexpr const char* kSignUpPhase = "signup";
inline constexpr const char* kAfterSignUpPhase = "signedup";
inline constexpr const char* kSignUpEmail = "newcomer@tanvex.test";

// The phase in which the servers restart while the program is connected to them.
inline constexpr const char* kRestartsPhase = "restarts";

template <std::size_t N>
bool isOneOf(const std::array<KnownWarning, N>& list, QStringView category, QStringView text)
{
    for (const KnownWarning& known : list) {
        if (category == QLatin1StringView(known.category) && text.startsWith(QLatin1StringView(known.start))) {
            return true;
        }
    }
    return false;
}

// Whether a message of `category` reading `text` is one of the known outside warnings.
inline bool isKnownOutsideWarning(QStringView category, QStringView text)
{
    return isOneOf(kKnownWarnings, category, text);
}

// Whether a message is one the walk expects in `phase`: a known outside one, or one the phase
// brings about itself.
inline bool isExpectedWarning(QStringView phase, QStringView category, QStringView text)
{
    return isKnownOutsideWarning(category, text) ||
           (phase == QLatin1StringView(kSecondStartPhase) && isOneOf(kSecondStartWarnings, category, text));
}

} // namespace tanvex::walk
