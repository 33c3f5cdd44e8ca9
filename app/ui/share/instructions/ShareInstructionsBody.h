#pragma once

#include "app/texts/StyledText.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::share {

// The body the share-instructions pop-up shows: intro, step 1 and step 2 (already holding the
// code) each followed by an empty line, then step 3; the code's last occurrence in step 2 in
// `accent`. No range when step 2 does not hold the code (or the code is empty).
[[nodiscard]] StyledText shareInstructionsBody(const QString& intro, const QString& step1, const QString& step2,
                                               const QString& step3, const QString& code, const QColor& accent);

// The body for QML, as the singleton `ShareInstructionsTexts` (rich text for Text.RichText).
class ShareInstructionsTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString bodyHtml(const QString& intro, const QString& step1, const QString& step2,
                                        const QString& step3, const QString& code, const QColor& accent)
    {
        return shareInstructionsBody(intro, step1, step2, step3, code, accent).toHtml();
    }
};

} // namespace tanvex::app::ui::share
