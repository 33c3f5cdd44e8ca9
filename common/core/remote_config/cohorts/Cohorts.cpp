/*
 * Turns a nested configuration document into a flat list of weighted cohorts and picks one of
 * them. buildCohorts() has flattenSplits() walk the "split" branches, with mergeLayer() laying
 * each branch over its parent and multiplying the weights, and then applies the override sections
 * to each leaf. chooseCohort() keeps the cohort of a known id or draws one by weight. Malformed
 * structure is returned as a Json error, and no state is kept between calls except in the default
 * random generator.
 */
#include "common/core/remote_config/cohorts/Cohorts.h"

#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace tanvex::common::remote_config {

namespace {

const QString kSplit = QStringLiteral("split");
const QString kWeight = QStringLiteral("weight");
const QString kMetricParams = QStringLiteral("metric_params");
const QString kId = QStringLiteral("id");

Error conversionError(const QString& what)
{
    return Error(ErrorKind::Json, what);
}

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// A layer's weight factor: a whole number, 100 when absent or not whole. Objects and arrays fail.
Result<qint64> weightFactor(const JsonObject& layer)
{
    const JsonValue* w = layer.find(kWeight);
    if (!w || w->isNull()) {
        return 100;
    }
    if (!w->isPrimitive()) {
        return failure(conversionError(QStringLiteral("Element \"weight\" is not a JSON primitive")));
    }
    bool ok = false;
    // "2.5" does not parse as a whole number and 3000000000 exceeds 32 bits, so both count as 100.
    // Holding each factor to 32 bits guarantees that the product of two fits into 64.
    const qint64 value = w->content().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        return 100;
    }
    return value;
}

// Expands `node` depth first, appending its leaves to `leaves`; fails as soon as there are more
// than kMaxCohortLeaves, so the work stays bounded by the leaf bound times the depth bound.
Result<void> flatten(const JsonObject& node, const QString& apiKey, int depth, QList<JsonObject>& leaves)
{
    // The document itself is depth 0, so kMaxSplitDepth levels of branches below it are still
    // accepted.
    if (depth > kMaxSplitDepth) {
        return failure(conversionError(
            QStringLiteral("The configuration nests branches deeper than %1 levels").arg(kMaxSplitDepth)));
    }
    JsonObject base = node;
    // A section that cannot be merged is passed over and the node is used as it stands, whereas a
    // branch that cannot be merged ends the whole expansion.
    if (const JsonValue* section = node.find(apiKey); section && section->isObject()) {
        if (auto merged = mergeLayer(*section, node)) {
            base = std::move(*merged);
        }
    }
    const qsizetype before = leaves.size();
    if (const JsonValue* split = base.find(kSplit); split && split->isArray()) {
        for (const JsonValue& branch : split->array()) {
            if (!branch.isObject()) {
                return failure(conversionError(QStringLiteral("A \"split\" element is not a JSON object")));
            }
            auto merged = mergeLayer(branch, base);
            if (!merged) {
                return failure(merged.error());
            }
            if (auto below = flatten(*merged, apiKey, depth + 1, leaves); !below) {
                return below;
            }
        }
    }
    // No leaf was added, so the split is absent, not an array or empty, and the node is itself a
    // leaf. A branch that succeeds adds at least one leaf, so a node with branches is not appended
    // as well.
    if (leaves.size() == before) {
        if (leaves.size() >= kMaxCohortLeaves) {
            return failure(conversionError(
                QStringLiteral("The configuration expands to more than %1 cohorts").arg(kMaxCohortLeaves)));
        }
        leaves.append(std::move(base));
    }
    return {};
}

} // namespace

// The order matters: buildCohorts() applies the sections in this order and later ones win, so
// "release" comes last. For Android, 1.2 and beta the list is android, the device keys, 1.2, beta,
// 1.2.beta, android_1.2, android_1.2.beta, release. With a blank suffix, 1.2 appears on both sides
// of "empty" and so still overrides it.
QStringList overrideKeysFor(const QString& platformKey, const QStringList& deviceConfigKeys,
                            const QString& applicationVersion, const QString& versionSuffix)
{
    const QString platform = platformKey.toLower();
    const bool blankSuffix = isBlank(versionSuffix);
    const QString fullVersion = blankSuffix ? applicationVersion : applicationVersion + u'.' + versionSuffix;
    QStringList keys{platform};
    keys.append(deviceConfigKeys);
    keys << applicationVersion << (blankSuffix ? QStringLiteral("empty") : versionSuffix) << fullVersion
         << platform + u'_' + applicationVersion << platform + u'_' + fullVersion << QStringLiteral("release");
    return keys;
}

// Lays a layer over a copy of base: a value in the layer wins, but a null leaves the base value in
// place. The keys "split", "metric_params" and "weight" have rules of their own below.
Result<JsonObject> mergeLayer(const JsonValue& layerValue, const JsonObject& base)
{
    if (!layerValue.isObject()) {
        return failure(conversionError(QStringLiteral("A configuration layer is not a JSON object")));
    }
    const JsonObject& layer = layerValue.object();
    JsonObject result = base;
    for (const auto& [key, value] : layer) {
        if (!value.isNull() || key == kSplit) {
            result.insert(key, value);
        }
    }
    // The split is not inherited. If a branch kept its parent's split, flatten() would expand the
    // same branches again at each level until the depth limit.
    const JsonValue* ownSplit = layer.find(kSplit);
    result.insert(kSplit, ownSplit ? *ownSplit : JsonValue::null());

    JsonObject params;
    // Base first, then layer, so the layer wins for a parameter in both. A null here is an error
    // too, since only an absent key or an object is accepted.
    for (const JsonObject* source : {&base, &layer}) {
        if (const JsonValue* p = source->find(kMetricParams)) {
            if (!p->isObject()) {
                return failure(conversionError(QStringLiteral("Element \"metric_params\" is not a JSON object")));
            }
            for (const auto& [key, value] : p->object()) {
                params.insert(key, value);
            }
        }
    }
    result.insert(kMetricParams, JsonValue::fromObject(params));

    // Weights multiply down the tree: under a parent without a weight, branches of 30 and 70
    // become 100 * 30 = 3000 and 100 * 70 = 7000, which keeps their ratio.
    auto baseFactor = weightFactor(base);
    auto layerFactor = weightFactor(layer);
    if (!baseFactor || !layerFactor) {
        return failure(baseFactor ? layerFactor.error() : baseFactor.error());
    }
    // 64-bit: deep documents must not wrap around into negative weights.
    result.insert(kWeight, JsonValue::fromInt(*baseFactor * *layerFactor));
    return result;
}

