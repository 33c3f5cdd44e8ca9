#pragma once

#include "common/core/remote_config/condition/ConditionInputs.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace tanvex::common::remote_config {

// A parsed condition: rules tested in order, true when all hold (true without rules).
class ConditionPredicate {
public:
    enum class Operator { GreaterOrEqual, LessOrEqual, Greater, Less, Equal, NotEqual };
    struct TierRule {
        Operator op;
        AccessTier tier;
    };
    struct VpnRule {
        Operator op;
        ConditionVpnState state;
    };
    struct FlagRule {
        enum class Flag { IsAutoReg, AffiliateAvailable };
        Flag flag;
        bool negated;
    };
    using Rule = std::variant<TierRule, VpnRule, FlagRule>;

    explicit ConditionPredicate(std::vector<Rule> rules) : m_rules(std::move(rules)) {}

    [[nodiscard]] bool operator()(const BannerConditionInputs& inputs) const;
    [[nodiscard]] const std::vector<Rule>& rules() const { return m_rules; }

private:
    std::vector<Rule> m_rules;
};
using ConditionPredicatePtr = std::shared_ptr<const ConditionPredicate>;

// Turns condition texts of the remote configuration into predicates. Holds no state.
class ConditionParser {
public:
    // Never fails: what is not recognised adds no rule. Each call gives a new predicate.
    [[nodiscard]] ConditionPredicatePtr parseCondition(const QString& condition) const;
};

} // namespace tanvex::common::remote_config
