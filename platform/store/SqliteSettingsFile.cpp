#include "platform/store/SqliteSettingsFile.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.hpp"

namespace dw {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out a checkpoint by a second copy of the game on the desktop; the
// game itself holds the only connection.
constexpr int busyTimeoutMs = 1000;

struct Reply {
    int code = SQLITE_OK;
    std::string text;  // the first column of the first row, or the error message
};

std::string messageOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// One statement that yields at most one interesting text row (a pragma).
Reply query(sqlite3* db, const char* sql) {
    Reply reply;
    sqlite3_stmt* statement = nullptr;
    reply.code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (reply.code == SQLITE_OK) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            reply.text = text ? reinterpret_cast<const char*>(text) : "";
        } else if (rc != SQLITE_DONE) {
            reply.code = rc;
        }
    }
    if (reply.code != SQLITE_OK) reply.text = messageOf(db);
    sqlite3_finalize(statement);
    return reply;
}

// Every row of the report, one problem a line ("ok" alone when there is none).
Reply integrityCheck(sqlite3* db) {
    Reply reply;
    sqlite3_stmt* statement = nullptr;
    reply.code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    int rc = SQLITE_OK;
    while (reply.code == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (!reply.text.empty()) reply.text += '\n';
        reply.text += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (reply.code == SQLITE_OK && rc != SQLITE_DONE) reply.code = rc;
    if (reply.code != SQLITE_OK) reply.text = messageOf(db);
    sqlite3_finalize(statement);
    return reply;
}

bool execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

void fail(SqliteSettingsFile::Check& check, int code, const std::string& problem) {
    check.problem = problem;
    check.code = code;
    check.damaged = SqliteSettingsFile::isDamageCode(code);
}

int clampToInt(const std::string& key, sqlite3_int64 value) {
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    Log::warning("settings store: value of " + key + " (" + std::to_string(value) +
                 ") is outside the 32-bit range; clamped");
    return value < 0 ? INT_MIN : INT_MAX;
}

void loadValues(sqlite3* db, SqliteSettingsFile::Check& check) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr);
    if (rc == SQLITE_ERROR) {
        // The file is a sound database, but not one of ours (or one whose first commit never
        // happened): nothing in it can be trusted as the player's progress.
        std::string message = messageOf(db);
        check.damaged = true;
        check.problem = message.rfind("no such table", 0) == 0
                            ? "it holds no settings table"
                            : "its settings table has an unexpected layout (" + message + ")";
        return;
    }
    if (rc != SQLITE_OK) {
        fail(check, rc, messageOf(db));
        return;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        check.values[key] = clampToInt(key, sqlite3_column_int64(statement, 1));
    }
    if (rc != SQLITE_DONE) {
        fail(check, rc, messageOf(db));
        check.values.clear();
    }
    sqlite3_finalize(statement);
}

// The last connection to close a database checkpoints its log into the main file and deletes
// the log. While a file is only being examined that must not happen: a damaged file is kept
// exactly as found, log included.
void keepLogOnClose(sqlite3* db, bool keep) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

void examine(sqlite3* db, std::uintmax_t size, SqliteSettingsFile::Check& check);

// Rows whose index entries are wrong or missing: the index is rebuilt from the rows and the
// file checked again. A row whose own key was damaged keeps the damaged key; the store
// brings back from the backup whatever key the file then lacks.
void repairIndexes(sqlite3* db, std::uintmax_t size, SqliteSettingsFile::Check& check) {
    const std::string problem = check.problem;
    std::string error;
    if (!execute(db, "REINDEX", error)) {
        check.problem += "; rebuilding its indexes failed (" + error + ")";
        return;
    }
    SqliteSettingsFile::Check again;
    examine(db, size, again);
    if (!again.ok()) {
        check.problem += "; it still fails after rebuilding its indexes (" + again.problem + ")";
        return;
    }
    check = std::move(again);
    check.repaired = problem;
}

