// The message texts, exactly as the player reads them (line breaks included).
#include "menus/error.h"

// Turns message codes into the texts the player reads and into the codes' own names. The text
// constants come first, ErrorDescriptions copies them into a table ordered by code value, and both
// lookups end in one range-checked read of that table. Name() keeps a separate list in the same
// order. A new code therefore touches the enum, kCodeCount, a text constant, the table and the
// name list, all at the same position.
const std::string Error::connectionFailBefor = "Please check your internet connection and try again";
// Same wording as connectionFailBefor, so only the code, not the text, tells codes 0 and 1 apart.
const std::string Error::connectionFailAfter = "Please check your internet connection and try again";
const std::string Error::timeOut = "Request too long please try again";
const std::string Error::server500 = "Oops! something is wrong";
const std::string Error::server400 = "";
const std::string Error::server404 = "Invalid address";
const std::string Error::server300 = "";
const std::string Error::emailAlreadyExist = "Email already registered";
const std::string Error::usernameAlreadyExist = "The username is already registered";
const std::string Error::passwordNotAccept = "Invalid password Please choose another password";
const std::string Error::gameAlreadyUpdated = "The game is now up to date";
const std::string Error::gameHacked = "Your request is invalid";
const std::string Error::wrongePassword = "Invalid password";
const std::string Error::unregisterUsername = "Please do not use spaces in the nickname";
const std::string Error::fillAllFields = "Please fill in all fields Correctly";
const std::string Error::seccessfullReq = "The request was successful";
const std::string Error::infoRegistered = "Your profile has been updated successfully";
const std::string Error::updateDone = "Game successfully updated";
const std::string Error::emailIsNotValid = "Email is invalid";
const std::string Error::userCantHaveSpace = "Username cannot contain spaces";
const std::string Error::userLength = "Nickname must be between 4 and 12 characters long.";
const std::string Error::user_en_num_dot = "You can only use English letters and numbers";
const std::string Error::passLength = "The password should be between 6 and 12 characters long";
const std::string Error::phoneNotValid = "Phone number is incorrect";
const std::string Error::cantDownloadDataset = "Problem downloading data set";
const std::string Error::cantReadFromSD = "Error reading memory information";
const std::string Error::successfullDatasetReading = "The desired data set was read successfully";
const std::string Error::pressSubmitToSendInfo = "Press submit button to record information";
const std::string Error::eanterYouAcountFirst = "Please login first";
const std::string Error::requestFailed = "Error communicating please try again";
// ErrorPanel compares a line's text with this constant to decide on bold type, so another code
// given the same wording would turn bold too.
const std::string Error::successfullRegister = "A verification link has been sent to your email account";
const std::string Error::seccussfullLogin = "Account login complete";
// The two literals are joined with nothing between them; the space after the last "and" of the
// first piece keeps the words apart.
const std::string Error::checkInbox =
    "Please click on the link that has just been sent to your email account to verify your email and "
    "complete the registration process";
const std::string Error::connectToBazar_error = "Problem to communicate with the market";
const std::string Error::enterCofeBazar_account_error = "Please log in to your market account first";
const std::string Error::comminicationToBazar_error = "The problem with the market";
const std::string Error::wrongItemsFromBazar_error = "The return value from the market is incorrect";
const std::string Error::enterBazar_publickey = "You have not entered the public key of the market";
const std::string Error::purchaseIsNotValid = "Invalid purchase";
// The spaces on both sides of each line break belong to the text and are handed on with it.
const std::string Error::gyroscopeNotAvaliable =
    "Unfortunately, your device does not support the gyroscope sensor! And you need this sensor to "
    "play this game :( \n Please install the game on a device that supports the gyroscope sensor and "
    "enjoy it! \n Come back soon...";
const std::string Error::forceCameraPermission =
    "We need to access your camera permission to play game and start hunting in your environment";
const std::string Error::adsNotAvailable = "Ads not available at the moment \nplease try again later";
const std::string Error::passwordNotMatch = "Password is not Match";
const std::string Error::mobileIsNotValid = "Mobile is not valid";

