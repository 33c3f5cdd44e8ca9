#include "common/core/remote_config/condition/ConditionParser.h"

#include <QRegularExpression>

#include <limits>

namespace tanvex::common::remote_config {

AccessTier parseScore(qint64 score)
{
    if (score == 1) {
        return AccessTier::General;
    }
    if (score == 0) {
        return AccessTier::HasAccount;
    }
    if (score >= 2 && score < std::numeric_limits<qint32>::max()) {
        return AccessTier::Vip;
    }
    return AccessTier::None;
}

ConditionVpnState parseState(const QString& word)
{
    using Kind = ConditionVpnState::Kind;
    if (word == u"disconnected") {
        return {Kind::Idle};
    }
    if (word == u"connected") {
        return {Kind::Connected};
    }
    if (word == u"connecting") {
        return {Kind::Connecting};
    }
    return {Kind::Error, ConditionVpnState::Cause::FailedConnection};
}

namespace {

using Operator = ConditionPredicate::Operator;

Operator operatorFor(QStringView text)
{
    if (text == u">=") {
        return Operator::GreaterOrEqual;
    }
    if (text == u"<=") {
        return Operator::LessOrEqual;
    }
    if (text == u">") {
        return Operator::Greater;
    }
    if (text == u"<") {
        return Operator::Less;
    }
    if (text == u"==") {
        return Operator::Equal;
    }
    return Operator::NotEqual;
}

template <class T>
bool compare(Operator op, const T& left, const T& right)
{
    switch (op) {
    case Operator::GreaterOrEqual: return left >= right;
    case Operator::LessOrEqual: return left <= right;
    case Operator::Greater: return left > right;
    case Operator::Less: return left < right;
    case Operator::Equal: return left == right;
    case Operator::NotEqual: return left != right;
    }
    return false;
}

bool compareState(Operator op, const ConditionVpnState& left, const ConditionVpnState& right)
{
    switch (op) {
    case Operator::Equal: return left == right;
    case Operator::NotEqual: return !(left == right);
    default: return false;
    }
}

} // namespace

bool ConditionPredicate::operator()(const BannerConditionInputs& inputs) const
{
    for (const Rule& rule : m_rules) {
        bool holds = true;
        if (const auto* tier = std::get_if<TierRule>(&rule)) {
            const AccessTier left = inputs.account ? inputs.account->accessTier : AccessTier::None;
            holds = compare(tier->op, left, tier->tier);
        } else if (const auto* vpn = std::get_if<VpnRule>(&rule)) {
            holds = compareState(vpn->op, inputs.connection, vpn->state);
        } else {
            const auto& flag = std::get<FlagRule>(rule);
            bool value = false;
            if (inputs.account) {
                value = flag.flag == FlagRule::Flag::IsAutoReg ? inputs.account->isSampleMail
                                                               : (inputs.account->accessTier == AccessTier::General ||
                                                                  inputs.account->accessTier == AccessTier::Vip);
            }
            holds = value != flag.negated;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

ConditionPredicatePtr ConditionParser::parseCondition(const QString& condition) const
{
    static const QRegularExpression tierPattern(QStringLiteral("\\Atier\\((>=|<=|>|<|==|!=)(-?[0-9]+)\\)\\z"));
    static const QRegularExpression vpnPattern(QStringLiteral("\\Avpn\\((==|!=)(\\w+)\\)\\z"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString text = condition;
    text.remove(u' ');
    std::vector<ConditionPredicate::Rule> rules;
    for (const QString& atom : text.split(u',')) {
        if (atom.startsWith(u"tier")) {
            const QRegularExpressionMatch m = tierPattern.match(atom);
            if (!m.hasMatch()) {
                continue;
            }
            bool ok = false;
            const qint32 number = m.captured(2).toInt(&ok);
            if (!ok) {
                continue; // does not fit 32 bits
            }
            rules.emplace_back(ConditionPredicate::TierRule{operatorFor(m.capturedView(1)), parseScore(number)});
        } else if (atom.startsWith(u"vpn")) {
            const QRegularExpressionMatch m = vpnPattern.match(atom);
            if (!m.hasMatch()) {
                continue;
            }
            rules.emplace_back(ConditionPredicate::VpnRule{operatorFor(m.capturedView(1)), parseState(m.captured(2))});
        } else if (atom.endsWith(u"isAutoReg")) {
            rules.emplace_back(
                ConditionPredicate::FlagRule{ConditionPredicate::FlagRule::Flag::IsAutoReg, atom.startsWith(u'!')});
        } else if (atom.endsWith(u"affiliateAvailable")) {
            rules.emplace_back(ConditionPredicate::FlagRule{ConditionPredicate::FlagRule::Flag::AffiliateAvailable,
                                                            atom.startsWith(u'!')});
        }
    }
    return std::make_shared<const ConditionPredicate>(std::move(rules));
}

} // namespace tanvex::common::remote_config
