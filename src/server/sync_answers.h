// Reading the answers of the progress exchanges and of the version check. Every member is
// checked before anything is written, so a damaged answer changes nothing.
#pragma once

#include <string>

struct DownloadedProgress {
    std::string LevelNo;          // decimal digits
    std::string GroupNo;          // decimal digits
    std::string GroupsLevelInfo;  // the level progress document's text
    std::string PlayerCoin;       // decimal digits, possibly with a sign
    std::string GunsInfo;         // the gun inventory document's text
};

struct DownloadReading {
    enum class Kind {
        Apply,         // "status" true and every member good: store `progress`
        NotConfirmed,  // "status" is not true: no change, no message
        NothingStored, // "status" false and "progressStored" false: the server holds no progress
                       // for the account yet, so the device's progress is the account's
        Malformed,     // "status" true but a member is missing or of the wrong form
    };
    Kind kind = Kind::NotConfirmed;
    DownloadedProgress progress;
    std::string reason;  // for Malformed: which member and why
};

// The answer of the download; `body` is a non-empty answer text.
DownloadReading ReadDownloadAnswer(const std::string& body);

// Whether an upload answer confirms that the server stored the progress: "status" is the JSON
// literal true.
bool UploadConfirmed(const std::string& body);

struct VersionAnswer {
    bool readable = false;  // a JSON object
    bool status = false;    // an update exists
    bool isForce = false;   // it must be installed
    std::string path;       // where it can be had
};

// The answer of the version check; missing members count as false or empty.
VersionAnswer ReadVersionAnswer(const std::string& body);

// A string member's JSON text (the text in quotes, with its escapes) decoded to the text it
// holds; "" when the text is no JSON string.
std::string ConvertToStandardString(const std::string& str);
