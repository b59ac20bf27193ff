// The book's default file and path text (see book_paths.h).
#include "book/book_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrel::book {
namespace {

// Builds the path from the bytes as a std::u8string, so the standard library reads them as UTF-8
// and not in the system's narrow code page, which on Windows would misread any non-ASCII folder
// name.
std::filesystem::path native(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32
bool is_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives how many continuation bytes follow: 0 for ASCII, 1, 2 or 3 for the
        // two-, three- and four-byte forms, and -1 for a stray continuation byte or any longer
        // form.
        const int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Fails when the text ends before the sequence does: a three-byte lead at i = 4 of a
        // 6-byte text has more = 2 and 6 - 4 <= 2, so its second continuation byte is missing.
        if (more < 0 || text.size() - i <= static_cast<std::size_t>(more)) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

std::string utf8_of(const std::wstring& wide) {
    // The first call, with no buffer, only measures the UTF-8 length; the second call fills a
    // string of exactly that size.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}
#endif

}  // namespace

std::optional<std::string> default_book_path() {
#ifdef _WIN32
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    if (!appdata || !*appdata) return std::nullopt;
    // The folder comes as UTF-16 and is converted, so this path is UTF-8 like the one built on
    // other systems.
    return utf8_of(appdata) + "\\Vantrel\\positions.db";
#else
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/vantrel/positions.db";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/vantrel/positions.db";
    return std::nullopt;
#endif
}

std::string path_from_gui(std::string_view text) {
#ifdef _WIN32
    // Plain ASCII passes as UTF-8, so only text with bytes above 0x7F that break the rules is read
    // in the code page.
    if (!is_utf8(text)) {
        const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
        return utf8_of(wide);
    }
#endif
    return std::string(text);
}

bool file_exists(const std::string& utf8_path) {
    std::error_code error;
    // The error_code overload never throws: a path that cannot be checked counts as not existing.
    return std::filesystem::exists(native(utf8_path), error);
}

bool make_parent_folders(const std::string& utf8_path) {
    const std::filesystem::path parent = native(utf8_path).parent_path();
    // A bare file name has no parent folder, so there is nothing to make.
    if (parent.empty()) return true;
    std::error_code error;
    // The result of create_directories is not used: success is judged by the folder being there
    // afterwards, so a folder that already exists counts too.
    std::filesystem::create_directories(parent, error);
    return std::filesystem::is_directory(parent, error);
}

}  // namespace vantrel::book
