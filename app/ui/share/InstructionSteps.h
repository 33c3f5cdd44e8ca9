#pragma once

#include "app/ui/share/model/ShareState.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace tanvex::app::ui::share {

// The texts and gaps of the share screen's numbered steps.
namespace steps {

// The text key and its accents key of step `step` on `tab`: "share_step_N" on the Share tab,
// "affiliate_rule_N" on the Affiliate tab, N being 1 or 2 for those steps and 3 for any other
// number; the accents key is the text key + "_accents".
[[nodiscard]] std::pair<QString, QString> textKeys(int step, ShareState::Tab tab);
// The space above each step: 8 on a short window (below 720 high), else 16.
[[nodiscard]] double itemPadding(QSizeF window);

} // namespace steps

// The rules above for QML, as the singleton `InstructionSteps`:
//   AppTexts.resource(InstructionSteps.textKey(3, tab), [code], AppTexts.revision)   // tab: 0 Share, 1 Affiliate
class InstructionSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString textKey(int step, int tab)
    {
        return steps::textKeys(step, static_cast<ShareState::Tab>(tab)).first;
    }
    Q_INVOKABLE static QString accentsKey(int step, int tab)
    {
        return steps::textKeys(step, static_cast<ShareState::Tab>(tab)).second;
    }
    Q_INVOKABLE static double itemPadding(QSizeF window) { return steps::itemPadding(window); }
};

} // namespace tanvex::app::ui::share
