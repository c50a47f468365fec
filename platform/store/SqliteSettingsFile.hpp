#pragma once
#include <string>
#include <unordered_map>

struct sqlite3;

namespace dw {

// The file-level steps behind opening the settings database: checking a file and loading its
// values, making a new file in one atomic step, moving a damaged file aside, and copying a
// database with SQLite's online backup. Kept apart from the store so that every step reports
// what went wrong and the store alone decides what to log.
class SqliteSettingsFile {
public:
    using Values = std::unordered_map<std::string, int>;

    struct Check {
        sqlite3* db = nullptr;  // open only after a good openWritable
        Values values;
        int code = 0;            // SQLite's result code for the failure, 0 when there was none
        bool damaged = false;    // the file itself is bad, as opposed to unreachable
        std::string problem;     // empty when the check passed
        bool indexOnly = false;  // every problem the check found is in an index
        std::string repaired;    // what a good openWritable repaired (rebuilt indexes); empty if nothing
        bool ok() const { return problem.empty(); }
    };

    // Opens an existing file read-write, runs the integrity check and loads the table, then
    // switches to the write-ahead log. Only damage to indexes is repaired in place (REINDEX,
    // then the check again); nothing is written to a file that fails otherwise, so a damaged
    // file is moved aside exactly as it was found.
    static Check openWritable(const std::string& path);
    // The same check and load through a read-only connection (for the backup, and for a
    // file in a folder we may not write to).
    static Check readOnly(const std::string& path);

    // Makes `path` a new database holding `values`. Built next to it and renamed into place,
    // so a crash leaves either no file or a complete one, never an empty one.
    static bool create(const std::string& path, const Values& values, std::string& error);

    // Renames `path` and its -journal, -wal and -shm files to `path`.broken-<time>[-n] (the log files
    // keep their suffixes so the set still opens together). Files that do not exist are
    // skipped; `movedTo` is empty when there was nothing to move.
    static bool moveAside(const std::string& path, std::string& movedTo, std::string& error);

    // Copies the open database to `target` through a temporary file and a rename, so
    // `target` is always a complete copy, in rollback-journal mode (a single file).
    static bool copyTo(sqlite3* db, const std::string& target, std::string& error);

    static bool isDamageCode(int code);

    // The integrity check of an open database; `problem` says what failed.
    static bool passesCheck(sqlite3* db, std::string& problem);

    // What is wrong when `name` exists but is not a regular file (a FIFO would block SQLite's
    // open() for ever, a device would be read as a database, a link may loop); empty when it
    // is a regular file or absent.
    static std::string notRegular(const std::string& name);
    // A name beside `name` that nothing holds yet, for moving it aside: <name>.broken-<time>[-n].
    static std::string asideName(const std::string& name);
    // Whether the -journal, -wal or -shm of `path` is there but not a regular file.
    static bool irregularCompanions(const std::string& path);
    // Renames each of those to <name>.broken-<time>[-n]; `moved` says what moved where.
    static bool moveIrregularCompanionsAside(const std::string& path, std::string& moved, std::string& error);
};

}  // namespace dw
