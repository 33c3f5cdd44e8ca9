/*
 * Connects icon keys to their drawings for Android and Apple platforms. Each drawing sits behind a
 * getter that builds it on first use, and one source table pairs each icon with its getters.
 * Callers reach a drawing in two ways: through the map of functions, which leave the platform
 * choice to PlatformBuilder, or through iconDrawing(), which takes the platform as an argument.
 * The remaining functions read the tint and the scale that go with an image value.
 */
#include "common/presentation/icons/UsedIcons.h"

#include "common/core/utils/Platform.h"
#include "common/flags/FlagVectors.h"
#include "common/presentation/cupertino/CupertinoIcons.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/theme/AppColors.h"

#include <array>

namespace tanvex::common::icons {

namespace {

namespace kit = cupertino::CupertinoIcons;

using Getter = const IconDrawing& (*)();

// Each drawing has its own slot, filled on the first request.
#define TANVEX_MATERIAL(Fn, Name, File, Mirror)                                                                        \
    const IconDrawing& Fn()                                                                                            \
    {                                                                                                                  \
        static const IconDrawing drawing(QStringLiteral(Name), QStringLiteral(":/tanvex/icons/material/" File ".svg"), \
                                         Mirror);                                                                      \
        return drawing;                                                                                                \
    }
// Wraps a shared kit drawing. The IconDrawing is a function-local static, so it is built once,
// even when several threads ask first, and the returned reference stays valid until the program
// shuts down.
#define TANVEX_KIT(Fn, KitIcon)                           \
    const IconDrawing& Fn()                               \
    {                                                     \
        static const IconDrawing drawing(kit::KitIcon()); \
        return drawing;                                   \
    }

// The file part is pasted between string literals, so it must be a literal itself: "round/menu"
// becomes ":/tanvex/icons/material/round/menu.svg". The last argument is the auto-mirror flag, set
// here for the drawings whose names start with AutoMirrored.
TANVEX_MATERIAL(roundedMenu, "Rounded.Menu", "round/menu", false)
TANVEX_MATERIAL(outlinedInfo, "Outlined.Info", "outlined/info", false)
TANVEX_MATERIAL(roundedHelpOutline, "AutoMirrored.Rounded.HelpOutline", "round/help_outline", true)
TANVEX_MATERIAL(outlinedHelpOutline, "AutoMirrored.Outlined.HelpOutline", "outlined/help_outline", true)
TANVEX_MATERIAL(roundedSend, "AutoMirrored.Rounded.Send", "round/send", true)
TANVEX_MATERIAL(roundedAddCircle, "Rounded.AddCircle", "round/add_circle", false)
TANVEX_MATERIAL(roundedKeyboardArrowLeft, "AutoMirrored.Rounded.KeyboardArrowLeft", "round/keyboard_arrow_left", true)
TANVEX_MATERIAL(roundedArrowBack, "AutoMirrored.Rounded.ArrowBack", "round/arrow_back", true)
TANVEX_MATERIAL(roundedKeyboardArrowUp, "Rounded.KeyboardArrowUp", "round/keyboard_arrow_up", false)
TANVEX_MATERIAL(roundedTimerOff, "Rounded.TimerOff", "round/timer_off", false)
TANVEX_MATERIAL(roundedLogout, "AutoMirrored.Rounded.Logout", "round/logout", true)
TANVEX_MATERIAL(outlinedSaveAs, "Outlined.SaveAs", "outlined/save_as", false)
TANVEX_MATERIAL(roundedPerson, "Rounded.Person", "round/person", false)
TANVEX_MATERIAL(roundedDelete, "Rounded.Delete", "round/delete", false)
TANVEX_MATERIAL(roundedSearch, "Rounded.Search", "round/search", false)
TANVEX_MATERIAL(roundedRefresh, "Rounded.Refresh", "round/refresh", false)
TANVEX_MATERIAL(roundedDownload, "Rounded.Download", "round/download", false)
TANVEX_MATERIAL(roundedMessage, "AutoMirrored.Rounded.Message", "round/message", true)
TANVEX_MATERIAL(roundedSignalWifiOff, "Rounded.SignalWifiOff", "round/signal_wifi_off", false)
TANVEX_MATERIAL(roundedVpnLock, "Rounded.VpnLock", "round/vpn_lock", false)
TANVEX_MATERIAL(roundedVpnKeyOff, "Rounded.VpnKeyOff", "round/vpn_key_off", false)
TANVEX_MATERIAL(roundedShare, "Rounded.Share", "round/share", false)
TANVEX_MATERIAL(roundedEdit, "Rounded.Edit", "round/edit", false)
TANVEX_MATERIAL(roundedContentCopy, "Rounded.ContentCopy", "round/content_copy", false)
TANVEX_MATERIAL(roundedEmail, "Rounded.Email", "round/email", false)
TANVEX_MATERIAL(roundedKeyboardArrowDown, "Rounded.KeyboardArrowDown", "round/keyboard_arrow_down", false)
TANVEX_MATERIAL(roundedClose, "Rounded.Close", "round/close", false)
TANVEX_MATERIAL(roundedKeyboardArrowRight, "AutoMirrored.Rounded.KeyboardArrowRight", "round/keyboard_arrow_right",
                true)
TANVEX_MATERIAL(roundedWarning, "Rounded.Warning", "round/warning", false)
TANVEX_MATERIAL(roundedCheckCircle, "Rounded.CheckCircle", "round/check_circle", false)
TANVEX_MATERIAL(roundedHeadset, "Rounded.Headset", "round/headset", false)
TANVEX_MATERIAL(roundedCheck, "Rounded.Check", "round/check", false)

const IconDrawing& flagGb()
{
    // Flags are written out by hand because neither macro fits: the image comes from the flags
    // namespace, not from the kit or a file.
    static const IconDrawing drawing(flags::flagVectorGb());
    return drawing;
}
const IconDrawing& flagCn()
{
    static const IconDrawing drawing(flags::flagVectorCn());
    return drawing;
}

TANVEX_KIT(infoCircle, InfoCircle)
TANVEX_KIT(paperplane, Paperplane)
TANVEX_KIT(plusCircle, PlusCircle)
TANVEX_KIT(chevronBackward, ChevronBackward)
TANVEX_KIT(chevronUp, ChevronUp)
TANVEX_KIT(timer, Timer)
TANVEX_KIT(trayAndArrowDown, TrayAndArrowDown)
TANVEX_KIT(person, Person)
TANVEX_KIT(trash, Trash)
TANVEX_KIT(magnifyingglass, Magnifyingglass)
TANVEX_KIT(arrowClockwise, ArrowClockwise)
TANVEX_KIT(messageBadge, MessageBadge)
TANVEX_KIT(wifiSlash, WifiSlash)
TANVEX_KIT(handRaisedSlash, HandRaisedSlash)
TANVEX_KIT(squareAndArrowUp, SquareAndArrowUp)
TANVEX_KIT(pencil, Pencil)
TANVEX_KIT(squareOnSquare, SquareOnSquare)
TANVEX_KIT(envelope, Envelope)
TANVEX_KIT(chevronDown, ChevronDown)
TANVEX_KIT(xmark, Xmark)
TANVEX_KIT(chevronForward, ChevronForward)
TANVEX_KIT(exclamationmarkTriangle, ExclamationmarkTriangle)
TANVEX_KIT(checkmarkCircle, CheckmarkCircle)
TANVEX_KIT(headphones, Headphones)
TANVEX_KIT(checkmark, Checkmark)

#undef TANVEX_MATERIAL
#undef TANVEX_KIT

// A key's drawings; `apple` is null for keys with one drawing for every platform.
struct Source {
    // The icon is stored as an enumerator and its text key is derived from it, so the key is
    // spelled in one place only.
    AppVectorIcons icon;
    // Must not be null, since it also serves Apple platforms when there is no getter for them.
    Getter android;
    Getter apple;
};

// The rows do not follow the enumeration, so they are looked up by key and never by ordinal. Two
// icons may share a getter: Left and Back both use chevronBackward on Apple platforms and so share
// one drawing object there. Storing getters instead of drawings lets the table be a compile-time
// constant.
constexpr std::array<Source, 33> Sources{{
    {AppVectorIcons::Menu, roundedMenu, nullptr},
    {AppVectorIcons::Info, outlinedInfo, infoCircle},
    {AppVectorIcons::Help, roundedHelpOutline, outlinedHelpOutline},
    {AppVectorIcons::Send, roundedSend, paperplane},
    {AppVectorIcons::Add, roundedAddCircle, plusCircle},
    {AppVectorIcons::Left, roundedKeyboardArrowLeft, chevronBackward},
    {AppVectorIcons::Back, roundedArrowBack, chevronBackward},
    {AppVectorIcons::Up, roundedKeyboardArrowUp, chevronUp},
    {AppVectorIcons::TimeOut, roundedTimerOff, timer},
    {AppVectorIcons::Logout, roundedLogout, nullptr},
    {AppVectorIcons::Save, outlinedSaveAs, trayAndArrowDown},
    {AppVectorIcons::Profile, roundedPerson, person},
    {AppVectorIcons::Delete, roundedDelete, trash},
    {AppVectorIcons::Search, roundedSearch, magnifyingglass},
    {AppVectorIcons::Refresh, roundedRefresh, arrowClockwise},
    {AppVectorIcons::Update, roundedDownload, nullptr},
    {AppVectorIcons::NewMessage, roundedMessage, messageBadge},
    {AppVectorIcons::NoInternet, roundedSignalWifiOff, wifiSlash},
    {AppVectorIcons::VPNAlwaysOnLock, roundedVpnLock, nullptr},
    {AppVectorIcons::AccessDenied, roundedVpnKeyOff, handRaisedSlash},
    {AppVectorIcons::Share, roundedShare, squareAndArrowUp},
    {AppVectorIcons::Edit, roundedEdit, pencil},
    {AppVectorIcons::Copy, roundedContentCopy, squareOnSquare},
    {AppVectorIcons::Email, roundedEmail, envelope},
    {AppVectorIcons::Down, roundedKeyboardArrowDown, chevronDown},
    {AppVectorIcons::Close, roundedClose, xmark},
    {AppVectorIcons::Right, roundedKeyboardArrowRight, chevronForward},
    {AppVectorIcons::Error, roundedWarning, exclamationmarkTriangle},
    {AppVectorIcons::CheckCircle, roundedCheckCircle, checkmarkCircle},
    {AppVectorIcons::ENG, flagGb, nullptr},
    {AppVectorIcons::CN, flagCn, nullptr},
    {AppVectorIcons::Support, roundedHeadset, headphones},
    {AppVectorIcons::Check, roundedCheck, checkmark},
}};

// Compares keys one by one and returns null when none matches. The comparison is case-sensitive,
// so "timeout" does not find "TimeOut". The pointer refers to the constant table and is not owned
// by the caller.
const Source* sourceOf(const QString& key)
{
    for (const Source& source : Sources) {
        // The namespace is needed because the parameter hides the function of the same name.
        if (icons::key(source.icon) == key) {
            return &source;
        }
    }
    return nullptr;
}

// Shared by vector() and iconDrawing(), so an unknown name gives the same error on both paths.
Error noVector(const QString& name)
{
    return Error(ErrorKind::InvalidArgument, QStringLiteral("No vector present for id: ") + name);
}

// Turns a row into a callable that yields the drawing. Making the callable builds no drawing; that
// waits until it is called.
VectorIcon functionOf(const Source& source)
{
    if (!source.apple) {
        // The return type is spelled out because a deduced one would drop the reference and try to
        // copy an IconDrawing, which cannot be copied. The getter is captured by value, so the
        // callable does not depend on the row.
        return [getter = source.android]() -> const IconDrawing& { return getter(); };
    }
    return [android = source.android, apple = source.apple]() -> const IconDrawing& {
        // Works with pointers because a drawing cannot be copied. The addresses point to the
        // getters' static objects, so they remain valid after the builder is gone.
        utils::PlatformBuilder<const IconDrawing*> builder;
        builder.android([android] { return &android(); });
        builder.ios([apple] { return &apple(); });
        // macOS gets the same drawing as iOS.
        builder.macos([apple] { return &apple(); });
        return *builder.value();
    };
}

} // namespace

const std::map<QString, VectorIcon>& usedIcons()
{
    // Filled once, on the first call, and only read afterwards. Later callers get a reference to
    // the same map.
    static const std::map<QString, VectorIcon> table = [] {
        std::map<QString, VectorIcon> t;
        for (const Source& source : Sources) {
            // emplace keeps the first entry for a key, so a second row for the same icon would be
            // ignored here, just as sourceOf() stops at the first match.
            t.emplace(key(source.icon), functionOf(source));
        }
        return t;
    }();
    return table;
}

Result<VectorIcon> vector(const images::ImageFromVector& image)
{
    const auto& table = usedIcons();
    const auto it = table.find(image.vectorName);
    // An unknown name is returned as an error and leaves the map unchanged, which operator[] would
    // not do.
    if (it == table.end()) {
        return failure(noVector(image.vectorName));
    }
    return it->second;
}

Result<std::optional<presentation::Color>> tint(const images::ImageFromVector& image)
{
    if (!image.hex) {
        // No hex text is a success with an empty colour, meaning an untinted image. Callers have
        // to tell this apart from a failure, which means that the text was present but could not
        // be turned into a colour.
        return std::optional<presentation::Color>();
    }
    Result<presentation::Color> color = presentation::ColorHex(*image.hex);
    if (!color) {
        // Passes the parser's error on unchanged.
        return failure(color.error());
    }
    return std::optional<presentation::Color>(*color);
}

// Finds the icon by its name, then reads the ratio from the icon table: "Back" gives 0.75 and
// "Menu" gives 1.15.
float androidIOSRatio(const images::ImageFromVector& image)
{
    for (AppVectorIcons icon : allAppVectorIcons()) {
        if (key(icon) == image.vectorName) {
            // Calls the overload that takes an icon, so this is not recursion.
            return androidIOSRatio(icon);
        }
    }
    // An unknown name gets 0.8, the ratio many icons in the table have, whereas vector() reports
    // an error for the same name.
    return 0.8f;
}

// Picks the drawing for the given platform, which need not be the one the program runs on. The
// result points to a shared static object that the caller must not delete.
Result<const IconDrawing*> iconDrawing(const QString& key, utils::Platform platform)
{
    const Source* source = sourceOf(key);
    if (!source) {
        return failure(noVector(key));
    }
    // Falls back to the Android getter when the row has no Apple one. On an Apple platform "Info"
    // gives infoCircle, while "Menu" still gives roundedMenu.
    const Getter getter = source->apple && utils::isApple(platform) ? source->apple : source->android;
    // The first call builds the drawing. If its SVG file cannot be read, the result is still a
    // success, and the drawing's isValid() returns false.
    return &getter();
}

} // namespace tanvex::common::icons