// Kept out of the table because it belongs to no code. It is a static constant so that the lookups
// can return a reference to it just as they do for a table entry.
const std::string Error::unregisteredError = "UnRegistered Error!!!";

// The position is the code's value: entry 2 is timeOut because TimeOut is 2, and the last entry,
// 43, is mobileIsNotValid. The entries are copies made at start-up in order of definition within
// this file, so the constants must stay above the table. One entry too many does not compile, but
// one too few does and leaves an empty string at the end.
const std::array<std::string, Error::kCodeCount> Error::ErrorDescriptions = {
    connectionFailBefor, connectionFailAfter, timeOut, server500, server400, server404, server300,
    emailAlreadyExist, usernameAlreadyExist, passwordNotAccept, gameAlreadyUpdated, gameHacked,
    wrongePassword, unregisterUsername, fillAllFields, seccessfullReq, infoRegistered, updateDone,
    emailIsNotValid, userCantHaveSpace, userLength, user_en_num_dot, passLength, phoneNotValid,
    cantDownloadDataset, cantReadFromSD, successfullDatasetReading, pressSubmitToSendInfo,
    eanterYouAcountFirst, requestFailed, successfullRegister, seccussfullLogin, checkInbox,
    connectToBazar_error, enterCofeBazar_account_error, comminicationToBazar_error,
    wrongItemsFromBazar_error, enterBazar_publickey, purchaseIsNotValid, gyroscopeNotAvaliable,
    forceCameraPermission, adsNotAvailable, passwordNotMatch, mobileIsNotValid,
};

// Returns a reference into static storage, so nothing is copied per call. Indexes 0 to 43 reach
// the table; -1 or 44 gets unregisteredError.
const std::string& Error::ErrorDescriptIndex(int errorIndex) {
    // Both ends need the test because the index is signed; a negative one would become a huge
    // position in the cast below.
    if (errorIndex < 0 || errorIndex >= kCodeCount) return unregisteredError;
    return ErrorDescriptions[static_cast<size_t>(errorIndex)];
}

// An enum class over int can hold a number that has no enumerator, for instance after a cast, so
// the code goes through the same range check as a plain integer.
const std::string& Error::ErrorDescription(errors error) { return ErrorDescriptIndex(static_cast<int>(error)); }

// Hands out pointers to string literals, which stay valid for the whole run and must not be freed.
const char* Name(Error::errors error) {
    // Follows the enum's order and spelling, mixed capitals included. A name left out would still
    // compile, shift the later names by one and leave a null pointer in the last place.
    static constexpr const char* kNames[Error::kCodeCount] = {
        "ConnectionFailBefor", "ConnectionFailAfter", "TimeOut", "Server500", "Server400", "Server404",
        "Server300", "EmailAlreadyExist", "UsernameAlreadyExist", "PasswordNotAccept",
        "GameAlreadyUpdated", "GameHacked", "WrongePassword", "UnregisterUsername", "FillAllFields",
        "SeccessfullReq", "infoRegistered", "updateDone", "emailIsNotValid", "userCantHaveSpace",
        "userLength", "user_en_num_dot", "passLength", "phoneNotValid", "CantDownloadDataset",
        "CantReadFromSD", "SuccessfullDatasetReading", "PressSubmitToSendInfo", "eanterYouAcountFirst",
        "RequestFailed", "SuccessfullRegister", "SeccussfullLogin", "CheckInbox", "ConnectToBazar_error",
        "EnterCofeBazar_account_error", "comminicationToBazar_error", "wrongItemsFromBazar_error",
        "enterBazar_publickey", "purchaseIsNotValid", "gyroscopeNotAvaliable", "forceCameraPermission",
        "AdsNotAvailable", "passwordNotMatch", "mobileIsNotValid",
    };
    const int index = static_cast<int>(error);
    return index >= 0 && index < Error::kCodeCount ? kNames[index] : "";
}
