#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/json/Json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tanvex::common::remote_config {

using json::JsonObject;
using json::JsonValue;

// One A/B cohort of the main configuration: its id, its weight as sent, and its item.
template <class Item>
struct ABCohort {
    QString id;
    float weight = 100.0f;
    Item item;
    bool operator==(const ABCohort&) const = default;
};

// The identity facts the expansion of a configuration document depends on.
struct CohortKeys {
    QString apiKey; // names the app section at every level ("macos")
    QStringList overrideKeys; // override sections, in the order they apply (later wins)
};

// The override keys for a platform key ("macos"), device keys, version and version suffix.
[[nodiscard]] QStringList overrideKeysFor(const QString& platformKey, const QStringList& deviceConfigKeys,
                                          const QString& applicationVersion, const QString& versionSuffix);

// Deepest nesting of branches a document may have; a deeper document fails as a whole.
inline constexpr int kMaxSplitDepth = 16;
// Most leaves a document may expand to (far beyond any real configuration: each level's app
// section can bring its own split, so a few hundred bytes could otherwise expand to millions);
// a document with more fails as a whole.
inline constexpr int kMaxCohortLeaves = 4096;

// Merges `layer` (which must be an object) over `base`: non-null members replace, "split" is the
// layer's own (null when it has none), "metric_params" merge member by member, weights multiply.
[[nodiscard]] Result<JsonObject> mergeLayer(const JsonValue& layer, const JsonObject& base);

// Expands a node into its leaves: the app section merged over each level, each branch of
// "split" merged over its parent.
[[nodiscard]] Result<QList<JsonObject>> flattenSplits(const JsonObject& node, const QString& apiKey);

// One cohort per leaf, in leaf order, with the override sections applied to each item.
[[nodiscard]] Result<QList<ABCohort<JsonObject>>> buildCohorts(const JsonObject& document, const CohortKeys& keys);

// Draws a whole number r with 0 <= r < bound (bound > 0).
using RandomBelow = std::function<qint64(qint64 bound)>;
[[nodiscard]] RandomBelow defaultRandomBelow();

// Chooses the cohort: the first one with the stored id whatever its weight, else a weighted draw
// over the weights rounded half up; a blank chosen id fails with "no cohort in main config!".
[[nodiscard]] Result<ABCohort<JsonObject>> chooseCohort(const QList<ABCohort<JsonObject>>& cohorts,
                                                        const std::optional<QString>& currentId,
                                                        const RandomBelow& random);

} // namespace tanvex::common::remote_config
