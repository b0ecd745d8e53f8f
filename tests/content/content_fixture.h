// Content files written to a temporary folder, so that the loaders can be pointed at broken
// texts; and a check that a loader's fault names the file and the field.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/temp_store.h"

namespace content_tests {

class TempContentFolder {
public:
    TempContentFolder() : folder_(testing_support::MakeTempFolder()) {}
    ~TempContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempContentFolder(const TempContentFolder&) = delete;
    TempContentFolder& operator=(const TempContentFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Writes the text as the named file of the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = folder_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        return file;
    }

private:
    std::filesystem::path folder_;
};

// The loader's message reads "<file>: <field>: <why>", with `why` containing `reason`.
inline ::testing::AssertionResult NamesFileAndField(const std::string& message, const std::filesystem::path& file,
                                                    const std::string& field, const std::string& reason) {
    const std::string head = file.string() + ": " + field + ": ";
    if (message.rfind(head, 0) != 0) {
        return ::testing::AssertionFailure() << "message \"" << message << "\" does not begin with \"" << head << "\"";
    }
    if (message.find(reason, head.size()) == std::string::npos) {
        return ::testing::AssertionFailure() << "message \"" << message << "\" does not say \"" << reason << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace content_tests
