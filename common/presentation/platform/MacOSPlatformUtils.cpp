/*
 * Works on the desktop clipboard and saves images. A copied secret starts a timer that later
 * clears it, with at most one such timer pending. Saving decodes the bytes, waits for the user's
 * choice of path, then encodes to PNG and writes the file.
 */
#include "common/presentation/platform/MacOSPlatformUtils.h"

#include "common/core/coroutines/Sync.h"
#include "common/core/utils/HostFacts.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeData>

namespace tanvex::common::presentation {

namespace {
Q_LOGGING_CATEGORY(lcPlatformUtils, "tanvex.presentation.platform")
}

MacOSPlatformUtils::MacOSPlatformUtils(std::shared_ptr<platform::browser::SavePanel> savePanel)
    : m_savePanel(std::move(savePanel)), m_osVersion(utils::hostOSVersion())
{
}

QString MacOSPlatformUtils::deviceModel() const
{
    return utils::hostDeviceModel();
}

MacOSPlatformUtils::~MacOSPlatformUtils()
{
    // The timer's callback uses `this`, so it must not fire after destruction. A nonzero id also
    // means that m_clock is set.
    if (m_secretTimer != 0) {
        m_clock->cancelTimer(m_secretTimer);
    }
}

void MacOSPlatformUtils::copyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void MacOSPlatformUtils::copySecret(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(PasswordManagerHint, QByteArrayLiteral("secret"));
    clipboard->setMimeData(data);
    // Only the last secret's timer runs; it leaves the clipboard alone once someone copied
    // something else.
    if (m_secretTimer != 0) {
        // The old timer is cancelled on the clock that started it, before m_clock is replaced. A
        // second secret copied 50 s after the first is therefore cleared at 110 s, not at 60 s.
        m_clock->cancelTimer(m_secretTimer);
    }
    m_clock = coroutines::clockPtr();
    m_secretTimer = m_clock->startTimer(SecretClipboardMs, [this, text] {
        // Zeroed first, so that the destructor or a later copy does not cancel a timer that has
        // already fired.
        m_secretTimer = 0;
        QClipboard* now = QGuiApplication::clipboard();
        const QMimeData* shown = now->mimeData();
        // Both the mark and the text must match: the same text copied later through copyText has
        // no mark and stays.
        if (shown && shown->data(PasswordManagerHint) == "secret" && shown->text() == text) {
            now->clear();
        }
    });
}

coroutines::Task<bool> MacOSPlatformUtils::saveImage(QString /*name*/, QByteArray bitmap)
{
    // Decoded before the panel opens, so bytes that are no image never prompt the user.
    const QImage image = QImage::fromData(bitmap);
    if (image.isNull()) {
        co_return false;
    }
    struct Answer {
        std::optional<QString> path;
        coroutines::CompletableSignal done;
    };
    auto answer = std::make_shared<Answer>();
    m_savePanel->chooseSaveFile(SuggestedImageName, QStringLiteral("png"), [answer](std::optional<QString> path) {
        answer->path = std::move(path);
        answer->done.complete();
    });
    co_await answer->done.wait();
    if (!answer->path) {
        co_return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding goes to memory first, so a failure here leaves the chosen file untouched. Input in
    // another image format comes out as PNG too.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        co_return false;
    }
    // In place whole or not at all: a full disk leaves the file the user chose as it was.
    if (const auto written = utils::writeWholeFile(*answer->path, png); !written) {
        qCWarning(lcPlatformUtils).noquote()
            << QStringLiteral("Cannot save the image to %1: %2").arg(*answer->path, written.error().message);
        co_return false;
    }
    co_return true;
}

} // namespace tanvex::common::presentation