Result<QList<JsonObject>> flattenSplits(const JsonObject& node, const QString& apiKey)
{
    QList<JsonObject> leaves;
    if (auto ok = flatten(node, apiKey, 0, leaves); !ok) {
        return failure(ok.error());
    }
    return leaves;
}

Result<QList<ABCohort<JsonObject>>> buildCohorts(const JsonObject& document, const CohortKeys& keys)
{
    auto leaves = flattenSplits(document, keys.apiKey);
    if (!leaves) {
        return failure(leaves.error());
    }
    QList<ABCohort<JsonObject>> cohorts;
    cohorts.reserve(leaves->size());
    for (const JsonObject& leaf : *leaves) {
        ABCohort<JsonObject> cohort;
        if (const JsonValue* id = leaf.find(kId); id && !id->isNull()) {
            if (!id->isPrimitive()) {
                return failure(conversionError(QStringLiteral("Element \"id\" is not a JSON primitive")));
            }
            cohort.id = id->content();
        }
        if (const JsonValue* w = leaf.find(kWeight); w && !w->isNull()) {
            if (!w->isPrimitive()) {
                return failure(conversionError(QStringLiteral("Element \"weight\" is not a JSON primitive")));
            }
            bool ok = false;
            // A weight that is not a number leaves the cohort's default weight in place instead of
            // failing.
            const float value = w->content().toFloat(&ok);
            if (ok) {
                cohort.weight = value;
            }
        }
        cohort.item = leaf;
        // Sections are looked up in the untouched leaf and written to the item, so one section
        // cannot add or replace another. Nulls are copied too, unlike in mergeLayer(), and an
        // overridden id or weight changes the item but not the cohort's own fields.
        for (const QString& key : keys.overrideKeys) {
            if (const JsonValue* section = leaf.find(key); section && section->isObject()) {
                for (const auto& [name, value] : section->object()) {
                    cohort.item.insert(name, value);
                }
            }
        }
        cohorts.append(std::move(cohort));
    }
    return cohorts;
}

// The bound must be positive; chooseCohort() checks its total before drawing.
RandomBelow defaultRandomBelow()
{
    return [](qint64 bound) { return static_cast<qint64>(QRandomGenerator::global()->bounded(quint64(bound))); };
}

Result<ABCohort<JsonObject>> chooseCohort(const QList<ABCohort<JsonObject>>& cohorts,
                                          const std::optional<QString>& currentId, const RandomBelow& random)
{
    const ABCohort<JsonObject>* chosen = nullptr;
    // A known id is kept without looking at weights, even at weight 0, and the first of several
    // equal ids wins. An id no longer in the list falls through to a new draw.
    if (currentId) {
        for (const auto& c : cohorts) {
            if (c.id == *currentId) {
                chosen = &c;
                break;
            }
        }
    }
    if (!chosen) {
        if (cohorts.isEmpty()) {
            return failure(ErrorKind::InvalidArgument, QStringLiteral("List should not be empty"));
        }
        QList<qint64> whole;
        whole.reserve(cohorts.size());
        qint64 total = 0; // 64-bit: many large weights must not wrap around
        for (const auto& c : cohorts) {
            if (std::isnan(c.weight)) {
                return failure(ErrorKind::InvalidArgument, QStringLiteral("Cannot round NaN value."));
            }
            // Halves round up, so 2.5 becomes 3. The result is then clamped to the 32-bit range
            // before the cast, and anything below 1 becomes 0 and cannot be drawn.
            const double rounded = std::floor(double(c.weight) + 0.5);
            qint64 w = rounded >= 2147483647.0 ? 2147483647 : rounded <= -2147483648.0 ? -2147483648 : qint64(rounded);
            if (w < 1) {
                w = 0;
            }
            whole.append(w);
            total += w;
        }
        if (total <= 0) {
            return failure(ErrorKind::InvalidArgument, QStringLiteral("Random range is empty: [0, %1).").arg(total));
        }
        const qint64 r = random(total);
        qint64 sum = 0;
        // Takes the first cohort whose running sum exceeds r. With weights 30, 0 and 70, r from 0
        // to 29 gives the first and 30 to 99 the third; the strict comparison is what keeps the
        // zero weight out.
        for (qsizetype i = 0; i < cohorts.size(); ++i) {
            sum += whole[i];
            if (sum > r) {
                chosen = &cohorts[i];
                break;
            }
        }
        if (!chosen) {
            chosen = &cohorts[qsizetype(random(cohorts.size()))];
        }
    }
    // Applies to a kept cohort as well as a drawn one: a cohort without an id could not be found
    // again by a later call.
    if (isBlank(chosen->id)) {
        return failure(ErrorKind::Unexpected, QStringLiteral("no cohort in main config!"));
    }
    return *chosen;
}

} // namespace tanvex::common::remote_config
