// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "ValueText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>
#include <sqlite3.h>

namespace kelvora {

namespace {

// A function-local static, so the handler exists before any store is built and setProblemHandler
// can replace it. By default, problems go to qWarning.
std::function<void(const QString &)> &problemHandler()
{
    static std::function<void(const QString &)> handler = [](const QString &text) {
        qWarning("%s", qPrintable(text));
    };
    return handler;
}

// RAII for one prepared statement.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // A failed prepare leaves m_stmt null, which valid() reports; sqlite3_finalize accepts
        // null.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool valid() const { return m_stmt != nullptr; }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when bind returns.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }
    QString column(int index) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        // A NULL column gives a null QString. The byte count is read after the text so that it
        // measures the UTF-8 form just fetched.
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)) : QString();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// NOCASE on section and key makes "Main" and "main" the same row under the primary key; the app
// name stays case-sensitive.
const char *const kSchema = "CREATE TABLE IF NOT EXISTS settings("
                            " app TEXT,"
                            " section TEXT COLLATE NOCASE,"
                            " key TEXT COLLATE NOCASE,"
                            " value TEXT,"
                            " PRIMARY KEY(app, section, key))";

} // namespace

SettingsStore::SettingsStore(const QString &databasePath) : m_path(databasePath)
{
    // m_persistent records whether writes reach the disk. fail() has already reported the problem,
    // and it reports only once.
    m_persistent = open(databasePath);
    if (!m_persistent) {
        // Keep the session's values in memory rather than losing every write.
        open(QStringLiteral(":memory:"));
    }
}

SettingsStore::~SettingsStore()
{
    sqlite3_close(m_db);
}

QString SettingsStore::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The database sits in a "kelvora" folder under the desktop's configuration location.
    return base + QStringLiteral("/kelvora/settings.sqlite3");
}

SettingsStore &SettingsStore::instance()
{
    // Built on first use with the default path, and it lives until the program exits.
    static SettingsStore store(defaultPath());
    return store;
}

void SettingsStore::setProblemHandler(std::function<void(const QString &)> handler)
{
    // Replaces the handler for every store. Set it before the first use of instance() to catch a
    // failure while opening.
    problemHandler() = std::move(handler);
}

bool SettingsStore::open(const QString &path)
{
    // Closing first makes open() callable again on the same object, as the in-memory fallback
    // does.
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    const bool memory = path == QLatin1String(":memory:");
    if (!memory) {
        const QString dir = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(dir)) {
            fail(QObject::tr("The settings folder %1 cannot be created.").arg(dir));
            return false;
        }
    }
    // SQLite can hand back a handle even when opening fails, which is why it is closed below.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(QObject::tr("The settings store %1 cannot be opened: %2")
                 .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Another process holding a write lock must not freeze the window for long.
    sqlite3_busy_timeout(m_db, 2000);
    // Write-ahead logging keeps every write its own atomic transaction, and a
    // killed process cannot damage the store, but a write no longer waits for
    // the disk: saving a layout writes dozens of keys in a row.
    if (!memory) {
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // Without the table no statement could be prepared, so the handle is dropped; reads then give
    // defaults and writes do nothing.
    if (!exec(kSchema)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool SettingsStore::exec(const char *sql)
{
    char *message = nullptr;
    // SQLite allocates the message itself, so it is released with sqlite3_free, and a null message
    // is reported as unknown.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fail(QObject::tr("The settings store %1 cannot be written: %2")
                 .arg(m_path, QString::fromUtf8(message ? message : "unknown error")));
        sqlite3_free(message);
        return false;
    }
    return true;
}

void SettingsStore::fail(const QString &what)
{
    // Only the first problem reaches the handler, so a broken store shows one message rather than
    // one per write.
    if (m_reported)
        return;
    m_reported = true;
    problemHandler()(what + QLatin1Char('\n') +
                     QObject::tr("Kelvora goes on with default settings; changes are not kept."));
}

QString SettingsStore::read(const QString &app, const QString &section, const QString &key,
                            const QString &defaultValue)
{
    // With no handle (both opens failed), every read gives the default.
    if (!m_db)
        return defaultValue;
    Statement st(m_db, "SELECT value FROM settings WHERE app=?1 AND section=?2 AND key=?3");
    if (!st.valid())
        return defaultValue;
    st.bind(1, app);
    st.bind(2, section);
    st.bind(3, key);
    // The primary key allows at most one row, so one step is enough; no row means the default.
    return st.step() == SQLITE_ROW ? st.column(0) : defaultValue;
}

