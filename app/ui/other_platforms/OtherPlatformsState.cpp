/*
 * Builds the screen's opening state and turns a state into what QML draws and what logs and tests
 * read. The state stores only the editions, the toolbar and the last copied edition; names, icons,
 * captions and the copied mark are worked out again from them on each call for the rows. QML gets
 * those rows wrapped as variants.
 */
#include "app/ui/other_platforms/OtherPlatformsState.h"

#include "app/images/AppImageData.h"
#include "app/navigation/Push.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/images/ImageData.h"

namespace tanvex::app::ui::other_platforms {

OtherPlatformsState OtherPlatformsState::initial(common::presentation::Callback onBack)
{
    const common::text::TextData title = textData(AppString::menu_other_platforms);
    OtherPlatformsState state;
    state.toolbar = common::presentation::ToolbarState(title, navigation::backToolbarAction(std::move(onBack)),
                                                       std::nullopt, title);
    state.platforms = alwaysListed();
    return state;
}

QList<AppPlatformRow> OtherPlatformsState::rows() const
{
    QList<AppPlatformRow> out;
    for (const AppPlatform platform : platforms) {
        AppPlatformRow row;
        // Goes to QML as a plain number, which comes back through copy and share and is matched to
        // an edition there.
        row.platform = int(platform);
        row.displayName = displayName(platform);
        row.icon = QVariant::fromValue(common::images::ImageData(imageData(icon(platform))));
        const std::optional<AppString> caption = arch(platform);
        row.archKey = caption ? QString(key(*caption)) : QString();
        // An optional without a value equals no platform, so before the first copy no row is
        // marked.
        row.copied = lastCopied == platform;
        out.append(row);
    }
    return out;
}

QVariantList OtherPlatformsState::rowsVariant() const
{
    QVariantList out;
    for (const AppPlatformRow& row : rows()) {
        out.append(QVariant::fromValue(row));
    }
    return out;
}

QString OtherPlatformsState::toString() const
{
    QStringList names;
    for (const AppPlatform platform : platforms) {
        // The namespace has to be spelled out, because inside the class the member toString hides
        // the free functions.
        names.append(other_platforms::toString(platform));
    }
    return QStringLiteral("OtherPlatformsState(toolbar=%1, platforms=[%2], lastCopied=%3)")
        .arg(common::presentation::toString(toolbar), names.join(QStringLiteral(", ")),
             lastCopied ? other_platforms::toString(*lastCopied) : QStringLiteral("null"));
}

QString toString(const OtherPlatformsAction& action)
{
    return std::visit(
        [](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // Anything that is not Copy is named Share, so a third action kind needs its own
            // branch here.
            const QString name =
                std::is_same_v<A, OtherPlatformsAction::Copy> ? QStringLiteral("Copy") : QStringLiteral("Share");
            return name + QStringLiteral("(platform=") + toString(a.platform) + u')';
        },
        action.kind);
}

} // namespace tanvex::app::ui::other_platforms