// Each line of an integrity report names one problem; when every one is about an index, the
// rows themselves read back and a rebuilt index makes the file whole again.
bool onlyIndexProblems(const std::string& report) {
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        if (report.substr(start, end - start).find("index") == std::string::npos) return false;
        start = end + 1;
    }
    return !report.empty();
}

// The full check (indexes against rows, not only page structure) and the load: reads only,
// so a bad file is left exactly as it was. A quick check would pass a file whose index and
// rows disagree, and every later write of the key would land in the wrong row.
void examine(sqlite3* db, std::uintmax_t size, SqliteSettingsFile::Check& check) {
    if (size == 0) {
        // SQLite takes an empty file for an empty database, but a file of ours always holds
        // the table; zero bytes is what a file system leaves after losing the contents.
        check.damaged = true;
        check.problem = "the file is empty (0 bytes)";
        return;
    }
    Reply verdict = integrityCheck(db);
    if (verdict.code != SQLITE_OK) {
        fail(check, verdict.code, verdict.text);
        return;
    }
    if (verdict.text != "ok") {
        check.indexOnly = onlyIndexProblems(verdict.text);
        // SQLite's report spans lines; the log takes one line per event.
        for (char& c : verdict.text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        check.damaged = true;
        check.problem = "it fails the integrity check (" + verdict.text + ")";
        return;
    }
    loadValues(db, check);
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    return ec ? static_cast<std::uintmax_t>(-1) : size;
}

// SQLite URIs take the path percent-encoded; only the unreserved characters and '/' pass.
std::string uriFor(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// SQLite as Debian builds it reads any name that starts with "file:" as a URI, with or
// without SQLITE_OPEN_URI: a data folder called "file:saves" would name some other file, or
// none. The same file, named so that it cannot be taken for one.
std::string plainName(const std::string& path) { return path.rfind("file:", 0) == 0 ? "./" + path : path; }

// Opens `name` (a URI when `flags` says so, else a plain path).
int openDatabase(const std::string& name, sqlite3** db, int flags) {
    return sqlite3_open_v2((flags & SQLITE_OPEN_URI) ? name.c_str() : plainName(name).c_str(), db, flags, nullptr);
}

SqliteSettingsFile::Check readWith(const std::string& name, int flags, std::uintmax_t size) {
    SqliteSettingsFile::Check check;
    sqlite3* db = nullptr;
    int rc = openDatabase(name, &db, flags);
    if (rc != SQLITE_OK) {
        fail(check, rc, messageOf(db));
    } else {
        sqlite3_extended_result_codes(db, 1);
        keepLogOnClose(db, true);
        examine(db, size, check);
    }
    sqlite3_close(db);
    return check;
}

// The names SQLite opens for a database: the file, its rollback journal and its log pair.
constexpr const char* databaseSuffixes[] = {"", "-journal", "-wal", "-shm"};

void removeDatabaseFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : databaseSuffixes) fs::remove(path + suffix, ec);
}

const char* typeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::character:
            return "a character device";
        default:
            return "not a regular file";
    }
}

bool syncFolderOf(const std::string& path, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder to sync it (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    if (!synced) error = "cannot sync the folder (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
    return synced;
}

// The pages copied carry the source's write-ahead-log mark (header bytes 18 and 19 are 2). A
// copy marked for a rollback journal (1 and 1) is one self-contained file that opens
// read-only anywhere. "PRAGMA journal_mode=DELETE" would do the same, but SQLite lets some
// write and fsync failures in that switch pass unreported; these two bytes and the fsync that
// makes the whole copy durable before it replaces the old one are checked here.
bool markRollbackJournal(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot reopen " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    const unsigned char rollbackJournal[2] = {1, 1};
    bool ok = ::pwrite(fd, rollbackJournal, sizeof rollbackJournal, 18) == static_cast<ssize_t>(sizeof rollbackJournal);
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) error = "cannot finish " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    return ok;
}