void SettingsStore::write(const QString &app, const QString &section, const QString &key,
                          const QString &value)
{
    if (!m_db)
        return;
    // An upsert keeps the row (and so the key's place in its section) when the
    // key exists already.
    Statement st(m_db, "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(app, section, key) DO UPDATE SET value=excluded.value");
    if (!st.valid()) {
        fail(QObject::tr("The settings store %1 cannot be written: %2")
                 .arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
        return;
    }
    st.bind(1, app);
    st.bind(2, section);
    st.bind(3, key);
    st.bind(4, value);
    // SQLITE_DONE is the only success for an insert. A busy timeout or a full disk is reported
    // through fail(), which reports only the first problem.
    if (st.step() != SQLITE_DONE)
        fail(QObject::tr("The settings store %1 cannot be written: %2")
                 .arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void SettingsStore::remove(const QString &app, const QString &section, const QString &key)
{
    if (!m_db)
        return;
    // Deleting a key that does not exist affects no rows and is not treated as an error.
    Statement st(m_db, "DELETE FROM settings WHERE app=?1 AND section=?2 AND key=?3");
    st.bind(1, app);
    st.bind(2, section);
    st.bind(3, key);
    st.step();
}

void SettingsStore::removeSection(const QString &app, const QString &section)
{
    if (!m_db)
        return;
    // The section itself and every section whose name continues it after a
    // backslash; substr() avoids LIKE, whose wildcards may stand in names.
    Statement st(m_db, "DELETE FROM settings WHERE app=?1 AND (section=?2 OR "
                       "substr(section, 1, length(?3)) = ?3 COLLATE NOCASE)");
    st.bind(1, app);
    st.bind(2, section);
    // For example, "Window" also removes "Window\Left" and "window\left\x", but not "Windows".
    // Both comparisons ignore case.
    st.bind(3, section + QLatin1Char('\\'));
    st.step();
}

SettingList SettingsStore::list(const QString &app, const QString &section)
{
    SettingList result;
    if (!m_db)
        return result;
    Statement st(m_db,
                 "SELECT key, value FROM settings WHERE app=?1 AND section=?2 ORDER BY rowid");
    if (!st.valid())
        return result;
    st.bind(1, app);
    st.bind(2, section);
    while (st.step() == SQLITE_ROW)
        result.append({st.column(0), st.column(1)});
    return result;
}

QString ReadSetting(const QString &app, const QString &section, const QString &key,
                    const QString &defaultValue)
{
    // The free functions all go through the one process-wide store.
    return SettingsStore::instance().read(app, section, key, defaultValue);
}

void WriteSetting(const QString &app, const QString &section, const QString &key,
                  const QString &value)
{
    SettingsStore::instance().write(app, section, key, value);
}

void RemoveSetting(const QString &app, const QString &section, const QString &key)
{
    SettingsStore::instance().remove(app, section, key);
}

void RemoveSection(const QString &app, const QString &section)
{
    SettingsStore::instance().removeSection(app, section);
}

SettingList ListSection(const QString &app, const QString &section)
{
    return SettingsStore::instance().list(app, section);
}

bool ReadBoolSetting(const QString &section, const QString &key, bool defaultValue)
{
    bool ok = false;
    // The default is passed in as text, so an absent key parses back to it; text that does not
    // parse also gives the default.
    const bool v = ValueText::toBool(
        ReadSetting(AppName, section, key, ValueText::fromBool(defaultValue)), &ok);
    return ok ? v : defaultValue;
}

qint64 ReadIntSetting(const QString &section, const QString &key, qint64 defaultValue)
{
    bool ok = false;
    // Same pattern as the boolean: an absent or unparsable value gives defaultValue.
    const qint64 v =
        ValueText::toInt(ReadSetting(AppName, section, key, ValueText::fromInt(defaultValue)), &ok);
    return ok ? v : defaultValue;
}

double ReadRealSetting(const QString &section, const QString &key, double defaultValue)
{
    bool ok = false;
    const double v = ValueText::toReal(
        ReadSetting(AppName, section, key, ValueText::fromReal(defaultValue)), &ok);
    return ok ? v : defaultValue;
}

void WriteBoolSetting(const QString &section, const QString &key, bool value)
{
    // Values are stored as text in the form ValueText writes, which the Read functions parse back.
    WriteSetting(AppName, section, key, ValueText::fromBool(value));
}

void WriteIntSetting(const QString &section, const QString &key, qint64 value)
{
    WriteSetting(AppName, section, key, ValueText::fromInt(value));
}

void WriteRealSetting(const QString &section, const QString &key, double value)
{
    WriteSetting(AppName, section, key, ValueText::fromReal(value));
}

} // namespace kelvora
