// Where the position book lives and how a path the GUI sends is read: the
// default file of the user's data folder, paths held as UTF-8 throughout
// (SQLite's own convention on every system), and the folders made before
// the file's first write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::book {

// $XDG_DATA_HOME/vantrel/positions.db, or ~/.local/share/vantrel/positions.db
// when XDG_DATA_HOME is unset; %APPDATA%\Vantrel\positions.db on Windows.
// None when neither the variable nor a home folder is known.
std::optional<std::string> default_book_path();

// A path as the GUI sent it, as UTF-8: text that is UTF-8 already stays as
// it is; on Windows other text is read in the system's code page, as the
// GUI writes it there.
std::string path_from_gui(std::string_view text);

bool file_exists(const std::string& utf8_path);

// Makes the folders above the file; false when one cannot be made.
bool make_parent_folders(const std::string& utf8_path);

}  // namespace vantrel::book
