// The session's position book (see session_book.h).
#include "protocol/session_book.h"

#include "book/book_paths.h"

namespace vantrel {

std::string SessionBook::path() {
    std::lock_guard lock(mutex_);
    if (chosen_path_) return *chosen_path_;
    return book::default_book_path().value_or("");
}

book::Status SessionBook::set_path(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!opener_) return std::string(NO_BOOK_ERROR);
    const bool read_only = info_.database_readonly.load() != 0;
    if (!read_only && !book::make_parent_folders(path)) return path + ": its folder cannot be made";
    book::OpenResult opened = opener_({path, read_only, !read_only});
    if (!opened.store) return opened.error;
    store_ = std::move(opened.store);
    store_read_only_ = read_only;
    chosen_path_ = path;
    return {};
}

book::Status SessionBook::open_locked(bool create) {
    if (!opener_) return std::string(NO_BOOK_ERROR);
    const bool read_only = info_.database_readonly.load() != 0;
    // A store opened for writing is closed once read-only is asked for: a
    // writer's connection folds its log into the file when it closes, and
    // under read-only the file must not change.
    if (store_ && store_read_only_ == read_only) return {};
    store_.reset();
    const std::string file = chosen_path_ ? *chosen_path_ : book::default_book_path().value_or("");
    if (file.empty()) return create ? std::string(NO_PLACE_ERROR) : book::Status{};
    if (create && !book::make_parent_folders(file)) return file + ": its folder cannot be made";
    book::OpenResult opened = opener_({file, read_only, create});
    if (!opened.store) {
        store_.reset();
        return opened.missing ? book::Status{} : opened.error;
    }
    store_ = std::move(opened.store);
    store_read_only_ = read_only;
    return {};
}

}  // namespace vantrel