bool renameInto(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "cannot rename " + from + " to " + to + " (" + ec.message() + ")";
        return false;
    }
    return syncFolderOf(to, error);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    for (const char* suffix : databaseSuffixes) {
        if (fs::symlink_status(base + suffix, ec).type() != fs::file_type::not_found) return true;
    }
    return false;
}

bool insertValues(sqlite3* db, const SqliteSettingsFile::Values& values, std::string& error) {
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)", -1, &insert, nullptr) !=
        SQLITE_OK) {
        error = messageOf(db);
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, value);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            error = messageOf(db);
            ok = false;
            break;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok;
}

}  // namespace

std::string SqliteSettingsFile::notRegular(const std::string& name) {
    std::error_code ec;
    fs::file_status status = fs::status(name, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return {};
    if (status.type() == fs::file_type::none || status.type() == fs::file_type::unknown) {
        // Unreachable (no permission): opening it fails at once and says why.
        if (!fs::is_symlink(fs::symlink_status(name, ec))) return {};
        return name + " is a symbolic link that leads nowhere";
    }
    return name + " is " + typeName(status.type());
}

std::string SqliteSettingsFile::asideName(const std::string& name) {
    std::string target = name + ".broken-" + timestamp();
    std::error_code ec;
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = name + ".broken-" + timestamp() + "-" + std::to_string(n);
    return target;
}

bool SqliteSettingsFile::irregularCompanions(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (!notRegular(path + suffix).empty()) return true;
    }
    return false;
}

bool SqliteSettingsFile::moveIrregularCompanionsAside(const std::string& path, std::string& moved, std::string& error) {
    moved.clear();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string name = path + suffix;
        std::string why = notRegular(name);
        if (why.empty()) continue;
        std::string target = asideName(name);
        std::error_code ec;
        fs::rename(name, target, ec);
        if (ec) {
            error = "cannot move " + name + " aside (" + ec.message() + ")";
            return false;
        }
        moved += (moved.empty() ? "" : ", ") + why + " (moved to " + target + ")";
    }
    return true;
}

bool SqliteSettingsFile::passesCheck(sqlite3* db, std::string& problem) {
    Reply verdict = integrityCheck(db);
    if (verdict.code == SQLITE_OK && verdict.text == "ok") return true;
    problem = verdict.text;
    for (char& c : problem) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return false;
}

