// Content files as JSON.
#include "content/content_file.h"

#include <fstream>
#include <sstream>

std::optional<engine::Json> ReadContentJson(const std::filesystem::path& file, std::string* error) {
    // Binary mode hands the parser the file's bytes unchanged, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    // The whole file is in memory before parsing starts; the parser's own reason ends up inside
    // the fault.
    std::optional<engine::Json> document = engine::ParseJson(text.str(), &why);
    if (!document) {
        *error = file.string() + ": not JSON (" + why + ")";
        return std::nullopt;
    }
    return document;
}
