// A temporary folder of a test's own for position book files, removed with
// the test, and the lines of a database command's position block.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

class BookFolder {
public:
    BookFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("vantrel-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BookFolder() { std::filesystem::remove_all(path_); }
    BookFolder(const BookFolder&) = delete;
    BookFolder& operator=(const BookFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// "x,y" a line, then "done".
inline std::string moves_block(const std::vector<std::pair<int, int>>& moves) {
    std::string text;
    for (const auto& [x, y] : moves) text += std::to_string(x) + "," + std::to_string(y) + "\n";
    return text + "done\n";
}

}  // namespace vantrel::testing
