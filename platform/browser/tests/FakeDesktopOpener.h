#pragma once

#include "platform/browser/DesktopOpener.h"

#include <QList>
#include <QStringList>

namespace tanvex::platform::browser::testing {

// Records the links and folders; takes the allowed links and every folder unless told to fail.
class FakeDesktopOpener final : public DesktopOpener {
public:
    QList<QUrl> opened;
    QStringList folders;
    bool fail = false;
    bool open(const QUrl& url) override;
    bool openFolder(const QString& path) override;
};

class FakeSharePicker final : public SharePicker {
public:
    QStringList shared;
    bool answer = true;
    bool shareText(const QString& text) override;
};

// Answers every question with `answer` (none: cancelled), later on the main thread.
class FakeSavePanel final : public SavePanel {
public:
    std::optional<QString> answer;
    QStringList suggested;
    void chooseSaveFile(const QString& suggestedName, const QString& fileType,
                        std::function<void(std::optional<QString>)> done) override;
};

} // namespace tanvex::platform::browser::testing
