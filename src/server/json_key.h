// JsonKey: the vocabulary of form fields and answer members. A key's text is the name of its
// value. The enumeration keeps every value of the game's shared vocabulary, numbered from 0,
// although this game uses only some of them.
#pragma once

enum class JsonKey : int {
    none, gameMode, randomGameMode, friendGameMode, gpsGameMode, weekGameMode, cupGameMode, selectedCup,
    roomName, creatTime, username, opponentUsername, mySide, opponentSide, normal, destroyerBall,
    timeIncrementerBall, powerBall, avatar, selectedTable, selectedAvatarBank, selectedAvatarIndex,
    totalScore, level, cup, coin, leftSideBallCount, rightSideBallCount, thisGameScore, thisGameCoin,
    tableId, xp, deviceUniqueIdentifier, operatingSystem, deviceModel, pushToken, buildName, appVersion,
    price, email, user, access_token, token_type, expires_at, uuid, reagentCode, messageCount, title,
    value, productId, usernameOrEmail, password, status, lastUsedTime, Tables, tableReward, type,
    gameResultArray, thisArrayScore, thisArrayCoin, code, data, previousCoin, purchaseToken, totalRank,
    totalGameCount, winCount, loseCount, passwordCheck, currentPassword, newPassword, confirmPassword,
    api_token, mobile, run,
};

inline constexpr int kJsonKeyCount = 75;

// The key's text ("username"); "" for a value outside the enumeration.
const char* Name(JsonKey key);
