// Key texts, in the order of the enumeration.
#include "server/json_key.h"

namespace {

// Gives each JsonKey its text by using the key's number as an index into kNames. The names must
// therefore stand in exactly the enumeration's order: username is 10 and finds "username", while a
// name inserted in one list only would shift all that follow. A surplus name fails to compile, but
// a missing one leaves a null pointer at the end.
constexpr const char* kNames[kJsonKeyCount] = {
    "none", "gameMode", "randomGameMode", "friendGameMode", "gpsGameMode", "weekGameMode", "cupGameMode",
    "selectedCup", "roomName", "creatTime", "username", "opponentUsername", "mySide", "opponentSide", "normal",
    "destroyerBall", "timeIncrementerBall", "powerBall", "avatar", "selectedTable", "selectedAvatarBank",
    "selectedAvatarIndex", "totalScore", "level", "cup", "coin", "leftSideBallCount", "rightSideBallCount",
    "thisGameScore", "thisGameCoin", "tableId", "xp", "deviceUniqueIdentifier", "operatingSystem",
    "deviceModel", "pushToken", "buildName", "appVersion", "price", "email", "user", "access_token",
    "token_type", "expires_at", "uuid", "reagentCode", "messageCount", "title", "value", "productId",
    "usernameOrEmail", "password", "status", "lastUsedTime", "Tables", "tableReward", "type",
    "gameResultArray", "thisArrayScore", "thisArrayCoin", "code", "data", "previousCoin", "purchaseToken",
    "totalRank", "totalGameCount", "winCount", "loseCount", "passwordCheck", "currentPassword",
    "newPassword", "confirmPassword", "api_token", "mobile", "run",
};

}  // namespace

const char* Name(JsonKey key) {
    const int index = static_cast<int>(key);
    // The valid range is 0 to 74.
    return index >= 0 && index < kJsonKeyCount ? kNames[index] : "";
}
