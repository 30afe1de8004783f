// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace kelvora {

inline const QString AppName = QStringLiteral("Kelvora");

using SettingList = QList<QPair<QString, QString>>;

// The per-user store of text values addressed by application, section and key.
// Section and key names compare without regard to case; a backslash in a
// section name nests it below the section before the backslash.
//
// A store that cannot be opened or written never stops the program: the first
// failure is reported through the problem handler, and the store goes on in
// memory so the session keeps its values.
class SettingsStore
{
public:
    explicit SettingsStore(const QString &databasePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The program's store: $XDG_CONFIG_HOME/kelvora/settings.sqlite3.
    static SettingsStore &instance();
    static QString defaultPath();

    // Called once, with a readable description, the first time the store
    // fails. The shell shows it to the user; the default only logs it.
    static void setProblemHandler(std::function<void(const QString &)> handler);

    QString read(const QString &app, const QString &section, const QString &key,
                 const QString &defaultValue = {});
    void write(const QString &app, const QString &section, const QString &key,
               const QString &value);
    void remove(const QString &app, const QString &section, const QString &key);
    void removeSection(const QString &app, const QString &section);
    // Keys in the order they were first written; empty for a missing section.
    SettingList list(const QString &app, const QString &section);

    bool isPersistent() const { return m_persistent; }
    QString path() const { return m_path; }

private:
    bool open(const QString &path);
    bool exec(const char *sql);
    void fail(const QString &what);

    sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_persistent = false;
    bool m_reported = false;
};

// The store's operations as the rest of the program calls them.
QString ReadSetting(const QString &app, const QString &section, const QString &key,
                    const QString &defaultValue = {});
void WriteSetting(const QString &app, const QString &section, const QString &key,
                  const QString &value);
void RemoveSetting(const QString &app, const QString &section, const QString &key);
void RemoveSection(const QString &app, const QString &section);
SettingList ListSection(const QString &app, const QString &section);

// Typed readers and writers in the stored encodings. A value that does not
// convert gives the default.
bool ReadBoolSetting(const QString &section, const QString &key, bool defaultValue);
qint64 ReadIntSetting(const QString &section, const QString &key, qint64 defaultValue);
double ReadRealSetting(const QString &section, const QString &key, double defaultValue);
void WriteBoolSetting(const QString &section, const QString &key, bool value);
void WriteIntSetting(const QString &section, const QString &key, qint64 value);
void WriteRealSetting(const QString &section, const QString &key, double value);

} // namespace kelvora
