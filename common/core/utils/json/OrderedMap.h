#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

namespace tanvex::common::json {

// An insertion-ordered map from text keys to values. Iteration follows the order of first
// insertion; inserting a key that is already present replaces its value in place. Small maps are
// searched linearly; from kIndexFrom entries on, a hash index keeps lookups and inserts constant
// time. Copies are cheap (implicit sharing). Equality ignores order: two maps are equal when they
// hold the same keys with equal values.
template <class V>
class OrderedMap {
public:
    struct Entry {
        QString key;
        V value;

        bool operator==(const Entry&) const = default;
    };
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        reserve(qsizetype(entries.size()));
        for (const Entry& e : entries) {
            insert(e.key, e.value);
        }
    }

    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    void reserve(qsizetype n) { m_entries.reserve(n); }

    [[nodiscard]] const_iterator begin() const { return m_entries.cbegin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.cend(); }
    [[nodiscard]] const Entry& at(qsizetype i) const { return m_entries.at(i); }

    // Position of `key` in iteration order, or -1.
    [[nodiscard]] qsizetype indexOf(QStringView key) const { return indexOfKey(key); }
    [[nodiscard]] qsizetype indexOf(QLatin1StringView key) const { return indexOfKey(key); }

    [[nodiscard]] bool contains(QStringView key) const { return indexOf(key) >= 0; }

    [[nodiscard]] const V* find(QStringView key) const
    {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries.at(i).value;
    }
    [[nodiscard]] V* find(QStringView key)
    {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[i].value;
    }

    [[nodiscard]] V value(QStringView key, const V& fallback = V()) const
    {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    void insert(QString key, V value)
    {
        const qsizetype i = indexOf(QStringView(key));
        if (i >= 0) {
            m_entries[i].value = std::move(value);
            return;
        }
        if (!m_index.isEmpty()) {
            m_index.insert(key, m_entries.size());
        }
        m_entries.append(Entry{std::move(key), std::move(value)});
        if (m_index.isEmpty() && m_entries.size() >= kIndexFrom) {
            buildIndex();
        }
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (const Entry& e : a.m_entries) {
            const V* other = b.find(e.key);
            if (!other || !(*other == e.value)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr qsizetype kIndexFrom = 16;

    template <class Key>
    qsizetype indexOfKey(Key key) const
    {
        if (!m_index.isEmpty()) {
            return m_index.value(key.toString(), -1);
        }
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).key == key) {
                return i;
            }
        }
        return -1;
    }

    void buildIndex()
    {
        m_index.reserve(m_entries.size() * 2);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            m_index.insert(m_entries.at(i).key, i);
        }
    }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // empty until the map reaches kIndexFrom entries
};

} // namespace tanvex::common::json