bool SqliteSettingsFile::isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqliteSettingsFile::Check SqliteSettingsFile::openWritable(const std::string& path) {
    Check check;
    sqlite3* db = nullptr;
    int rc = openDatabase(path, &db, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) {
        fail(check, rc, messageOf(db));
        sqlite3_close(db);
        return check;
    }
    sqlite3_extended_result_codes(db, 1);
    keepLogOnClose(db, true);
    if (sqlite3_db_readonly(db, "main") == 1) {
        check.problem = "the file is write-protected";
        sqlite3_close(db);
        return check;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    examine(db, sizeOf(path), check);
    if (!check.ok() && check.indexOnly) repairIndexes(db, sizeOf(path), check);
    if (check.ok()) {
        Reply mode = query(db, "PRAGMA journal_mode=WAL");
        if (mode.code != SQLITE_OK) {
            fail(check, mode.code, "cannot use a write-ahead log (" + mode.text + ")");
        } else if (mode.text != "wal") {
            check.problem = "cannot use a write-ahead log (the journal mode stays " + mode.text + ")";
        }
    }
    std::string error;
    if (check.ok() && !execute(db, "PRAGMA synchronous=NORMAL", error)) check.problem = error;
    if (!check.ok()) {
        check.values.clear();
        sqlite3_close(db);
        return check;
    }
    keepLogOnClose(db, false);
    check.db = db;
    return check;
}

SqliteSettingsFile::Check SqliteSettingsFile::readOnly(const std::string& path) {
    if (std::string irregular = notRegular(path); !irregular.empty()) {
        Check refused;
        refused.problem = irregular;
        return refused;
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Check missing;
        missing.problem = "there is no such file";
        return missing;
    }
    std::uintmax_t size = sizeOf(path);
    // A FIFO or device beside it holds no journal or log anyway; told the file cannot change,
    // SQLite opens none of them.
    if (irregularCompanions(path))
        return readWith(uriFor(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, size);
    Check check = readWith(path, SQLITE_OPEN_READONLY, size);
    if (check.ok() || check.damaged) return check;
    // A write-ahead-log database in a folder we cannot write to cannot make its -shm file.
    // When the game closed cleanly the main file holds everything, and SQLite reads it
    // without the log when told the file cannot change.
    Check immutable = readWith(uriFor(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, size);
    return immutable.ok() || immutable.damaged ? immutable : check;
}

bool SqliteSettingsFile::create(const std::string& path, const Values& values, std::string& error) {
    std::error_code ec;
    if (fs::exists(path + "-wal", ec)) {
        // A log left without its database would be replayed into the new file.
        error = "a stale " + path + "-wal is in the way";
        return false;
    }
    const std::string temporary = path + ".new";
    removeDatabaseFiles(temporary);
    sqlite3* db = nullptr;
    bool ok = openDatabase(temporary, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) == SQLITE_OK;
    if (!ok) error = messageOf(db);
    if (ok) {
        sqlite3_extended_result_codes(db, 1);
        ok = execute(db,
                     "BEGIN;"
                     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
                     "PRAGMA user_version=1;",
                     error) &&
             insertValues(db, values, error) && execute(db, "COMMIT", error);
    }
    if (ok) {
        Reply mode = query(db, "PRAGMA journal_mode=WAL");
        ok = mode.code == SQLITE_OK && mode.text == "wal";
        if (!ok) error = "cannot use a write-ahead log (" + mode.text + ")";
    }
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        error = messageOf(db);
        ok = false;
    }
    ok = ok && renameInto(temporary, path, error);
    if (!ok) removeDatabaseFiles(temporary);
    return ok;
}

bool SqliteSettingsFile::moveAside(const std::string& path, std::string& movedTo, std::string& error) {
    movedTo.clear();
    if (!anyExists(path)) return true;
    std::string base = path + ".broken-" + timestamp();
    for (int n = 2; anyExists(base); ++n) base = path + ".broken-" + timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    for (const char* suffix : databaseSuffixes) {
        const std::string from = path + suffix;
        if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
        fs::rename(from, base + suffix, ec);
        if (ec) {
            error = "cannot move " + from + " aside (" + ec.message() + ")";
            return false;
        }
    }
    movedTo = base;
    std::string syncError;
    if (!syncFolderOf(path, syncError)) Log::warning("settings store: " + syncError);
    return true;
}

bool SqliteSettingsFile::copyTo(sqlite3* db, const std::string& target, std::string& error) {
    const std::string temporary = target + ".tmp";
    removeDatabaseFiles(temporary);
    sqlite3* copy = nullptr;
    bool ok = openDatabase(temporary, &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) == SQLITE_OK;
    if (!ok) error = messageOf(copy);
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        ok = backup != nullptr;
        if (ok) {
            int rc = sqlite3_backup_step(backup, -1);
            ok = rc == SQLITE_DONE;
            if (sqlite3_backup_finish(backup) != SQLITE_OK) ok = false;
        }
        if (!ok) error = messageOf(copy);
    }
    if (sqlite3_close(copy) != SQLITE_OK && ok) {
        error = messageOf(copy);
        ok = false;
    }
    ok = ok && markRollbackJournal(temporary, error);
    if (ok) {
        // A journal or log left beside the old copy would be replayed into the new one (or, not
        // being a regular file, would block the next read of it).
        std::error_code ec;
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(target + suffix, ec);
    }
    ok = ok && renameInto(temporary, target, error);
    if (!ok) removeDatabaseFiles(temporary);
    return ok;
}

}  // namespace dw
