// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kelvora {

// One section of stored values as the model reads and writes them: its name
// and its keys in written order, looked up without regard to case. Where the
// values are kept is the caller's business; the model never reaches the
// settings store itself.
class StoredSection
{
public:
    using Values = QList<QPair<QString, QString>>;

    explicit StoredSection(QString name = {}, Values values = {});

    const QString &name() const { return m_name; }
    const Values &values() const { return m_values; }
    // The value of key, or nothing when the section lacks it.
    std::optional<QString> value(const QString &key) const;
    // Replaces the key's value in its place, or adds the key at the end.
    void set(const QString &key, const QString &value);

private:
    QString m_name;
    Values m_values;
};

} // namespace kelvora
