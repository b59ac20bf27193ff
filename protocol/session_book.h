// The session's position book: the file the GUI chose (or the default one
// in the user's data folder), opened when first needed, for reading only
// while INFO database_readonly is on; every operation under one lock, as
// the command interpreter's thread answers the GUI's queries and edits
// while the search's thread records what a search proved. The store itself
// comes from an injected opener (book/sqlite_store.h in the brain): a build
// or a test without one keeps no book, and nothing is opened or written
// until a database command or INFO usedatabase asks for the book.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "book/position_store.h"
#include "protocol/info_settings.h"

namespace vantrel {

// Before every failure of the book written as a reply line.
inline constexpr std::string_view BOOK_ERROR = "ERROR position book: ";
inline constexpr std::string_view NO_BOOK_ERROR = "this build of Vantrel keeps no position book";
inline constexpr std::string_view READ_ONLY_ERROR = "the position book is read-only (INFO database_readonly 1)";
inline constexpr std::string_view NO_PLACE_ERROR = "no folder for the position book: set one with yxsetdatabase";

class SessionBook {
public:
    SessionBook(const InfoSettings& info, book::StoreOpener opener) : info_(info), opener_(std::move(opener)) {}

    // Whether this build keeps a book at all.
    bool available() const { return static_cast<bool>(opener_); }
    // The file the book is kept in: the one set, else the default one; empty
    // when there is none.
    std::string path();

    // Makes `path` the book's file: opened (created, unless read-only),
    // and kept only when that worked; otherwise the file before stays.
    book::Status set_path(const std::string& path);

    // Runs `read(store)` with the book open for reading. Nothing is run (and
    // nothing is an error) while the book's file does not exist yet.
    template <class Read>
    book::Status read(Read read) {
        std::lock_guard lock(mutex_);
        if (book::Status s = open_locked(false); !s.empty()) return s;
        return store_ ? read(*store_) : book::Status{};
    }
    // Runs `write(store)` with the book open for writing, its file created
    // when missing; refused under read-only.
    template <class Write>
    book::Status write(Write write) {
        std::lock_guard lock(mutex_);
        if (info_.database_readonly.load() != 0) return std::string(READ_ONLY_ERROR);
        if (book::Status s = open_locked(true); !s.empty()) return s;
        return write(*store_);
    }

private:
    // Opens the store for the current setting if it is not open so:
    // reading only under read-only, else for writing; `create` when the
    // caller is about to write.
    book::Status open_locked(bool create);

    const InfoSettings& info_;
    book::StoreOpener opener_;
    std::mutex mutex_;
    std::unique_ptr<book::PositionStore> store_;
    bool store_read_only_ = false;
    std::optional<std::string> chosen_path_;
};

}  // namespace vantrel
