// Error: the message codes of everything the game tells the player (failures, successes and
// hints alike) and their English texts.
#pragma once

#include <array>
#include <string>

class Error {
public:
    Error() = delete;

    enum class errors : int {
        ConnectionFailBefor = 0,
        ConnectionFailAfter = 1,
        TimeOut = 2,
        Server500 = 3,
        Server400 = 4,
        Server404 = 5,
        Server300 = 6,
        EmailAlreadyExist = 7,
        UsernameAlreadyExist = 8,
        PasswordNotAccept = 9,
        GameAlreadyUpdated = 10,
        GameHacked = 11,
        WrongePassword = 12,
        UnregisterUsername = 13,
        FillAllFields = 14,
        SeccessfullReq = 15,
        infoRegistered = 16,
        updateDone = 17,
        emailIsNotValid = 18,
        userCantHaveSpace = 19,
        userLength = 20,
        user_en_num_dot = 21,
        passLength = 22,
        phoneNotValid = 23,
        CantDownloadDataset = 24,
        CantReadFromSD = 25,
        SuccessfullDatasetReading = 26,
        PressSubmitToSendInfo = 27,
        eanterYouAcountFirst = 28,
        RequestFailed = 29,
        SuccessfullRegister = 30,
        SeccussfullLogin = 31,
        CheckInbox = 32,
        ConnectToBazar_error = 33,
        EnterCofeBazar_account_error = 34,
        comminicationToBazar_error = 35,
        wrongItemsFromBazar_error = 36,
        enterBazar_publickey = 37,
        purchaseIsNotValid = 38,
        gyroscopeNotAvaliable = 39,
        forceCameraPermission = 40,
        AdsNotAvailable = 41,
        passwordNotMatch = 42,
        mobileIsNotValid = 43,
    };

    static constexpr int kCodeCount = 44;

    // One text per code, named like its code.
    static const std::string connectionFailBefor;
    static const std::string connectionFailAfter;
    static const std::string timeOut;
    static const std::string server500;
    static const std::string server400;
    static const std::string server404;
    static const std::string server300;
    static const std::string emailAlreadyExist;
    static const std::string usernameAlreadyExist;
    static const std::string passwordNotAccept;
    static const std::string gameAlreadyUpdated;
    static const std::string gameHacked;
    static const std::string wrongePassword;
    static const std::string unregisterUsername;
    static const std::string fillAllFields;
    static const std::string seccessfullReq;
    static const std::string infoRegistered;
    static const std::string updateDone;
    static const std::string emailIsNotValid;
    static const std::string userCantHaveSpace;
    static const std::string userLength;
    static const std::string user_en_num_dot;
    static const std::string passLength;
    static const std::string phoneNotValid;
    static const std::string cantDownloadDataset;
    static const std::string cantReadFromSD;
    static const std::string successfullDatasetReading;
    static const std::string pressSubmitToSendInfo;
    static const std::string eanterYouAcountFirst;
    static const std::string requestFailed;
    static const std::string successfullRegister;
    static const std::string seccussfullLogin;
    static const std::string checkInbox;
    static const std::string connectToBazar_error;
    static const std::string enterCofeBazar_account_error;
    static const std::string comminicationToBazar_error;
    static const std::string wrongItemsFromBazar_error;
    static const std::string enterBazar_publickey;
    static const std::string purchaseIsNotValid;
    static const std::string gyroscopeNotAvaliable;
    static const std::string forceCameraPermission;
    static const std::string adsNotAvailable;
    static const std::string passwordNotMatch;
    static const std::string mobileIsNotValid;

    // Entry i is the text of the code with value i.
    static const std::array<std::string, kCodeCount> ErrorDescriptions;

    // The text of a code; "UnRegistered Error!!!" for a value outside the table.
    static const std::string& ErrorDescription(errors error);
    // The text at a position of the table, for codes held as plain integers; a position outside
    // the table gives "UnRegistered Error!!!" as well.
    static const std::string& ErrorDescriptIndex(int errorIndex);

    static const std::string unregisteredError;
};

// The code's name ("TimeOut"), or "" for a value outside the table.
const char* Name(Error::errors error);
